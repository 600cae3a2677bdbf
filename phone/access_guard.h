#pragma once
// Who may use the phone page: the secret token that every request carries,
// compared without giving away through its timing how much of it was right,
// and the lock-out of an address that keeps guessing.

#include <array>
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvane::phone {

// A new token: 128 bits from the system's cryptographic source, as 32
// lower-case hexadecimal digits.
std::string makeToken();

// Equal texts, in a time that depends on their lengths only.
bool tokensEqual(std::string_view given, std::string_view expected);

// Twenty wrong tokens from one address within a minute lock that address out
// for a minute; times are seconds on any steady clock. The table holds at
// most `capacity` addresses: a new one pushes out the address whose last
// failure is the oldest. Each call costs the same whatever the table holds.
class AccessGuard {
public:
  static constexpr int kFailuresAllowed = 20;
  static constexpr double kWindowSeconds = 60;
  static constexpr double kLockSeconds = 60;
  static constexpr size_t kDefaultCapacity = 4096;

  explicit AccessGuard(size_t capacity = kDefaultCapacity);
  AccessGuard(const AccessGuard &) = delete;
  AccessGuard &operator=(const AccessGuard &) = delete;

  bool lockedOut(const std::string &address, double now) const;
  void recordFailure(const std::string &address, double now);
  void clear();
  size_t size() const { return byAge_.size(); }

private:
  struct Record {
    std::string address;
    // The failures within the last window, oldest first, in a ring.
    std::array<double, kFailuresAllowed> failures{};
    int first = 0;
    int count = 0;
    double lastFailure = 0;
    double lockedUntil = -1;

    bool forgotten(double now) const { return now >= lastFailure + kWindowSeconds && now >= lockedUntil; }
  };
  using Records = std::list<Record>;

  void forget(Records::iterator it);

  size_t capacity_;
  Records byAge_; // least recent failure first
  // Keyed by views of the records' own addresses.
  std::unordered_map<std::string_view, Records::iterator> byAddress_;
};

} // namespace korvane::phone
