// The about box, shown through the platform's about-box call with a dictionary of four texts.
#pragma once

#include <string>

namespace zw::Carbon {

// Shows the system about box with the name, version, rights and description lines; an empty
// text adds no line. Raises the function-not-found exception when a platform function is missing.
void ShowAboutBox(const std::string& name, const std::string& version, const std::string& rights,
                  const std::string& description);

}  // namespace zw::Carbon
