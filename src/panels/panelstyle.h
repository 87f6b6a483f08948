// The styling the race panels give their static texts.
#pragma once

#include "framework/ui/controls.h"

namespace zw {

// Places a static text and sets its size, weight, slant and alignment, in black.
inline void paneltext(fw::StaticText& t, int left, int top, int width, int height, int size, bool bold,
                      bool italic, fw::TextAlign align) {
  t.SetBounds(left, top, width, height);
  t.SetTextSize(size);
  t.SetBold(bold);
  t.SetItalic(italic);
  t.SetAlign(align);
  t.SetTextColor(fw::RGB(0, 0, 0));
}

}  // namespace zw
