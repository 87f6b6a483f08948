// The manager window: layout, row painting, the refresh, the race pick and the shop opening.
#include "hub/infowin.h"

#include <algorithm>

#include "core/app.h"
#include "core/media.h"
#include "framework/base/text.h"
#include "framework/ui/system.h"
#include "hub/hub_text.h"
#include "hub/lilwin.h"
#include "hub/trouserwin.h"

namespace zw {

namespace {

// Runs the manager window: the player's figures, four lists on a tab panel, and the clicks that
// open the pants shop and the race sheet. Module1 holds the data and the lists are copies of it,
// which doupdatestuff refills when the window is activated. The constructor lays out the controls
// and hooks up the list handlers, which pass on to shared painting helpers here and to the
// comparisons in hub_text. A click on a race stores its number in Module1::currace, so the rows
// and the races must keep the same numbering.
fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::ModelessDialog;
  s.title = "Zindlewick Manager";
  s.width = 475;
  s.height = 399;
  s.placement = fw::WindowPlacement::MainScreenCentre;
  s.visible = false;
  s.closeBox = true;
  s.menuBarVisible = true;
  return s;
}

void Text(fw::StaticText& t, int left, int top, int width, int height, const std::string& text,
          fw::TextAlign align, bool bold, bool multiline, const std::string& font = "") {
  t.SetBounds(left, top, width, height);
  t.SetText(text);
  t.SetAlign(align);
  t.SetBold(bold);
  t.SetMultiline(multiline);
  t.SetTextFont(font);
}

void List(fw::ListBox& l, int columns, const std::string& widths, bool heading, const std::string& font,
          int size, fw::GridLines vertical) {
  // The four lists share one rectangle, as each sits on its own page of TabPanel1 and one page
  // shows at a time.
  l.SetBounds(30, 195, 415, 174);
  l.SetColumnCount(columns);
  l.SetColumnWidths(widths);
  l.SetHasHeading(heading);
  l.SetTextFont(font);
  l.SetTextSize(size);
  l.SetGridLinesHorizontal(fw::GridLines::ThinDotted);
  l.SetGridLinesVertical(vertical);
}

// Text colour of a row: a dark grey on the selected row, else black.
bool TextPaint(const fw::ListBox& list, fw::Graphics& g, int row) {
  g.SetForeColor(row == list.ListIndex() ? fw::RGB(25, 25, 25) : fw::RGB(0, 0, 0));
  // Only the colour is set here; false leaves the drawing of the text to the list.
  return false;
}

// Background of a cell: cleared below the last row, a blue gradient on the selected row, and
// light blue and white stripes elsewhere.
bool BackgroundPaint(const fw::ListBox& list, fw::Graphics& g, int row) {
  const int w = g.Width();
  const int h = g.Height();
  // Tested first, so that the empty area below the last row gets neither the gradient nor stripes.
  if (row >= list.ListCount()) {
    g.ClearRect(0, 0, w, h);
    return true;
  }
  if (row == list.ListIndex()) {
    struct Band {
      fw::Color colour;
      int height;
    };
    const Band bands[] = {{fw::RGB(152, 196, 255), h},     {fw::RGB(142, 186, 255), h - 1},
                          {fw::RGB(132, 176, 255), h - 4}, {fw::RGB(142, 186, 255), 6},
                          {fw::RGB(152, 196, 255), 5},     {fw::RGB(162, 206, 255), 3},
                          {fw::RGB(172, 216, 255), 1}};
    for (const Band& b : bands) {
      g.SetForeColor(b.colour);
      g.FillRect(0, 0, w, b.height);
    }
    return true;
  }
  g.SetForeColor(row % 2 == 0 ? fw::RGB(231, 245, 255) : fw::RGB(255, 255, 255));
  g.FillRect(0, 0, w, h);
  return true;
}

// Puts the race sheet beside the manager, as far right as the screen allows, so that most of
// the race list stays in view and another race can be clicked while the sheet is open.
void placesheet(fw::Window& sheet, const fw::Window& manager) {
  const fw::ScreenInfo screen = fw::Screen(0);
  // The largest left edge at which the whole sheet still fits on the screen.
  const int right = screen.Left() + screen.Width() - sheet.Width();
  // On a screen 1280 wide starting at 0, a manager at 402 asks for 402 + 475 + 10 = 887; a sheet
  // 400 wide is held at 880 and overlaps the manager a little. The outer max wins on a screen
  // narrower than the sheet, which keeps the sheet's left edge in view.
  sheet.SetLeft(std::max(screen.Left(), std::min(manager.Left() + manager.Width() + 10, right)));
  sheet.SetTop(manager.Top());
}

}  // namespace

infowin::infowin()
    : fw::Window(Settings()),
      StaticText1(*this),
      ImageWell1(*this),
      StaticText2(*this),
      StaticText3(*this),
      StaticText4(*this),
      StaticText5(*this),
      Separator1(*this),
      TabPanel1(*this),
      ListBox1(*this),
      ListBox3(*this),
      ListBox4(*this),
      weektext(*this),
      ListBox5(*this) {
  using fw::TextAlign;
  Text(StaticText1, 20, 12, 435, 20, "Name :: Team", TextAlign::Center, true, false);
  ImageWell1.SetBounds(20, 44, 64, 64);
  Text(StaticText2, 96, 44, 136, 40, "Pants", TextAlign::Left, false, true);
  Text(StaticText3, 244, 44, 211, 20, "Cash:", TextAlign::Left, false, false);
  Text(StaticText4, 244, 64, 211, 20, "Wins:", TextAlign::Left, false, false);
  Text(StaticText5, 244, 84, 211, 20, "Points:", TextAlign::Left, false, false);
  Separator1.SetBounds(0, 116, 475, 4);
  TabPanel1.SetBounds(20, 160, 435, 219);
  // The order of the captions gives the page numbers used by AddToPage below: page 1, "Pants",
  // holds ListBox3 with the standings.
  TabPanel1.SetCaptions({"Races", "Pants", "Results", "Rankings"});

  List(ListBox1, 1, "", true, "", 12, fw::GridLines::None);
  ListBox1.SetDefaultRowHeight(16);
  ListBox1.SetScrollBarHorizontal(true);
  // Row r is race r + 1, so the race list keeps its fill order.
  ListBox1.SetSortable(false);
  List(ListBox3, 6, "6,2,1.5,1.5,2,2", true, "", 0, fw::GridLines::ThinDotted);
  ListBox3.SetColumnsResizable(true);
  List(ListBox4, 3, "5,2,2", true, "System", 0, fw::GridLines::ThinDotted);
  Text(weektext, 20, 132, 435, 20, "Week", TextAlign::Left, true, false, "System");
  List(ListBox5, 1, "", false, "System", 0, fw::GridLines::Default);
  TabPanel1.AddToPage(0, ListBox1);
  TabPanel1.AddToPage(1, ListBox3);
  TabPanel1.AddToPage(2, ListBox4);
  TabPanel1.AddToPage(3, ListBox5);

  // The handlers capture this; the controls that hold them are members, so they are destroyed
  // together with the window.
  ImageWell1.MouseDown = [this](int x, int y) { return ImageWell1_MouseDown(x, y); };
  ListBox1.CellClick = [this](int r, int c, int x, int y) { return ListBox1_CellClick(r, c, x, y); };
  ListBox1.CellTextPaint = [this](fw::Graphics& g, int r, int c, int x, int y) {
    return ListBox1_CellTextPaint(g, r, c, x, y);
  };
  ListBox1.CellBackgroundPaint = [this](fw::Graphics& g, int r, int c) {
    return ListBox1_CellBackgroundPaint(g, r, c);
  };
  // Only the two lists with number columns get a CompareRows. It is given row numbers and reads
  // the cells' text itself.
  ListBox3.CompareRows = [this](int a, int b, int c, int& res) { return ListBox3_CompareRows(a, b, c, res); };
  ListBox3.CellBackgroundPaint = [this](fw::Graphics& g, int r, int c) {
    return ListBox3_CellBackgroundPaint(g, r, c);
  };
  ListBox3.CellTextPaint = [this](fw::Graphics& g, int r, int c, int x, int y) {
    return ListBox3_CellTextPaint(g, r, c, x, y);
  };
  ListBox4.CompareRows = [this](int a, int b, int c, int& res) { return ListBox4_CompareRows(a, b, c, res); };
  ListBox4.CellBackgroundPaint = [this](fw::Graphics& g, int r, int c) {
    return ListBox4_CellBackgroundPaint(g, r, c);
  };
  ListBox4.CellTextPaint = [this](fw::Graphics& g, int r, int c, int x, int y) {
    return ListBox4_CellTextPaint(g, r, c, x, y);
  };
  ListBox5.CellBackgroundPaint = [this](fw::Graphics& g, int r, int c) {
    return ListBox5_CellBackgroundPaint(g, r, c);
  };
  ListBox5.CellTextPaint = [this](fw::Graphics& g, int r, int c, int x, int y) {
    return ListBox5_CellTextPaint(g, r, c, x, y);
  };
}

class infowin& infowin() {
  return fw::Instance<class infowin>();
}

std::string infowin::getpantype(Integer t) const { return pantname(t); }

// A purchase or a week rollover made by another window thus shows up on the return to this one.
void infowin::OnActivate() { doupdatestuff(); }

// Rewrites the header, the results and the seasons on every call, but the race list and the
// standings only when Module1::changes is clear. Each list is emptied before it is filled, so
// repeated calls add no duplicate rows.
void infowin::doupdatestuff() {
  const std::string eol = fw::EndOfLine;

  // Pant: a type outside 1..8 leaves the text empty and the picture as it was.
  const Integer pant = Module1::panttype;
  StaticText2.SetText(getpantype(pant));
  if (pant >= 1 && pant <= 8) {
    ImageWell1.SetImage(pantpicture(pant));
    StaticText2.SetText(StaticText2.Text() + eol + panttag(pant));
  }

  weektext.SetText(weekline(Module1::week, Module1::season));

  StaticText1.SetText(Module1::yername + " :: " + Module1::teamname);
  StaticText3.SetText(cashline(Module1::money));
  StaticText4.SetText("Wins: " + fw::Str(Module1::winz));
  StaticText5.SetText("Points: " + fw::Str(Module1::pointz));

  // Mind the sense of the flag: when set, it skips this block and both lists keep their rows. It
  // is cleared at the end of the method, so it holds back one refresh only.
  if (!Module1::changes) {
    ListBox1.DeleteAllRows();
    ListBox1.SetHeading(0, "Races This Week:");
    // The smaller of the two limits, so that a race count above the array's bound does not read
    // past it.
    const Integer last = std::min(Module1::numraces, Module1::someraces.Ubound());
    // Races are added in index order because ListBox1_CellClick takes row r as race r + 1.
    for (Integer i = 1; i <= last; ++i) {
      if (const auto& r = Module1::someraces(i)) ListBox1.AddRow(racerow(*r));
    }

    ListBox3.DeleteAllRows();
    const char* headings[] = {"Name", "Team", "Pants", "Wins", "Points", "Cash"};
    for (int c = 0; c < 6; ++c) ListBox3.SetHeading(c, headings[c]);
    // AddRow fills column 0 and SetCell the other five of the row just added, so cells must hold
    // six entries, as both standing functions return.
    auto addstanding = [this](const std::vector<std::string>& cells) {
      ListBox3.AddRow(cells[0]);
      for (int c = 1; c < 6; ++c) ListBox3.SetCell(ListBox3.LastIndex(), c, cells[c]);
    };
    addstanding(playerstanding());
    // At most 25 teams are listed below the player's row: a bound of 12 gives teams 1 to 12, a
    // bound of 30 gives 1 to 25.
    const Integer teamlast = std::min<Integer>(25, Module1::compteam.Ubound());
    for (Integer i = 1; i <= teamlast; ++i) {
      if (const auto& t = Module1::compteam(i)) addstanding(teamstanding(*t));
    }
  }

  ListBox4.DeleteAllRows();
  ListBox4.SetHeading(0, "Race Name");
  ListBox4.SetHeading(1, "Place");
  ListBox4.SetHeading(2, "Winnings");
  const Integer results = Module1::results.Ubound();
  // With no results the list is disabled and the loop below adds nothing, which leaves the
  // headings alone.
  ListBox4.SetEnabled(results >= 1);
  for (Integer i = 1; i <= results; ++i) {
    const auto& f = Module1::results(i);
    if (!f) continue;
    ListBox4.AddRow(f->name);
    // LastIndex rather than i - 1, since a skipped null entry makes the rows lag behind i.
    ListBox4.SetCell(ListBox4.LastIndex(), 1, fw::Str(f->place));
    ListBox4.SetCell(ListBox4.LastIndex(), 2, fw::Str(f->prize));
  }

  ListBox5.DeleteAllRows();
  for (Integer i = 1; i <= Module1::season; ++i) {
    const seizing* record = nullptr;
    // Only a past season looks for a record. The current one passes null, as does a past one
    // beyond the array's bound, which seasonrow then prints with zeros. The raw pointer is used
    // only within this pass, while finalseason still owns the record.
    if (i < Module1::season && i <= Module1::finalseason.Ubound()) record = Module1::finalseason(i).get();
    ListBox5.AddRow(seasonrow(i, Module1::season, Module1::week, record));
  }

  // The window's modified mark follows filesaved, which buypants and the end of the week set to
  // false.
  App().SetWindowModified(*this, !Module1::filesaved);
  Module1::changes = false;
}

bool infowin::ImageWell1_MouseDown(int, int) {
  class trouserwin& shop = trouserwin();
  if (Module1::transparansee) App().transpa(shop, 0.8f);
  // Starts the shop with the owned type as the pick, which shopsummary and buypants both take as
  // no purchase. It must be set before the sheet is shown.
  Module1::temppantype = Module1::panttype;
  shop.StaticText1.SetText(shopcashline(Module1::money));
  // The shop is a sheet on the manager: the manager takes no input until OK or Cancel.
  shop.ShowWithin(*this);
  return false;
}

bool infowin::ListBox1_CellClick(int row, int, int, int) {
  // Only a row that shows one of this week's races picks one.
  const Integer pick = row + 1;
  // The range is checked before someraces(pick) is read. With five races, row 4 picks race 5,
  // while row 5 picks nothing and leaves currace as it was.
  if (row < 0 || pick > Module1::numraces || pick > Module1::someraces.Ubound() || !Module1::someraces(pick))
    return false;
  // pickedrace reads this index back, so it is stored before the sheet is shown.
  Module1::currace = pick;
  class lilwin& sheet = lilwin();
  // Remembered before Hide changes it: an open sheet is refilled and keeps its position, and only
  // a newly opened one is placed beside the manager.
  const bool wasshowing = sheet.Visible();
  if (wasshowing) sheet.Hide();
  const races& r = *Module1::someraces(pick);
  sheet.StaticText1.SetText(r.name);
  sheet.StaticText2.SetText(racesummary(r));
  // Replaces the body left by an earlier pick; the loop then appends one entry per contestant,
  // which gives the same text as racebody.
  sheet.StaticText3.SetText(raceprizes(r));
  for (Integer i = 1; i <= r.numcontests; ++i) {
    const teams& t = fw::Deref(Module1::compteam(r.contestants(i)));
    sheet.StaticText3.SetText(sheet.StaticText3.Text() + racecontestant(i, t));
  }
  if (Module1::transparansee) App().transpa(sheet, 0.7f);
  if (!wasshowing) placesheet(sheet, *this);
  sheet.Show();
  return false;
}

bool infowin::ListBox1_CellTextPaint(fw::Graphics& g, int row, int, int, int) {
  // The column and the point are ignored, so a whole row has one text colour.
  return TextPaint(ListBox1, g, row);
}
bool infowin::ListBox1_CellBackgroundPaint(fw::Graphics& g, int row, int) {
  return BackgroundPaint(ListBox1, g, row);
}
bool infowin::ListBox3_CompareRows(int row1, int row2, int column, int& result) {
  // Name, team and pants (columns 0 to 2) come back false and fall to the list's text order.
  return comparestandings(ListBox3.Cell(row1, column), ListBox3.Cell(row2, column), column, result);
}
bool infowin::ListBox3_CellBackgroundPaint(fw::Graphics& g, int row, int) {
  return BackgroundPaint(ListBox3, g, row);
}
bool infowin::ListBox3_CellTextPaint(fw::Graphics& g, int row, int, int, int) {
  return TextPaint(ListBox3, g, row);
}
bool infowin::ListBox4_CompareRows(int row1, int row2, int column, int& result) {
  // Columns 1 and 2 are the place and the winnings, written as plain numbers by doupdatestuff.
  return compareresults(ListBox4.Cell(row1, column), ListBox4.Cell(row2, column), column, result);
}
bool infowin::ListBox4_CellBackgroundPaint(fw::Graphics& g, int row, int) {
  return BackgroundPaint(ListBox4, g, row);
}
bool infowin::ListBox4_CellTextPaint(fw::Graphics& g, int row, int, int, int) {
  return TextPaint(ListBox4, g, row);
}
bool infowin::ListBox5_CellBackgroundPaint(fw::Graphics& g, int row, int) {
  // The helper asks the list for its selected row at each paint, so no selection state has to be
  // kept in step here.
  return BackgroundPaint(ListBox5, g, row);
}
bool infowin::ListBox5_CellTextPaint(fw::Graphics& g, int row, int, int, int) {
  return TextPaint(ListBox5, g, row);
}

}  // namespace zw
