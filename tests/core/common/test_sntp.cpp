#include "common/sntp.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace korvane;

namespace {

void putStamp(std::uint8_t *p, std::uint64_t v) {
  for (int i = 7; i >= 0; --i, v >>= 8)
    p[i] = static_cast<std::uint8_t>(v & 0xFF);
}

// A server's answer to `request`: it received at t2 and sent at t3.
std::array<std::uint8_t, 48> answer(const SntpRequest &request, double t2, double t3) {
  std::array<std::uint8_t, 48> a{};
  a[0] = (0 << 6) | (4 << 3) | 4;
  a[1] = 2;
  putStamp(a.data() + 24, request.transmitTimestamp);
  putStamp(a.data() + 32, toNtpTimestamp(t2));
  putStamp(a.data() + 40, toNtpTimestamp(t3));
  return a;
}

} // namespace

TEST(Sntp, RequestIsAVersion4ClientPacketStampedWithTheClock) {
  const SntpRequest r = makeSntpRequest(1237293810.5);
  EXPECT_EQ(r.bytes[0], 0x23);
  EXPECT_NEAR(fromNtpTimestamp(r.transmitTimestamp), 1237293810.5, 1e-6);
  // 2009-03-17 12:43:30 UTC is 3446282610 seconds after 1900.
  EXPECT_EQ(r.transmitTimestamp >> 32, 3446282610u);
}

TEST(Sntp, OffsetAndDelayFromTheFourTimes) {
  // Local clock 100 s behind; 0.2 s each way, 0.1 s at the server.
  const double t1 = 1000.0, t2 = 1100.2, t3 = 1100.3, t4 = 1000.5;
  const SntpRequest r = makeSntpRequest(t1);
  const auto a = answer(r, t2, t3);
  const SntpAnswer got = parseSntpAnswer(a.data(), a.size(), r.transmitTimestamp, t1, t4);
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_NEAR(got.offsetSeconds, 100.0, 1e-6);
  EXPECT_NEAR(got.delaySeconds, 0.4, 1e-6);
  EXPECT_NEAR(got.serverUnixTime, 1100.5, 1e-6);
}

TEST(Sntp, RefusesUnusableAnswers) {
  const SntpRequest r = makeSntpRequest(1000.0);
  struct Case {
    const char *name;
    void (*spoil)(std::array<std::uint8_t, 48> &);
  } cases[] = {
      {"client mode", [](auto &a) { a[0] = (a[0] & ~7) | 3; }},
      {"unsynchronised", [](auto &a) { a[0] |= 0xC0; }},
      {"stratum 0", [](auto &a) { a[1] = 0; }},
      {"stratum 16", [](auto &a) { a[1] = 16; }},
      {"another request's echo", [](auto &a) { a[31] ^= 1; }},
      {"no time", [](auto &a) { std::memset(a.data() + 40, 0, 8); }},
  };
  for (const auto &c : cases) {
    auto a = answer(r, 1000.1, 1000.2);
    c.spoil(a);
    const SntpAnswer got = parseSntpAnswer(a.data(), a.size(), r.transmitTimestamp, 1000.0, 1000.3);
    EXPECT_FALSE(got.ok) << c.name;
    EXPECT_FALSE(got.error.empty()) << c.name;
  }
  auto a = answer(r, 1000.1, 1000.2);
  EXPECT_FALSE(parseSntpAnswer(a.data(), 47, r.transmitTimestamp, 1000.0, 1000.3).ok);
  EXPECT_FALSE(parseSntpAnswer(nullptr, 48, r.transmitTimestamp, 1000.0, 1000.3).ok);
}
