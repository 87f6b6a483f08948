// Tests of the new-player dialog: OK's table of filled and empty names, the name limit, and
// OK as the only way out.
#include "hub/setupplayerwin.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <string>

#include "core/app_fixture.h"
#include "framework/base/text.h"
#include "hub/infowin.h"
#include "support/case_name.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

class PlayerApp : public zw::App {
 public:
  void transpa(fw::Window& w, float alpha) override {
    (void)w;
    (void)alpha;
  }
  void SetWindowModified(fw::Window& w, bool modified) override {
    (void)w;
    (void)modified;
  }
};

class SetupPlayerTest : public zwtest::AppFixtureT<PlayerApp> {
 protected:
  void SetUp() override {
    AppFixtureT::SetUp();
    Module1::money = 7;
    Module1::panttype = 4;
    Module1::winz = 2;
    Module1::pointz = 9;
    Module1::changes = true;
    Module1::filesaved = false;
  }
  static bool Focused(class zw::setupplayerwin& w, fw::EditField& f) {
    return w.Handle()->focusWidget() == f.Widget();
  }
  static bool ManagerShown() {
    auto* m = fw::Existing<class zw::infowin>();
    return m != nullptr && m->Visible();
  }
};

TEST_F(SetupPlayerTest, StoredLayout) {
  auto& w = zw::setupplayerwin();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Kind(), fw::WindowKind::Modal);
  EXPECT_EQ(w.Width(), 416);
  EXPECT_EQ(w.Height(), 154);
  EXPECT_EQ(w.StaticText1.Text(), "Your Name:");
  EXPECT_EQ(w.StaticText2.Text(), "Team Name:");
  EXPECT_EQ(w.StaticText3.Text(), "Set Up Your Pants!");
  EXPECT_EQ(w.PushButton1.Caption(), "OK");
  EXPECT_TRUE(w.PushButton1.Default());
  EXPECT_FALSE(w.PushButton1.Cancel());
  EXPECT_EQ(w.EditField1.Text(), "");
  EXPECT_EQ(w.EditField1.MaxLength(), 255);
  EXPECT_EQ(w.EditField2.MaxLength(), 255);
}

// With a field empty OK moves the focus there and changes nothing.
struct EmptyCase {
  const char* what;
  const char* name;
  const char* team;
  bool focusName;  // else the team field
  friend void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.what; }
};

class OkRefusesTest : public SetupPlayerTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(OkRefusesTest, FocusGoesToTheFirstEmptyField) {
  const EmptyCase& c = GetParam();
  auto& w = zw::setupplayerwin();
  w.EditField1.SetText(c.name);
  w.EditField2.SetText(c.team);
  w.PushButton1.Push();
  EXPECT_TRUE(Focused(w, c.focusName ? w.EditField1 : w.EditField2));
  EXPECT_FALSE(w.Closed());
  EXPECT_EQ(Module1::yername, "");
  EXPECT_EQ(Module1::teamname, "");
  EXPECT_EQ(Module1::money, 7);
  EXPECT_EQ(Module1::panttype, 4);
  EXPECT_TRUE(Module1::changes);
  EXPECT_FALSE(ManagerShown());
}

INSTANTIATE_TEST_SUITE_P(Fields, OkRefusesTest,
                         ::testing::Values(EmptyCase{"both empty", "", "", true},
                                           EmptyCase{"no team", "Ann", "", false},
                                           EmptyCase{"no name", "", "Lee Racing", true}),
                         zwtest::NameFromWhat());

TEST_F(SetupPlayerTest, OkWithBothNamesSetsUpThePlayerAndOpensTheManager) {
  auto& w = zw::setupplayerwin();
  w.EditField1.SetText("  ");   // blanks count as filled, kept as typed
  w.EditField2.SetText("Ann");  // names may be equal to anything
  w.PushButton1.Push();
  EXPECT_EQ(Module1::yername, "  ");
  EXPECT_EQ(Module1::teamname, "Ann");
  EXPECT_EQ(Module1::panttype, 1);
  EXPECT_EQ(Module1::winz, 0);
  EXPECT_EQ(Module1::pointz, 0);
  EXPECT_EQ(Module1::money, 100);
  EXPECT_FALSE(Module1::changes);
  EXPECT_FALSE(Module1::filesaved);
  EXPECT_TRUE(w.Closed());
  EXPECT_EQ(fw::Existing<class zw::setupplayerwin>(), nullptr);
  EXPECT_TRUE(ManagerShown());
}

// Regression: a name longer than the saved game's one-byte length could not be saved whole.
TEST_F(SetupPlayerTest, LongNamesAreCutTo255BytesAtACharacterBoundary) {
  auto& w = zw::setupplayerwin();
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xc3\xa9";  // "é", two bytes each
  w.EditField1.SetText(accents);
  w.EditField2.SetText(std::string(300, 'x'));
  EXPECT_EQ(w.EditField1.Text(), accents.substr(0, 254));
  EXPECT_EQ(w.EditField2.Text(), std::string(255, 'x'));
  w.PushButton1.Push();
  EXPECT_EQ(Module1::yername.size(), 254u);
  EXPECT_EQ(Module1::teamname.size(), 255u);
}

// Regression: the dialog could be dismissed without a player, leaving no manager window.
TEST_F(SetupPlayerTest, TheCloseBoxAndEscapeDoNotDismissIt) {
  auto& w = zw::setupplayerwin();
  w.Show();
  w.Handle()->close();
  EXPECT_FALSE(w.Closed());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(w.Handle(), &esc);
  EXPECT_FALSE(w.Closed());
  EXPECT_FALSE(ManagerShown());
}

TEST_F(SetupPlayerTest, ShowModalEndsAtOk) {
  auto& w = zw::setupplayerwin();
  QTimer::singleShot(0, [&] {
    w.PushButton1.Push();  // empty: refused, the modal display goes on
    QTimer::singleShot(0, [&] {
      w.EditField1.SetText("Ann Lee");
      w.EditField2.SetText("Lee Racing");
      w.PushButton1.Push();
    });
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* open = fw::Existing<class zw::setupplayerwin>()) open->Close();
  });
  guard.start(10000);
  w.ShowModal();
  EXPECT_TRUE(guard.isActive());  // ended by OK, not by the guard
  EXPECT_EQ(Module1::yername, "Ann Lee");
  EXPECT_TRUE(ManagerShown());
}

}  // namespace
