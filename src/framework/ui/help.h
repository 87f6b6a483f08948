// The application's help book: registered once, reached from the Help menu of every menu bar.
#pragma once

#include <string>

namespace fw {

// Registers the help book whose first page is `indexPage` (an HTML file): every menu bar then
// carries "<application name> Help" in its Help menu. An empty page takes the item away.
void RegisterHelpBook(const std::string& indexPage);
// The first page of the registered help book, or empty.
const std::string& HelpBook();
// The caption of the help item: the application's name and " Help".
std::string HelpItemText();
// Opens the registered book in the help viewer (one viewer, brought to the front); false
// when none is registered.
bool ShowHelpBook();

}  // namespace fw
