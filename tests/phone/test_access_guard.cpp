// The phone page's token and the lock-out of an address that keeps guessing.

#include "phone/access_guard.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvane::phone;

TEST(PhoneToken, IsOneHundredTwentyEightBitsInHexAndNewEachTime) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string token = makeToken();
    ASSERT_EQ(token.size(), 32u);
    ASSERT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(PhoneToken, OnlyTheWholeTokenMatches) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  struct Case {
    const char *name;
    std::string given;
    bool equal;
  } cases[] = {
      {"the same", token, true},
      {"the last digit differs", token.substr(0, 31) + "0", false},
      {"the first digit differs", "1" + token.substr(1), false},
      {"a prefix", token.substr(0, 16), false},
      {"longer", token + "0", false},
      {"empty", "", false},
      {"upper case", "0123456789ABCDEF0123456789ABCDEF", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(tokensEqual(c.given, token), c.equal) << c.name;
  EXPECT_FALSE(tokensEqual("", "")); // no token is never a right one
}

TEST(PhoneAccessGuard, TwentyFailuresWithinAMinuteLockTheAddressForAMinute) {
  AccessGuard guard;
  for (int i = 0; i < 19; ++i)
    guard.recordFailure("192.168.1.7", 100 + i);
  EXPECT_FALSE(guard.lockedOut("192.168.1.7", 119));
  guard.recordFailure("192.168.1.7", 119.5);
  EXPECT_TRUE(guard.lockedOut("192.168.1.7", 119.5));
  EXPECT_TRUE(guard.lockedOut("192.168.1.7", 179.4));
  EXPECT_FALSE(guard.lockedOut("192.168.1.8", 120));   // another address
  EXPECT_FALSE(guard.lockedOut("192.168.1.7", 179.5)); // a minute after the lock
  // The count starts again after the lock.
  guard.recordFailure("192.168.1.7", 180);
  EXPECT_FALSE(guard.lockedOut("192.168.1.7", 180));
}

TEST(PhoneAccessGuard, FailuresSpreadOverMoreThanAMinuteDoNotLock) {
  AccessGuard guard;
  // One every 3.2 s: at most 19 lie within any minute.
  for (int i = 0; i < 40; ++i) {
    guard.recordFailure("10.0.0.2", i * 3.2);
    ASSERT_FALSE(guard.lockedOut("10.0.0.2", i * 3.2)) << "failure " << i + 1;
  }
}

TEST(PhoneAccessGuard, AFullTableMakesRoomByForgettingTheAddressThatFailedLongestAgo) {
  AccessGuard guard(3);
  for (int i = 0; i < AccessGuard::kFailuresAllowed; ++i)
    guard.recordFailure("10.0.0.1", 1);
  guard.recordFailure("10.0.0.2", 2);
  guard.recordFailure("10.0.0.3", 3);
  ASSERT_TRUE(guard.lockedOut("10.0.0.1", 4));
  // A new failure renews 10.0.0.2, so 10.0.0.1 is now the oldest and gives way.
  guard.recordFailure("10.0.0.2", 4);
  guard.recordFailure("10.0.0.4", 5);
  EXPECT_EQ(guard.size(), 3u);
  EXPECT_FALSE(guard.lockedOut("10.0.0.1", 5));
  // Then 10.0.0.3 gives way, and 10.0.0.2 keeps its two failures: 18 more lock it.
  guard.recordFailure("10.0.0.5", 6);
  EXPECT_EQ(guard.size(), 3u);
  for (int i = 0; i < AccessGuard::kFailuresAllowed - 3; ++i)
    guard.recordFailure("10.0.0.2", 7);
  EXPECT_FALSE(guard.lockedOut("10.0.0.2", 7));
  guard.recordFailure("10.0.0.2", 7);
  EXPECT_TRUE(guard.lockedOut("10.0.0.2", 7));
}

TEST(PhoneAccessGuard, ManyAddressesStayWithinTheTableAndQuietOnesAreForgotten) {
  AccessGuard guard(1000);
  for (int i = 0; i < 20000; ++i)
    guard.recordFailure("10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256), i * 0.001);
  EXPECT_EQ(guard.size(), 1000u);
  // A minute later every new failure sheds the quiet ones.
  for (int i = 0; i < 600; ++i)
    guard.recordFailure("10.2.0." + std::to_string(i % 3), 100 + i * 0.001);
  EXPECT_EQ(guard.size(), 3u);
}
