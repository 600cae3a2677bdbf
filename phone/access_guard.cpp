#include "phone/access_guard.h"

#include <QRandomGenerator>

#include <array>
#include <cstdint>
#include <iterator>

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

AccessGuard::AccessGuard(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {
  byAddress_.reserve(capacity_); // no rehash on the way: every call costs the same
}

void AccessGuard::clear() {
  byAddress_.clear();
  byAge_.clear();
}

void AccessGuard::forget(Records::iterator it) {
  byAddress_.erase(it->address);
  byAge_.erase(it);
}

bool AccessGuard::lockedOut(const std::string &address, double now) const {
  const auto it = byAddress_.find(address);
  return it != byAddress_.end() && it->second->lockedUntil > now;
}

void AccessGuard::recordFailure(const std::string &address, double now) {
  // Addresses silent for a minute are dropped from the old end, two at most
  // for the one that may come in, so the table shrinks back when quiet.
  for (int i = 0; i < 2 && !byAge_.empty() && byAge_.front().forgotten(now); ++i)
    forget(byAge_.begin());

  Records::iterator it;
  if (const auto found = byAddress_.find(address); found != byAddress_.end()) {
    it = found->second;
    byAge_.splice(byAge_.end(), byAge_, it); // now the most recent
  } else {
    if (byAge_.size() >= capacity_)
      forget(byAge_.begin());
    byAge_.push_back(Record{address});
    it = std::prev(byAge_.end());
    byAddress_.emplace(it->address, it);
  }

  Record &r = *it;
  while (r.count > 0 && r.failures[r.first] <= now - kWindowSeconds) {
    r.first = (r.first + 1) % kFailuresAllowed;
    --r.count;
  }
  r.failures[(r.first + r.count) % kFailuresAllowed] = now;
  ++r.count;
  r.lastFailure = now;
  if (r.count >= kFailuresAllowed) {
    r.lockedUntil = now + kLockSeconds;
    r.first = 0;
    r.count = 0;
  }
}

} // namespace korvane::phone
