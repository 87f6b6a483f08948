// The numbered coin picture that the race board and the computer-board viewer draw.
#pragma once

#include <memory>
#include <vector>

#include "core/module1.h"
#include "framework/ui/picture.h"

namespace zw {

// Composes the coin of value v on the scratch picture Module1.cpics and its mask: the coin art,
// then the number at the text size and place for its count of digits.
void composecoin(Integer v);

// When the board font "OCR A Std" is installed (Module1.blatf), sets it on the scratch picture
// and its mask, on which the coins' numbers are written.
void setcoinfont();

// A new board buffer of width by height, filled white. When the board font "OCR A Std" is
// installed (Module1.blatf), it is set on the buffer, and on the scratch picture and its mask
// through setcoinfont.
std::shared_ptr<fw::Picture> newboardbuffer(int width, int height);

// The coin of value v as a draw of the composed scratch picture shows it. Each value is composed
// once and kept while the coin art and the scratch picture's text style stay as they were.
std::shared_ptr<fw::Picture> coinpicture(Integer v);
// The coins of several values, as coinpicture gives them, with what they are composed from
// looked at once: a board draws many coins at a time.
std::vector<std::shared_ptr<fw::Picture>> coinpictures(const std::vector<Integer>& values);

// Forgets the composed coins (about 16 KB each); the race window does so when it closes.
void dropcoins();

}  // namespace zw
