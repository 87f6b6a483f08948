// Tests of the frames we draw: title bars with exactly the stored boxes, the side title bar,
// content placement, menus on every kind that stores them, panels' Activate, moves by the title bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "framework/ui/application.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/help.h"
#include "framework/ui/window.h"
#include "support/event_pump.h"

namespace {

using zwtest::Pump;
using zwtest::PumpUntil;

fw::WindowSettings Settings(fw::WindowKind kind, bool close, bool minimize, bool maximize) {
  fw::WindowSettings s;
  s.kind = kind;
  s.title = "Frame";
  s.left = 200;
  s.top = 150;
  s.width = 240;
  s.height = 120;
  s.closeBox = close;
  s.minimizeBox = minimize;
  s.maximizeBox = maximize;
  return s;
}

class Framed : public fw::Window {
 public:
  explicit Framed(const fw::WindowSettings& s) : fw::Window(s) {}
  void OnActivate() override {
    ++activates;
    lefts.push_back(Left());
  }
  int activates = 0;
  std::vector<int> lefts;
};

QWidget* TitleBar(const QWidget* top) { return top->findChild<QWidget*>("fw_title_bar"); }
QWidget* TitleBar(const fw::Window& w) { return TitleBar(w.Handle()); }

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { app_.SetMenuBar(Bar()); }
  void TearDown() override {
    fw::RegisterHelpBook("");
    fw::DiscardAllWindows();
    Pump();
  }
  static std::shared_ptr<fw::MenuBar> Bar() {
    auto bar = std::make_shared<fw::MenuBar>();
    auto file = std::make_shared<fw::MenuItem>("FileMenu", "&File");
    file->Append(std::make_shared<fw::MenuItem>("FileQuit", "&Quit", "Cmd+Q", fw::MenuItemKind::Quit));
    bar->Append(file);
    bar->Append(std::make_shared<fw::MenuItem>("helpmenu", "Help"));
    return bar;
  }
  fw::Application app_;
};

struct FrameCase {
  fw::WindowKind kind;
  bool close, minimize, maximize;
  bool titleBar;
  const char* boxes;
};

TEST_F(FrameTest, EachKindShowsExactlyTheStoredBoxesAndNoWindowManagerFrame) {
  const FrameCase cases[] = {
      {fw::WindowKind::Document, true, true, false, true, "close,minimize"},  // the board
      {fw::WindowKind::Document, false, false, true, true, "maximize"},
      {fw::WindowKind::ModelessDialog, true, false, false, true, "close"},  // the manager
      {fw::WindowKind::MovableModal, true, true, false, true, "close"},     // no minimise on a modal window
      {fw::WindowKind::Floating, false, false, false, true, ""},            // the score panel
      {fw::WindowKind::Floating, true, true, true, true, "close"},
      {fw::WindowKind::Sheet, false, true, true, true, ""},   // the race sheet, shown plainly
      {fw::WindowKind::Modal, true, true, false, false, ""},  // the start window: no title bar
      {fw::WindowKind::PlainBox, true, false, false, false, ""},
  };
  for (const FrameCase& c : cases) {
    Framed w(Settings(c.kind, c.close, c.minimize, c.maximize));
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_TRUE(w.Handle()->windowFlags() & Qt::FramelessWindowHint);
    QWidget* bar = TitleBar(w);
    ASSERT_EQ(bar != nullptr, c.titleBar);
    EXPECT_EQ(bar ? bar->property("fw_boxes").toString().toStdString() : "", c.boxes);
  }
}

TEST_F(FrameTest, ContentKeepsItsPlaceWhateverStandsAroundIt) {
  for (fw::WindowKind kind : {fw::WindowKind::Document, fw::WindowKind::Floating, fw::WindowKind::Modal}) {
    Framed w(Settings(kind, true, false, false));
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(w.Left(), 200);
    EXPECT_EQ(w.Top(), 150);
    EXPECT_EQ(w.ContentWidget()->mapTo(w.Handle(), QPoint(0, 0)) + w.Handle()->geometry().topLeft(),
              QPoint(200, 150));
    EXPECT_EQ(w.ContentWidget()->size(), QSize(240, 120));
    w.SetLeft(10);
    w.SetTop(400);
    EXPECT_EQ(w.ContentWidget()->mapTo(w.Handle(), QPoint(0, 0)) + w.Handle()->geometry().topLeft(),
              QPoint(10, 400));
  }
}

TEST_F(FrameTest, TheSideTitleBarStandsLeftOfTheContentAndNothingAboveIt) {
  Framed w(Settings(fw::WindowKind::Floating, true, false, false));
  w.SetSideTitleBar(true);
  EXPECT_TRUE(w.SideTitleBar());
  EXPECT_EQ(w.Left(), 200);
  EXPECT_EQ(w.Top(), 150);
  // The window's top edge is the content's top edge; the strip runs down its left side.
  EXPECT_EQ(w.Handle()->geometry().top(), 150);
  QWidget* bar = TitleBar(w);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->geometry().right() + 1, w.ContentWidget()->geometry().left());
  EXPECT_EQ(bar->height(), w.Handle()->height());
  EXPECT_EQ(bar->property("fw_boxes").toString(), "close");
  w.SetSideTitleBar(false);
  EXPECT_EQ(w.Top(), 150);
  EXPECT_GT(w.ContentWidget()->geometry().top(), 0);

  Framed doc(Settings(fw::WindowKind::Document, true, false, false));
  doc.SetSideTitleBar(true);  // only floating panels have one
  EXPECT_FALSE(doc.SideTitleBar());
}

TEST_F(FrameTest, EveryKindButPanelsAndSheetsCarriesTheMenuBarItStores) {
  for (fw::WindowKind kind : {fw::WindowKind::Document, fw::WindowKind::ModelessDialog, fw::WindowKind::Modal,
                              fw::WindowKind::MovableModal}) {
    auto s = Settings(kind, true, false, false);
    Framed with(s);
    EXPECT_TRUE(with.MenuBarVisible()) << static_cast<int>(kind);
    s.menuBarVisible = false;
    Framed without(s);
    EXPECT_FALSE(without.MenuBarVisible()) << static_cast<int>(kind);
  }
  Framed panel(Settings(fw::WindowKind::Floating, true, false, false));
  EXPECT_FALSE(panel.MenuBarVisible());
  Framed sheet(Settings(fw::WindowKind::Sheet, true, false, false));
  EXPECT_FALSE(sheet.MenuBarVisible());
}

class Panel : public Framed {
 public:
  Panel() : Framed(Settings(fw::WindowKind::Floating, true, false, false)) {}
};

// Regression: a panel shown again while visible did not hear Activate, so the score panel's
// toggles stayed released.
TEST_F(FrameTest, APanelHearsActivateAtEveryShowAlsoWhenItIsShowing) {
  Panel& p = fw::Instance<Panel>();
  p.Show();
  ASSERT_TRUE(PumpUntil([&] { return p.activates == 1; }));
  p.Show();
  EXPECT_TRUE(PumpUntil([&] { return p.activates == 2; }));
  Pump();
  EXPECT_EQ(p.activates, 2);
}

class Doc : public Framed {
 public:
  Doc() : Framed(Settings(fw::WindowKind::Document, true, true, false)) {}
};

TEST_F(FrameTest, AnAttachedSheetHasNoTitleBarAndHangsFromItsParentsContent) {
  Doc& parent = fw::Instance<Doc>();
  parent.Show();
  Framed sheet(Settings(fw::WindowKind::Sheet, false, false, false));
  sheet.SetWidth(100);
  sheet.ShowWithin(parent);
  EXPECT_EQ(TitleBar(sheet), nullptr);
  EXPECT_EQ(sheet.Top(), parent.Top());
  EXPECT_EQ(sheet.Left(), parent.Left() + (parent.Width() - 100) / 2);
  sheet.Close();
}

// Regression: the press on the title bar activated the window, whose Activate placed things
// from where it stood before the move.
TEST_F(FrameTest, DraggingTheTitleBarMovesTheWindowAndActivatesAgainWhereItEnds) {
  Doc& d = fw::Instance<Doc>();
  d.Show();
  ASSERT_TRUE(PumpUntil([&] { return d.activates == 1; }));
  QWidget* bar = TitleBar(d);
  ASSERT_NE(bar, nullptr);
  zwtest::Drag(bar, 100, 8, 160, 48);
  EXPECT_EQ(d.Left(), 260);
  EXPECT_EQ(d.Top(), 190);
  ASSERT_EQ(d.activates, 2);
  EXPECT_EQ(d.lefts.back(), 260);
}

TEST_F(FrameTest, TheCloseBoxClosesThePanelAndADragElsewhereDoesNot) {
  Panel& p = fw::Instance<Panel>();
  p.Show();
  Pump();
  QWidget* bar = TitleBar(p);
  ASSERT_NE(bar, nullptr);
  zwtest::Drag(bar, 60, 8, 70, 8);  // on the title, away from the box
  EXPECT_FALSE(p.Closed());
  EXPECT_EQ(p.Left(), 210);
  // The close box is the square at the left end of the bar.
  zwtest::SendMouse(bar, QEvent::MouseButtonPress, 8, 8);
  zwtest::SendMouse(bar, QEvent::MouseButtonRelease, 8, 8);
  EXPECT_TRUE(p.Closed());
}

// Qt's message and file dialogs: our frame (a thin border; the file dialogs a title bar with a
// close box), and the active window as their transient parent, so that the window manager
// hands the focus back to it when they close.
TEST_F(FrameTest, QtsDialogsGetOurFramesAndBelongToTheActiveWindow) {
  fw::SetDialogs(nullptr);
  Doc& d = fw::Instance<Doc>();
  d.Show();
  ASSERT_TRUE(PumpUntil([&] { return d.activates == 1; }));
  const struct {
    const char* what;
    std::function<void()> show;
    const char* boxes;  // nullptr: no title bar
  } cases[] = {
      {"message", [] { fw::MessageDialog().ShowModal(); }, nullptr},
      {"open", [] { fw::OpenDialog().ShowModal(); }, "close"},
      {"save", [] { fw::SaveAsDialog().ShowModal(); }, "close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool frameless = false, belongs = false, seen = false;
    QString boxes = "none";
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = true;
      frameless = dialog->windowFlags() & Qt::FramelessWindowHint;
      if (QWidget* bar = TitleBar(dialog)) boxes = bar->property("fw_boxes").toString();
      belongs =
          dialog->windowHandle() && dialog->windowHandle()->transientParent() == d.Handle()->windowHandle();
      dialog->done(0);
    });
    c.show();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(frameless);
    EXPECT_EQ(boxes, c.boxes ? QString(c.boxes) : QString("none"));
    EXPECT_TRUE(belongs);
  }
}

class Dialog : public Framed {
 public:
  Dialog() : Framed(Settings(fw::WindowKind::Modal, false, false, false)) {}
};

QAction* ActionNamed(const fw::Window& w, const QString& text) {
  for (QAction* a : w.Handle()->findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

TEST_F(FrameTest, AWindowRunningModallyLetsOnlyTheEditCommandsThroughItsMenuBar) {
  int quits = 0, copies = 0;
  app_.AddMenuHandler("FileQuit", [&] { return ++quits, true; });
  app_.AddMenuHandler("EditCopy", [&] { return ++copies, true; });
  auto edit = std::make_shared<fw::MenuItem>("EditMenu", "&Edit");
  edit->Append(std::make_shared<fw::MenuItem>("EditCopy", "&Copy", "Cmd+C"));
  auto bar = Bar();
  bar->Append(edit);
  app_.SetMenuBar(bar);
  Dialog& d = fw::Instance<Dialog>();
  ASSERT_TRUE(d.MenuBarVisible());
  // Shown plainly (as the start window is), its whole menu works.
  d.Show();
  ActionNamed(d, "&Quit")->trigger();
  EXPECT_EQ(quits, 1);
  d.Hide();
  QTimer::singleShot(0, [&] {
    ActionNamed(d, "&Quit")->trigger();
    ActionNamed(d, "&Copy")->trigger();
    d.Close();
  });
  d.ShowModal();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(copies, 1);
}

TEST_F(FrameTest, TheRegisteredHelpBookHasItsItemInEveryHelpMenuAndOpensInTheViewer) {
  Doc& d = fw::Instance<Doc>();
  auto helpItem = [&]() -> QAction* { return d.Handle()->findChild<QAction*>("fw_help_item"); };
  EXPECT_EQ(helpItem(), nullptr);  // no book, no item

  const auto folder = std::filesystem::temp_directory_path() / "zw-fw-help-test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "index.html") << "<html><head><title>Book</title></head><body>Pants</body></html>";
  fw::RegisterHelpBook((folder / "index.html").string());
  QAction* item = helpItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), fw::HelpItemText());
  auto* menu = qobject_cast<QMenu*>(item->parent());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "Help");
  EXPECT_EQ(menu->actions().first(), item);

  item->trigger();
  QTextBrowser* viewer = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!viewer) viewer = w->findChild<QTextBrowser*>("fw_help_viewer");
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->source().toLocalFile().toStdString(), (folder / "index.html").string());
  EXPECT_TRUE(viewer->toPlainText().contains("Pants"));
  // A movable window of ours: our title bar with a close box, none of the window manager's.
  EXPECT_TRUE(viewer->window()->windowFlags() & Qt::FramelessWindowHint);
  ASSERT_NE(TitleBar(viewer->window()), nullptr);
  EXPECT_EQ(TitleBar(viewer->window())->property("fw_boxes").toString(), "close");
  viewer->window()->close();

  fw::RegisterHelpBook("");
  EXPECT_EQ(helpItem(), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
