// The numbered coin picture that the race board and the computer-board viewer draw.
#pragma once

#include <memory>

#include "core/module1.h"
#include "framework/ui/picture.h"

namespace zw {

// Composes the coin of value v on the scratch picture Module1.cpics and its mask: the coin art,
// then the number at the text size and place for its count of digits.
void composecoin(Integer v);

// A new board buffer of width by height, filled white. When the board font "OCR A Std" is
// installed (Module1.blatf), it is set on the buffer and on the scratch picture and its mask,
// on which the coins' numbers are written.
std::shared_ptr<fw::Picture> newboardbuffer(int width, int height);

}  // namespace zw
