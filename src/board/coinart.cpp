// The numbered coin picture that the race board and the computer-board viewer draw.
#include "board/coinart.h"

#include <string>

#include "core/media.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"

namespace zw {
namespace {

// The board's font, when installed: the coins' numbers and the score pop-up are written in it.
constexpr const char* kBoardFont = "OCR A Std";

// Where a coin's number goes on the 64 by 64 scratch picture: text size, x on the mask, x on
// the picture and the baseline, by the number of digits.
struct coinlayout {
  int size;
  int maskx;
  int picturex;
  int baseline;
};

coinlayout layoutof(Integer v) {
  if (v < 10) return {24, 21, 23, 33};
  if (v < 100) return {18, 16, 18, 33};
  return {14, 13, 15, 32};
}

}  // namespace

void composecoin(Integer v) {
  fw::Picture& scratch = fw::Deref(Module1::cpics);
  fw::Graphics& picture = scratch.Graphics();
  fw::Graphics& mask = fw::Deref(scratch.Mask()).Graphics();
  picture.DrawPicture(coin11(), 0, 0);
  mask.DrawPicture(coin11mask(), 0, 0);
  const coinlayout at = layoutof(v);
  mask.SetTextSize(at.size);
  picture.SetTextSize(at.size);
  const std::string number = fw::Str(v);
  mask.DrawString(number, at.maskx, at.baseline);
  picture.DrawString(number, at.picturex, at.baseline);
}

std::shared_ptr<fw::Picture> newboardbuffer(int width, int height) {
  auto buffer = fw::NewPicture(width, height);
  fw::Graphics& g = buffer->Graphics();
  g.SetForeColor(fw::RGB(255, 255, 255));
  g.FillRect(0, 0, width, height);
  if (Module1::blatf) {
    g.SetTextFont(kBoardFont);
    fw::Picture& scratch = fw::Deref(Module1::cpics);
    scratch.Graphics().SetTextFont(kBoardFont);
    scratch.Mask()->Graphics().SetTextFont(kBoardFont);
  }
  return buffer;
}

}  // namespace zw
