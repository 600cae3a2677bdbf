// The native settings store against real settings files in a temporary
// folder: a value reads back at once and reaches the file without waiting for
// the store to close, later changes as well as the first; closing the store
// or flushing writes at once, and so does every write made before the
// application exists. The file is saved as every file of the program is: a
// link is followed to the file it names, and a link to nothing or to a device
// is neither followed into a new file nor replaced.

#include "bounded_wait.h"
#include "platform/settings_store.h"
#include "program_copy.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Standard error into a file for the life of the object.
class StandardErrorCapture {
public:
  explicit StandardErrorCapture(std::filesystem::path file) : file_(std::move(file)) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StandardErrorCapture() { restore(); }
  std::string text() {
    restore();
    return test::readFile(file_);
  }

private:
  void restore() {
    if (saved_ < 0)
      return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::filesystem::path file_;
  int saved_ = -1;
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

  void aSettingsFileThatIsALink_data() {
    QTest::addColumn<QString>("far");  // what the link names
    QTest::addColumn<QString>("said"); // on standard error, once
    QTest::newRow("a file") << "file"
                            << "";
    QTest::newRow("nothing")
        << "nothing"
        << "the settings are not saved to %1: it is a link to \"far.conf\", which does not exist\n";
    // A device is not even read (aSettingsFileThatIsNoneIsLeftAlone): the
    // store keeps the values for the run from the start, so saving has
    // nothing to say.
    QTest::newRow("a device") << "device"
                              << "";
  }
  void aSettingsFileThatIsALink() {
    QFETCH(QString, far);
    QFETCH(QString, said);
    QCoreApplication app(argc, argv);
    SettingsFolder s;
    const std::filesystem::path conf = s.folder.path() / "VelmoraTV.conf", target = s.folder.path() / "far.conf";
    if (far == "file")
      test::writeFile(target, "[General]\nw=650\n");
    if (far == "device" && ::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
      QSKIP("a device can be made by root only");
    std::filesystem::create_symlink("far.conf", conf);
    StandardErrorCapture err(s.folder.path() / "stderr.txt");
    {
      auto store = openNativeSettings("VelmoraTV");
      store->writeInt("lat", 50);
      store->flush();
      store->writeInt("lon", 37);
      QCOMPARE(store->readInt("lat"), std::optional<int32_t>(50));
      QCOMPARE(store->readInt("lon"), std::optional<int32_t>(37));
    }
    const std::string text = err.text();
    QVERIFY(std::filesystem::is_symlink(conf));
    if (far == "file") {
      const std::string file = test::readFile(target);
      for (const char *line : {"lat=50\n", "lon=37\n", "w=650\n"})
        QVERIFY2(file.find(line) != std::string::npos, file.c_str());
    } else if (far == "nothing")
      QVERIFY(!std::filesystem::exists(std::filesystem::symlink_status(target)));
    else
      QVERIFY(std::filesystem::is_character_file(std::filesystem::symlink_status(target)));
    const QString expected =
        said.isEmpty() ? QString() : QString(arg0) + ": " + said.arg(QString::fromStdString(conf.string()));
    QCOMPARE(QString::fromStdString(text), expected);
  }

  // A settings file that is no settings file is not read (a FIFO would stop
  // the program before its window; one of many MB takes the memory): the
  // store starts empty, keeps what is written in memory and leaves the file.
  void aSettingsFileThatIsNoneIsLeftAlone_data() {
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QString>("why");
    QTest::newRow("FIFO") << true << "is a named pipe, not a file";
    QTest::newRow("oversized") << false << "is larger than 1 MiB";
  }

  void aSettingsFileThatIsNoneIsLeftAlone() {
    QFETCH(bool, fifo);
    QFETCH(QString, why);
    QCoreApplication app(argc, argv);
    SettingsFolder s;
    const std::filesystem::path file = s.folder.path() / "VelmoraTV.conf";
    const std::string big = "[General]\nw=650\n" + std::string(kMaxSettingsFileBytes, ';') + "\n";
    if (fifo)
      QVERIFY(mkfifo(file.c_str(), 0644) == 0);
    else
      test::writeFile(file, big);
    auto store = openNativeSettings("VelmoraTV");
    QCOMPARE(QString::fromStdString(store->problem()),
             QString("The settings file %1 %2: it was left alone and the defaults are used; changes are not kept")
                 .arg(QString::fromStdString(file.string()), why));
    QCOMPARE(store->readInt("w"), std::nullopt);
    store->writeInt("w", 700);
    QCOMPARE(store->readInt("w"), std::optional<int32_t>(700));
    store->flush();
    store.reset();
    if (fifo)
      QVERIFY(std::filesystem::is_fifo(file));
    else
      QCOMPARE(std::filesystem::file_size(file), big.size());
  }

  // A folder the settings cannot be saved in is told at once, before any
  // value is written. The superuser writes anywhere: as root the store is
  // opened by the unprivileged user 65534 in a child process.
  void aFolderThatCannotBeWrittenIsTold() {
    SettingsFolder s;
    const std::filesystem::path config = s.folder.path() / "config";
    std::filesystem::create_directory(config);
    QVERIFY(chmod(config.c_str(), 0555) == 0);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config.string()));
    int report[2];
    QVERIFY(pipe(report) == 0);
    const pid_t child = fork();
    if (child == 0) {
      close(report[0]);
      constexpr uid_t kNobody = 65534;
      if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(122);
      const std::string problem = openNativeSettings("VelmoraTV")->problem();
      _exit(write(report[1], problem.data(), problem.size()) == static_cast<ssize_t>(problem.size()) ? 0 : 1);
    }
    close(report[1]);
    const korvane::test::ChildEnd end = korvane::test::finishChild(child, report[0], std::chrono::seconds(30));
    const std::string &problem = end.output;
    chmod(config.c_str(), 0755);
    QVERIFY2(end.hang.empty(), end.hang.c_str());
    if (end.status == 122)
      QSKIP("the unprivileged user could not be become");
    QCOMPARE(problem,
             "The settings folder " + config.string() + " cannot be written (Permission denied): changes are not kept");
  }
};

QTEST_APPLESS_MAIN(SettingsStoreTest)
#include "test_settings_store.moc"
