#pragma once
// A download waited for in a test: the event loop runs until the client says
// it has ended, for a bounded time.

#include "platform/http_client.h"

#include <QTest>

#include <optional>
#include <string>

namespace korvane::test {

// The result of a get of `url`. A download not ended within `seconds` is
// cancelled, and the result then says so in its error, for the test to fail
// with.
inline HttpResult fetchPage(HttpClient &client, const std::string &url, const HttpEvents &events = {},
                            int seconds = 30) {
  std::optional<HttpResult> got;
  client.get(url, events, [&](const HttpResult &result) { got = result; });
  if (!QTest::qWaitFor([&] { return got.has_value(); }, seconds * 1000)) {
    client.cancel();
    QTest::qWaitFor([&] { return got.has_value(); }, 1000);
    HttpResult late;
    late.error = "the test's wait of " + std::to_string(seconds) + " s for " + url + " ran out";
    return late;
  }
  return *got;
}

} // namespace korvane::test
