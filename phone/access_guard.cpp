#include "phone/access_guard.h"

#include <QRandomGenerator>

#include <array>
#include <cstdint>

namespace korvane::phone {

std::string makeToken() {
  std::array<quint32, 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (quint32 w : words)
    for (int shift = 28; shift >= 0; shift -= 4)
      token += kDigits[(w >> shift) & 0xF];
  return token;
}

bool tokensEqual(std::string_view given, std::string_view expected) {
  // Every byte of the expected token is looked at whatever the given text
  // is, so the time says nothing of where they first differ.
  uint8_t difference = given.size() == expected.size() ? 0 : 1;
  for (size_t i = 0; i < expected.size(); ++i) {
    const uint8_t g = i < given.size() ? static_cast<uint8_t>(given[i]) : 0;
    difference |= static_cast<uint8_t>(g ^ static_cast<uint8_t>(expected[i]));
  }
  return difference == 0 && !expected.empty();
}

void AccessGuard::forgetOld(double now) {
  for (auto it = addresses_.begin(); it != addresses_.end();) {
    Record &r = it->second;
    while (!r.failures.empty() && r.failures.front() <= now - kWindowSeconds)
      r.failures.pop_front();
    if (r.failures.empty() && r.lockedUntil <= now)
      it = addresses_.erase(it);
    else
      ++it;
  }
}

bool AccessGuard::lockedOut(const std::string &address, double now) {
  forgetOld(now);
  const auto it = addresses_.find(address);
  return it != addresses_.end() && it->second.lockedUntil > now;
}

void AccessGuard::recordFailure(const std::string &address, double now) {
  forgetOld(now);
  Record &r = addresses_[address];
  r.failures.push_back(now);
  if (static_cast<int>(r.failures.size()) >= kFailuresAllowed) {
    r.lockedUntil = now + kLockSeconds;
    r.failures.clear();
  }
}

} // namespace korvane::phone
