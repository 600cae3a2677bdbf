// The head of a request to the phone page, as it arrives in pieces.

#include "phone/request_head.h"

#include <gtest/gtest.h>

using namespace korvane::phone;

TEST(PhoneRequestHead, ReadsTheRequestLineQueryAndFields) {
  // The head is complete at the blank line, and the "body" after it is left alone. %63 in the
  // token decodes, giving "abcd". The cookie's value is trimmed of spaces. Field names match
  // without regard to case.
  const HeadParse p = parseRequestHead("GET /meter.js?x=1&token=ab%63d HTTP/1.1\r\nHost: 10.0.0.5:8765\r\n"
                                       "Cookie: a=1;  korvane_token_8765=feed ; b=2\r\n"
                                       "Connection: keep-alive, Upgrade\r\nUpgrade: WebSocket\r\n"
                                       "host: second\r\n\r\nbody");
  ASSERT_EQ(p.state, HeadState::Complete);
  EXPECT_EQ(p.head.method, "GET");
  EXPECT_EQ(p.head.path, "/meter.js");
  EXPECT_EQ(p.head.queryValue("token"), QByteArray("abcd"));
  // A query name must match whole: "tok" does not find "token".
  EXPECT_EQ(p.head.queryValue("tok"), std::nullopt);
  EXPECT_EQ(p.head.cookie("korvane_token_8765"), QByteArray("feed"));
  // A cookie name must match whole, so a shorter name finds nothing.
  EXPECT_EQ(p.head.cookie("korvane_token"), std::nullopt);
  EXPECT_EQ(p.head.field("host"), "10.0.0.5:8765"); // the first of a repeated field
  // This holds because Connection lists Upgrade among its tokens and Upgrade names WebSocket,
  // whose mixed case is accepted.
  EXPECT_TRUE(p.head.wantsWebSocket());
}

TEST(PhoneRequestHead, IncompleteOversizedAndMalformedHeads) {
  // A filler of kMaxHeadBytes alone pushes the head past the bound, with or without an end.
  const QByteArray filler(kMaxHeadBytes, 'a');
  struct Case {
    const char *name;
    QByteArray bytes;
    HeadState state;
  } cases[] = {
      {"nothing yet", "", HeadState::Incomplete},
      {"no empty line yet", "GET / HTTP/1.1\r\nHost: x\r\n", HeadState::Incomplete},
      {"a bound's worth without an end", "GET / HTTP/1.1\r\nX: " + filler, HeadState::TooLarge},
      {"an end beyond the bound", "GET / HTTP/1.1\r\nX: " + filler + "\r\n\r\n", HeadState::TooLarge},
      {"a relative target", "GET index.html HTTP/1.1\r\n\r\n", HeadState::Malformed},
      {"no version", "GET /\r\n\r\n", HeadState::Malformed},
      {"a field without a colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", HeadState::Malformed},
      {"the smallest", "GET / HTTP/1.0\r\n\r\n", HeadState::Complete},
  };
  // Each case is parsed on its own, as the whole head received so far.
  for (const Case &c : cases)
    EXPECT_EQ(parseRequestHead(c.bytes).state, c.state) << c.name;
}
