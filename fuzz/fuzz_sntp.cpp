// The time server's answer.
//
// Input: the answer datagram, checked against a fixed request stamped at a
// fixed time. Properties: a refused answer says why; an accepted one has
// finite times.

#include "common/sntp.h"
#include "fuzz_target.h"

#include <cmath>

KORVANE_FUZZ_TARGET(sntp) {
  using namespace korvane;
  constexpr double kSent = 1781179200.25; // 2026-06-11 12:00:00.25 UTC
  constexpr double kReceived = kSent + 0.125;
  const SntpRequest request = makeSntpRequest(kSent);
  // A copy on the heap of exactly the input's size, so that a read past the
  // end is seen.
  const std::vector<uint8_t> datagram(data, data + size);
  const SntpAnswer answer =
      parseSntpAnswer(datagram.data(), datagram.size(), request.transmitTimestamp, kSent, kReceived);
  if (answer.ok) {
    FUZZ_CHECK(size >= kSntpPacketSize);
    FUZZ_CHECK(std::isfinite(answer.serverUnixTime) && std::isfinite(answer.offsetSeconds) &&
               std::isfinite(answer.delaySeconds));
  } else {
    FUZZ_CHECK(!answer.error.empty());
  }
  return 0;
}
