#include "app/views/picture_files.h"

#include "common/bitmap_header.h"
#include "common/bounded_file.h"

#include <QFile>
#include <QHash>
#include <QPainter>

#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <time.h>

namespace korvane {
namespace {

// What a stat of a picture file says about its contents: a file replaced
// (a new inode), rewritten (size, modification time) or made unreadable
// (change time) differs in one of these.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileStamp &o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

std::optional<FileStamp> stampOf(const QString &path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A file's times come from the file system's coarse clock, so a file written
// again within the same tick can keep its stamp. A picture decoded while its
// file was that fresh is decoded again next time, until the file had been
// left alone for a second when it was read.
constexpr long long kSettledNs = 1'000'000'000;

long long nanoseconds(const timespec &t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

struct DecodedPicture {
  FileStamp stamp;
  QImage image; // null: the file is there but does not decode
  bool settled = false;
};

std::mutex pictureMutex;
PictureClock pictureClock; // guarded by pictureMutex; empty: the real-time clock
QHash<QString, DecodedPicture> &decodedPictures() {
  static QHash<QString, DecodedPicture> pictures;
  return pictures;
}

// The decoded picture at `path`, from the cache while the file is unchanged.
// The cache only ever hands out copies, so a caller drawing on its picture
// detaches from the cached one and never changes it.
QImage decodedPicture(const QString &path) {
  const std::optional<FileStamp> stamp = stampOf(path);
  std::lock_guard<std::mutex> lock(pictureMutex);
  auto &pictures = decodedPictures();
  if (!stamp) {
    pictures.remove(path);
    return QImage(); // missing or out of reach
  }
  auto found = pictures.constFind(path);
  if (found != pictures.constEnd() && found->settled && found->stamp == *stamp)
    return found->image;

  timespec now{};
  if (pictureClock)
    now = pictureClock();
  else
    ::clock_gettime(CLOCK_REALTIME, &now);
  DecodedPicture decoded;
  // Only a regular file within the size of a picture is read: a FIFO of that
  // name would never answer, a link to a device never end.
  const FileRead file = readBoundedFile(QFile::encodeName(path).toStdString(), kMaxPictureBytes);
  if (file.ok() && !bitmapPixelsMissing(file.bytes))
    decoded.image =
        QImage::fromData(reinterpret_cast<const uchar *>(file.bytes.data()), static_cast<int>(file.bytes.size()));
  if (!decoded.image.isNull())
    decoded.image = decoded.image.convertToFormat(QImage::Format_RGB32);
  // The stamp from before the read: a change during the read shows as a
  // different stamp next time.
  decoded.stamp = *stamp;
  decoded.settled = nanoseconds(now) - nanoseconds(stamp->modified) > kSettledNs &&
                    nanoseconds(now) - nanoseconds(stamp->changed) > kSettledNs;
  pictures.insert(path, decoded);
  return decoded.image;
}

} // namespace

void setPictureClock(PictureClock clock) {
  std::lock_guard<std::mutex> lock(pictureMutex);
  pictureClock = std::move(clock);
}

QImage loadPicture(const std::string &folder, const char *file, QSize size) {
  const QImage image = decodedPicture(QString::fromStdString(folder) + QString::fromLatin1(file));
  if (!image.isNull())
    return image;
  return plainSheet(size, QString::fromLatin1(file));
}

QImage plainSheet(QSize size, const QString &text) {
  QImage blank(size, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QPainter p(&blank);
  p.setPen(QColor(160, 160, 160));
  p.drawRect(blank.rect().adjusted(0, 0, -1, -1));
  p.setPen(QColor(96, 96, 96));
  p.drawText(blank.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
  return blank;
}

} // namespace korvane
