// The application's resources: pictures and sounds found by number in the data folder.
#pragma once

#include <filesystem>
#include <memory>

#include "framework/ui/picture.h"
#include "framework/ui/sound.h"

namespace fw {

// Files in the data folder: pictures/<n>.png (a mask is a picture of its own number, a grey
// image), sounds/<n>.wav and the help book help/index.html.

// The data folder: $ZW_DATA_DIR when set, else the installed data folder found from the
// executable's folder (DATADIR/zindlewick beside BINDIR), else share/zindlewick beside the build
// tree's bin/. Empty when none exists.
std::filesystem::path DataFolder();
// Whether the application has its resources at all.
bool HasResources();
// The picture with number n, loaded afresh; nil when missing.
std::shared_ptr<Picture> GetPicture(int n);
// Whether picture n is there and readable as a picture, from its file's header alone (nothing
// is decoded).
bool HasPicture(int n);
// The sound with number n, loaded afresh; nil when its file is missing.
std::shared_ptr<Sound> GetSound(int n);
// The help book's first page (may not exist).
std::filesystem::path HelpBookIndex();

}  // namespace fw
