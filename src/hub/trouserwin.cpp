// The pants shop: eight wells by cash, the pending pick with its price, OK buys it.
#include "hub/trouserwin.h"

#include "core/app.h"
#include "core/media.h"
#include "hub/hub_text.h"

namespace zw {

namespace {

// Lays out the pants shop and runs a purchase in two steps. A click on a well goes through pick,
// which records the type in Module1.temppantype and its price in tempcost without charging
// anything. OK then hands both to buypants, while Cancel just closes. After each pick and at each
// activation updatejunk brings the texts and the wells in line with the cash and the pants owned,
// and the repaint it asks for lets OnPaint draw the marker beside the pending type.
fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Sheet;
  s.title = ".";
  s.width = 558;
  s.height = 381;
  s.placement = fw::WindowPlacement::Default;
  s.visible = false;
  s.closeBox = false;
  return s;
}

// Where the marker stands beside the well of type n (1..8).
struct Point {
  int x;
  int y;
};
// Entry 0 is a filler, so that a pant type indexes the table directly. Each marker stands 32 or 33
// to the left of its well and 37 below its top: well 5 is at 207, 138 and its marker at 175, 175.
// A well that moves needs its entry moved too.
constexpr Point kMarker[] = {{0, 0},     {5, 83},    {175, 83}, {340, 83}, {5, 175},
                             {175, 175}, {340, 175}, {5, 271},  {175, 271}};

void Well(fw::ImageWell& w, std::shared_ptr<fw::Picture> picture, int left, int top, const std::string& tag) {
  w.SetImage(std::move(picture));
  w.SetBounds(left, top, 64, 64);
  w.SetHelpTag(tag);
}

// The carriage return puts the price on a line of its own, which needs the multiline setting
// below. The price here is only display text: the amount charged comes from shopprice, so the two
// have to be kept in step by hand.
void Caption(fw::StaticText& t, int left, int top, int width, const std::string& name,
             const std::string& price) {
  t.SetBounds(left, top, width, 53);
  t.SetText(name + "\r" + price);
  t.SetTextSize(12);
  t.SetItalic(true);
  t.SetMultiline(true);
}

void Number(fw::StaticText& t, int left, int top, const std::string& n) {
  t.SetBounds(left, top, 14, 20);
  t.SetText(n);
  // The flag is read while the window is being built; changing it later does not restyle numbers
  // that already exist.
  t.SetTextFont(Module1::blatf ? "OCR A Std" : "System");
  t.SetAlign(fw::TextAlign::Right);
}

}  // namespace

trouserwin::trouserwin()
    : fw::Window(Settings()),
      StaticText1(*this),
      ImageWell1(*this),
      StaticText2(*this),
      ImageWell2(*this),
      ImageWell3(*this),
      ImageWell4(*this),
      StaticText3(*this),
      StaticText4(*this),
      StaticText5(*this),
      StaticText66(*this),
      StaticText67(*this),
      StaticText68(*this),
      StaticText69(*this),
      ImageWell5(*this),
      ImageWell6(*this),
      ImageWell7(*this),
      ImageWell8(*this),
      StaticText70(*this),
      StaticText71(*this),
      StaticText72(*this),
      StaticText73(*this),
      StaticText6(*this),
      StaticText7(*this),
      StaticText8(*this),
      StaticText9(*this),
      Separator1(*this),
      Separator2(*this),
      PushButton9(*this),
      Separator3(*this),
      PushButton1(*this),
      Separator4(*this),
      StaticText10(*this) {
  StaticText1.SetBounds(0, 14, 558, 20);
  // A placeholder, as is the text of StaticText10 below: updatejunk overwrites both when the
  // window is activated.
  StaticText1.SetText("Untitled");
  StaticText1.SetTextSize(18);
  StaticText1.SetBold(true);
  StaticText1.SetAlign(fw::TextAlign::Center);
  // The wells fill a grid in order of type, with left edges 37, 207 and 373 and tops 46, 138 and
  // 234: types 1 to 3, then 4 to 6, then 7 and 8.
  Well(ImageWell1, trousr1(), 37, 46, "These are your basic Zindlewick.");
  Caption(StaticText2, 103, 46, 72, "Basic Racing Trousers", "$0");
  Well(ImageWell2, trousr2(), 207, 46,
       "Blue Jeans give you the larger value of two numbers of different value, so if you "
       "combine 5 and 7 with Blue Jeans, you will receive 7 points instead of 5.");
  Well(ImageWell3, trousr3(), 373, 46,
       "Fancy Pants changes the initial range of values on your game board. A normal board's "
       "initial values are random from 1 to 9, with Fancy Pants your range is 3 to 15.");
  // From here on the picture number runs one ahead of the type: type 4 takes trousr5, and type 8
  // takes trousr9.
  Well(ImageWell4, trousr5(), 37, 138,
       "Fightin' Pants cause all combo sums that are multiples of 3 to be doubled. (so... if "
       "you combine two 3's, instead of 6 points you will receive 12 points!)");
  Caption(StaticText3, 274, 46, 88, "Blue Jeans", "$300");
  Caption(StaticText4, 442, 46, 71, "Fancy Pants", "$15000");
  Caption(StaticText5, 103, 138, 76, "Fightin' Pants", "$2000");
  Number(StaticText66, 20, 46, "1");
  Number(StaticText67, 191, 46, "2");
  Number(StaticText68, 357, 46, "3");
  Number(StaticText69, 20, 138, "4");
  Well(ImageWell5, trousr6(), 207, 138,
       "Fire-Proof Pants cause ALL even sums to be doubled, regardless of whether they were "
       "part of a combo or not.");
  Well(ImageWell6, trousr7(), 373, 138,
       "Army Pants changes the initial range of values on your game board. A normal board's "
       "initial values are random from 1 to 9, with Army Pants your range is 1 to 6.");
  Well(ImageWell7, trousr8(), 37, 234,
       "With Plaid Pants your combo multiplier increases by 2 instead of single increments.");
  Well(ImageWell8, trousr9(), 207, 234,
       "Work Pants are the ultimate in Zoruzoziz Odovuva Revaz! Work Pants cause your combo "
       "multiplier to decrement instead of reset to zero when you combine two coins of unequal "
       "value.");
  Number(StaticText70, 190, 138, "5");
  Number(StaticText71, 357, 138, "6");
  Number(StaticText72, 20, 255, "7");
  Number(StaticText73, 190, 234, "8");
  Caption(StaticText6, 274, 138, 72, "Fire-Proof Pants", "$8000");
  Caption(StaticText7, 442, 159, 75, "Army Pants", "$1000");
  Caption(StaticText8, 103, 234, 71, "Plaid Pants", "$5000");
  Caption(StaticText9, 274, 234, 76, "Work Pants", "$10000");
  Separator1.SetBounds(0, 122, 558, 4);
  Separator2.SetBounds(0, 37, 558, 7);
  PushButton9.SetBounds(458, 341, 80, 20);
  PushButton9.SetCaption("OK");
  PushButton9.SetDefault(true);
  Separator3.SetBounds(0, 214, 558, 8);
  PushButton1.SetBounds(357, 341, 80, 20);
  PushButton1.SetCaption("Cancel");
  PushButton1.SetCancel(true);
  Separator4.SetBounds(0, 310, 558, 3);
  StaticText10.SetBounds(20, 325, 325, 36);
  StaticText10.SetText("You are buying Fire-Proof Pants for $3000");
  StaticText10.SetMultiline(true);

  ImageWell1.MouseDown = [this](int x, int y) { return ImageWell1_MouseDown(x, y); };
  ImageWell2.MouseDown = [this](int x, int y) { return ImageWell2_MouseDown(x, y); };
  ImageWell3.MouseDown = [this](int x, int y) { return ImageWell3_MouseDown(x, y); };
  ImageWell4.MouseDown = [this](int x, int y) { return ImageWell4_MouseDown(x, y); };
  ImageWell5.MouseDown = [this](int x, int y) { return ImageWell5_MouseDown(x, y); };
  ImageWell6.MouseDown = [this](int x, int y) { return ImageWell6_MouseDown(x, y); };
  ImageWell7.MouseDown = [this](int x, int y) { return ImageWell7_MouseDown(x, y); };
  ImageWell8.MouseDown = [this](int x, int y) { return ImageWell8_MouseDown(x, y); };
  PushButton9.Action = [this] { PushButton9_Action(); };
  PushButton1.Action = [this] { PushButton1_Action(); };
}

class trouserwin& trouserwin() {
  return fw::Instance<class trouserwin>();
}

// The array is in order of type, so type 1 is element 0. There is no range check: n must be 1 to
// 8.
fw::ImageWell& trouserwin::well(Integer n) {
  fw::ImageWell* wells[] = {&ImageWell1, &ImageWell2, &ImageWell3, &ImageWell4,
                            &ImageWell5, &ImageWell6, &ImageWell7, &ImageWell8};
  return *wells[n - 1];
}

// Type and price are set together before updatejunk, because the summary is built from both. A
// second pick simply replaces the first, as nothing has been paid yet.
bool trouserwin::pick(Integer n) {
  Module1::temppantype = n;
  tempcost = shopprice(n);
  updatejunk();
  return false;
}

// The well number is also the pant type, so each handler only passes on its own number.
bool trouserwin::ImageWell1_MouseDown(int, int) { return pick(1); }
bool trouserwin::ImageWell2_MouseDown(int, int) { return pick(2); }
bool trouserwin::ImageWell3_MouseDown(int, int) { return pick(3); }
bool trouserwin::ImageWell4_MouseDown(int, int) { return pick(4); }
bool trouserwin::ImageWell5_MouseDown(int, int) { return pick(5); }
bool trouserwin::ImageWell6_MouseDown(int, int) { return pick(6); }
bool trouserwin::ImageWell7_MouseDown(int, int) { return pick(7); }
bool trouserwin::ImageWell8_MouseDown(int, int) { return pick(8); }

void trouserwin::PushButton9_Action() {
  // The menu items are updated only when buypants reports true; the shop closes either way.
  if (buypants(Module1::temppantype, tempcost)) App().EnableMenuItems();
  Close();
}

// Picking has changed neither the cash nor the pants owned, so Cancel has nothing to undo there.
void trouserwin::PushButton1_Action() { Close(); }

void trouserwin::OnActivate() {
  // When the pending type is the one already worn, there is nothing to pay, so a price left from
  // an earlier pick is dropped. A pick of another type keeps its price when the window is
  // deactivated and activated again.
  if (Module1::temppantype == Module1::panttype) tempcost = 0;
  updatejunk();
}

void trouserwin::updatejunk() {
  StaticText1.SetText(shopcashline(Module1::money));
  // The result is indexed by pant type like the marker table, so the loop starts at 1 and leaves
  // element 0 unread.
  const std::array<bool, 9> on = shopenabled(Module1::money, Module1::panttype);
  for (Integer n = 1; n <= 8; ++n) well(n).SetEnabled(on[static_cast<std::size_t>(n)]);
  StaticText10.SetText(shopsummary(Module1::temppantype, Module1::panttype, tempcost, Module1::money));
  Refresh(true);
}

void trouserwin::OnPaint(fw::Graphics& g) {
  const Integer t = Module1::temppantype;
  // Keeps the table index in range. Type 0 must stop here too, or the filler entry would put a
  // marker in the window's corner.
  if (t < 1 || t > 8) return;
  g.DrawNoteIcon(kMarker[t].x, kMarker[t].y);
}

}  // namespace zw
