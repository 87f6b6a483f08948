// The about box: a mutable CF dictionary of the texts handed to HIAboutBox.
#include "platform/carbon.h"

#include "os/carbon.h"
#include "platform/cfcollections.h"

namespace zw::Carbon {

// Collects the non-empty texts under the about box's keys in a Core Foundation dictionary, hands
// that to the system call and then lets it go.
void ShowAboutBox(const std::string& name, const std::string& version, const std::string& rights,
                  const std::string& description) {
  auto dictionary = std::make_shared<CFMutableDictionary>();
  const std::pair<const char*, const std::string*> entries[] = {{"HIAboutBoxName", &name},
                                                                {"HIAboutBoxVersion", &version},
                                                                {"HIAboutBoxCopyright", &rights},
                                                                {"HIAboutBoxDescription", &description}};
  for (const auto& [key, text] : entries) {
    if (text->empty()) continue;
    std::shared_ptr<CFString> keyString = CFString::FromText(key);
    std::shared_ptr<CFString> valueString = CFString::FromText(*text);
    dictionary->SetValue(keyString, valueString);
    // The dictionary's CF-type callbacks retain both key and value, so these wrappers can give up
    // their own references.
    keyString.reset();
    valueString.reset();
  }
  // The call gets a borrowed reference, so the wrapper has to live until it returns.
  CFFunction<os::HIAboutBox>("HIAboutBox")(static_cast<os::CFDictionaryRef>(dictionary->Ref()));
  dictionary.reset();
}

}  // namespace zw::Carbon
