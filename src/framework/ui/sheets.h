// Inside the framework: sheets attached to a window, which block its content but not its menus.
#pragma once

class QWidget;

namespace fw::detail {

// Attaches the top-level widget `sheet` to `parent`: while the sheet is visible, the parent's
// content and title bar take no input, while its menu bar and its shortcuts still work (also
// from the sheet, which carries no menu bar of its own).
void AttachSheet(QWidget* sheet, QWidget* parent);
// Detaches the sheet (it closes or goes away); harmless when it is not attached.
void DetachSheet(QWidget* sheet);
// True while a visible sheet is attached to `parent`.
bool HasVisibleSheet(const QWidget* parent);

}  // namespace fw::detail
