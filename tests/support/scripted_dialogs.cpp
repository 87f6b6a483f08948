// Test dialogs: the parts that need nothing of the framework's library.
#include "support/scripted_dialogs.h"

namespace zwtest {

std::string Describe(const ShownMessage& shown) {
  std::string icon = shown.icon == fw::DialogIcon::Note      ? "note"
                     : shown.icon == fw::DialogIcon::Caution ? "caution"
                                                             : "stop";
  return "[" + icon + "] \"" + shown.message + "\" / \"" + shown.explanation + "\" buttons: \"" +
         shown.action + "\" \"" + shown.cancel + "\" \"" + shown.alternate + "\"";
}

}  // namespace zwtest
