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
