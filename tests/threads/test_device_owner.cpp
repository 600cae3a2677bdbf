// The device owner on its own thread, with the simulated device and the
// fixture plug-ins that log their calls (tests/fixtures, and the vanishing
// card of this folder): the caller's loop keeps running during a tune, a halt
// or a newer tune cuts the DiSEqC pauses and a motor's wait short and nothing
// more of the old job reaches the device, readings come once each with rising
// times and go stale once polling stops, a lost frontend is reported once per
// loss, switching devices closes the old first, and the owner can go in the
// middle of a tune.

#include "bounded_wait.h"
#include "common/program_folder.h"
#include "program_copy.h"
#include "tuner/device_owner.h"
#include "tuner/device_plugin.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace korvane;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The Qt event loop of the test's thread, for the whole run.
class QtApplication : public ::testing::Environment {
public:
  void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

private:
  int argc_ = 1;
  char name_[20] = "device_owner_tests";
  char *argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> app_;
};
[[maybe_unused]] ::testing::Environment *const gApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

// Runs the test thread's event loop until `done` holds or `limit` has passed;
// whether it held.
template <typename Condition> bool waitFor(Condition done, std::chrono::milliseconds limit = 10s) {
  QTimer wake; // the loop looks at `done` at least this often
  wake.start(5);
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= deadline)
      return done();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

std::vector<std::string> fileLines(const fs::path &path) {
  std::vector<std::string> lines;
  std::istringstream in(test::readFile(path));
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The plug-in reads its files while the test writes them: each appears whole.
void replaceFile(const fs::path &path, const std::string &bytes) {
  test::writeFile(path.string() + ".new", bytes);
  fs::rename(path.string() + ".new", path);
}

std::string hex(const DiSEqCMessage &message) {
  std::string text;
  for (uint8_t byte : message) {
    char digits[4];
    std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
    text += digits;
  }
  return text;
}

TuneRequest request(DiSEqCMode mode, int port, int frequencyMhz = 11044, ToneBurst burst = ToneBurst::None) {
  TuneSettings s;
  s.diseqc = mode;
  s.lnbPort = port;
  s.uncommittedPort = port;
  s.burst = burst;
  s.frequencyMhzText = std::to_string(frequencyMhz);
  return *tuneRequest(s);
}

// What the fixture's messages.log holds after `r` was tuned in full.
std::vector<std::string> cableLines(const TuneRequest &r) {
  const TunePlan plan = *planTune(r);
  std::vector<std::string> lines;
  for (const DiSEqCSend &send : plan.diseqc)
    lines.push_back(hex(send.message));
  char tune[96];
  std::snprintf(tune, sizeof tune, "tune %u %u %d %u", plan.params.Frequency, plan.params.LOF, plan.params.Tone22k,
                plan.params.Voltage);
  lines.push_back(tune);
  return lines;
}

// A motor move as a device job: the command, the wait for the dish to turn,
// and what follows once it stands.
const DiSEqCMessage kGoto1 = {0xE0, 0x31, 0x6B, 0x01};
const DiSEqCMessage kGoto2 = {0xE0, 0x31, 0x6B, 0x02};
bool motorMove(TunerDevice &device) {
  device.sendDiSEqC(kGoto1, kDiSEqCOption);
  device.sleepMs(60000);
  device.sendDiSEqC(kGoto2, kDiSEqCOption);
  return true;
}

// Everything the owner published, as the test's thread received it.
struct Heard {
  std::vector<DeviceOwnerOpening> openings;
  std::vector<std::string> closings;
  std::vector<TuneReport> tunes;
  std::vector<JobReport> jobs;
  std::vector<DeviceReading> readings;
  std::vector<std::pair<quint64, qint32>> added;
  std::vector<std::pair<quint64, bool>> deleted;
  std::vector<QString> losses;
  std::vector<std::string> order; // "opened NAME", "closed NAME" as they came
  bool elsewhere = false;         // something arrived on another thread than the test's

  const TuneReport *tune(uint64_t id) const {
    for (const TuneReport &r : tunes)
      if (r.id == id)
        return &r;
    return nullptr;
  }
  const JobReport *job(uint64_t id) const {
    for (const JobReport &r : jobs)
      if (r.id == id)
        return &r;
    return nullptr;
  }
};

class DeviceOwnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    startDir_ = currentDirectory();
    listen();
  }
  void TearDown() override {
    owner_.reset();
    setCurrentDirectory(startDir_);
  }

  void listen() {
    auto here = [this] {
      if (QThread::currentThread() != receiver_.thread())
        heard_.elsewhere = true;
    };
    QObject::connect(owner_.get(), &DeviceOwner::opened, &receiver_, [this, here](const DeviceOwnerOpening &o) {
      here();
      heard_.openings.push_back(o);
      heard_.order.push_back("opened " + o.name);
    });
    QObject::connect(owner_.get(), &DeviceOwner::closed, &receiver_, [this, here](quint64, const QString &name) {
      here();
      heard_.closings.push_back(name.toStdString());
      heard_.order.push_back("closed " + name.toStdString());
    });
    QObject::connect(owner_.get(), &DeviceOwner::tuned, &receiver_, [this, here](const TuneReport &r) {
      here();
      heard_.tunes.push_back(r);
    });
    QObject::connect(owner_.get(), &DeviceOwner::jobFinished, &receiver_, [this, here](const JobReport &r) {
      here();
      heard_.jobs.push_back(r);
    });
    QObject::connect(owner_.get(), &DeviceOwner::reading, &receiver_, [this, here](const DeviceReading &r) {
      here();
      heard_.readings.push_back(r);
    });
    QObject::connect(owner_.get(), &DeviceOwner::filterAdded, &receiver_,
                     [this, here](quint64 id, quint16, qint32 handle) {
                       here();
                       heard_.added.emplace_back(id, handle);
                     });
    QObject::connect(owner_.get(), &DeviceOwner::filterDeleted, &receiver_,
                     [this, here](quint64 id, qint32, bool deleted) {
                       here();
                       heard_.deleted.emplace_back(id, deleted);
                     });
    QObject::connect(owner_.get(), &DeviceOwner::deviceLost, &receiver_, [this, here](const QString &reason) {
      here();
      heard_.losses.push_back(reason);
    });
  }

  void install(const std::string &fixture, const std::string &as) {
    fs::copy_file(test::fixturePlugin(fixture), program_.device() / pluginFileName(as),
                  fs::copy_options::overwrite_existing);
  }

  // Opens `name` and waits for its report.
  const DeviceOwnerOpening &open(const std::string &name) {
    const uint64_t id = owner_->open(program_.folder(), name);
    const bool came = waitFor([&] { return !heard_.openings.empty() && heard_.openings.back().id == id; });
    EXPECT_TRUE(came) << "no report of opening " << name;
    static const DeviceOwnerOpening none;
    return came ? heard_.openings.back() : none;
  }

  void closeDevice() {
    const size_t before = heard_.closings.size();
    owner_->close();
    ASSERT_TRUE(waitFor([&] { return heard_.closings.size() > before; }));
  }

  // The first word of each line of the fixture's calls.log.
  std::vector<std::string> calls() const {
    std::vector<std::string> words;
    for (const std::string &line : fileLines(program_.path() / "calls.log"))
      words.push_back(line.substr(0, line.find(' ')));
    return words;
  }
  std::vector<std::string> cable() const { return fileLines(program_.path() / "messages.log"); }

  std::string startDir_;
  test::ProgramCopy program_;
  QObject receiver_; // lives on the test's thread
  Heard heard_;
  std::unique_ptr<DeviceOwner> owner_ = std::make_unique<DeviceOwner>();
};

struct OpenCase {
  const char *fixture; // nullptr: no such file
  const char *as;
  DeviceOpenResult result;
  const char *reason; // a part of the reason text; "" for none
  bool details;
  std::vector<std::string> calls; // calls.log once the report is in
};

void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.as; }

class OwnerOpens : public DeviceOwnerTest, public ::testing::WithParamInterface<OpenCase> {};

// The reason is the plug-in's or the loader's text alone, a device that does
// not open is unloaded before the report, and a tune without a device sends
// nothing.
TEST_P(OwnerOpens, ReportsTheOutcomeAndTheReasonTextAlone) {
  const OpenCase &c = GetParam();
  if (c.fixture != nullptr)
    install(c.fixture, c.as);
  const DeviceOwnerOpening opening = open(c.as);
  EXPECT_EQ(opening.name, c.as);
  EXPECT_EQ(opening.opening.result, c.result);
  if (*c.reason == '\0')
    EXPECT_EQ(opening.opening.reason, "");
  else
    EXPECT_NE(opening.opening.reason.find(c.reason), std::string::npos) << opening.opening.reason;
  EXPECT_EQ(opening.opening.reason.find("Device/"), std::string::npos) << "the path is the front end's to add";
  EXPECT_EQ(opening.info.has_value(), c.fixture != nullptr);
  if (opening.info) {
    EXPECT_EQ(opening.info->Signature, KV_DEVICE_SIGNATURE);
  }
  EXPECT_EQ(opening.hasSignalDetails, c.details);
  EXPECT_EQ(calls(), c.calls);
  EXPECT_EQ(owner_->isOpen(), c.result == DeviceOpenResult::Opened);
  EXPECT_EQ(owner_->openName(), c.result == DeviceOpenResult::Opened ? c.as : "");

  const uint64_t id = owner_->tune(request(DiSEqCMode::Version10, 1));
  ASSERT_TRUE(waitFor([&] { return heard_.tune(id) != nullptr; }));
  const TuneReport &report = *heard_.tune(id);
  if (c.result == DeviceOpenResult::Opened) {
    EXPECT_EQ(report.end, JobEnd::Finished);
    EXPECT_TRUE(report.result.ok());
  } else {
    EXPECT_EQ(report.end, JobEnd::NoDevice);
    EXPECT_EQ(report.result.outcome, TuneOutcome::Refused);
    EXPECT_EQ(cable(), std::vector<std::string>{});
  }
  EXPECT_FALSE(heard_.elsewhere);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, OwnerOpens,
    ::testing::Values(
        OpenCase{"Recording", "Rec", DeviceOpenResult::Opened, "", false, {"open"}},
        OpenCase{"Vanishing", "Van", DeviceOpenResult::Opened, "", true, {"open"}},
        OpenCase{"NoOpen",
                 "Says",
                 DeviceOpenResult::NotOpened,
                 "the fixture card is switched off: switch it on and try again",
                 false,
                 {"open", "unload"}},
        OpenCase{"NoOpenSilent",
                 "Silent",
                 DeviceOpenResult::NotOpened,
                 "the plug-in does not say why",
                 false,
                 {"open", "unload"}},
        OpenCase{nullptr, "Absent", DeviceOpenResult::NotLoaded, "cannot open shared object file", false, {}}));

// A cascaded tune with its tone burst pauses 145 ms on the owner's thread;
// a 10 ms timer of the caller's keeps ticking all the while. Were the tune on
// the caller's thread, one gap would span the whole tune.
TEST_F(DeviceOwnerTest, ATuneRunsOnTheOwnersThreadWhileTheCallersLoopTicks) {
  ASSERT_TRUE(open("Test").opening.ok());
  std::vector<Clock::time_point> ticks;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(Clock::now()); });
  timer.start(10);

  const auto start = Clock::now();
  const uint64_t id = owner_->tune(request(DiSEqCMode::Cascaded, 2, 11044, ToneBurst::A));
  ASSERT_TRUE(waitFor([&] { return heard_.tune(id) != nullptr; }));
  const auto end = Clock::now();
  timer.stop();

  EXPECT_EQ(heard_.tune(id)->end, JobEnd::Finished);
  EXPECT_TRUE(heard_.tune(id)->result.ok());
  EXPECT_GE(end - start, 145ms) << "the tune's pauses were not kept";
  // The caller's loop went on while the owner kept the tune's pauses: it
  // ticked during the tune, not only once it was over (how evenly is the
  // benchmark's to measure).
  const auto during = std::count_if(ticks.begin(), ticks.end(), [&](Clock::time_point t) { return t < end - 50ms; });
  EXPECT_GE(during, 3) << ticks.size() << " ticks in all";

  std::atomic<QThread *> ranOn{nullptr};
  const uint64_t job = owner_->runJob([&](TunerDevice &) {
    ranOn = QThread::currentThread();
    return true;
  });
  ASSERT_TRUE(waitFor([&] { return heard_.job(job) != nullptr; }));
  EXPECT_TRUE(heard_.job(job)->ok);
  EXPECT_EQ(ranOn.load(), owner_->ownerThread());
  EXPECT_NE(ranOn.load(), QThread::currentThread());
  EXPECT_FALSE(heard_.elsewhere);
}

struct CutCase {
  const char *name;
  bool motor; // the job under way: a motor move, else a DiSEqC 1.0 tune
  bool halt;  // cut by halt(), else by a newer tune
};

void PrintTo(const CutCase &c, std::ostream *os) { *os << c.name; }

class OwnerCuts : public DeviceOwnerTest, public ::testing::WithParamInterface<CutCase> {};

// Once the first message of the job is on the cable, the cut comes: the job
// reports itself cut short long before its natural end (60 s for the motor,
// the tuning record for the tune) and nothing more of it reaches the device;
// a newer tune then goes out whole.
TEST_P(OwnerCuts, AHaltOrANewerTuneCutsThePausesShortAndTheOldJobSendsNothingMore) {
  const CutCase &c = GetParam();
  install("Recording", "Rec");
  ASSERT_TRUE(open("Rec").opening.ok());
  const TuneRequest first = request(DiSEqCMode::Version10, 2);
  const TuneRequest newer = request(DiSEqCMode::Version11, 3, 12188);
  // The first job's messages, its tuning record left out: that must never go.
  std::vector<std::string> firstLines =
      c.motor ? std::vector<std::string>{hex(kGoto1), hex(kGoto2)} : cableLines(first);
  if (!c.motor)
    firstLines.pop_back();

  const uint64_t firstId = c.motor ? owner_->runJob(motorMove, {true}) : owner_->tune(first);
  ASSERT_TRUE(waitFor([&] { return !cable().empty(); }));
  uint64_t newerId = 0;
  if (c.halt)
    owner_->halt();
  else
    newerId = owner_->tune(newer);
  ASSERT_TRUE(waitFor([&] {
    const bool firstIn = c.motor ? heard_.job(firstId) != nullptr : heard_.tune(firstId) != nullptr;
    return firstIn && (c.halt || heard_.tune(newerId) != nullptr);
  })) << "the cut did not end the job";

  const JobEnd expected = c.halt ? JobEnd::Halted : JobEnd::Superseded;
  if (c.motor) {
    EXPECT_EQ(heard_.job(firstId)->end, expected);
    EXPECT_FALSE(heard_.job(firstId)->ok);
  } else {
    EXPECT_EQ(heard_.tune(firstId)->end, expected);
    EXPECT_EQ(heard_.tune(firstId)->result.outcome, TuneOutcome::Refused);
    EXPECT_FALSE(heard_.tune(firstId)->result.error.empty());
  }
  if (!c.halt) {
    EXPECT_EQ(heard_.tune(newerId)->end, JobEnd::Finished);
    EXPECT_TRUE(heard_.tune(newerId)->result.ok());
  }

  // Closing waits for every job before it: the log is whole after it.
  closeDevice();
  const std::vector<std::string> sent = cable();
  const std::vector<std::string> after = c.halt ? std::vector<std::string>{} : cableLines(newer);
  ASSERT_GE(sent.size(), after.size() + 1);
  const size_t firstSent = sent.size() - after.size();
  ASSERT_LT(firstSent, firstLines.size()) << "the first job sent on after the cut";
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + static_cast<long>(firstSent)),
            std::vector<std::string>(firstLines.begin(), firstLines.begin() + static_cast<long>(firstSent)));
  EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(firstSent), sent.end()), after);
}

INSTANTIATE_TEST_SUITE_P(Cuts, OwnerCuts,
                         ::testing::Values(CutCase{"TuneHalted", false, true}, CutCase{"TuneSuperseded", false, false},
                                           CutCase{"MotorHalted", true, true},
                                           CutCase{"MotorSuperseded", true, false}));

// Two subscribers get the same readings, each once, at least the interval
// apart; after stopPolling nothing more comes and the last reading goes stale
// after 1 s.
TEST_F(DeviceOwnerTest, ReadingsComeOnceEachWithRisingTimesAndGoStaleOncePollingStops) {
  ASSERT_TRUE(open("Test").opening.ok());
  std::vector<DeviceReading> second;
  QObject::connect(owner_.get(), &DeviceOwner::reading, &receiver_,
                   [&](const DeviceReading &r) { second.push_back(r); });
  EXPECT_TRUE(isStale(owner_->latestReading(), Clock::now())) << "none read yet";

  owner_->startPolling();
  ASSERT_TRUE(waitFor([&] { return heard_.readings.size() >= 6; }));
  owner_->stopPolling();
  // A round trip through the owner's queue: the stop has been taken.
  const uint64_t barrier = owner_->runJob([](TunerDevice &) { return true; });
  ASSERT_TRUE(waitFor([&] { return heard_.job(barrier) != nullptr; }));
  const size_t count = heard_.readings.size();

  const auto &readings = heard_.readings;
  for (size_t i = 0; i < readings.size(); ++i) {
    EXPECT_EQ(readings[i].level, 100);
    EXPECT_EQ(readings[i].quality, 100);
    EXPECT_FALSE(readings[i].locked) << "the simulated device's status call returns 0";
    EXPECT_FALSE(readings[i].details.has_value());
    if (i > 0) {
      EXPECT_GE(readings[i].time - readings[i - 1].time, std::chrono::milliseconds(kPollIntervalMs)) << i;
    }
  }
  ASSERT_EQ(second.size(), count);
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(second[i].time, readings[i].time) << i;
  EXPECT_EQ(owner_->latestReading().time, readings.back().time);

  const DeviceReading latest = owner_->latestReading();
  EXPECT_FALSE(isStale(latest, latest.time + kReadingFreshFor));
  EXPECT_TRUE(isStale(latest, latest.time + kReadingFreshFor + 1ms));
  EXPECT_EQ(readingAge(latest, latest.time + 250ms), 250ms);
  ASSERT_TRUE(waitFor([&] { return isStale(owner_->latestReading(), Clock::now()); }, 5s));
  EXPECT_EQ(heard_.readings.size(), count) << "a reading came after polling stopped";
  EXPECT_FALSE(heard_.elsewhere);
}

struct LossCase {
  const char *name;
  const char *fixture;
  const char *status; // status.txt: level, quality, status result
  bool gone;          // the details export says the frontend is not open
  bool lost;
  bool details; // the readings carry details
};

void PrintTo(const LossCase &c, std::ostream *os) { *os << c.name; }

class OwnerLoss : public DeviceOwnerTest, public ::testing::WithParamInterface<LossCase> {};

// Only failed status reads that the plug-in's details call a closed frontend
// make a lost device, reported once; a dish without signal is not lost.
TEST_P(OwnerLoss, ALostFrontendIsReportedOncePerLoss) {
  const LossCase &c = GetParam();
  install(c.fixture, "Card");
  ASSERT_TRUE(open("Card").opening.ok());
  replaceFile(program_.device() / "status.txt", c.status);
  if (c.gone)
    replaceFile(program_.device() / "gone.txt", "");
  owner_->startPolling(20);

  if (c.lost) {
    ASSERT_TRUE(waitFor([&] { return !heard_.losses.empty(); }));
    EXPECT_NE(heard_.losses.front().indexOf(QStringLiteral("stopped answering")), -1);
  }
  // More readings failing the same way make no second report.
  const size_t seen = heard_.readings.size();
  ASSERT_TRUE(waitFor([&] { return heard_.readings.size() >= seen + 3 * DeviceLossWatch::kFailuresForLoss; }));
  EXPECT_EQ(heard_.losses.size(), c.lost ? 1u : 0u);
  const DeviceReading &last = heard_.readings.back();
  int level = 0, quality = 0, result = 0;
  std::istringstream(c.status) >> level >> quality >> result;
  EXPECT_EQ(last.level, level);
  EXPECT_EQ(last.quality, quality);
  EXPECT_EQ(last.locked, result != 0);
  EXPECT_EQ(last.details.has_value(), c.details);
  if (last.details) {
    EXPECT_EQ(last.details->Locked != 0, result != 0);
  }

  if (c.lost) {
    // The card answers again, then goes once more: a second loss.
    fs::remove(program_.device() / "gone.txt");
    replaceFile(program_.device() / "status.txt", "50 40 1");
    ASSERT_TRUE(waitFor([&] { return heard_.readings.back().locked; }));
    replaceFile(program_.device() / "status.txt", c.status);
    replaceFile(program_.device() / "gone.txt", "");
    ASSERT_TRUE(waitFor([&] { return heard_.losses.size() == 2; }));
  }
  EXPECT_FALSE(heard_.elsewhere);
}

INSTANTIATE_TEST_SUITE_P(Cards, OwnerLoss,
                         ::testing::Values(LossCase{"FrontendGone", "Vanishing", "0 0 0", true, true, false},
                                           LossCase{"NoSignal", "Vanishing", "0 0 0", false, false, true},
                                           LossCase{"LockedWithoutDetails", "Vanishing", "50 40 1", true, false, false},
                                           LossCase{"NoDetailsExport", "Recording", "0 0 0", false, false, false}));

TEST(DeviceLossWatch, CountsFailuresInARowAndReportsEachLossOnce) {
  DeviceLossWatch watch(3);
  EXPECT_FALSE(watch.failed());
  EXPECT_FALSE(watch.failed());
  watch.succeeded();
  EXPECT_FALSE(watch.failed());
  EXPECT_FALSE(watch.failed());
  EXPECT_TRUE(watch.failed());
  EXPECT_TRUE(watch.lost());
  EXPECT_FALSE(watch.failed()) << "one report per loss";
  watch.succeeded();
  EXPECT_FALSE(watch.lost());
}

TEST_F(DeviceOwnerTest, SwitchingDevicesClosesAndUnloadsTheOldBeforeOpeningTheNew) {
  install("Recording", "RecA");
  install("Recording", "RecB");
  ASSERT_TRUE(open("RecA").opening.ok());
  ASSERT_TRUE(open("RecB").opening.ok());
  EXPECT_EQ(calls(), (std::vector<std::string>{"open", "close", "unload", "open"}));
  EXPECT_EQ(heard_.order, (std::vector<std::string>{"opened RecA", "closed RecA", "opened RecB"}));
  EXPECT_EQ(owner_->openName(), "RecB");
  closeDevice();
  EXPECT_EQ(calls(), (std::vector<std::string>{"open", "close", "unload", "open", "close", "unload"}));
  EXPECT_FALSE(owner_->isOpen());
}

// The owner goes while a tune waits between its DiSEqC messages: the tune
// stops there, the device is closed and unloaded, and nothing is reported
// from a half-destroyed owner.
TEST_F(DeviceOwnerTest, DestroyingTheOwnerDuringATuneEndsCleanly) {
  install("Recording", "Rec");
  ASSERT_TRUE(open("Rec").opening.ok());
  owner_->startPolling();
  owner_->tune(request(DiSEqCMode::Version10, 4));
  ASSERT_TRUE(waitFor([&] { return !cable().empty(); }));
  {
    test::StepWatchdog watchdog(60s);
    watchdog.step("destroying the owner during a tune");
    owner_.reset();
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(heard_.tunes.empty());
  const std::vector<std::string> sent = cable();
  EXPECT_LT(sent.size(), 4u);
  for (const std::string &line : sent)
    EXPECT_NE(line.rfind("tune", 0), 0u) << "the record went out";
  const std::vector<std::string> log = calls();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"close", "unload"}));
}

std::atomic<int> gDeliveries{0};
std::atomic<bool> gDeliveredOnOursOrOwners{false};
std::atomic<std::thread::id> gTestThread;
std::atomic<std::thread::id> gOwnerThread;

int32_t KV_CALL countDelivery(const uint8_t *, int32_t, int32_t) {
  const auto here = std::this_thread::get_id();
  if (here == gTestThread.load() || here == gOwnerThread.load())
    gDeliveredOnOursOrOwners = true;
  ++gDeliveries;
  return 0;
}

// The filter calls are jobs on the owner's thread; the deliveries run on the
// simulated device's own threads and end with the deletion.
TEST_F(DeviceOwnerTest, FiltersPassThroughAsJobsAndDeliverOnThePluginsThreads) {
  test::writeFile(program_.device() / "Filter_256.dat", std::string(8192, '\x11'));
  const uint64_t refused = owner_->addFilter(256, countDelivery);
  ASSERT_TRUE(waitFor([&] { return heard_.added.size() == 1; }));
  EXPECT_EQ(heard_.added[0], std::make_pair(quint64{refused}, qint32{0})) << "no device open";

  ASSERT_TRUE(open("Test").opening.ok());
  gTestThread = std::this_thread::get_id();
  const uint64_t where = owner_->runJob([](TunerDevice &) {
    gOwnerThread = std::this_thread::get_id();
    return true;
  });
  ASSERT_TRUE(waitFor([&] { return heard_.job(where) != nullptr; }));
  gDeliveries = 0;
  const uint64_t added = owner_->addFilter(256, countDelivery);
  ASSERT_TRUE(waitFor([&] { return heard_.added.size() == 2; }));
  ASSERT_EQ(heard_.added[1].first, added);
  const qint32 handle = heard_.added[1].second;
  ASSERT_GT(handle, 0);
  ASSERT_TRUE(waitFor([&] { return gDeliveries >= 2; }));

  const uint64_t deleted = owner_->deleteFilter(handle);
  ASSERT_TRUE(waitFor([&] { return heard_.deleted.size() == 1; }));
  EXPECT_EQ(heard_.deleted[0], std::make_pair(quint64{deleted}, true));
  const int atDeletion = gDeliveries;
  // The replay delivers every 100 ms: three of its beats without one.
  EXPECT_FALSE(waitFor([&] { return gDeliveries != atDeletion; }, 300ms)) << "a delivery after the deletion";
  EXPECT_FALSE(gDeliveredOnOursOrOwners);
  EXPECT_FALSE(heard_.elsewhere);
}

} // namespace

// What the window waits for (the open at start-up, the close as it ends, a
// filter's handle) comes back to the caller directly; a status read of a
// scan's row comes after the tune before it without cutting it short; motor
// commands asked for one after another all reach the cable, in order, while
// a tune still supersedes them.
TEST_F(DeviceOwnerTest, WaitedCallsStatusReadsAndCommandsThatWaitTheirTurn) {
  install("Recording", "Recording");
  const DeviceOwnerOpening opening = owner_->openAndWait(program_.folder(), "Recording");
  ASSERT_TRUE(opening.opening.ok()) << opening.opening.reason;
  ASSERT_TRUE(opening.info.has_value());
  EXPECT_TRUE(owner_->isOpen());

  test::writeFile(program_.device() / "status.txt", "61 42 1");
  const TuneRequest tune = request(DiSEqCMode::Version10, 2);
  const uint64_t tuneId = owner_->tune(tune);
  const uint64_t readId = owner_->readStatus();
  std::optional<DeviceReading> read;
  QObject::connect(owner_.get(), &DeviceOwner::statusRead, &receiver_, [&](quint64 id, const DeviceReading &r) {
    if (id == readId)
      read = r;
  });
  ASSERT_TRUE(waitFor([&] { return read.has_value(); }));
  ASSERT_NE(heard_.tune(tuneId), nullptr) << "the tune is reported before the reading that follows it";
  EXPECT_EQ(heard_.tune(tuneId)->end, JobEnd::Finished);
  EXPECT_EQ(read->level, 61);
  EXPECT_EQ(read->quality, 42);
  EXPECT_TRUE(read->locked);
  EXPECT_EQ(cable(), cableLines(tune));

  // Three commands in a row, none cutting the one before short.
  fs::remove(program_.path() / "messages.log");
  DeviceJobOptions queued;
  queued.supersedes = false;
  std::vector<uint64_t> commands;
  for (const DiSEqCMessage &m : {kGoto1, kGoto2, kGoto1})
    commands.push_back(owner_->runJob(
        [m](TunerDevice &device) {
          device.sendDiSEqC(m, kDiSEqCOption);
          return true;
        },
        queued));
  // A call waited for comes after them, with the device open then.
  bool sawDevice = false;
  EXPECT_TRUE(owner_->callAndWait([&](TunerDevice *device) { sawDevice = device != nullptr; }));
  EXPECT_TRUE(sawDevice);
  EXPECT_EQ(cable(), (std::vector<std::string>{hex(kGoto1), hex(kGoto2), hex(kGoto1)}));
  ASSERT_TRUE(waitFor([&] { return heard_.job(commands.back()) != nullptr; }));
  for (uint64_t id : commands)
    EXPECT_EQ(heard_.job(id)->end, JobEnd::Finished);

  // A long command that waits its turn is still cut short by a newer tune.
  const uint64_t move = owner_->runJob(motorMove, queued);
  const uint64_t newer = owner_->tune(tune);
  ASSERT_TRUE(waitFor([&] { return heard_.tune(newer) != nullptr && heard_.job(move) != nullptr; }));
  EXPECT_EQ(heard_.job(move)->end, JobEnd::Superseded);

  owner_->closeAndWait();
  EXPECT_FALSE(owner_->isOpen());
  EXPECT_EQ(calls().back(), "unload");
}
