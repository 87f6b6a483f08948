// The pant icons and pant names that the race-status panel and the watched-race window show.
#include "panels/panticons.h"

#include "core/media.h"
#include "framework/base/runtime.h"
#include "hub/infowin.h"

namespace zw {
namespace {

std::shared_ptr<fw::Picture> pantmask(Integer t) {
  switch (t) {
    case 1:
      return trousr1mask();
    case 2:
      return trousr2mask();
    case 3:
      return trousr3mask();
    case 4:
      return trousr5mask();
    case 5:
      return trousr6mask();
    case 6:
      return trousr7mask();
    case 7:
      return trousr8mask();
    default:
      return trousr9mask();
  }
}

}  // namespace

void makepanticons(fw::Array<std::shared_ptr<fw::Picture>>& plop) {
  for (Integer t = 1; t <= 8; ++t) plop(t) = fw::NewPicture(32, 32);
  for (Integer t = 1; t <= 8; ++t)
    fw::Deref(plop(t)).Graphics().DrawPicture(pantpicture(t), 0, 0, 32, 32, 0, 0, 64, 64);
  for (Integer t = 1; t <= 8; ++t) fw::Deref(fw::Deref(plop(t)).Mask()).Graphics().ClearRect(0, 0, 64, 64);
  for (Integer t = 1; t <= 8; ++t)
    fw::Deref(fw::Deref(plop(t)).Mask()).Graphics().DrawPicture(pantmask(t), 0, 0, 32, 32, 0, 0, 64, 64);
}

std::shared_ptr<fw::Picture> panticon(const fw::Array<std::shared_ptr<fw::Picture>>& plop, Integer t) {
  // A pant type outside 1..8 (a damaged game) shows no icon rather than reading outside the icons.
  if (t < 1 || t > 8) return nullptr;
  return plop(t);
}

std::string pantstext(Integer t) { return infowin().getpantype(t) + " Pants"; }

}  // namespace zw
