// Writes the program's pictures as 24-bit BMP files into the folder given on
// the command line, and the help's pictures (the converter's turning sense,
// the plumb measure) as PNG files into its help folder. Exits non-zero when a
// picture cannot be written exactly.
#include "app/views/window_icon.h"
#include "artwork.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

struct Picture {
  const char *fileName;
  int width;
  int height;
  std::function<QImage()> draw;
};

bool writePicture(const QDir &folder, const Picture &picture) {
  const QString path = folder.filePath(QString::fromLatin1(picture.fileName));
  const QImage image = picture.draw().convertToFormat(QImage::Format_RGB888);
  if (image.width() != picture.width || image.height() != picture.height) {
    std::fprintf(stderr, "korvane_artwork: %s drawn at %dx%d, expected %dx%d\n", picture.fileName, image.width(),
                 image.height(), picture.width, picture.height);
    return false;
  }
  if (!image.save(path, "BMP")) {
    std::fprintf(stderr, "korvane_artwork: cannot write %s\n", qPrintable(path));
    return false;
  }
  // Read the file back: a 24-bit BMP of the exact size holding the same picture.
  QFile file(path);
  const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(30) : QByteArray();
  const auto field = [&header](int offset, int size) {
    qint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
      value = value * 256 + static_cast<unsigned char>(header[offset + i]);
    return value;
  };
  const bool headerOk = header.size() == 30 && header.startsWith("BM") && field(18, 4) == picture.width &&
                        field(22, 4) == picture.height && field(28, 2) == 24;
  const QImage written(path, "BMP");
  if (!headerOk || written.convertToFormat(QImage::Format_RGB888) != image) {
    std::fprintf(stderr, "korvane_artwork: %s does not read back as a 24-bit %dx%d picture\n", qPrintable(path),
                 picture.width, picture.height);
    return false;
  }
  return true;
}

} // namespace

// The program's icon at the sizes desktops look for, as a theme lays them
// out: <folder>/<N>x<N>/apps/<name>.png.
int writeIcons(const QString &folder, const QString &name) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString dir = QString("%1/%2x%2/apps").arg(folder).arg(size);
    if (!QDir(dir).mkpath(QStringLiteral(".")) ||
        !korvane::dishIconImage(size).save(dir + "/" + name + ".png", "PNG")) {
      std::fprintf(stderr, "korvane_artwork: cannot write the icon in %s\n", qPrintable(dir));
      return 1;
    }
  }
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 4 && QByteArray(argv[1]) == "--icons")
    return writeIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane_artwork <output folder>\n"
                         "       korvane_artwork --icons <icon theme folder> <icon name>\n");
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "korvane_artwork: cannot create folder %s\n", argv[1]);
    return 1;
  }

  using namespace artwork;
  const Picture pictures[] = {
      {"compas.bmp", 201, 201, compassPicture},
      {"tarelplus.bmp", 153, 201, [] { return converterPicture(true); }},
      {"tarelminus.bmp", 153, 201, [] { return converterPicture(false); }},
      {"ugolplus.bmp", 105, 201, [] { return offsetPicture(true); }},
      {"ugolminus.bmp", 105, 201, [] { return offsetPicture(false); }},
      {"blank.bmp", 409, 409, shadowPicture},
      {"tarelbig.bmp", 600, 400, dishFrontPicture},
  };
  bool ok = true;
  for (const Picture &picture : pictures)
    ok = writePicture(folder, picture) && ok;
  // The help's own pictures, beside its pages.
  const QString help = folder.filePath(QStringLiteral("help"));
  const std::pair<const char *, std::function<QImage()>> helpPictures[] = {{"skew_sense.png", skewSensePicture},
                                                                           {"plumb_line.png", plumbLinePicture}};
  const bool helpFolder = QDir(help).mkpath(QStringLiteral("."));
  for (const auto &[name, draw] : helpPictures)
    if (!helpFolder || !draw().convertToFormat(QImage::Format_RGB888).save(help + "/" + name, "PNG")) {
      std::fprintf(stderr, "korvane_artwork: cannot write %s/%s\n", qPrintable(help), name);
      ok = false;
    }
  return ok ? 0 : 1;
}
