// FileTypes1: the game's one document type, the saved game, made once at start-up.
#pragma once

#include <memory>

#include "framework/base/files.h"

namespace zw {

// The application's reverse-domain identifier: the document type's creator and the name of
// the preferences file.
inline constexpr const char* kReverseDomainId = "net.zindlewick.Zindlewick";

// The program's set of file types.
namespace FileTypes1 {

// The saved-game document type; nil until Initialize has run.
inline std::shared_ptr<fw::FileType> pzwick;

// Makes the document type ("Zindlewick File", ".pant", "PANT", the identifier) into pzwick.
void Initialize();
// The document type made by Initialize (never makes one).
std::shared_ptr<fw::FileType> zwick();

}  // namespace FileTypes1
}  // namespace zw
