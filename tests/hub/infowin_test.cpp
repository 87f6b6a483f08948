// Tests of the manager window: its lists as created, the refresh, row painting, the standings'
// sort, the race pick and the shop opening.
#include "hub/infowin.h"

#include <gtest/gtest.h>

#include <QColor>
#include <utility>
#include <vector>

#include "core/app_fixture.h"
#include "core/league.h"
#include "framework/base/text.h"
#include "hub/hub_text.h"
#include "hub/lilwin.h"
#include "hub/trouserwin.h"
#include "support/scripted_dialogs.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

// The application with the two window services recorded instead of reaching the platform.
class HubApp : public zw::App {
 public:
  // The pairs keep call order, so opacity[0] is the earliest request. The window is held by a
  // plain pointer that owns nothing and serves only to compare identity.
  void transpa(fw::Window& w, float alpha) override { opacity.push_back({&w, alpha}); }
  void SetWindowModified(fw::Window& w, bool modified) override { marks.push_back({&w, modified}); }
  std::vector<std::pair<fw::Window*, float>> opacity;
  std::vector<std::pair<fw::Window*, bool>> marks;
};

// A generated league in week 1 of season 1 with a player on Basic pants and 100 in cash.
class InfowinTest : public zwtest::AppFixtureT<HubApp> {
 protected:
  // Both the shuffle and the generator get fixed seeds before anything is dealt, so the league
  // repeats from run to run and a failure can be reproduced.
  void SetUp() override {
    AppFixtureT::SetUp();
    zw::secopenrecords();
    fw::SeedShuffle(77u);
    fw::Random duh(2024u);
    zw::newteams(duh);
    zw::newgamestuff(duh);
    Module1::yername = "Ann Lee";
    Module1::teamname = "Lee Racing";
    Module1::money = 100;
    Module1::panttype = 1;
  }
  // Copies one zero-based row as text, so a whole row can be compared in one check that prints all
  // its cells on failure.
  static std::vector<std::string> Row(const fw::ListBox& l, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < l.ColumnCount(); ++c) cells.push_back(l.Cell(row, c));
    return cells;
  }
  zwtest::ScriptedDialogs dialogs;
};

// Nothing calls doupdatestuff here, so the checks see the window as created: hidden, with empty
// lists.
TEST_F(InfowinTest, StoredLayout) {
  auto& w = zw::infowin();
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(w.Title(), "Zindlewick Manager");
  EXPECT_EQ(w.Width(), 475);
  EXPECT_EQ(w.Height(), 399);
  EXPECT_EQ(w.Kind(), fw::WindowKind::ModelessDialog);
  ASSERT_EQ(w.TabPanel1.TabCount(), 4);
  EXPECT_EQ(w.TabPanel1.Caption(3), "Rankings");
  EXPECT_EQ(w.TabPanel1.Value(), 0);
  // One row of expectations per list, holding only what differs between them. The vertical bar and
  // the shared corner at 30, 195 are checked for each list in the loop.
  const struct {
    const fw::ListBox* list;
    int columns;
    const char* widths;
    bool heading, sortable, resizable, horizontalBar;
  } lists[] = {{&w.ListBox1, 1, "", true, false, false, true},
               {&w.ListBox3, 6, "6,2,1.5,1.5,2,2", true, true, true, false},
               {&w.ListBox4, 3, "5,2,2", true, true, false, false},
               {&w.ListBox5, 1, "", false, true, false, false}};
  for (const auto& l : lists) {
    EXPECT_EQ(l.list->ColumnCount(), l.columns);
    EXPECT_EQ(l.list->ColumnWidths(), l.widths);
    EXPECT_EQ(l.list->HasHeading(), l.heading);
    EXPECT_EQ(l.list->Sortable(), l.sortable);
    EXPECT_EQ(l.list->ColumnsResizable(), l.resizable);
    EXPECT_EQ(l.list->ScrollBarHorizontal(), l.horizontalBar);
    EXPECT_TRUE(l.list->ScrollBarVertical());
    EXPECT_EQ(l.list->Left(), 30);
    EXPECT_EQ(l.list->Top(), 195);
    EXPECT_EQ(l.list->ListCount(), 0);
  }
  EXPECT_EQ(w.ListBox1.DefaultRowHeight(), 16);
}

TEST_F(InfowinTest, RefreshWritesHeaderListsAndMark) {
  // An amount above 999 shows that the two displays format cash differently: the label groups the
  // digits as $15,000, while the standings cell holds the plain 15000.
  Module1::money = 15000;
  Module1::week = 19;
  Module1::season = 2;
  Module1::winz = 3;
  Module1::pointz = 11;
  Module1::finalseason.Append(std::make_shared<zw::seizing>());
  // Record 1 belongs to the finished season 1. The history list must build its first row from
  // these two fields, while the current season 2 gets the "Ongoing" row.
  Module1::finalseason(1)->rank = 3;
  Module1::finalseason(1)->monkeywon = 300;
  Module1::filesaved = false;
  auto& w = zw::infowin();
  w.doupdatestuff();

  EXPECT_EQ(w.StaticText1.Text(), "Ann Lee :: Lee Racing");
  EXPECT_EQ(w.StaticText2.Text(), "Basic\nRegular");
  EXPECT_EQ(w.ImageWell1.Image(), zw::trousr1());
  EXPECT_EQ(w.StaticText3.Text(), "Cash: $15,000");
  EXPECT_EQ(w.StaticText4.Text(), "Wins: 3");
  EXPECT_EQ(w.StaticText5.Text(), "Points: 11");
  // Week 19 with one week left puts the last week at 20. The value also exercises the singular
  // "week".
  EXPECT_EQ(w.weektext.Text(), "Week 19: Season 2 (1 week left)");

  EXPECT_EQ(w.ListBox1.Heading(0), "Races This Week:");
  ASSERT_EQ(w.ListBox1.ListCount(), Module1::numraces);
  // Races are numbered from 1 and list rows from 0, so race i stands in row i - 1.
  for (Integer i = 1; i <= Module1::numraces; ++i)
    EXPECT_EQ(w.ListBox1.Cell(i - 1, 0), zw::racerow(*Module1::someraces(i)));

  const char* headings[] = {"Name", "Team", "Pants", "Wins", "Points", "Cash"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(w.ListBox3.Heading(c), headings[c]);
  // The player takes row 0 and the 25 teams follow, so before any sort team i stands in row i
  // without an offset.
  ASSERT_EQ(w.ListBox3.ListCount(), 26);
  EXPECT_EQ(Row(w.ListBox3, 0),
            (std::vector<std::string>{"Ann Lee", "Lee Racing", "Basic", "3", "11", "15000"}));
  for (Integer i = 1; i <= 25; ++i) EXPECT_EQ(Row(w.ListBox3, i), zw::teamstanding(*Module1::compteam(i)));

  EXPECT_EQ(w.ListBox4.Heading(1), "Place");
  EXPECT_EQ(w.ListBox4.ListCount(), 0);
  EXPECT_FALSE(w.ListBox4.Enabled());
  ASSERT_EQ(w.ListBox5.ListCount(), 2);
  EXPECT_EQ(w.ListBox5.Cell(0, 0), "Season 1 -- Ranked: 3 -- Won: $300");
  EXPECT_EQ(w.ListBox5.Cell(1, 0), "Season 2 -- Ongoing... 1 week left");

  // One refresh sets the modified mark exactly once, with the opposite of filesaved.
  ASSERT_EQ(app->marks.size(), 1u);
  EXPECT_EQ(app->marks[0], std::make_pair(static_cast<fw::Window*>(&w), true));
  Module1::filesaved = true;
  w.doupdatestuff();
  EXPECT_EQ(app->marks.back().second, false);
}

// Counterpart of the empty case above: a single result both fills a row and enables the list.
TEST_F(InfowinTest, ResultsEnableTheirList) {
  auto result = std::make_shared<zw::finits>();
  result->name = "Mud Run 500";
  result->place = 2;
  result->prize = 150;
  Module1::results.Append(result);
  auto& w = zw::infowin();
  w.doupdatestuff();
  EXPECT_TRUE(w.ListBox4.Enabled());
  ASSERT_EQ(w.ListBox4.ListCount(), 1);
  EXPECT_EQ(Row(w.ListBox4, 0), (std::vector<std::string>{"Mud Run 500", "2", "150"}));
}

// With changes set, a refresh updates the labels but leaves the race list and the standings as
// they are, then clears the flag. Cancel on the race sheet sets it, so the lists survive that one
// refresh.
TEST_F(InfowinTest, ChangesKeepRaceListAndStandingsForOneRefresh) {
  auto& w = zw::infowin();
  w.doupdatestuff();
  // The selection tells whether the list was rebuilt: it stays at 1 when the rows are kept and
  // falls back to -1 when they are filled anew.
  w.ListBox1.SetListIndex(1);
  const std::string racerow = w.ListBox1.Cell(0, 0);
  Module1::someraces(1)->name = "Renamed 125";
  Module1::money = 42;
  Module1::changes = true;
  w.doupdatestuff();
  EXPECT_FALSE(Module1::changes);
  EXPECT_EQ(w.ListBox1.Cell(0, 0), racerow);
  EXPECT_EQ(w.ListBox1.ListIndex(), 1);
  // The cell still holds the 100 from the first refresh although money is now 42, while the label
  // on the next line already follows it.
  EXPECT_EQ(w.ListBox3.Cell(0, 5), "100");
  EXPECT_EQ(w.StaticText3.Text(), "Cash: $42");
  w.doupdatestuff();
  EXPECT_EQ(w.ListBox1.Cell(0, 0), zw::racerow(*Module1::someraces(1)));
  EXPECT_EQ(w.ListBox1.ListIndex(), -1);
  EXPECT_EQ(w.ListBox3.Cell(0, 5), "42");
}

TEST_F(InfowinTest, BadPantTypeLeavesPictureAndNames) {
  auto& w = zw::infowin();
  // This refresh with the valid type 1 loads the picture that must still be there after the type
  // turns bad. Names, by contrast, become empty for a type out of range.
  w.doupdatestuff();
  Module1::panttype = 0;
  w.doupdatestuff();
  EXPECT_EQ(w.StaticText2.Text(), "");
  EXPECT_EQ(w.ImageWell1.Image(), zw::trousr1());
  EXPECT_EQ(w.ListBox3.Cell(0, 2), "");
  EXPECT_EQ(w.getpantype(9), "");
  EXPECT_EQ(w.getpantype(4), "Fightin'");
}

// The colour of pixel row y of a painted 40 by h cell.
std::vector<QColor> Paint(bool (zw::infowin::*handler)(fw::Graphics&, int, int), int row, int h) {
  // Samples one pixel per pixel row at x = 20, halfway across the cell, so entry y of the result
  // is the colour y pixels below the top edge.
  fw::Picture cell(40, h);
  (zw::infowin().*handler)(cell.Graphics(), row, 2);
  std::vector<QColor> column;
  for (int y = 0; y < h; ++y) column.push_back(cell.Image().pixelColor(20, y));
  return column;
}

TEST_F(InfowinTest, RowPainting) {
  auto& w = zw::infowin();
  const QColor blue(231, 245, 255), white(255, 255, 255);
  // An empty list clears every slot.
  fw::Picture cleared(40, 16);
  // The cell starts almost black, so white afterwards can only come from the handler.
  cleared.Graphics().SetForeColor(fw::RGB(1, 2, 3));
  cleared.Graphics().FillRect(0, 0, 40, 16);
  EXPECT_TRUE(w.ListBox1_CellBackgroundPaint(cleared.Graphics(), 0, 0));
  EXPECT_EQ(cleared.Image().pixelColor(5, 5), white);

  w.doupdatestuff();
  ASSERT_GE(w.ListBox3.ListCount(), 5);
  // Unselected rows alternate by row number: even rows are blue, odd rows white. Entry 8 is the
  // middle of the 16-pixel cell.
  EXPECT_EQ(Paint(&zw::infowin::ListBox3_CellBackgroundPaint, 0, 16)[8], blue);
  EXPECT_EQ(Paint(&zw::infowin::ListBox3_CellBackgroundPaint, 1, 16)[8], white);
  EXPECT_EQ(Paint(&zw::infowin::ListBox3_CellBackgroundPaint, 2, 16)[8], blue);

  // The selected row's bands for a 16-pixel row.
  std::vector<QColor> bands;
  const QColor c1(172, 216, 255), c2(162, 206, 255), c3(152, 196, 255), c4(142, 186, 255), c5(132, 176, 255);
  // Each pair is a run length and its colour, and the runs add up to the row height: 1 + 2 + 2 + 1
  // + 6 + 3 + 1 = 16. The bands darken down to c5 at pixels 6 to 11, then lighten again to c3 on
  // the last one.
  for (const auto& [n, c] :
       std::vector<std::pair<int, QColor>>{{1, c1}, {2, c2}, {2, c3}, {1, c4}, {6, c5}, {3, c4}, {1, c3}})
    bands.insert(bands.end(), n, c);
  // One odd and one even row are selected in turn, because the bands must replace both stripe
  // colours. Row 1 is never selected and has to stay white.
  for (int selected : {3, 4}) {
    w.ListBox3.SetListIndex(selected);
    EXPECT_EQ(Paint(&zw::infowin::ListBox3_CellBackgroundPaint, selected, 16), bands) << selected;
    EXPECT_EQ(Paint(&zw::infowin::ListBox3_CellBackgroundPaint, 1, 16)[8], white);
  }

  fw::Picture text(10, 10);
  w.ListBox3.SetListIndex(3);
  EXPECT_FALSE(w.ListBox3_CellTextPaint(text.Graphics(), 3, 0, 0, 0));
  EXPECT_EQ(text.Graphics().ForeColor(), fw::RGB(25, 25, 25));
  // The same Graphics is used again, so the handler must set black itself for an unselected row;
  // otherwise the 25, 25, 25 of the selected row would remain.
  EXPECT_FALSE(w.ListBox3_CellTextPaint(text.Graphics(), 2, 0, 0, 0));
  EXPECT_EQ(text.Graphics().ForeColor(), fw::RGB(0, 0, 0));
}

TEST_F(InfowinTest, StandingsSortNumerically) {
  // The values are chosen so that text order and number order disagree: as text, "100" comes
  // before "7" and "10" before "9". The remainder i % 5 spreads them over the teams, with team 1
  // getting -50 and 9 wins.
  const Integer cash[] = {100, -50, 0, 100, 7};
  const Integer wins[] = {10, 9, 0, 1, 2};
  for (Integer i = 1; i <= 25; ++i) {
    Module1::compteam(i)->cash = cash[i % 5];
    Module1::compteam(i)->wins = wins[i % 5];
  }
  auto& w = zw::infowin();
  w.doupdatestuff();
  w.ListBox3.SortByColumn(5, true);
  // The player has 100 in cash, so -50 in row 0 also shows that the player's row is sorted with
  // the others and not pinned to the top.
  EXPECT_EQ(w.ListBox3.Cell(0, 5), "-50");
  for (int r = 1; r < 26; ++r) EXPECT_LE(fw::Val(w.ListBox3.Cell(r - 1, 5)), fw::Val(w.ListBox3.Cell(r, 5)));
  w.ListBox3.SortByColumn(3, true);
  for (int r = 1; r < 26; ++r) EXPECT_LE(fw::Val(w.ListBox3.Cell(r - 1, 3)), fw::Val(w.ListBox3.Cell(r, 3)));
  EXPECT_EQ(w.ListBox3.Cell(25, 3), "10");
}

TEST_F(InfowinTest, RacePickFillsAndShowsTheSheet) {
  auto& w = zw::infowin();
  w.doupdatestuff();
  // The last race tests the step from row to race number at its upper end: row last - 1 must pick
  // race last.
  const Integer last = Module1::numraces;
  EXPECT_FALSE(w.ListBox1_CellClick(last - 1, 0, 0, 0));
  EXPECT_EQ(Module1::currace, last);
  auto& sheet = zw::lilwin();
  const zw::races& r = *Module1::someraces(last);
  EXPECT_TRUE(sheet.Visible());
  EXPECT_EQ(sheet.StaticText1.Text(), r.name);
  EXPECT_EQ(sheet.StaticText2.Text(), zw::racesummary(r));
  EXPECT_EQ(sheet.StaticText3.Text(), zw::racebody(r));
  EXPECT_TRUE(app->opacity.empty());

  // Clicking again rebuilds the texts rather than adding to them.
  Module1::transparansee = true;
  w.ListBox1_CellClick(0, 0, 0, 0);
  w.ListBox1_CellClick(0, 0, 0, 0);
  EXPECT_EQ(Module1::currace, 1);
  EXPECT_EQ(sheet.StaticText3.Text(), zw::racebody(*Module1::someraces(1)));
  // Each click asks for the translucency again, even though the sheet is already open, hence two
  // entries for two clicks.
  ASSERT_EQ(app->opacity.size(), 2u);
  EXPECT_EQ(app->opacity[0], std::make_pair(static_cast<fw::Window*>(&sheet), 0.7f));

  // A row that shows no race of this week picks nothing.
  w.ListBox1_CellClick(last, 0, 0, 0);
  EXPECT_EQ(Module1::currace, 1);
}

TEST_F(InfowinTest, ShopOpeningResetsThePickAndBlocksTheManager) {
  auto& w = zw::infowin();
  w.Show();
  Module1::money = -50;
  // A leftover pick of 5 must be replaced by the type being worn, which is 1, when the shop opens.
  Module1::temppantype = 5;
  Module1::transparansee = true;
  EXPECT_FALSE(w.ImageWell1_MouseDown(3, 3));
  auto& shop = zw::trouserwin();
  EXPECT_EQ(Module1::temppantype, 1);
  EXPECT_EQ(shop.StaticText1.Text(), "You Have: $-50");
  EXPECT_TRUE(shop.Visible());
  EXPECT_TRUE(w.BlockedByModal());
  ASSERT_EQ(app->opacity.size(), 1u);
  EXPECT_EQ(app->opacity[0], std::make_pair(static_cast<fw::Window*>(&shop), 0.8f));
  shop.PushButton1.Push();
  // Existing looks the window up without creating it, whereas calling trouserwin() would make a
  // new one. The word class is needed because the function of the same name hides the type.
  EXPECT_EQ(fw::Existing<class zw::trouserwin>(), nullptr);
  EXPECT_FALSE(w.BlockedByModal());
}

}  // namespace
