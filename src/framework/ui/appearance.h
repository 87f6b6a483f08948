// The game's one look on every desktop: a light palette, fixed pixel sizes for its fonts, and
// the application's icon on every window.
#pragma once

namespace fw::detail {

// The pixel size of the framework's "System" font and of every control's default font: the
// stored bounds of the controls were sized for it.
constexpr int kSystemFontPixels = 12;

// Gives the application Fusion's light palette and style, the fixed-size default font, and the
// icon named after the application in the desktop's icon theme (else the one the build made).
// The Parts' colours and bounds assume this look, whatever the desktop's theme and font size.
void ApplyAppearance();

}  // namespace fw::detail
