// The framework's run time: dispatch boundary, unhandled-exception routine, debug log.
#include "framework/base/runtime.h"

#include <cstdio>
#include <exception>

namespace fw {
namespace {

void DefaultRoutine(const std::string& kind, const std::string& what) {
  DebugLog("Unhandled " + kind + ": " + what);
}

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

void ReportUnhandledException(const std::string& kind, const std::string& what) {
  try {
    Routine()(kind, what);
  } catch (...) {
    // The routine itself failed: the log line is the last resort.
    DefaultRoutine(kind, what);
  }
}

void Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const RuntimeException& e) {
    ReportUnhandledException(e.Kind(), e.what());
  } catch (const std::exception& e) {
    ReportUnhandledException("exception", e.what());
  } catch (...) {
    ReportUnhandledException("exception", "unknown exception");
  }
}

}  // namespace fw
