// The preferences file: its codec, where it lies, loading with defaults, and the sound volumes.
#pragma once

#include <optional>

#include "core/module1.h"
#include "framework/base/files.h"

namespace zw::storage {

// The folder inside the preferences folder that holds the file.
inline constexpr const char* kPrefsFolderName = "Trezzilont";

// The four settings; a default-made value holds the defaults.
struct Preferences {
  bool soundon = true;
  bool transparansee = true;
  bool poofanimation = true;
  Integer volumb = 100;
  bool operator==(const Preferences&) const = default;
};

// Writes the 16 bytes: the tag, the three Booleans and the volume.
void encodeprefs(fw::BinaryStream& out, const Preferences& prefs);
// Reads the settings; nothing when the tag differs or the data ends early. Bytes after the
// sixteenth are not read; any nonzero Boolean byte is True.
std::optional<Preferences> decodeprefs(fw::BinaryStream& in);

// The file: <preferences folder>/Trezzilont/<reverse-domain id>. Makes nothing.
fw::FolderItem prefsfile();
// Reads the file, making the folder when it is missing. A missing file gives the defaults and
// is written with them; a damaged one (other tag, too short) gives the defaults and is left
// untouched. Never raises: a failure gives the defaults and one debug-log line.
Preferences loadprefs();
// Writes the settings to the file, making the folder when it is missing: the 16 bytes, then
// any bytes the old file held beyond its sixteenth, unless they are more than 64 KiB (then
// the record alone, and one debug-log line). False (and one debug-log line) when it cannot be
// written, the old file then staying as it was.
bool saveprefs(const Preferences& prefs);

// The preference globals of Module1, and setting them.
Preferences currentprefs();
void applyprefs(const Preferences& prefs);

// The volume of a quieter sound: volumb / 100 times factor, in double precision, fraction
// dropped (so 58 and 50 give 28).
Integer scaledvolume(Integer volumb, Integer factor);

}  // namespace zw::storage
