// The numbered coin picture that the race board and the computer-board viewer draw.
#include "board/coinart.h"

#include <map>
#include <string>
#include <vector>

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

// The text style of a Graphics that a composed coin depends on (the size follows the value).
struct textstyle {
  fw::Color color;
  std::string font;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const textstyle&, const textstyle&) = default;
};

textstyle styleof(const fw::Graphics& g) { return {g.ForeColor(), g.TextFont(), g.Bold(), g.Italic()}; }

// What every composed coin depends on besides its value. The pictures are held, so that a
// picture made later at the same address cannot pass for them.
struct coinsource {
  std::shared_ptr<fw::Picture> scratch, art, artmask;
  fw::Picture::Stamp artstamp, artmaskstamp;
  textstyle picturestyle, maskstyle;
  friend bool operator==(const coinsource&, const coinsource&) = default;
};

coinsource currentsource() {
  coinsource s;
  s.scratch = Module1::cpics;
  s.art = coin11();
  s.artmask = coin11mask();
  if (s.art) s.artstamp = s.art->CurrentStamp();
  if (s.artmask) s.artmaskstamp = s.artmask->CurrentStamp();
  fw::Picture& scratch = fw::Deref(s.scratch);
  s.picturestyle = styleof(scratch.Graphics());
  s.maskstyle = styleof(fw::Deref(scratch.Mask()).Graphics());
  return s;
}

struct coincache {
  coinsource source;
  std::map<Integer, std::shared_ptr<fw::Picture>> coins;
};

coincache& cache() {
  static coincache c;
  return c;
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

void setcoinfont() {
  if (!Module1::blatf) return;
  fw::Picture& scratch = fw::Deref(Module1::cpics);
  scratch.Graphics().SetTextFont(kBoardFont);
  scratch.Mask()->Graphics().SetTextFont(kBoardFont);
}

std::shared_ptr<fw::Picture> newboardbuffer(int width, int height) {
  auto buffer = fw::NewPicture(width, height);
  fw::Graphics& g = buffer->Graphics();
  g.SetForeColor(fw::RGB(255, 255, 255));
  g.FillRect(0, 0, width, height);
  if (Module1::blatf) g.SetTextFont(kBoardFont);
  setcoinfont();
  return buffer;
}

namespace {

// The kept coins, first forgotten if what they were composed from has changed.
coincache& currentcoins() {
  coincache& c = cache();
  coinsource now = currentsource();
  if (!(now == c.source)) {
    c.coins.clear();
    c.source = std::move(now);
    // Each composition draws the art over what the scratch held, and the art's shadow and rim
    // are not opaque: coins composed afresh for every frame settle them within the first frame.
    // Settle them first, so that every kept coin is the coin of the steady board.
    fw::Deref(c.source.scratch).Graphics().DrawPictureUntilSteady(c.source.art, 0, 0);
  }
  return c;
}

std::shared_ptr<fw::Picture> keptcoin(coincache& c, Integer v) {
  std::shared_ptr<fw::Picture>& coin = c.coins[v];
  if (!coin) {
    composecoin(v);
    coin = fw::Deref(Module1::cpics).Flattened();
  }
  return coin;
}

}  // namespace

std::shared_ptr<fw::Picture> coinpicture(Integer v) { return keptcoin(currentcoins(), v); }

std::vector<std::shared_ptr<fw::Picture>> coinpictures(const std::vector<Integer>& values) {
  coincache& c = currentcoins();
  std::vector<std::shared_ptr<fw::Picture>> coins;
  coins.reserve(values.size());
  for (Integer v : values) coins.push_back(keptcoin(c, v));
  return coins;
}

void dropcoins() {
  coincache& c = cache();
  c.coins.clear();
  c.source = coinsource{};
}

}  // namespace zw
