#pragma once
// The Simple Network Time Protocol's packets: the client's request and the
// checks and arithmetic on the server's answer. Pure functions; the socket is
// the platform layer's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

inline constexpr std::size_t kSntpPacketSize = 48;
inline constexpr std::uint16_t kSntpPort = 123;

// Seconds between 1900-01-01 (the protocol's epoch) and 1970-01-01.
inline constexpr double kNtpToUnixSeconds = 2208988800.0;

struct SntpRequest {
  std::array<std::uint8_t, kSntpPacketSize> bytes{};
  std::uint64_t transmitTimestamp = 0; // as sent, to match the answer against
};

// A version-4 client request stamped with the local clock (seconds since
// 1970, UTC).
SntpRequest makeSntpRequest(double unixNow);

struct SntpAnswer {
  bool ok = false;
  std::string error;         // why the answer is unusable, when !ok
  double serverUnixTime = 0; // the server's time when the answer arrived, seconds since 1970 UTC
  double offsetSeconds = 0;  // server clock minus local clock
  double delaySeconds = 0;   // round trip
};

// Checks an answer (size, mode, stratum, leap indicator, the echo of our
// request's stamp, a non-zero transmit time) and computes the server's time,
// the clock offset and the round-trip delay. `sentUnix` and `receivedUnix`
// are the local clock when the request left and the answer came.
SntpAnswer parseSntpAnswer(const std::uint8_t *data, std::size_t size, std::uint64_t requestStamp, double sentUnix,
                           double receivedUnix);

// Timestamp conversions (64-bit, 32.32 fixed point since 1900).
std::uint64_t toNtpTimestamp(double unixSeconds);
double fromNtpTimestamp(std::uint64_t stamp);

} // namespace korvane
