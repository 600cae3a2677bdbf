#pragma once
// HTTP downloads: a GET that runs on the calling thread's event loop and says
// when the whole page is in, bounded in time and size. The caller's event
// loop keeps running meanwhile (the window repaints and takes input).

#include <functional>
#include <memory>
#include <string>

namespace korvane {

struct HttpLimits {
  int stallMs = 30000;                     // give up after this long without a byte (header bytes count)
  long long maxBytes = 16LL * 1024 * 1024; // give up on a larger answer: header lines and body together
  int deadlineMs = 120000;                 // give up on a download that takes longer in all, redirects included
};

struct HttpResult {
  bool ok = false;
  bool cancelled = false; // ended by cancel(); `error` says so
  std::string body;       // the page, when ok
  std::string error;      // what went wrong, for the user, when !ok
  int status = 0;         // the HTTP status of the last answer, 0 when none came
};

struct HttpEvents {
  std::function<void(long long bytes)> progress; // bytes of the current answer so far
  std::function<void(const std::string &)> status;
};

// Called once when a get has ended, with its result.
using HttpDone = std::function<void(const HttpResult &)>;

class HttpClient {
public:
  // A get still running when the client is destroyed ends without calling
  // its `done`.
  virtual ~HttpClient() = default;
  // Asks with HTTP/1.0. Only a 200 whose body is text (not empty, no NUL
  // bytes, no type other than text) is a page. Up to 5 redirects are
  // followed, each with a request of its own: within a server whatever the
  // web scheme, to other servers unless they would leave an encrypted address
  // for an unencrypted one; an address is never asked for twice (a redirect
  // back to one is a loop). Any other status, a redirect too many, a stalled,
  // oversized, overdue or cut-off download (a packed page included) or a
  // broken connection fail with a message and no body.
  // Returns at once; `done` is called later from the event loop, never from
  // within get(), after `events.status` has said "Done", "Failed" or
  // "Cancelled". One get runs at a time: another asked for meanwhile fails.
  virtual void get(const std::string &url, const HttpEvents &events, HttpDone done) = 0;
  // Ends the running get at once: its socket is closed, and it fails with
  // `cancelled` set. Nothing when none runs. For Esc, a window that closes
  // during a download, and Ctrl-C in the command line.
  virtual void cancel() = 0;
  // A get has been started and has not called its `done` yet.
  virtual bool busy() const = 0;
};

std::unique_ptr<HttpClient> makeHttpClient(HttpLimits limits = {});

} // namespace korvane
