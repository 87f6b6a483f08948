// The game's one look on every desktop: a light palette, fixed pixel sizes for its fonts, and
// the application's icon on every window.
#pragma once

class QString;

namespace fw::detail {

// The pixel size of the framework's "System" font and of every control's default font: the
// stored bounds of the controls were sized for it.
constexpr int kSystemFontPixels = 12;

// Gives the application Fusion's light palette and style and the fixed-size default font. The
// Parts' colours and bounds assume this look, whatever the desktop's theme and font size.
void ApplyAppearance();

// Gives every window the icon `name` of the desktop's icon theme, else the one installed beside
// the program (its share/icons, which the build tree has too).
void SetApplicationIcon(const QString& name);

}  // namespace fw::detail
