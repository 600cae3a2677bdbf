#pragma once
// A value, or the message that says why there is none. Everything in the core
// and the platform layer that can fail with a reason returns one of these:
// the core never shows anything, and the front end that called it decides how
// the message reaches the user (the window's message box or status bar,
// korvane's one line on standard error), in the core's own words.
//
// Result<void> (Status) is the same for work that yields nothing but can fail.
// A layer that adds what it was doing puts it before the message with
// withContext ("Unable to write to x.ini" + ": " + "No space left on device").
// std::optional stays for answers where "none" is normal (no sunrise today).

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace korvane {

template <class T> struct Result {
  std::optional<T> value;
  std::string error; // set when value is empty

  static Result ok(T v) { return Result{std::move(v), {}}; }
  static Result fail(std::string message) { return Result{std::nullopt, std::move(message)}; }
  explicit operator bool() const { return value.has_value(); }
  const T &operator*() const { return *value; }
  const T *operator->() const { return &*value; }

  // A failure with `context` and ": " before its message; a value unchanged.
  Result withContext(std::string_view context) && {
    if (!value)
      error = std::string(context) + ": " + error;
    return std::move(*this);
  }
};

template <> struct Result<void> {
  std::string error; // set when it failed

  static Result ok() { return Result{}; }
  static Result fail(std::string message) { return Result{std::move(message), true}; }
  explicit operator bool() const { return !failed_; }

  Result withContext(std::string_view context) && {
    if (failed_)
      error = std::string(context) + ": " + error;
    return std::move(*this);
  }

private:
  Result(std::string message, bool failed) : error(std::move(message)), failed_(failed) {}
  Result() = default;
  bool failed_ = false;
};

using Status = Result<void>;

} // namespace korvane
