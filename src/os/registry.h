// The registry of platform functions by library and name, looked up at the moment of each call.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/base/runtime.h"

namespace os {

// The library names the program looks functions up in (matched without regard to case).
inline constexpr const char* kCarbonFramework = "Carbon.framework";
inline constexpr const char* kCocoaFramework = "Cocoa.framework";

// One line of the registry's log: a look-up by name, or a call that reached a stand-in.
struct LogEntry {
  enum class Kind { Lookup, Call };
  Kind kind = Kind::Call;
  std::string function;
  std::string library;  // look-ups only
  bool found = false;   // look-ups only
};

// Every platform function this system provides, by library and name. Tests remove entries to
// play a missing function and read the log to check which functions were reached in what order.
class Registry {
 public:
  using Generic = void (*)();

  // Adds or replaces the function `function` of `library`.
  template <class F>
  void Add(const std::string& library, const std::string& function, F* fn) {
    AddGeneric(library, function, reinterpret_cast<Generic>(fn), typeid(F*));
  }
  // Removes an entry; true when it was there.
  bool Remove(std::string_view library, std::string_view function);
  // Finds a function and logs the look-up; nullptr when absent. A lookup with the wrong
  // signature is a programming error and throws std::logic_error.
  template <class F>
  F* Find(std::string_view library, std::string_view function) {
    return reinterpret_cast<F*>(FindGeneric(library, function, typeid(F*)));
  }

  // Puts every stand-in back, empties the log and resets the stand-ins' test settings.
  void Reset();

  // Records that a stand-in was called (the stand-ins do this themselves).
  void RecordCall(std::string_view function);
  const std::vector<LogEntry>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // The names of the functions looked up, in order (found or not).
  std::vector<std::string> Lookups() const;
  // The names of the stand-ins called, in order.
  std::vector<std::string> Calls() const;

 private:
  struct Entry {
    std::string library;  // as registered, for messages
    std::string function;
    Generic fn = nullptr;
    std::type_index type = typeid(void);
  };
  void AddGeneric(const std::string& library, const std::string& function, Generic fn, std::type_index type);
  Generic FindGeneric(std::string_view library, std::string_view function, std::type_index type);
  void AddStandIns();

  std::vector<Entry> entries_;
  std::vector<LogEntry> log_;
  bool filled_ = false;
  friend Registry& Platform();
};

// The one registry of the program.
Registry& Platform();

// Looks `function` up in `library`, raising FunctionNotFoundException(function, library) when it
// is absent. Nothing is cached: each call looks again.
template <class F>
F* Lookup(std::string_view library, std::string_view function) {
  F* fn = Platform().Find<F>(library, function);
  if (fn == nullptr) throw fw::FunctionNotFoundException(std::string(function), std::string(library));
  return fn;
}

namespace detail {
// Registration of each group of stand-ins, and the reset of their test settings.
void RegisterCoreFoundation(Registry& registry);
void RegisterCarbon(Registry& registry);
void RegisterCocoa(Registry& registry);
void ResetCoreFoundation();
void ResetCarbon();
void ResetCocoa();
}  // namespace detail

}  // namespace os
