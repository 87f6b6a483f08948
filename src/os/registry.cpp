// The registry of platform functions: entries, case-insensitive library names, the log.
#include "os/registry.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace os {
namespace {

// Keeps platform functions as type-erased pointers in one unsorted vector and finds them by linear
// scan, matching function names exactly and library names without regard to case. Platform() fills
// the table once, and from then on registration, removal and look-up all work on that shared
// instance. Look-ups and recorded calls go into a single log in order of occurrence, which
// Lookups() and Calls() filter by kind.
bool SameLibrary(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The log is for tests; a long run keeps only its recent part.
constexpr std::size_t kLogLimit = 20000;

// The trim comes before the push, so the log never exceeds 20000 entries: at 20000 the oldest
// 10000 go and the new entry makes 10001. Dropping half at once spares an erase on each later
// append.
void Append(std::vector<LogEntry>& log, LogEntry entry) {
  if (log.size() >= kLogLimit) log.erase(log.begin(), log.begin() + kLogLimit / 2);
  log.push_back(std::move(entry));
}

}  // namespace

Registry& Platform() {
  static Registry registry;
  if (!registry.filled_) {
    // Set before the fill, so a Platform() call made during registration would get this registry
    // instead of starting the fill again.
    registry.filled_ = true;
    registry.AddStandIns();
  }
  return registry;
}

void Registry::AddStandIns() {
  detail::RegisterCoreFoundation(*this);
  detail::RegisterCarbon(*this);
  detail::RegisterCocoa(*this);
}

// A pair already present is overwritten in place, pointer and type together, so each library and
// function pair has at most one entry. Remove relies on this when it erases just the first match.
void Registry::AddGeneric(const std::string& library, const std::string& function, Generic fn,
                          std::type_index type) {
  for (auto& e : entries_) {
    if (e.function == function && SameLibrary(e.library, library)) {
      e.fn = fn;
      e.type = type;
      return;
    }
  }
  entries_.push_back(Entry{library, function, fn, type});
}

bool Registry::Remove(std::string_view library, std::string_view function) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.function == function && SameLibrary(e.library, library);
  });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

Registry::Generic Registry::FindGeneric(std::string_view library, std::string_view function,
                                        std::type_index type) {
  for (const auto& e : entries_) {
    if (e.function == function && SameLibrary(e.library, library)) {
      // Logged before the signature check, so a look-up that throws still appears in the log as
      // found.
      Append(log_, LogEntry{LogEntry::Kind::Lookup, std::string(function), std::string(library), true});
      // The stored pointer has lost its real type, and calling it through another one is undefined
      // behaviour; the type recorded at registration guards the cast back in Find.
      if (e.type != type)
        throw std::logic_error("platform function " + e.function + " looked up with another signature");
      return e.fn;
    }
  }
  Append(log_, LogEntry{LogEntry::Kind::Lookup, std::string(function), std::string(library), false});
  return nullptr;
}

void Registry::Reset() {
  entries_.clear();
  AddStandIns();
  detail::ResetCoreFoundation();
  detail::ResetCarbon();
  detail::ResetCocoa();
  log_.clear();
}

void Registry::RecordCall(std::string_view function) {
  Append(log_, LogEntry{LogEntry::Kind::Call, std::string(function), {}, true});
}

// Names repeat once per look-up, and those trimmed from the log are gone.
std::vector<std::string> Registry::Lookups() const {
  std::vector<std::string> names;
  for (const auto& e : log_)
    if (e.kind == LogEntry::Kind::Lookup) names.push_back(e.function);
  return names;
}

std::vector<std::string> Registry::Calls() const {
  std::vector<std::string> names;
  for (const auto& e : log_)
    if (e.kind == LogEntry::Kind::Call) names.push_back(e.function);
  return names;
}

}  // namespace os
