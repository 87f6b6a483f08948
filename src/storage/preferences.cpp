// The preferences file: 16 bytes in the same encodings as the saved game.
#include "storage/preferences.h"

#include <cmath>
#include <cstdint>
#include <exception>

#include "framework/base/runtime.h"
#include "storage/filetypes1.h"
#include "storage/savedgame.h"

namespace zw::storage {

void encodeprefs(fw::BinaryStream& out, const Preferences& prefs) {
  out.WritePString(kVersionTag);
  out.WriteBoolean(prefs.soundon);
  out.WriteBoolean(prefs.transparansee);
  out.WriteBoolean(prefs.poofanimation);
  out.WriteInt32(prefs.volumb);
}

std::optional<Preferences> decodeprefs(fw::BinaryStream& in) {
  if (!readtag(in)) return std::nullopt;
  Preferences prefs;
  prefs.soundon = in.ReadBoolean();
  prefs.transparansee = in.ReadBoolean();
  prefs.poofanimation = in.ReadBoolean();
  prefs.volumb = in.ReadInt32();
  // A short file is taken as damaged whole, not as zeros.
  if (in.ReadPastEnd()) return std::nullopt;
  return prefs;
}

fw::FolderItem prefsfile() { return fw::PreferencesFolder().Child(kPrefsFolderName).Child(kReverseDomainId); }

namespace {

// The file inside its folder, the folder made when it is missing.
fw::FolderItem ReachPrefsFile() {
  const fw::FolderItem file = prefsfile();
  const fw::FolderItem folder = file.Parent();
  if (!folder.Exists()) folder.CreateAsFolder();
  if (!folder.IsFolder()) throw fw::IOException("\"" + folder.NativePath() + "\" is not a folder");
  return file;
}

// The bytes of the record that encodeprefs writes.
constexpr std::int64_t kPrefsBytes = 16;

// What an earlier file may hold beyond the record and still be kept: far more than any real
// file carries, and little enough to copy at once on each save.
constexpr std::int64_t kMaxPrefsTail = 64 * 1024;

// Replaces the record in one atomic step; whatever an earlier file held beyond the record
// stays behind it, unless it is longer than kMaxPrefsTail.
void WritePrefsFile(const fw::FolderItem& file, const Preferences& prefs) {
  fw::BinaryStream out = fw::BinaryStream::Create(file);
  encodeprefs(out, prefs);
  if (!out.WriteTailOf(file, kPrefsBytes, kMaxPrefsTail))
    fw::DebugLog("Preferences: the bytes after the settings were dropped: they were more than " +
                 std::to_string(kMaxPrefsTail) + " bytes.");
  out.Close();
}

}  // namespace

Preferences loadprefs() {
  try {
    const fw::FolderItem file = ReachPrefsFile();
    if (!file.Exists()) {
      const Preferences defaults;
      WritePrefsFile(file, defaults);
      return defaults;
    }
    fw::BinaryStream in = fw::BinaryStream::Open(file);
    const std::optional<Preferences> prefs = decodeprefs(in);
    in.Close();
    return prefs.value_or(Preferences{});
  } catch (const std::exception& e) {
    fw::DebugLog(std::string("Preferences not read: ") + e.what());
    return Preferences{};
  }
}

bool saveprefs(const Preferences& prefs) {
  try {
    WritePrefsFile(ReachPrefsFile(), prefs);
    return true;
  } catch (const std::exception& e) {
    fw::DebugLog(std::string("Preferences not saved: ") + e.what());
    return false;
  }
}

Preferences currentprefs() {
  return Preferences{Module1::soundon, Module1::transparansee, Module1::poofanimation, Module1::volumb};
}

void applyprefs(const Preferences& prefs) {
  Module1::soundon = prefs.soundon;
  Module1::transparansee = prefs.transparansee;
  Module1::poofanimation = prefs.poofanimation;
  Module1::volumb = prefs.volumb;
}

Integer scaledvolume(Integer volumb, Integer factor) {
  const double quotient = static_cast<double>(volumb) / 100.0;
  const double product = quotient * static_cast<double>(factor);
  // Saturate instead of converting an out-of-range double (undefined behaviour).
  if (!(product < 2147483648.0)) return INT32_MAX;
  if (!(product > -2147483649.0)) return INT32_MIN;
  return static_cast<Integer>(product);
}

}  // namespace zw::storage
