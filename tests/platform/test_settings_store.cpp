// The native settings store against real settings files in a temporary
// folder: a value reads back at once and reaches the file without waiting for
// the store to close, later changes as well as the first; closing the store
// or flushing writes at once, and so does every write made before the
// application exists.

#include "platform/settings_store.h"
#include "program_copy.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtTest>

using namespace korvane;

namespace {

int argc = 1;
char arg0[] = "platform_test_settings_store";
char *argv[] = {arg0, nullptr};

// The native store pointed at a fresh folder; `text()` is its file as on disk.
struct SettingsFolder {
  test::TempFolder folder;
  SettingsFolder() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.path().string()));
  }
  std::string text() const { return test::readFile(folder.path() / "VelmoraTV.conf"); }
  bool has(const std::string &line) const { return text().find(line + "\n") != std::string::npos; }
};

} // namespace

class SettingsStoreTest : public QObject {
  Q_OBJECT
private slots:
  // Before QApplication is made (the device choice at start-up) nothing would
  // write later: each value is on disk when writeInt returns.
  void writesWithoutAnApplicationAreOnDiskAtOnce() {
    QVERIFY(QCoreApplication::instance() == nullptr);
    SettingsFolder s;
    auto store = openNativeSettings("VelmoraTV");
    store->writeInt("device", 3);
    QVERIFY(s.has("device=3"));
    store->writeInt("device", 1);
    QVERIFY(s.has("device=1"));
  }

  // With an event loop a written value reads back at once and reaches the
  // file while the store stays open, and so does each later change.
  void writesReachTheFileFromTheEventLoop() {
    QCoreApplication app(argc, argv);
    SettingsFolder s;
    auto store = openNativeSettings("VelmoraTV");
    for (int minutes : {45, 46, 47}) {
      store->writeInt("latm", minutes);
      store->writeInt("lat", 50);
      QCOMPARE(store->readInt("latm"), std::optional<int32_t>(minutes));
      QTRY_VERIFY2(s.has("latm=" + std::to_string(minutes)), s.text().c_str());
      QVERIFY(s.has("lat=50"));
    }
  }

  // Closing the store or flushing it writes at once, with no event loop run;
  // a store opened afterwards reads the values.
  void closingOrFlushingWritesAtOnce() {
    QCoreApplication app(argc, argv);
    SettingsFolder s;
    auto store = openNativeSettings("VelmoraTV");
    store->writeInt("sat", 41);
    store->flush();
    QVERIFY(s.has("sat=41"));
    store->writeInt("w", 650);
    store.reset();
    QVERIFY(s.has("w=650"));
    QVERIFY(s.has("sat=41"));
    QCOMPARE(openNativeSettings("VelmoraTV")->readInt("w"), std::optional<int32_t>(650));
  }
};

QTEST_APPLESS_MAIN(SettingsStoreTest)
#include "test_settings_store.moc"
