#pragma once
// The head of one HTTP request to the phone page: the request line and the
// header fields, read from at most kMaxHeadBytes.

#include <QByteArray>
#include <QMap>

#include <optional>

namespace korvane::phone {

constexpr qsizetype kMaxHeadBytes = 8192;

struct RequestHead {
  QByteArray method;
  QByteArray path;                     // without the query
  QByteArray query;                    // after '?', still percent-encoded
  QMap<QByteArray, QByteArray> fields; // names in lower case; a repeated name keeps its first value

  QByteArray field(const QByteArray &lowerName) const { return fields.value(lowerName); }
  // The value of one query parameter or cookie, or nothing.
  std::optional<QByteArray> queryValue(const QByteArray &name) const;
  std::optional<QByteArray> cookie(const QByteArray &name) const;
  // A WebSocket handshake: "Upgrade: websocket" with "Connection: Upgrade".
  bool wantsWebSocket() const;
};

enum class HeadState { Incomplete, TooLarge, Malformed, Complete };

struct HeadParse {
  HeadState state = HeadState::Incomplete;
  RequestHead head;
};

// Reads the head from the bytes received so far (the head ends at the first
// empty line; a body is never read).
HeadParse parseRequestHead(const QByteArray &received);

} // namespace korvane::phone
