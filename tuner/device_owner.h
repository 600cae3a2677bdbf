#pragma once
// The one owner of the device plug-in, on a thread of its own.
//
// Every export of the plug-in, the optional ones too, is looked up and called
// on the owner's thread only, one call at a time as the plug-in's contract
// asks; whoever holds the DeviceOwner (the window, korvane) only hands it
// jobs and hears back through Qt signals, which reach each receiver on the
// receiver's own thread. So a DiSEqC pause, a tune or a turning motor never
// holds up the thread that asked for it.
//
// Jobs run in the order they were asked for. Tunes and other device jobs
// (runJob: a motor move, say) wait with the owner's own pause, which a newer
// tune, job, open or close, or halt(), cuts short at once: the job then
// makes no further device call and reports itself Superseded or Halted.
// Opening, closing and the filter calls are not cut short.
//
// While polling, the status is read every interval (200 ms) when no job
// runs, and during a job that allows it (a motor move: the installer watches
// the level as the dish turns), but never inside a tune's DiSEqC sequence.
// Each reading is published once, with the time it was taken.
//
// The owner's thread runs no Qt event loop: jobs reach it through a queue of
// its own, and what it reports goes back through another, emptied by the
// event loop of the thread the DeviceOwner lives in, which emits the signals.

#include "device_signal_details.h"
#include "tuner/device_session.h"
#include "tuner/signal_meter.h"
#include "tuner/tune.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QEvent;
class QThread;

namespace korvane {

// One status reading, as every view of the signal takes it.
struct DeviceReading {
  uint8_t level = 0;
  uint8_t quality = 0;
  bool locked = false; // DVBGetTunerStatus returned non-zero
  // What DVBGetSignalDetails gave for the same reading, when the plug-in
  // offers it and it answered.
  std::optional<TSignalDetails> details;
  // When it was read; the clock's epoch when there has been no reading.
  std::chrono::steady_clock::time_point time{};
};

inline constexpr int kPollIntervalMs = kSignalTimerMs;
// A reading older than this is stale: the views grey it out rather than show
// a level the dish may no longer have.
inline constexpr std::chrono::milliseconds kReadingFreshFor{1000};

// How old `reading` is at `now` (none read: the time since the clock's epoch).
std::chrono::milliseconds readingAge(const DeviceReading &reading, std::chrono::steady_clock::time_point now);
// Whether `reading` is older than kReadingFreshFor at `now`, or none was read.
bool isStale(const DeviceReading &reading, std::chrono::steady_clock::time_point now);

// How a tune or device job ended.
enum class JobEnd {
  Finished,   // it ran to its end: its result says how that went
  Superseded, // a newer tune, job, open or close came first
  Halted,     // halt() came first
  NoDevice,   // no device was open: nothing was sent
};

// A tune's report. `result` is tuneDevice's own when the job Finished (also
// when only the pause after an accepted record was cut short). Otherwise the
// record never reached the device: the outcome is Refused and `error` says
// why, in words for the status bar.
struct TuneReport {
  uint64_t id = 0;
  JobEnd end = JobEnd::Finished;
  TuneResult result;
};

struct JobReport {
  uint64_t id = 0;
  JobEnd end = JobEnd::Finished;
  bool ok = false; // what the job returned; false unless it Finished
};

// What an open() did.
struct DeviceOwnerOpening {
  uint64_t id = 0;
  std::string name;
  // The result, and the reason text only (the loader's or the plug-in's
  // words); the front end builds its own sentence around it.
  DeviceOpening opening;
  // DVBGetInfo's record, read whenever the library loaded (also after a
  // failed DVBOpen, which the contract allows).
  std::optional<TDeviceInfo> info;
  bool hasSignalDetails = false; // the plug-in offers DVBGetSignalDetails
};

// When a device counts as lost: the plug-in's own details export says the
// frontend is gone (DVBGetSignalDetails returns 0, "not open") together with
// a failed status read or a refused tune, `failuresForLoss` times in a row.
// A plug-in without the details export cannot tell a lost card from a dish
// without signal, so it is never taken for lost. A call that succeeds starts
// the count again, and a lost device that answers again may be lost again
// later.
class DeviceLossWatch {
public:
  static constexpr int kFailuresForLoss = 3;
  explicit DeviceLossWatch(int failuresForLoss = kFailuresForLoss) : limit_(failuresForLoss) {}

  // One failed call: true exactly when it makes the device lost.
  bool failed() {
    if (lost_)
      return false;
    lost_ = ++inARow_ >= limit_;
    return lost_;
  }
  void succeeded() {
    inARow_ = 0;
    lost_ = false;
  }
  bool lost() const { return lost_; }
  int failuresInARow() const { return inARow_; }

private:
  int limit_;
  int inARow_ = 0;
  bool lost_ = false;
};

// A device job: runs on the owner's thread with the owner's device, whose
// sleepMs is the owner's pause (cut short by a newer command or halt(), after
// which every device call of the job is refused without reaching the
// plug-in). Returns whether it succeeded.
using DeviceJob = std::function<bool(TunerDevice &)>;

struct DeviceJobOptions {
  // The status is read during the job's pauses while polling (a motor move).
  bool readsDuringPauses = false;
  // The job cuts short the tune or job under way and drops those waiting.
  // A job that does not (one of a row of motor commands, each of which must
  // reach the cable) waits its turn, and is still cut short by a later
  // command that supersedes, or by halt().
  bool supersedes = true;
};

} // namespace korvane

Q_DECLARE_METATYPE(korvane::DeviceReading)
Q_DECLARE_METATYPE(korvane::TuneReport)
Q_DECLARE_METATYPE(korvane::JobReport)
Q_DECLARE_METATYPE(korvane::DeviceOwnerOpening)

namespace korvane {

class DeviceOwner : public QObject {
  Q_OBJECT
public:
  explicit DeviceOwner(QObject *parent = nullptr);
  // Halts the job under way, drops the jobs still waiting, closes and
  // unloads the device (each after its pause) and ends the thread. Nothing
  // is published from then on.
  ~DeviceOwner() override;
  DeviceOwner(const DeviceOwner &) = delete;
  DeviceOwner &operator=(const DeviceOwner &) = delete;

  // Each call below returns at once; the number it returns comes back in its
  // report. Callable from any thread.

  // Closes the device that is open (DVBClose after its pause, the unload
  // after another: `closed`), then loads Device/<name> from `programFolder`
  // and opens it with DVBOpen(0): `opened`. A device that loads but does not
  // open is unloaded at once. Supersedes the jobs before it.
  uint64_t open(const std::string &programFolder, const std::string &name);
  // open(), then waits for it on the calling thread (start-up, where the
  // window is not up yet) and returns what `opened` also reports.
  DeviceOwnerOpening openAndWait(const std::string &programFolder, const std::string &name);
  // Closes and unloads the device that is open: `closed`. Supersedes the jobs
  // before it.
  uint64_t close();
  // close(), then waits for it (the window closing, whose device must be
  // closed before the program goes on to end).
  void closeAndWait();
  // planTune and tuneDevice on the owner's thread: `tuned`. Supersedes the
  // jobs before it.
  uint64_t tune(const TuneRequest &request);
  // `job` on the owner's thread: `jobFinished`. Supersedes the jobs before it
  // unless `options` say otherwise.
  uint64_t runJob(DeviceJob job, DeviceJobOptions options = {});
  // Cuts the tune or job under way short, and any still waiting.
  void halt();

  // Reads the status every `intervalMs` (the first at once) while a device
  // is open: `reading`. Once stopPolling() has returned on this object's
  // thread, no further `reading` is emitted.
  void startPolling(int intervalMs = kPollIntervalMs);
  void stopPolling();

  // One status read after the jobs asked for before it, which it does not cut
  // short (a scan's reading of its row): `statusRead`, also when no device is
  // open (a reading of zeros at the epoch).
  uint64_t readStatus();

  // DVBAddFilter / DVBDelFilter as jobs: `filterAdded`, `filterDeleted`. The
  // callbacks run on the plug-in's threads, as ever.
  uint64_t addFilter(uint16_t pid, TFilterCallback callback);
  uint64_t deleteFilter(int32_t handle);

  // `call` on the owner's thread after the jobs asked for before it, with the
  // device open then (null when none), waiting at most `timeout` for it; it
  // neither supersedes nor is cut short. For the quick calls a caller needs
  // the answer of at once (a filter's handle); false when it did not run in
  // time (it is then dropped, or runs later with nothing waiting for it).
  bool callAndWait(std::function<void(TunerDevice *device)> call,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

  // The last reading taken (time at the epoch before the first).
  DeviceReading latestReading() const;
  // The device open now and its name (empty when none); an open or close
  // still waiting has not changed them yet.
  bool isOpen() const;
  std::string openName() const;
  // The owner's thread, for tests and diagnostics.
  QThread *ownerThread() const;

  // The signals are emitted on this object's thread (its event loop hands
  // them over from the owner's thread) and reach receivers elsewhere through
  // their own loops. A receiver must not delete the owner from inside one
  // (deleteLater does).
signals:
  void opened(korvane::DeviceOwnerOpening opening);
  void closed(quint64 id, QString name);
  void tuned(korvane::TuneReport report);
  void jobFinished(korvane::JobReport report);
  void reading(korvane::DeviceReading reading);
  void statusRead(quint64 id, korvane::DeviceReading reading);
  void filterAdded(quint64 id, quint16 pid, qint32 handle);
  void filterDeleted(quint64 id, qint32 handle, bool deleted);
  // The device stopped answering (DeviceLossWatch); `reason` in words. Once
  // per loss.
  void deviceLost(QString reason);

protected:
  bool event(QEvent *event) override;

private:
  // What a superseding command or halt() is compared with: the generation of
  // each when the job was asked for.
  struct Ticket {
    uint64_t command = 0;
    uint64_t halt = 0;
  };
  struct OwnerSide;
  class PausingDevice;
  class Thread;

  Ticket supersede();
  Ticket currentTicket() const;
  uint64_t nextId() { return ++lastId_; }
  // JobEnd::Superseded or Halted once the ticket is out of date.
  std::optional<JobEnd> cutShort(const Ticket &ticket) const;
  std::optional<JobEnd> cutShortLocked(const Ticket &ticket) const;
  // Queues `job` for the owner's thread.
  void enqueue(std::function<void()> job);
  // From the owner's thread: `emitter` runs on this object's thread, where
  // it emits a signal.
  void publish(std::function<void()> emitter);
  // This object's thread: runs the emitters published so far.
  void drain();

  // Owner's thread only.
  void run();
  void pause(const Ticket &ticket, int ms, bool readsDuring);
  void readNow();
  DeviceReading takeReading();
  void closeNow(uint64_t id, bool announce);
  DeviceOwnerOpening openNow(uint64_t id, const std::string &programFolder, const std::string &name);
  void recordLoss(bool failed);

  // Every hand-over between the threads goes through this lock (the jobs in,
  // the emitters out), and the owner's thread waits on `wake_` for jobs, the
  // next reading and the end of a pause. Signals are emitted outside it: a
  // receiver may call back into the owner.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::deque<std::function<void()>> outbox_;
  uint64_t commandGeneration_ = 0;
  uint64_t haltGeneration_ = 0;
  bool stopping_ = false; // the owner's thread ends its loop
  bool finished_ = false; // ... and has ended it
  bool polling_ = false;
  int pollIntervalMs_ = kPollIntervalMs;
  std::chrono::steady_clock::time_point nextReadDue_{};
  std::string openName_;
  DeviceReading latest_;

  std::atomic<uint64_t> lastId_{0};
  std::atomic<bool> shuttingDown_{false}; // nothing is published once set

  std::unique_ptr<OwnerSide> owned_; // the plug-in and the rest of the owner's thread's state
  QThread *thread_ = nullptr;
};

// The filters of the owner's device as a TunerDevice, for a caller that
// needs a filter's handle at once (the identification): each call waits for
// the owner's thread (DeviceOwner::callAndWait). It tunes nothing and reads no
// status: those go through the owner's own jobs.
class OwnerFilterDevice final : public TunerDevice {
public:
  explicit OwnerFilterDevice(DeviceOwner &owner) : owner_(owner) {}
  int32_t sendDiSEqC(const std::vector<uint8_t> &, uint8_t) override { return -1; }
  int32_t setTuner(const TTunerParams &) override { return -1; }
  int32_t getTunerStatus(uint8_t &level, uint8_t &quality) override {
    level = 0;
    quality = 0;
    return 0;
  }
  void sleepMs(int) override {}
  int32_t addFilter(uint16_t pid, TFilterCallback callback) override;
  int32_t delFilter(int32_t handle) override;

private:
  DeviceOwner &owner_;
};

} // namespace korvane
