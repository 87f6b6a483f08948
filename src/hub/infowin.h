// The manager window: the player's team, the week line and the week's lists on four tabs.
#pragma once

#include <string>

#include "core/module1.h"
#include "framework/ui/controls.h"
#include "framework/ui/window.h"

namespace zw {

// The weekly hub between races. It keeps no game state: doupdatestuff rewrites every control
// from Module1 at each activation.
class infowin : public fw::Window {
 public:
  infowin();

  // Rewrites the header, the week line and the four lists; sets or clears the modified mark and
  // clears Module1.changes (which keeps the race list and the standings for one refresh).
  void doupdatestuff();
  // The short name of pant type t ("Basic" .. "Work"), "" for any other number.
  std::string getpantype(Integer t) const;

  void OnActivate() override;

  // Event handlers of the controls.
  bool ImageWell1_MouseDown(int x, int y);
  bool ListBox1_CellClick(int row, int column, int x, int y);
  bool ListBox1_CellTextPaint(fw::Graphics& g, int row, int column, int x, int y);
  bool ListBox1_CellBackgroundPaint(fw::Graphics& g, int row, int column);
  bool ListBox3_CompareRows(int row1, int row2, int column, int& result);
  bool ListBox3_CellBackgroundPaint(fw::Graphics& g, int row, int column);
  bool ListBox3_CellTextPaint(fw::Graphics& g, int row, int column, int x, int y);
  bool ListBox4_CompareRows(int row1, int row2, int column, int& result);
  bool ListBox4_CellBackgroundPaint(fw::Graphics& g, int row, int column);
  bool ListBox4_CellTextPaint(fw::Graphics& g, int row, int column, int x, int y);
  bool ListBox5_CellBackgroundPaint(fw::Graphics& g, int row, int column);
  bool ListBox5_CellTextPaint(fw::Graphics& g, int row, int column, int x, int y);

  // Controls, in their stored order.
  fw::StaticText StaticText1;
  fw::ImageWell ImageWell1;
  fw::StaticText StaticText2;
  fw::StaticText StaticText3;
  fw::StaticText StaticText4;
  fw::StaticText StaticText5;
  fw::Separator Separator1;
  fw::TabPanel TabPanel1;
  fw::ListBox ListBox1;
  fw::ListBox ListBox3;
  fw::ListBox ListBox4;
  fw::StaticText weektext;
  fw::ListBox ListBox5;
};

// The manager window, created hidden when none exists.
class infowin& infowin();

}  // namespace zw
