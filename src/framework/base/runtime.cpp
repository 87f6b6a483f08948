// The framework's run time: dispatch boundary, unhandled-exception routine, debug log.
#include "framework/base/runtime.h"

#include <cstdio>
#include <exception>
#include <new>

namespace fw {
namespace {

void DefaultRoutine(const std::string& kind, const std::string& what) {
  DebugLog("Unhandled " + kind + ": " + what);
}

// A report that needs no memory, for when not even its text can be made.
void LastResortLine() noexcept { std::fputs("Unhandled exception; its report failed\n", stderr); }

UnhandledExceptionRoutine& Routine() {
  static UnhandledExceptionRoutine routine = DefaultRoutine;
  return routine;
}

}  // namespace

void DebugLog(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

void SetUnhandledExceptionRoutine(UnhandledExceptionRoutine routine) {
  Routine() = routine ? std::move(routine) : UnhandledExceptionRoutine(DefaultRoutine);
}

void ReportUnhandledException(const std::string& kind, const std::string& what) noexcept {
  try {
    Routine()(kind, what);
    return;
  } catch (...) {
  }
  // The routine itself failed: the log line is the last resort.
  try {
    DefaultRoutine(kind, what);
  } catch (...) {
    LastResortLine();
  }
}

void ReportCurrentException() noexcept {
  try {
    try {
      throw;
    } catch (const std::bad_alloc&) {
      // The failed allocation is undone by now, so the report's texts can usually be made.
      ReportUnhandledException(kOutOfMemoryKind, "not enough memory");
    } catch (const RuntimeException& e) {
      ReportUnhandledException(e.Kind(), e.what());
    } catch (const std::exception& e) {
      ReportUnhandledException("exception", e.what());
    } catch (...) {
      ReportUnhandledException("exception", "unknown exception");
    }
  } catch (...) {
    // Making the kind's or the text's string failed.
    LastResortLine();
  }
}

void Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ReportCurrentException();
  }
}

}  // namespace fw
