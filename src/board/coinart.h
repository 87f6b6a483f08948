// The numbered coin picture that the race board and the computer-board viewer draw.
#pragma once

#include "core/module1.h"

namespace zw {

// Composes the coin of value v on the scratch picture Module1.cpics and its mask: the coin art,
// then the number at the text size and place for its count of digits.
void composecoin(Integer v);

}  // namespace zw
