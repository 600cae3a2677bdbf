#pragma once
// HTTP downloads for the window: a GET that waits for the whole page while
// the window keeps repainting, bounded in time and size.

#include <functional>
#include <memory>
#include <string>

namespace korvane {

struct HttpLimits {
  int stallMs = 30000;                     // give up after this long without a byte
  long long maxBytes = 16LL * 1024 * 1024; // give up on a larger page
};

struct HttpResult {
  bool ok = false;
  bool cancelled = false; // ended by cancel(); `error` says so
  std::string body;       // the page, when ok
  std::string error;      // what went wrong, for the user, when !ok
  int status = 0;         // the HTTP status, 0 when none came
};

struct HttpEvents {
  std::function<void(long long bytes)> progress; // bytes so far
  std::function<void(const std::string &)> status;
};

class HttpClient {
public:
  virtual ~HttpClient() = default;
  // Follows redirects within a server, and to other servers unless they
  // would leave an encrypted address for an unencrypted one. An error
  // status, a stalled, oversized or cut-off download, or a broken connection
  // fail with a message and no body.
  virtual HttpResult get(const std::string &url, const HttpEvents &events = {}) = 0;
  // Ends the running get at once (it fails with `cancelled` set); nothing
  // when none runs. For a window that closes during a download.
  virtual void cancel() = 0;
};

// The real client; the wait runs a local event loop so the window repaints.
std::unique_ptr<HttpClient> makeHttpClient(HttpLimits limits = {});

} // namespace korvane
