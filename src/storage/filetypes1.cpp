// FileTypes1: the saved-game document type.
#include "storage/filetypes1.h"

namespace zw::FileTypes1 {

// Builds the saved-game file type once and shares it through pzwick; zwick returns null until
// Initialize has run.
void Initialize() {
  auto type = std::make_shared<fw::FileType>();
  type->SetName("Zindlewick File");
  type->SetExtensions(".pant");
  type->SetMacType("PANT");
  type->SetMacCreator(kReverseDomainId);
  pzwick = type;
}

std::shared_ptr<fw::FileType> zwick() { return pzwick; }

}  // namespace zw::FileTypes1
