// Where windows first appear on the screen: a window and the panels hung on it centred as one
// group in the screen's available area, and no window partly off that area where it fits.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace fw {
struct WindowSettings;
}

namespace fw::detail {

// The main screen's area that windows may use: the screen without the desktop's panels.
QRect AvailableArea();

// Where the origin of a group goes in `area`, `group` and `keep` (a part that must stay whole,
// such as the window the panels hang on) being given relative to that origin. A group that fits
// is centred; one that does not keeps its top and left edges at the area's as far as `keep`
// allows, so that what hangs lowest and furthest right goes off first.
QPoint PlaceGroup(const QRect& area, const QRect& group, const QRect& keep);

// The top-left that brings `rect` within `area`, moving it as little as possible; where it
// cannot fit, its top and left edges at the area's.
QPoint FitWithin(const QRect& area, const QRect& rect);

// The screen position of a new window's content from its stored settings, in `area` (empty: no
// screen; the stored position): `frame` is the whole window relative to its content's top-left.
QPoint InitialContentPosition(const WindowSettings& settings, const QRect& frame, const QRect& area);

}  // namespace fw::detail
