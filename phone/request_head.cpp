/*
 * Reads an HTTP request head from the bytes received so far: parseRequestHead checks the request
 * line, splits its target into path and query and gathers the fields by lower-case name, which
 * queryValue, cookie and wantsWebSocket then read.
 */
#include "phone/request_head.h"

#include <QList>

namespace korvane::phone {

std::optional<QByteArray> RequestHead::queryValue(const QByteArray &name) const {
  for (const QByteArray &pair : query.split('&')) {
    const qsizetype eq = pair.indexOf('=');
    // eq > 0 skips a pair without '=' or with an empty name; the first match wins, so "a=1&a=2"
    // gives "1".
    if (eq > 0 && pair.left(eq) == name)
      return QByteArray::fromPercentEncoding(pair.mid(eq + 1));
  }
  return std::nullopt;
}

std::optional<QByteArray> RequestHead::cookie(const QByteArray &name) const {
  for (const QByteArray &part : field("cookie").split(';')) {
    const QByteArray pair = part.trimmed();
    const qsizetype eq = pair.indexOf('=');
    if (eq > 0 && pair.left(eq) == name)
      return pair.mid(eq + 1);
  }
  return std::nullopt;
}

bool RequestHead::wantsWebSocket() const {
  if (field("upgrade").toLower() != "websocket")
    return false;
  for (const QByteArray &token : field("connection").split(','))
    if (token.trimmed().toLower() == "upgrade")
      return true;
  return false;
}

HeadParse parseRequestHead(const QByteArray &received) {
  HeadParse out;
  const qsizetype end = received.indexOf("\r\n\r\n");
  if (end < 0 || end + 4 > kMaxHeadBytes) {
    // With 5000 bytes and no empty line the head is Incomplete; with 8192 or more and none, or
    // with a head ending past 8192 bytes, it is TooLarge.
    out.state = (end < 0 && received.size() < kMaxHeadBytes) ? HeadState::Incomplete : HeadState::TooLarge;
    return out;
  }
  // Lines are split on '\n' alone; trimmed() then drops each line's '\r'.
  const QList<QByteArray> lines = received.left(end).split('\n');
  const QList<QByteArray> request = lines.front().trimmed().split(' ');
  // A doubled space yields an empty part, so the line no longer has exactly three parts and is
  // Malformed.
  if (request.size() != 3 || !request[2].startsWith("HTTP/1.") || !request[1].startsWith('/')) {
    out.state = HeadState::Malformed;
    return out;
  }
  out.head.method = request[0];
  const qsizetype question = request[1].indexOf('?');
  out.head.path = question < 0 ? request[1] : request[1].left(question);
  out.head.query = question < 0 ? QByteArray() : request[1].mid(question + 1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
      out.state = HeadState::Malformed;
      return out;
    }
    const QByteArray name = line.left(colon).trimmed().toLower();
    if (!out.head.fields.contains(name))
      out.head.fields.insert(name, line.mid(colon + 1).trimmed());
  }
  out.state = HeadState::Complete;
  return out;
}

} // namespace korvane::phone
