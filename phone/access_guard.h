#pragma once
// Who may use the phone page: the secret token that every request carries,
// compared without giving away through its timing how much of it was right,
// and the lock-out of an address that keeps guessing.

#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace korvane::phone {

// A new token: 128 bits from the system's cryptographic source, as 32
// lower-case hexadecimal digits.
std::string makeToken();

// Equal texts, in a time that depends on their lengths only.
bool tokensEqual(std::string_view given, std::string_view expected);

// Twenty wrong or missing tokens from one address within a minute lock that
// address out for a minute; times are seconds on any steady clock.
class AccessGuard {
public:
  static constexpr int kFailuresAllowed = 20;
  static constexpr double kWindowSeconds = 60;
  static constexpr double kLockSeconds = 60;

  bool lockedOut(const std::string &address, double now);
  void recordFailure(const std::string &address, double now);
  void clear() { addresses_.clear(); }

private:
  struct Record {
    std::deque<double> failures; // within the last window
    double lockedUntil = -1;
  };
  void forgetOld(double now);
  std::map<std::string, Record> addresses_;
};

} // namespace korvane::phone
