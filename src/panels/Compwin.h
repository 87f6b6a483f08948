// The computer-board viewer: one computer racer's coin board, reduced, picked by a scroll bar.
#pragma once

#include <memory>

#include "core/module1.h"
#include "framework/ui/controls.h"
#include "framework/ui/picture.h"
#include "framework/ui/window.h"

namespace zw {

// A floating panel under the score panel showing the board of racer Module1.viewin.
class Compwin : public fw::Window {
 public:
  // The stored content size.
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 200;

  Compwin();

  void OnOpen() override;
  void OnClose() override;
  // Composes racer N's board (0..5) at full size in buffera and draws it reduced into Canvas1.
  void drawcompboard(Integer N);
  void Canvas1_Paint(fw::Graphics& g);
  void ScrollBar1_ValueChanged();

  std::shared_ptr<fw::Picture> buffera;  // the 640 by 480 back buffer; nil once closed

  fw::Canvas Canvas1{*this};
  fw::ScrollBar ScrollBar1{*this};
};

class Compwin& Compwin();

}  // namespace zw
