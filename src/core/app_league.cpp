// App's league operations: each runs the league rule over Module1 with the program's generator.
#include "core/app.h"
#include "core/league.h"
#include "framework/base/runtime.h"

namespace zw {

// These methods keep no state of their own: each dereferences the shared generator Module1::duh
// and hands it to the free function of the same name, where the zw:: prefix stops the member from
// calling itself. All draws come from one sequence, so the order of calls shapes the names, races
// and winners.
void App::newteams() { zw::newteams(fw::Deref(Module1::duh)); }
std::string App::definenames() { return zw::definenames(fw::Deref(Module1::duh)); }
std::string App::definelastname() { return zw::definelastname(fw::Deref(Module1::duh)); }
std::string App::defineteamnames() { return zw::defineteamnames(fw::Deref(Module1::duh)); }
void App::newrace() { zw::newrace(fw::Deref(Module1::duh)); }
std::string App::defineracename() { return zw::defineracename(fw::Deref(Module1::duh)); }
void App::endraces() { zw::endraces(fw::Deref(Module1::duh)); }
void App::diffpayout(Integer r) { zw::diffpayout(fw::Deref(Module1::duh), r); }
void App::randomwinners(Integer r) { zw::randomwinners(fw::Deref(Module1::duh), r); }
void App::buysomebetterpants(Integer i) { zw::buysomebetterpants(fw::Deref(Module1::duh), i); }
void App::newgamestuff() { zw::newgamestuff(fw::Deref(Module1::duh)); }

}  // namespace zw
