// Registration of the application's help book with the help viewer, during the launch set-up.
#pragma once

namespace zw {

// Registers the main bundle's help book. Never raises: each failure is one line in the debug log.
void registerhelp();

}  // namespace zw
