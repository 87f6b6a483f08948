// The framework's run time: its exception types, the one dispatch boundary and the debug log.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace fw {

// Base of every exception the framework raises on behalf of game code.
class RuntimeException : public std::runtime_error {
 public:
  explicit RuntimeException(const std::string& what) : std::runtime_error(what) {}
  // The exception's kind, as the unhandled-exception message names it.
  virtual std::string Kind() const { return "RuntimeException"; }
};

// Raised when a nil reference is used as an object.
class NilObjectException : public RuntimeException {
 public:
  explicit NilObjectException(const std::string& what = "nil object used") : RuntimeException(what) {}
  std::string Kind() const override { return "NilObjectException"; }
};

// Raised by checked array access outside the array's bounds.
class OutOfBoundsException : public RuntimeException {
 public:
  explicit OutOfBoundsException(const std::string& what = "index out of bounds") : RuntimeException(what) {}
  std::string Kind() const override { return "OutOfBoundsException"; }
};

// Raised when a platform function looked up by name is not in its library.
class FunctionNotFoundException : public RuntimeException {
 public:
  FunctionNotFoundException(std::string function, std::string library)
      : RuntimeException("function " + function + " not found in " + library),
        function_(std::move(function)),
        library_(std::move(library)) {}
  std::string Kind() const override { return "FunctionNotFoundException"; }
  const std::string& Function() const { return function_; }
  const std::string& Library() const { return library_; }

 private:
  std::string function_;
  std::string library_;
};

// Writes one line to the system debug log (standard error).
void DebugLog(const std::string& message);

// The routine that every exception leaving a handler reaches. The default shows a message
// naming the exception and logs it; tests replace it to observe what arrived.
using UnhandledExceptionRoutine = std::function<void(const std::string& kind, const std::string& what)>;
void SetUnhandledExceptionRoutine(UnhandledExceptionRoutine routine);
// The kind under which an allocation failure (std::bad_alloc) is reported.
inline constexpr const char* kOutOfMemoryKind = "OutOfMemoryException";

// The installed routine; the UI layer installs one that also shows a message dialog. Never
// raises: when the routine fails, the debug log gets the report, and when even that fails
// (no memory left for the text), a fixed line.
void ReportUnhandledException(const std::string& kind, const std::string& what) noexcept;
// Hands the exception being handled to the routine, named by its kind; for catch blocks only.
void ReportCurrentException() noexcept;

// Runs one entry from the event loop into game code; no exception leaves it, an allocation
// failure included.
void Dispatch(const std::function<void()>& handler) noexcept;
// The same for entries that return a value; `fallback` is returned after an exception.
template <class R>
R DispatchValue(const std::function<R()>& handler, R fallback) {
  R result = fallback;
  Dispatch([&] { result = handler(); });
  return result;
}

// Hands control to the background task in long loops: deliberately nothing, so that no
// event runs in the middle of a game operation.
inline void YieldToBackground() {}

// Dereferences a record reference, raising the nil-object exception for nil.
template <class T>
T& Deref(const std::shared_ptr<T>& p) {
  if (!p) throw NilObjectException();
  return *p;
}

}  // namespace fw
