// The Cocoa stand-ins: the poof as a short frameless, click-through puff, and autorelease pools.
#include "os/cocoa.h"

#include <QBitmap>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <set>
#include <string>

#include "os/registry.h"

#if defined(ZW_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace os {
namespace {

// Reports the call by name, before the caller looks at its arguments.
void Record(const char* function) { Platform().RecordCall(function); }

CocoaCounters& Counters() {
  static CocoaCounters counters;
  return counters;
}

// The one class and the selectors the stand-in knows.
struct ClassObject {
  const char* name;
};
// The address of this one object is the class reference: NSClassFromString hands it out and
// objc_msgSend compares the receiver with it.
ClassObject& PoolClass() {
  static ClassObject pool{"NSAutoreleasePool"};
  return pool;
}
struct Selector {
  std::string name;
};
// Returns the same pointer whenever the same name is asked for, and makes a selector the first
// time.
Selector* SelectorNamed(const std::string& name) {
  static std::set<std::string> names;
  // Each selector has its own allocation, so the pointers handed out as SEL stay valid when the
  // vector grows.
  static std::vector<std::unique_ptr<Selector>> selectors;
  for (auto& s : selectors)
    if (s->name == name) return s.get();
  selectors.push_back(std::make_unique<Selector>(Selector{name}));
  return selectors.back().get();
}
struct Pool {
  bool initialised = false;
};
// The pools allocated and not yet released. objc_msgSend checks membership here before it touches
// a receiver.
std::set<Pool*>& Pools() {
  static std::set<Pool*> pools;
  return pools;
}

// True when a compositing manager runs, so that a translucent window blends with the desktop.
bool DesktopComposites() {
#if defined(ZW_HAVE_XCB)
  // The X11 interface is null when Qt runs on another platform; the answer is then false and the
  // poof uses a window mask.
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return false;
  xcb_connection_t* c = x11->connection();
  int screen = 0;
  // A compositing manager announces itself by owning the selection named after its screen, here
  // "_NET_WM_CM_S0".
  const std::string atomName = "_NET_WM_CM_S" + std::to_string(screen);
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(atomName.size()), atomName.c_str()), nullptr);
  if (atom == nullptr) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
  bool composites = owner != nullptr && owner->owner != XCB_NONE;
  // The replies are allocated by xcb and belong to the caller; free accepts the null of a failed
  // owner request.
  free(owner);
  free(atom);
  return composites;
#else
  return false;
#endif
}

// A puff of smoke: a few round wisps that swell from the centre, drift apart and vanish.
class PoofWindow : public QWidget {
 public:
  // The window takes neither input nor focus and bypasses the window manager, so it can appear
  // over the game without disturbing it.
  PoofWindow(QPoint centre, int size, bool translucent)
      : QWidget(nullptr, Qt::Tool | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint |
                             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
        translucent_(translucent) {
    setObjectName("zwPoof");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    if (translucent_) setAttribute(Qt::WA_TranslucentBackground);
    // The square is placed around its centre: size 96 at (500, 300) has its top left corner at
    // (452, 252).
    setGeometry(centre.x() - size / 2, centre.y() - size / 2, size, size);
    // About sixty steps a second. Progress is read from the clock, so late ticks make the motion
    // coarser but not longer.
    timer_.setInterval(16);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
  }

  void Start() {
    clock_.start();
    // The mask is set before show(), so that the full square is not seen first.
    Shape(0);
    show();
    timer_.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Smooth edges need a translucent window; under a mask the half-covered pixels would mix with
    // the window's background.
    p.setRenderHint(QPainter::Antialiasing, translucent_);
    if (translucent_) {
      // Source mode overwrites the old pixels with transparency; painting transparent in
      // SourceOver would leave the last frame standing.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.fillRect(rect(), Qt::transparent);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      // Opacity falls slowly at first: 0.75 at half time and 0 at the end.
      p.setOpacity(std::max(0.0, 1.0 - t_ * t_));
    }
    for (const QRectF& wisp : Wisps(t_)) {
      QRadialGradient shade(wisp.center() - QPointF(wisp.width() * 0.18, wisp.height() * 0.18),
                            wisp.width() * 0.7);
      shade.setColorAt(0, QColor(255, 255, 255));
      shade.setColorAt(1, QColor(196, 198, 204));
      p.setPen(translucent_ ? QPen(QColor(150, 152, 160, 160), 1.2) : Qt::NoPen);
      p.setBrush(shade);
      p.drawEllipse(wisp);
    }
  }

 private:
  static constexpr double kDurationMs = 380;

  // Seven wisps around the centre; they swell, spread out and, near the end, shrink away.
  QList<QRectF> Wisps(double t) const {
    const double s = width();
    const QPointF c(s / 2, s / 2);
    // The wisps reach full size at 35% of the time. From 55% on, fade drops from 1 to 0, passing
    // 0.5 at t = 0.775.
    const double grow = std::min(1.0, t / 0.35);
    const double fade = t < 0.55 ? 1.0 : std::max(0.0, 1.0 - (t - 0.55) / 0.45);
    const double spread = s * (0.08 + 0.22 * t);
    // For a 96 pixel window the radius grows from 9.6 to 19.2. A translucent window fades by
    // opacity, so only a masked one shrinks its wisps.
    const double radius = s * (0.10 + 0.10 * grow) * (translucent_ ? 1.0 : fade);
    QList<QRectF> wisps;
    if (radius < 0.5) return wisps;
    wisps.append(QRectF(c.x() - radius * 1.25, c.y() - radius * 1.25, radius * 2.5, radius * 2.5));
    for (int i = 0; i < 6; ++i) {
      // The six outer wisps stand 60 degrees apart and turn together by 30 degrees over the whole
      // run; every second one is smaller.
      const double a = (i * 60.0 + 30.0 * t) * M_PI / 180.0;
      const double r = radius * (i % 2 == 0 ? 1.0 : 0.8);
      const QPointF w(c.x() + std::cos(a) * spread, c.y() + std::sin(a) * spread);
      wisps.append(QRectF(w.x() - r, w.y() - r, 2 * r, 2 * r));
    }
    return wisps;
  }

  // Without a compositor the window is cut to the wisps' outline instead of being translucent.
  void Shape(double t) {
    if (translucent_) return;
    QRegion region;
    for (const QRectF& wisp : Wisps(t)) region += QRegion(wisp.toAlignedRect(), QRegion::Ellipse);
    // One pixel keeps the region from being empty, which Qt would take as no mask at all.
    if (region.isEmpty()) region = QRegion(0, 0, 1, 1);
    setMask(region);
  }

  void Step() {
    // Progress is capped at 1, and reaching it closes the window, which deletes itself through
    // WA_DeleteOnClose.
    t_ = std::min(1.0, static_cast<double>(clock_.elapsed()) / kDurationMs);
    if (t_ >= 1.0) {
      timer_.stop();
      close();
      return;
    }
    Shape(t_);
    update();
  }

  bool translucent_;
  // Progress from 0 to 1; Step sets it and paintEvent draws from it.
  double t_ = 0;
  QTimer timer_;
  QElapsedTimer clock_;
};

constexpr int kPoofSize = 96;

}  // namespace

Boolean NSApplicationLoad() {
  Record("NSApplicationLoad");
  ++Counters().applicationLoads;
  return qGuiApp != nullptr ? 1 : 0;
}

int MainScreenHeight() {
  QScreen* screen = qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
  return screen != nullptr ? screen->geometry().height() : 0;
}

void NSShowAnimationEffect(std::uint32_t effect, NSPoint centre, NSSize size, id, SEL, void*) {
  Record("NSShowAnimationEffect");
  CocoaCounters& counters = Counters();
  // Counted before the checks below, so a call that shows nothing is still visible in the
  // counters.
  ++counters.effects;
  counters.lastEffect = effect;
  counters.lastCentre = centre;
  counters.lastSize = size;
  if (effect != NSAnimationEffectPoof && effect != NSAnimationEffectDisappearingItemDefault) return;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  // The larger side makes the square, so 64 by 32 gives 64. Unless both sides are positive, the
  // default size is used.
  const int side = (size.width > 0 && size.height > 0)
                       ? static_cast<int>(std::lround(std::max(size.width, size.height)))
                       : kPoofSize;
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || std::fabs(centre.x) > 1e6f ||
      std::fabs(centre.y) > 1e6f || side > 4096)
    return;
  // Turns the upward y into Qt's downward one: on a screen 1080 high, y = 300 becomes 780.
  const QPoint top(static_cast<int>(std::lround(centre.x)),
                   MainScreenHeight() - static_cast<int>(std::lround(centre.y)));
  auto* poof = new PoofWindow(top, side, DesktopComposites());
  poof->Start();
}

// The receiver is either the pool class, which answers "alloc", or a live pool. The selector has
// to come from NSSelectorFromString, as its name is read through the pointer.
id objc_msgSend(id receiver, SEL selector) {
  Record("objc_msgSend");
  if (receiver == nullptr || selector == nullptr) return nullptr;
  const std::string& message = static_cast<Selector*>(selector)->name;
  if (receiver == &PoolClass()) {
    if (message != "alloc") return nullptr;
    auto* pool = new Pool;
    Pools().insert(pool);
    ++Counters().livePools;
    return pool;
  }
  auto* pool = static_cast<Pool*>(receiver);
  // Looked up by address alone, so a message to a pool already released gives null and does not
  // free it twice.
  if (Pools().count(pool) == 0) return nullptr;
  if (message == "init") {
    pool->initialised = true;
    return pool;
  }
  if (message == "release") {
    Pools().erase(pool);
    --Counters().livePools;
    delete pool;
  }
  return nullptr;
}

Class NSClassFromString(CFStringRef name) {
  Record("NSClassFromString");
  return CFStringText(name) == PoolClass().name ? &PoolClass() : nullptr;
}

// Null and empty names give no selector; another name gives one even when no receiver knows it.
SEL NSSelectorFromString(CFStringRef name) {
  Record("NSSelectorFromString");
  if (name == nullptr) return nullptr;
  const std::string text = CFStringText(name);
  return text.empty() ? nullptr : SelectorNamed(text);
}

CocoaCounters CocoaCount() { return Counters(); }

namespace detail {

void RegisterCocoa(Registry& r) {
  const std::string lib = kCocoaFramework;
  r.Add(lib, "NSApplicationLoad", &NSApplicationLoad);
  r.Add(lib, "NSShowAnimationEffect", &NSShowAnimationEffect);
  r.Add(lib, "objc_msgSend", &objc_msgSend);
  r.Add(lib, "NSClassFromString", &NSClassFromString);
  r.Add(lib, "NSSelectorFromString", &NSSelectorFromString);
}

void ResetCocoa() {
  // Live pools outlast the reset, so their count is carried over. With two pools alive, releasing
  // both afterwards gives 0 and not -2.
  const int pools = Counters().livePools;
  Counters() = CocoaCounters{};
  Counters().livePools = pools;
}

}  // namespace detail
}  // namespace os
