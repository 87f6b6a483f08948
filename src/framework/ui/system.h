// What the framework tells about the system: the installed fonts and the screens.
#pragma once

#include <string>
#include <vector>

namespace fw {

// The number of installed font families, and the i-th of them (0-based; raises the
// out-of-bounds exception outside 0..FontCount()-1).
int FontCount();
std::string Font(int i);
// True when a family of this name is installed.
bool FontInstalled(const std::string& name);

// One screen: its colour depth in bits and its geometry in pixels.
class ScreenInfo {
 public:
  ScreenInfo(int depth, int left, int top, int width, int height)
      : depth_(depth), left_(left), top_(top), width_(width), height_(height) {}
  int Depth() const { return depth_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int depth_;
  int left_;
  int top_;
  int width_;
  int height_;
};

int ScreenCount();
// Screen 0 is the main screen; raises the out-of-bounds exception for a screen that is not there.
ScreenInfo Screen(int index);

}  // namespace fw
