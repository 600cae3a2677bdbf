#pragma once
// A value or the message that says why there is none. The core returns these
// instead of showing anything; the window decides how the message is shown.

#include <optional>
#include <string>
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
};

} // namespace korvane
