// The program's pictures are decoded once and kept: a picture file replaced
// while the window runs shows at the next recalculation, however it was
// replaced; a missing or broken file still gives the plain named sheet, and
// drawing on one picture never shows in the next.

#include "app/tabs/satellites_tab.h"
#include "app/tabs/sun_tab.h"
#include "app/views/align_dish_panel.h"
#include "app/views/picture_files.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"

#include <QPainter>
#include <QtTest>

#include <ctime>
#include <sys/stat.h>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// A picture of one colour, saved as a 24-bit BMP: the same size on disk as
// the program's own picture of the same dimensions.
void saveSolid(const fs::path &file, QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  if (!image.save(QString::fromStdString(file.string()), "BMP"))
    throw std::runtime_error("could not write " + file.string());
}

// The share of the picture's pixels in `colour` (the rest is what the window
// drew on it).
double shareOf(const QImage &image, QRgb colour) {
  qsizetype n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
  return double(n) / (double(image.width()) * image.height());
}

// Waits, a few milliseconds at most, until the file system's coarse clock
// has moved on from the stamp of `file`, so that a file written now gets
// another stamp.
bool fileClockMovedOn(const fs::path &file) {
  struct stat before {};
  if (::stat(file.c_str(), &before) != 0)
    return false;
  const fs::path probe = file.parent_path() / "clock.probe";
  return QTest::qWaitFor(
      [&] {
        test::writeFile(probe, "tick");
        struct stat now {};
        return ::stat(probe.c_str(), &now) == 0 &&
               (now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec);
      },
      1000);
}

void stepLatitudeMinutes(test::WindowFixture &f) {
  auto *minutes = f.find<NumberEdit>("NxSpinEdit2");
  minutes->setFocus();
  QTest::keyClick(minutes, Qt::Key_Up);
}

const QRgb kGreen = qRgb(10, 200, 30);

// The cache's clock two seconds ahead of the real one, for as long as the
// object lives: every file written so far has been left alone long enough to
// be kept, without the test waiting for it.
class ClockAhead {
public:
  ClockAhead() {
    setPictureClock([] {
      timespec now{};
      ::clock_gettime(CLOCK_REALTIME, &now);
      now.tv_sec += 2;
      return now;
    });
  }
  ~ClockAhead() { setPictureClock({}); }
  ClockAhead(const ClockAhead &) = delete;
  ClockAhead &operator=(const ClockAhead &) = delete;
};

} // namespace

class PictureCacheTest : public QObject {
  Q_OBJECT
private slots:
  // The compass and the sun-shadow sheet, replaced on disk while the window
  // shows them: rewritten in place (a new modification time), or a new file
  // of the same size put in its place with the old file's time kept (as an
  // unpacked archive or a time-keeping copy leaves it).
  void replacedPictureShowsAtTheNextRecalculation_data() {
    QTest::addColumn<bool>("keepTime");
    QTest::newRow("rewritten in place") << false;
    QTest::newRow("replaced keeping its time") << true;
  }
  void replacedPictureShowsAtTheNextRecalculation() {
    QFETCH(bool, keepTime);
    test::WindowFixture f;
    f.show();
    auto compass = [&] { return f.window().satellitesTab()->alignPanel()->compass(); };
    auto sunShadow = [&] { return f.find<SunTab>("AdvTabSheet2")->sunShadow(); };
    QVERIFY(shareOf(compass(), kGreen) < 0.1);
    // The copy was made just now; a file is only trusted to its stamp once it
    // has been left alone for a second before it is read: read it with the
    // cache's clock past that second, so that the pictures are kept.
    {
      const ClockAhead later;
      stepLatitudeMinutes(f);
    }

    const fs::path folder = f.program.path();
    QVERIFY(fileClockMovedOn(folder / "compas.bmp"));
    QVERIFY(fileClockMovedOn(folder / "blank.bmp"));
    for (const auto &[name, size] :
         {std::pair{"compas.bmp", QSize(201, 201)}, std::pair{"blank.bmp", QSize(409, 409)}}) {
      const fs::path file = folder / name;
      const auto oldSize = fs::file_size(file);
      if (keepTime) {
        const fs::path fresh = folder / (std::string(name) + ".new");
        saveSolid(fresh, size, kGreen);
        fs::last_write_time(fresh, fs::last_write_time(file));
        fs::rename(fresh, file);
      } else {
        saveSolid(file, size, kGreen);
      }
      QCOMPARE(fs::file_size(file), oldSize);
    }
    stepLatitudeMinutes(f);
    QVERIFY2(shareOf(compass(), kGreen) > 0.8, "the compass still shows the old picture");
    QVERIFY2(shareOf(sunShadow(), kGreen) > 0.8, "the sun-shadow sheet still shows the old picture");
  }

  // One picture file through its states: each call shows the file as it is
  // now, and a missing or undecodable one gives the plain sheet naming it.
  void eachLoadShowsTheFileAsItIsNow() {
    test::TempFolder folder;
    const fs::path file = folder.path() / "compas.bmp";
    const QSize size(201, 201);
    const QImage sheet = plainSheet(size, "compas.bmp");
    auto load = [&] { return loadPicture(folder.folder(), "compas.bmp", size); };

    QCOMPARE(load(), sheet); // missing
    saveSolid(file, size, kGreen);
    QCOMPARE(shareOf(load(), kGreen), 1.0);
    test::writeFile(file, "BM not a picture at all");
    QCOMPARE(load(), sheet);
    saveSolid(file, QSize(50, 40), qRgb(0, 0, 255));
    QCOMPARE(load().size(), QSize(50, 40)); // a picture of its own size, not the sheet's
    fs::remove(file);
    QCOMPARE(load(), sheet);
  }

  // Callers draw on the picture they get; the next caller still gets the
  // picture from the file.
  void drawingOnAPictureLeavesTheNextOneClean() {
    test::TempFolder folder;
    const fs::path file = folder.path() / "blank.bmp";
    saveSolid(file, QSize(409, 409), kGreen);
    const ClockAhead later; // long enough for the file to be kept, not read again
    for (int i = 0; i < 3; ++i) {
      QImage first = loadPicture(folder.folder(), "blank.bmp", QSize(409, 409));
      QCOMPARE(shareOf(first, kGreen), 1.0);
      QPainter p(&first);
      p.fillRect(first.rect(), Qt::black);
    }
    QCOMPARE(shareOf(loadPicture(folder.folder(), "blank.bmp", QSize(409, 409)), kGreen), 1.0);
  }
};

QTEST_MAIN(PictureCacheTest)
#include "test_picture_cache.moc"
