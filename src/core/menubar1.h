// MenuBar1: the program's one menu bar (File, Edit and an empty Help menu).
#pragma once

#include <memory>

#include "framework/ui/menu.h"

namespace zw {

// The menu bar; its constructor builds every menu and item. File items are dispatched by
// name to App's handlers; the Edit items act on the focused edit field.
class MenuBar1 : public fw::MenuBar {
 public:
  MenuBar1();
};

// The single menu bar, made on first use and kept for the run.
std::shared_ptr<class MenuBar1> MenuBar1Instance();
class MenuBar1& MenuBar1();

}  // namespace zw
