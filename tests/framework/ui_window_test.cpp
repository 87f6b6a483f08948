// Tests of framework windows: accessor and lifecycle, modality, sheets, panels, activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/ui/canvas.h"
#include "framework/ui/statictext.h"
#include "framework/ui/window.h"
#include "support/event_pump.h"
#include "support/paint_watch.h"
#include "support/scripted_dialogs.h"

namespace {

using zwtest::Pump;
using zwtest::PumpUntil;

// Every window class below starts from these settings and changes a copy.
// ContentGeometryIsWhatWasStored reads the numbers back as 100, 120, 300 and 200, so a change here
// must be made there too.
fw::WindowSettings DocSettings(bool visible = false) {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Document;
  s.title = "Doc";
  s.left = 100;
  s.top = 120;
  s.width = 300;
  s.height = 200;
  s.visible = visible;
  return s;
}

// Counts its events; `alive` tells the test when the object is gone.
class Probe : public fw::Window {
 public:
  explicit Probe(const fw::WindowSettings& s) : fw::Window(s) { ++created; }
  // The counter is static so that a test can still read it once the object is gone.
  ~Probe() override { ++destroyed; }
  void OnOpen() override { ++opens; }
  void OnActivate() override { ++activates; }
  void OnClose() override { ++closes; }
  bool OnMouseDown(int x, int y) override {
    // The position is stored before mouseAction runs, so it stays recorded even when the action
    // closes the window or throws.
    lastX = x;
    lastY = y;
    if (mouseAction) mouseAction(*this);
    return true;
  }
  // True keeps the window open when its close box is used; a direct call of Close in these tests
  // leaves refuseClose at false.
  bool CancelClose() override { return refuseClose; }
  std::function<void(Probe&)> mouseAction;
  // The -1 in lastX and lastY means that no press has arrived, since the tests press only at
  // positive coordinates.
  int opens = 0, activates = 0, closes = 0, lastX = -1, lastY = -1;
  bool refuseClose = false;
  // The static counters run on from test to test within the process, so a test compares them with
  // a value saved at its start, not with zero.
  static inline int created = 0;
  static inline int destroyed = 0;
};

// Instance and Existing find a window by its type, with one live instance for each. A test that
// needs two documents at once therefore needs two classes, this one and OtherDoc.
class HiddenDoc : public Probe {
 public:
  HiddenDoc() : Probe(DocSettings(false)) {}
};

class OtherDoc : public Probe {
 public:
  OtherDoc()
      : Probe([] {
          // The lambda is called on the spot: the base constructor needs the finished settings,
          // and the constructor body would run too late to change them.
          auto s = DocSettings(false);
          // HiddenDoc's content spans 100 to 400 across, so a left edge of 600 keeps the two
          // documents apart.
          s.left = 600;
          return s;
        }()) {}
};

class VisibleDialog : public Probe {
 public:
  VisibleDialog()
      : Probe([] {
          // Stored visible, unlike the other windows here: creating it is enough to have it shown
          // later, without a call of Show.
          auto s = DocSettings(true);
          s.kind = fw::WindowKind::Modal;
          s.width = 200;
          s.height = 100;
          return s;
        }()) {}
};

class SheetWin : public Probe {
 public:
  SheetWin()
      : Probe([] {
          auto s = DocSettings(false);
          s.kind = fw::WindowKind::Sheet;
          // Narrower than its parent, so that centring moves it: the left edge should come to 100
          // + (300 - 100) / 2 = 200.
          s.width = 100;
          s.height = 50;
          return s;
        }()) {}
};

class Panel : public Probe {
 public:
  Panel()
      : Probe([] {
          auto s = DocSettings(false);
          s.kind = fw::WindowKind::Floating;
          s.width = 80;
          s.height = 60;
          return s;
        }()) {}
};

// A window with a Paint event of its own.
class PaintingDoc : public Probe {
 public:
  PaintingDoc() : Probe(DocSettings(false)) {}
  void OnPaint(fw::Graphics& g) override {
    (void)g;
    ++paints;
  }
  int paints = 0;
};

// A window that paints nothing itself, with one label.
class LabelDoc : public Probe {
 public:
  LabelDoc() : Probe(DocSettings(false)) {
    label.SetBounds(10, 10, 200, 20);
    label.SetText("First");
  }
  // Members are built after the Probe base and before the constructor body, so the label receives
  // a constructed window and the body can already set it up.
  fw::StaticText label{*this};
};

// A window that paints nothing itself, with a canvas that paints through game code.
class CanvasDoc : public Probe {
 public:
  CanvasDoc() : Probe(DocSettings(false)) {
    canvas.SetBounds(10, 10, 50, 50);
    canvas.Paint = [this](fw::Graphics& g) {
      (void)g;
      ++canvasPaints;
    };
  }
  fw::Canvas canvas{*this};
  int canvasPaints = 0;
};

// What the window shows on the screen (the offscreen platform's backing store).
QImage OnScreen(const fw::Window& w) {
  // Grabs what is already on the screen. Rendering the widget afresh would paint it again and hide
  // a control that had failed to show its change.
  return QGuiApplication::primaryScreen()->grabWindow(w.Handle()->winId()).toImage();
}

class WindowTest : public ::testing::Test {
 protected:
  // Instances outlive the test that made them. Discarding them here lets the next test begin with
  // Existing returning null, and the pump handles the events still waiting.
  void TearDown() override {
    fw::DiscardAllWindows();
    Pump();
  }
};

TEST_F(WindowTest, AccessorCreatesOnVisibleReadAndMakesAFreshInstanceAfterClose) {
  ASSERT_EQ(fw::Existing<HiddenDoc>(), nullptr);
  EXPECT_FALSE(fw::Instance<HiddenDoc>().Visible());  // a mere read creates it
  HiddenDoc* first = fw::Existing<HiddenDoc>();
  ASSERT_NE(first, nullptr);
  // OnOpen belongs to creation, not to showing: the window has not been shown, yet the count is 1,
  // and the second Instance call leaves it there.
  EXPECT_EQ(first->opens, 1);
  EXPECT_EQ(&fw::Instance<HiddenDoc>(), first);  // the live instance, not another
  EXPECT_EQ(first->opens, 1);

  first->Close();
  EXPECT_EQ(fw::Existing<HiddenDoc>(), nullptr);  // forgotten at once
  HiddenDoc& second = fw::Instance<HiddenDoc>();
  // Comparing the addresses means something only because the closed object is not yet deleted.
  // With an event pump before this line, the new window could be given the same memory.
  EXPECT_NE(&second, first);
  EXPECT_EQ(second.opens, 1);
  EXPECT_EQ(second.closes, 0);
}

TEST_F(WindowTest, CloseFromInsideItsOwnHandlerDeletesOnlyAfterTheHandler) {
  const int destroyedBefore = Probe::destroyed;
  HiddenDoc& w = fw::Instance<HiddenDoc>();
  w.Show();
  bool touchedAfterClose = false;
  w.mouseAction = [&](Probe& self) {
    self.Close();
    self.Close();  // a second Close is harmless
    // Still alive inside the handler: members and widgets may be used.
    touchedAfterClose = !self.Title().empty() && self.ContentWidget() != nullptr && self.Closed();
    EXPECT_EQ(Probe::destroyed, destroyedBefore);
  };
  QWidget* content = w.ContentWidget();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34), content->mapToGlobal(QPointF(12, 34)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers the press directly, so the handler has finished when the next line runs.
  QApplication::sendEvent(content, &press);
  EXPECT_TRUE(touchedAfterClose);
  // The window is closed but not yet deleted, so w can still be read. After the pump below it is a
  // dangling reference, and only the static counters and Existing may be used.
  EXPECT_EQ(w.closes, 1);
  EXPECT_TRUE(PumpUntil([&] { return Probe::destroyed == destroyedBefore + 1; }));
  EXPECT_EQ(fw::Existing<HiddenDoc>(), nullptr);
}

TEST_F(WindowTest, MouseDownGetsContentCoordinates) {
  HiddenDoc& w = fw::Instance<HiddenDoc>();
  w.Show();
  // The global position (0, 0) does not match the local one, so the test passes only if the
  // handler is given the local (40, 25).
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 25), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w.ContentWidget(), &press);
  EXPECT_EQ(w.lastX, 40);
  EXPECT_EQ(w.lastY, 25);
}

TEST_F(WindowTest, CloseRunsHooksBeforeHidingAndOnlyOnce) {
  HiddenDoc& w = fw::Instance<HiddenDoc>();
  w.Show();
  int hookRuns = 0;
  bool visibleInHook = false;
  w.AddCloseHook([&] {
    ++hookRuns;
    visibleInHook = w.Handle()->isVisible();
  });
  w.Close();
  w.Close();
  EXPECT_EQ(hookRuns, 1);
  EXPECT_TRUE(visibleInHook);
  EXPECT_EQ(w.closes, 1);
  EXPECT_FALSE(w.Handle()->isVisible());
}

TEST_F(WindowTest, StoredVisibleWindowShowsAtTheEndOfTheCreatingHandler) {
  // Both flags start at the opposite of the expected result, so a handler that never ran cannot
  // pass.
  bool shownInHandler = true;
  bool readVisible = false;
  // The window is created inside a timer's handler because the delayed show happens when control
  // goes back to the event loop.
  QTimer::singleShot(0, [&] {
    VisibleDialog& d = fw::Instance<VisibleDialog>();
    readVisible = d.Visible();
    shownInHandler = d.Handle()->isVisible();
  });
  ASSERT_TRUE(PumpUntil([] { return fw::Existing<VisibleDialog>() != nullptr; }));
  // Visible reports the stored wish, true already, while the Qt widget is still hidden.
  EXPECT_TRUE(readVisible);
  EXPECT_FALSE(shownInHandler);
  EXPECT_TRUE(PumpUntil([] { return fw::Existing<VisibleDialog>()->Handle()->isVisible(); }));
}

TEST_F(WindowTest, StoredVisibleWindowShownModallyIsModal) {
  HiddenDoc& doc = fw::Instance<HiddenDoc>();
  doc.Show();
  Pump();
  bool modalInLoop = false;
  bool docBlocked = false;
  bool returned = false;
  QTimer::singleShot(0, [&] {
    VisibleDialog& d = fw::Instance<VisibleDialog>();  // stored visible
    // Must be queued before ShowModal, which does not return until the dialog closes. The modal
    // loop then runs this handler, whose Close ends that loop.
    QTimer::singleShot(0, [&] {
      modalInLoop = QApplication::activeModalWidget() == d.Handle();
      docBlocked = doc.BlockedByModal();
      d.Close();
    });
    d.ShowModal();
    returned = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return returned; }));
  EXPECT_TRUE(modalInLoop);
  EXPECT_TRUE(docBlocked);
  EXPECT_FALSE(doc.BlockedByModal());
}

TEST_F(WindowTest, ShowModalKeepsA10msTimerFiring) {
  HiddenDoc& w = fw::Instance<HiddenDoc>();
  QTimer timer;
  int ticks = 0;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The test for equality closes the window on the fifth tick, about 50 ms in. If the modal loop
    // did not end then, further ticks would push the count past the expected 5.
    if (++ticks == 5) w.Close();
  });
  timer.start();
  // A bound, not a timing assertion: the window closes itself on the fifth tick.
  QTimer guard;
  // Without this guard, a timer that stopped during ShowModal would hang the test instead of
  // failing it. A single-shot timer is inactive once fired, which is how the check below tells the
  // two ways of closing apart.
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { w.Close(); });
  guard.start(20000);
  w.ShowModal();
  EXPECT_EQ(ticks, 5);
  EXPECT_TRUE(guard.isActive());  // closed by the ticks, not by the guard
  EXPECT_TRUE(w.Closed());
}

TEST_F(WindowTest, HideEndsShowModal) {
  VisibleDialog& d = fw::Instance<VisibleDialog>();
  QTimer::singleShot(0, [&] { d.Hide(); });
  d.ShowModal();
  // Hiding ends the modal loop but keeps the instance, so d is still a live window here.
  EXPECT_FALSE(d.Closed());
  EXPECT_FALSE(d.Visible());
}

TEST_F(WindowTest, SheetBlocksOnlyItsParentAndHangsFromItsTopCentre) {
  HiddenDoc& a = fw::Instance<HiddenDoc>();
  OtherDoc& b = fw::Instance<OtherDoc>();
  b.Show();
  // The document a is shown last to make it the active one, because the panel attaches itself to
  // the active document.
  a.Show();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == a.Handle(); }));
  Panel& panel = fw::Instance<Panel>();  // stands above a, the active document
  panel.Show();
  Pump();
  SheetWin& sheet = fw::Instance<SheetWin>();
  sheet.ShowWithin(a);  // returns at once
  EXPECT_TRUE(sheet.Handle()->isVisible());
  EXPECT_TRUE(a.BlockedByModal());
  EXPECT_FALSE(a.BlockedByApplicationModal());  // its menus still work
  EXPECT_FALSE(b.BlockedByModal());
  EXPECT_EQ(sheet.Handle()->windowHandle()->transientParent(), a.Handle()->windowHandle());
  // With the stored sizes this is 100 + (300 - 100) / 2 = 200.
  EXPECT_EQ(sheet.Left(), a.Left() + (a.Width() - sheet.Width()) / 2);
  EXPECT_EQ(sheet.Top(), a.Top());
  // The parent's content and its close box take nothing while the sheet is up; the other window does.
  zwtest::SendMouse(a.ContentWidget(), QEvent::MouseButtonPress, 5, 6);
  zwtest::SendMouse(b.ContentWidget(), QEvent::MouseButtonPress, 7, 8);
  zwtest::SendMouse(panel.ContentWidget(), QEvent::MouseButtonPress, 3, 4);
  EXPECT_EQ(a.lastX, -1);
  // The panel stands above a and is blocked along with it, although the sheet was shown within a
  // alone.
  EXPECT_EQ(panel.lastX, -1);
  EXPECT_EQ(b.lastX, 7);
  a.Handle()->close();
  EXPECT_FALSE(a.Closed());
  sheet.Close();
  EXPECT_FALSE(a.BlockedByModal());
  // The same two presses now arrive, which shows that the sheet was what held them back.
  zwtest::SendMouse(a.ContentWidget(), QEvent::MouseButtonPress, 5, 6);
  zwtest::SendMouse(panel.ContentWidget(), QEvent::MouseButtonPress, 3, 4);
  EXPECT_EQ(a.lastX, 5);
  EXPECT_EQ(panel.lastX, 3);
}

TEST_F(WindowTest, ContentGeometryIsWhatWasStored) {
  HiddenDoc& w = fw::Instance<HiddenDoc>();
  EXPECT_EQ(w.Left(), 100);
  EXPECT_EQ(w.Top(), 120);
  EXPECT_EQ(w.Width(), 300);
  EXPECT_EQ(w.Height(), 200);
  // Set before the first show, to check that showing the window does not put the stored values
  // back. The height is left alone and must remain 200.
  w.SetLeft(140);
  w.SetTop(90);
  w.SetWidth(320);
  w.Show();
  Pump();
  EXPECT_EQ(w.Left(), 140);
  EXPECT_EQ(w.Top(), 90);
  EXPECT_EQ(w.Width(), 320);
  EXPECT_EQ(w.ContentWidget()->width(), 320);
  EXPECT_EQ(w.ContentWidget()->height(), 200);
}

TEST_F(WindowTest, OpacityIsAppliedBeforeTheShow) {
  HiddenDoc& w = fw::Instance<HiddenDoc>();
  w.SetOpacity(0.6);
  EXPECT_DOUBLE_EQ(w.Opacity(), 0.6);
  // No opacity is negative, so -1 is left over only if no Show event was seen, and the check then
  // fails.
  double atShow = -1;
  struct Filter : QObject {
    double* out;
    explicit Filter(double* o) : out(o) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      // An event filter sees the event before the widget does, so this reads the opacity in force
      // as the show arrives. Returning false lets the event go on to the widget.
      if (e->type() == QEvent::Show) *out = static_cast<QWidget*>(o)->windowOpacity();
      return false;
    }
  } filter(&atShow);
  w.Handle()->installEventFilter(&filter);
  w.Show();
  w.Handle()->removeEventFilter(&filter);
  EXPECT_NEAR(atShow, 0.6, 0.01);
}

TEST_F(WindowTest, ExceptionInAnEventHandlerReachesTheRoutineAndTheLoopGoesOn) {
  std::vector<std::string> kinds;
  fw::SetUnhandledExceptionRoutine(
      [&](const std::string& kind, const std::string&) { kinds.push_back(kind); });
  HiddenDoc& w = fw::Instance<HiddenDoc>();
  w.Show();
  int calls = 0;
  w.mouseAction = [&](Probe&) {
    ++calls;
    throw fw::OutOfBoundsException("index 11");
  };
  // The second press shows that the first exception did not stop later events from reaching the
  // handler.
  for (int i = 0; i < 2; ++i) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w.ContentWidget(), &press);
  }
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(kinds, (std::vector<std::string>{"OutOfBoundsException", "OutOfBoundsException"}));
  // The routine holds a reference to the local kinds, so it must be removed before the test
  // returns.
  fw::SetUnhandledExceptionRoutine(nullptr);
}

TEST_F(WindowTest, CloseBoxCanBeRefused) {
  HiddenDoc& a = fw::Instance<HiddenDoc>();
  OtherDoc& b = fw::Instance<OtherDoc>();
  a.Show();
  b.Show();
  a.refuseClose = true;
  // QWidget::close sends a close event that can be refused, unlike the window's own Close.
  a.Handle()->close();  // what the window manager's close box does
  EXPECT_FALSE(a.Closed());
  EXPECT_TRUE(a.Handle()->isVisible());
  a.refuseClose = false;
  a.Handle()->close();
  EXPECT_TRUE(a.Closed());
}

TEST_F(WindowTest, PanelHearsActivateOnShowWhileTheDocumentStaysActive) {
  HiddenDoc& doc = fw::Instance<HiddenDoc>();
  doc.Show();
  ASSERT_TRUE(PumpUntil([&] { return doc.activates == 1; }));
  Panel& panel = fw::Instance<Panel>();
  panel.Show();
  EXPECT_TRUE(PumpUntil([&] { return panel.activates == 1; }));
  // Gives a late or repeated activation time to arrive before the counts are checked; without it,
  // a second Activate could go unnoticed.
  Pump();
  EXPECT_EQ(panel.activates, 1);
  EXPECT_EQ(doc.activates, 1);  // no second Activate for the document
  EXPECT_EQ(fw::ActiveWindow(), &doc);
  EXPECT_EQ(panel.Handle()->windowHandle()->transientParent(), doc.Handle()->windowHandle());
}

TEST_F(WindowTest, ClosingTheActiveWindowActivatesTheOneBehind) {
  HiddenDoc& behind = fw::Instance<HiddenDoc>();
  behind.Show();
  ASSERT_TRUE(PumpUntil([&] { return behind.activates == 1; }));
  OtherDoc& front = fw::Instance<OtherDoc>();
  front.Show();
  ASSERT_TRUE(PumpUntil([&] { return front.activates == 1; }));
  front.Close();
  // The count goes from 1, for its own show, to 2 when the front window has gone.
  EXPECT_TRUE(PumpUntil([&] { return behind.activates == 2; }));
  EXPECT_EQ(fw::ActiveWindow(), &behind);
}

}  // namespace

// Shows the window and checks that each refresh runs the painting counted by `paints` again.
void ExpectEachRefreshRuns(fw::Window& w, const int& paints) {
  w.Show();
  ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
  // Uses up paints left over from the show, which would otherwise be counted as the work of the
  // first refresh.
  Pump();
  for (int i = 1; i <= 3; ++i) {
    // The parameter paints is a reference to the window's live counter, so a copy taken before
    // each refresh is needed to see it rise.
    const int before = paints;
    w.Refresh(true);
    ASSERT_TRUE(PumpUntil([&] { return paints > before; })) << i;
  }
}

TEST_F(WindowTest, RefreshRunsTheWindowsOwnPaintEveryTime) {
  auto& w = fw::Instance<PaintingDoc>();
  ExpectEachRefreshRuns(w, w.paints);
}

// A refresh of a window without a Paint of its own redraws nothing, so each control must show
// its change by itself: the screen after a change and a refresh is the screen a full repaint
// gives.
TEST_F(WindowTest, RefreshOfAWindowThatPaintsNothingShowsEveryControlsChange) {
  auto& w = fw::Instance<LabelDoc>();
  w.Show();
  Pump();
  const QImage first = OnScreen(w);
  {
    // Nothing changed: nothing is painted again.
    zwtest::PaintWatch watch(w.ContentWidget());
    w.Refresh(true);
    Pump();
    EXPECT_TRUE(watch.regions.empty());
  }
  // The changes add up, each applied on top of those before it. Hiding comes last because a hidden
  // label could not show any later change.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"text", [&] { w.label.SetText("Second line"); }},
      {"colour", [&] { w.label.SetTextColor(fw::RGB(200, 0, 0)); }},
      {"size", [&] { w.label.SetTextSize(18); }},
      {"alignment", [&] { w.label.SetAlign(fw::TextAlign::Right); }},
      {"hidden", [&] { w.label.SetVisible(false); }},
  };
  QImage before = first;
  for (const auto& [what, change] : changes) {
    change();
    w.Refresh(true);
    Pump();
    const QImage shown = OnScreen(w);
    // Two checks work together: this one fails if the change did not reach the screen, and the
    // comparison after the full repaint fails if it reached it only in part.
    EXPECT_NE(shown, before) << what;
    w.ContentWidget()->repaint();
    Pump();
    EXPECT_EQ(shown, OnScreen(w)) << what;
    before = shown;
  }
}

TEST_F(WindowTest, RefreshOfAWindowThatPaintsNothingRunsItsCanvasPaint) {
  // A canvas's Paint may show other game data now: the refresh must run it.
  auto& w = fw::Instance<CanvasDoc>();
  ExpectEachRefreshRuns(w, w.canvasPaints);
}

TEST_F(WindowTest, RefreshRunsTheCanvasPaintsOfItsOwnWindowOnly) {
  // Guards against a refresh missing a canvas made later, after another one went, or running
  // another window's canvases.
  auto& w = fw::Instance<CanvasDoc>();
  auto& other = fw::Instance<LabelDoc>();
  other.Show();
  w.Show();
  Pump();
  { fw::Canvas gone(w); }
  // As a local of the test, this canvas is destroyed before TearDown discards the window it
  // belongs to.
  fw::Canvas late(w);
  // The window's own canvas covers 10 to 60 across, so this one, from 70 to 90, does not overlap
  // it.
  late.SetBounds(70, 10, 20, 20);
  int latePaints = 0;
  late.Paint = [&](fw::Graphics&) { ++latePaints; };
  ASSERT_TRUE(PumpUntil([&] { return w.canvasPaints > 0 && latePaints > 0; }));
  Pump();
  const int before = w.canvasPaints;
  const int lateBefore = latePaints;
  other.Refresh(true);
  // A paint wrongly caused by the other window's refresh would come through the event loop, so the
  // loop must run before the counts are compared.
  Pump();
  EXPECT_EQ(w.canvasPaints, before);
  EXPECT_EQ(latePaints, lateBefore);
  w.Refresh(true);
  EXPECT_TRUE(PumpUntil([&] { return w.canvasPaints > before && latePaints > lateBefore; }));
}
