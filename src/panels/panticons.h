// The pant icons and pant names that the race-status panel and the watched-race window show.
#pragma once

#include <memory>
#include <string>

#include "core/module1.h"
#include "framework/base/array.h"
#include "framework/ui/picture.h"

namespace zw {

// Icons 1..8: the top-left 64 by 64 of each pant picture and of its mask, scaled to 32 by 32.
// Index 0 stays nil.
void makepanticons(fw::Array<std::shared_ptr<fw::Picture>>& plop);

// The icon of pant type t, or nil for a type outside 1..8.
std::shared_ptr<fw::Picture> panticon(const fw::Array<std::shared_ptr<fw::Picture>>& plop, Integer t);

// The text a racer's pant line starts with: the manager window's name of the type and " Pants".
std::string pantstext(Integer t);

}  // namespace zw
