#pragma once
// The program's pictures, loaded from the program folder.

#include <QImage>
#include <QString>

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

namespace korvane {

// The largest picture file read: the largest shipped one is 0.7 MB.
inline constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;

// The picture `file` from `folder`, as a 32-bit image to draw on. A missing
// or unreadable file (one that is not a regular file or is larger than
// kMaxPictureBytes included) gives a plain white image of the given size with
// the picture's name written on it, so the program carries on and draws on it.
// A file is decoded once and kept; it is decoded again when a stat shows it
// changed, so a picture replaced while the program runs shows at its next
// use. Each call gives its own image: drawing on it leaves the kept one as
// it was.
QImage loadPicture(const std::string &folder, const char *file, QSize size);

// The clock the cache reads to decide whether a file had been left alone
// long enough (a second) for its stamp to be trusted: the system's real-time
// clock unless another is set; an empty function sets that back. For tests,
// which move it on instead of waiting.
using PictureClock = std::function<timespec()>;
void setPictureClock(PictureClock clock);

// A plain white image of the given size, framed, with `text` in its middle
// (wrapped to fit).
QImage plainSheet(QSize size, const QString &text);

} // namespace korvane
