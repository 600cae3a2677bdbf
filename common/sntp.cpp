/*
 * Turns local clock readings into NTP's 32.32 fixed-point stamps and back, and reads and writes
 * the packet's stamps big-endian: originate at byte 24, receive at 32, transmit at 40. The caller
 * keeps the request's transmitTimestamp and hands it to parseSntpAnswer, which refuses any answer
 * that does not echo it.
 */
#include "common/sntp.h"

#include <cmath>

namespace korvane {
namespace {

std::uint64_t readStamp(const std::uint8_t *p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i)
    v = (v << 8) | p[i];
  return v;
}

void writeStamp(std::uint8_t *p, std::uint64_t v) {
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<std::uint8_t>(v & 0xFF);
    v >>= 8;
  }
}

} // namespace

std::uint64_t toNtpTimestamp(double unixSeconds) {
  const double ntp = unixSeconds + kNtpToUnixSeconds;
  // A time at or before 1900, or NaN, gives 0, the value an answer's "carries no time" check
  // refuses.
  if (!(ntp > 0))
    return 0;
  const double whole = std::floor(ntp);
  // Masking wraps seconds past 2^32 into the next era; unix 0.5 gives seconds 2208988800 and
  // fraction 0.5 * 2^32 = 2147483648.
  const auto seconds = static_cast<std::uint64_t>(whole) & 0xFFFFFFFFu;
  const auto fraction = static_cast<std::uint64_t>((ntp - whole) * 4294967296.0) & 0xFFFFFFFFu;
  return (seconds << 32) | fraction;
}

double fromNtpTimestamp(std::uint64_t stamp) {
  const double seconds = static_cast<double>(stamp >> 32);
  const double fraction = static_cast<double>(stamp & 0xFFFFFFFFu) / 4294967296.0;
  return seconds + fraction - kNtpToUnixSeconds;
}

SntpRequest makeSntpRequest(double unixNow) {
  SntpRequest r;
  // The first byte comes to 0x23.
  r.bytes[0] = (0 << 6) | (4 << 3) | 3; // no leap warning, version 4, client
  r.transmitTimestamp = toNtpTimestamp(unixNow);
  writeStamp(r.bytes.data() + 40, r.transmitTimestamp);
  return r;
}

SntpAnswer parseSntpAnswer(const std::uint8_t *data, std::size_t size, std::uint64_t requestStamp, double sentUnix,
                           double receivedUnix) {
  SntpAnswer a;
  if (data == nullptr || size < kSntpPacketSize) {
    a.error = "the answer is too short";
    return a;
  }
  const unsigned leap = data[0] >> 6, version = (data[0] >> 3) & 7, mode = data[0] & 7;
  const unsigned stratum = data[1];
  // Mode 4 is a server's answer, 5 a broadcast.
  if (mode != 4 && mode != 5) {
    a.error = "the answer is not from a time server";
    return a;
  }
  if (version < 1 || version > 4) {
    a.error = "the answer has an unknown version";
    return a;
  }
  // Leap 3 marks an unsynchronised clock, and stratum 0 is a kiss-of-death answer.
  if (leap == 3 || stratum == 0 || stratum > 15) {
    a.error = "the server's clock is not synchronised";
    return a;
  }
  if (readStamp(data + 24) != requestStamp) {
    a.error = "the answer does not belong to our request";
    return a;
  }
  const std::uint64_t received = readStamp(data + 32), transmitted = readStamp(data + 40);
  if (transmitted == 0) {
    a.error = "the answer carries no time";
    return a;
  }
  // Offset and delay from the four times of the exchange.
  const double t1 = sentUnix, t2 = fromNtpTimestamp(received), t3 = fromNtpTimestamp(transmitted), t4 = receivedUnix;
  // With t1 100, t2 110.2, t3 110.3 and t4 100.5, the offset is (10.2 + 9.8) / 2 = 10 and the
  // delay is 0.5 - 0.1 = 0.4.
  a.offsetSeconds = ((t2 - t1) + (t3 - t4)) / 2;
  a.delaySeconds = (t4 - t1) - (t3 - t2);
  a.serverUnixTime = t4 + a.offsetSeconds;
  a.ok = std::isfinite(a.serverUnixTime);
  if (!a.ok)
    a.error = "the answer's time is not a number";
  return a;
}

} // namespace korvane
