// Where windows first appear on the screen: the group centring and the fit in the available area.
#include "framework/ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "framework/ui/frame.h"
#include "framework/ui/window.h"

namespace fw::detail {
namespace {

// One axis of PlaceGroup: the origin's coordinate.
int PlaceAxis(int areaStart, int areaLength, int groupStart, int groupLength, int keepStart, int keepLength) {
  if (groupLength <= areaLength) return areaStart + (areaLength - groupLength) / 2 - groupStart;
  int origin = areaStart - groupStart;
  origin = std::min(origin, areaStart + areaLength - (keepStart + keepLength));
  return std::max(origin, areaStart - keepStart);
}

int FitAxis(int areaStart, int areaLength, int start, int length) {
  if (length > areaLength) return areaStart;
  return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// A floating panel's whole window relative to the origin its content is given from: panels
// have no border, only their title bar above or to the left of the content.
QRect PanelFrame(const HungPanel& p) {
  const QRect content(p.left, p.top, p.width, p.height);
  return p.sideTitleBar ? content.adjusted(-kSideTitleBarWidth, 0, 0, 0)
                        : content.adjusted(0, -kPanelTitleBarHeight, 0, 0);
}

}  // namespace

QRect AvailableArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QPoint PlaceGroup(const QRect& area, const QRect& group, const QRect& keep) {
  return {PlaceAxis(area.x(), area.width(), group.x(), group.width(), keep.x(), keep.width()),
          PlaceAxis(area.y(), area.height(), group.y(), group.height(), keep.y(), keep.height())};
}

QPoint FitWithin(const QRect& area, const QRect& rect) {
  return {FitAxis(area.x(), area.width(), rect.x(), rect.width()),
          FitAxis(area.y(), area.height(), rect.y(), rect.height())};
}

QPoint InitialContentPosition(const WindowSettings& settings, const QRect& frame, const QRect& area) {
  if (area.isEmpty()) return {settings.left, settings.top};
  if (settings.placement == WindowPlacement::MainScreenCentre) {
    QRect group = frame;
    for (const HungPanel& p : settings.hungPanels) group |= PanelFrame(p);
    return PlaceGroup(area, group, frame);
  }
  const QPoint at = FitWithin(area, frame.translated(settings.left, settings.top));
  return at - frame.topLeft();
}

}  // namespace fw::detail
