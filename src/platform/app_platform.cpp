// The App members that serve the windows through the platform bridge.
#include "core/app.h"
#include "platform/help.h"
#include "platform/window_services.h"

namespace zw {

void App::transpa(fw::Window& w, float alpha) { zw::transpa(w, alpha); }

void App::SetWindowModified(fw::Window& w, bool modified) { zw::SetWindowModified(w, modified); }

void App::registerhelp() { zw::registerhelp(); }

}  // namespace zw
