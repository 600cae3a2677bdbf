/*
 * Runs a device plug-in on its own thread: calls from other threads queue jobs under mutex_ and
 * wake that thread, which runs them in order and takes status readings between jobs when polling
 * is due. Results come back as emitters in an outbox, drained when a posted event reaches the
 * DeviceOwner object's thread, so its signals are emitted there. Superseding commands bump
 * commandGeneration_ and halt() bumps haltGeneration_; a tune or runJob job keeps the ticket taken
 * when it was queued and stops reaching the plug-in once either number has moved. OwnerSide holds
 * what only that thread touches.
 */
#include "tuner/device_owner.h"

#include "tuner/device_plugin.h"
#include "tuner/tuner_device.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>
#include <dlfcn.h>
#include <future>

namespace korvane {

namespace {

using Clock = std::chrono::steady_clock;

// The text of a refused tune report whose ticket was cut short before the tuning record reached
// the plug-in.
std::string cutShortText(JobEnd end) {
  return end == JobEnd::Halted ? "Halted before the tuning record was sent"
                               : "Superseded by a newer command before the tuning record was sent";
}

// Tells the DeviceOwner's thread that emitters wait in the outbox.
QEvent::Type outboxEvent() {
  // Registered once, on first use, so every outbox event shares one type number.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

} // namespace

std::chrono::milliseconds readingAge(const DeviceReading &reading, Clock::time_point now) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - reading.time);
}

bool isStale(const DeviceReading &reading, Clock::time_point now) {
  // A default time means no reading was ever taken, which counts as stale whatever the clock says.
  return reading.time == Clock::time_point{} || readingAge(reading, now) > kReadingFreshFor;
}

// Everything of the owner's thread: only code running there touches it (and
// the constructor and destructor, while the thread is not yet or no longer
// running).
struct DeviceOwner::OwnerSide {
  DevicePlugin plugin;
  std::unique_ptr<PluginTunerDevice> device; // while a device is open
  TDVBGetSignalDetails details = nullptr;    // the optional export, when it has it
  std::string name;
  DeviceLossWatch loss;
};

class DeviceOwner::Thread final : public QThread {
public:
  explicit Thread(DeviceOwner &owner) : owner_(owner) {}
  // The thread's whole life is run(), which returns once stopping_ is set and the device is
  // closed.
  void run() override { owner_.run(); }

private:
  DeviceOwner &owner_;
};

// The device as a job sees it: the owner's pause for sleepMs, and once the
// job is cut short no call reaches the plug-in any more (each is refused as
// the device would refuse it).
class DeviceOwner::PausingDevice final : public TunerDevice {
public:
  // The ticket stays fixed for the wrapper's whole life; readsDuring lets readings go on while the
  // job pauses.
  PausingDevice(DeviceOwner &owner, TunerDevice &device, Ticket ticket, bool readsDuring)
      : owner_(owner), device_(device), ticket_(ticket), readsDuring_(readsDuring) {}

  int32_t sendDiSEqC(const std::vector<uint8_t> &message, uint8_t option) override {
    return stopped() ? -1 : device_.sendDiSEqC(message, option);
  }
  int32_t setTuner(const TTunerParams &params) override {
    if (stopped())
      return -1;
    // Set before the call, so a tune cut short after this point still reports the plug-in's own
    // result.
    tunerReached_ = true;
    return device_.setTuner(params);
  }
  int32_t getTunerStatus(uint8_t &level, uint8_t &quality) override {
    // Zeroed first, so a call refused after a cut still leaves level and quality at 0.
    level = 0;
    quality = 0;
    return stopped() ? 0 : device_.getTunerStatus(level, quality);
  }
  void sleepMs(int ms) override {
    if (!stopped())
      owner_.pause(ticket_, ms, readsDuring_);
  }
  int32_t addFilter(uint16_t pid, TFilterCallback callback) override {
    return stopped() ? 0 : device_.addFilter(pid, callback);
  }
  int32_t delFilter(int32_t handle) override { return stopped() ? 0 : device_.delFilter(handle); }

  // Whether the tuning record reached the plug-in.
  bool tunerReached() const { return tunerReached_; }

private:
  // Looked up under the lock on every call, so a halt or newer command takes effect at the job's
  // next plug-in call, not only between jobs.
  bool stopped() const { return owner_.cutShort(ticket_).has_value(); }

  DeviceOwner &owner_;
  TunerDevice &device_;
  const Ticket ticket_;
  const bool readsDuring_;
  bool tunerReached_ = false;
};

// Registered before the thread starts, so these types can travel in queued signals.
DeviceOwner::DeviceOwner(QObject *parent) : QObject(parent), owned_(std::make_unique<OwnerSide>()) {
  qRegisterMetaType<DeviceReading>();
  qRegisterMetaType<TuneReport>();
  qRegisterMetaType<JobReport>();
  qRegisterMetaType<DeviceOwnerOpening>();
  thread_ = new Thread(*this);
  thread_->setObjectName(QStringLiteral("DeviceOwner"));
  thread_->start();
}

DeviceOwner::~DeviceOwner() {
  // publish and drain check this, so no emitter runs while the owner is being destroyed.
  shuttingDown_ = true;
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Both numbers move, so any running job reads as Halted; the queued jobs are swapped out and
    // destroyed only when the destructor ends.
    ++commandGeneration_;
    ++haltGeneration_;
    stopping_ = true;
    dropped.swap(jobs_);
  }
  wake_.notify_all();
  {
    // The loop's end, seen through the lock: everything the owner's thread
    // did comes before what follows here.
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return finished_; });
  }
  // finished_ has been seen; wait() then lets the QThread itself end before it is deleted.
  thread_->wait();
  delete thread_;
}

// The owner's thread: the jobs in the order they came, and between them the
// readings when they fall due. Once stopping, the device is closed.
void DeviceOwner::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!jobs_.empty()) {
      // The lock is released while a job runs, so other threads can queue more jobs and read
      // shared state meanwhile.
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      job = nullptr; // what it holds goes before the lock is taken again
      lock.lock();
      continue;
    }
    // Readings are taken only while polling with a device open; otherwise the thread sleeps until
    // notified.
    const bool reads = polling_ && owned_->device;
    if (reads && Clock::now() >= nextReadDue_) {
      lock.unlock();
      readNow();
      lock.lock();
      continue;
    }
    // wait_until wakes at the due time even without a notify; a spurious wake only loops back
    // through the checks.
    if (reads)
      wake_.wait_until(lock, nextReadDue_);
    else
      wake_.wait(lock);
  }
  lock.unlock();
  // Closed without an announcement, since publish drops emitters once shuttingDown_ is set.
  closeNow(0, false);
  lock.lock();
  // Set under the lock; this is what the destructor waits for.
  finished_ = true;
  wake_.notify_all();
}

// Notified after the lock is released, so the woken thread can take it at once.
void DeviceOwner::enqueue(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void DeviceOwner::publish(std::function<void()> emitter) {
  if (shuttingDown_)
    return;
  // Made before the emitter is handed over, so that the lock orders it
  // before the receiving thread frees it.
  auto *wakeUp = new QEvent(outboxEvent());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    outbox_.push_back(std::move(emitter));
  }
  // postEvent takes ownership of wakeUp and delivers it on the DeviceOwner object's thread, where
  // event() drains the outbox.
  QCoreApplication::postEvent(this, wakeUp);
}

bool DeviceOwner::event(QEvent *e) {
  // The event may have been made on the owner's thread. Qt's own hand-over
  // orders that before this look at it, but out of the thread sanitizer's
  // sight; the lock, released there after making it, shows it too.
  { std::lock_guard<std::mutex> seen(mutex_); }
  // Other events go to QObject as usual.
  if (e->type() != outboxEvent())
    return QObject::event(e);
  drain();
  return true;
}

// Swapping under the lock lets the emitters run without it, which matters because readNow's
// emitter takes mutex_ itself.
void DeviceOwner::drain() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready.swap(outbox_);
  }
  // Checked for each emitter, so a destruction that begins midway stops the rest.
  for (const std::function<void()> &emitter : ready)
    if (!shuttingDown_)
      emitter();
}

// The new command number with the current halt number; every job holding an older ticket now reads
// as Superseded.
DeviceOwner::Ticket DeviceOwner::supersede() {
  Ticket ticket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket.command = ++commandGeneration_;
    ticket.halt = haltGeneration_;
  }
  // Wakes a pausing job so it sees the change at once rather than at its deadline.
  wake_.notify_all();
  return ticket;
}

// Takes a ticket without bumping, so its job does not stop the running one but is cut short by the
// next superseding command.
DeviceOwner::Ticket DeviceOwner::currentTicket() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Ticket{commandGeneration_, haltGeneration_};
}

// Must be called with mutex_ held; halt is checked first, so a ticket both halted and superseded
// reads as Halted.
std::optional<JobEnd> DeviceOwner::cutShortLocked(const Ticket &ticket) const {
  if (ticket.halt != haltGeneration_)
    return JobEnd::Halted;
  if (ticket.command != commandGeneration_)
    return JobEnd::Superseded;
  return std::nullopt;
}

std::optional<JobEnd> DeviceOwner::cutShort(const Ticket &ticket) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cutShortLocked(ticket);
}

// Only the halt number moves: every ticket taken before is cut short, while commands queued
// afterwards run as usual.
void DeviceOwner::halt() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++haltGeneration_;
  }
  wake_.notify_all();
}

// Superseding first makes a running job stop at its next plug-in call, so the open follows it
// soon; the open itself is never cut short.
uint64_t DeviceOwner::open(const std::string &programFolder, const std::string &name) {
  const uint64_t id = nextId();
  supersede();
  enqueue([this, id, programFolder, name] { (void)openNow(id, programFolder, name); });
  return id;
}

// Blocks the caller until the owner's thread has run every earlier job and then this open.
DeviceOwnerOpening DeviceOwner::openAndWait(const std::string &programFolder, const std::string &name) {
  const uint64_t id = nextId();
  supersede();
  auto done = std::make_shared<std::promise<DeviceOwnerOpening>>();
  std::future<DeviceOwnerOpening> result = done->get_future();
  enqueue([this, id, programFolder, name, done] { done->set_value(openNow(id, programFolder, name)); });
  return result.get();
}

// The job checks cancelled before calling, so a call whose wait already timed out never starts;
// one that has started still finishes after the wait gave up, which is why Shared is held through
// a shared_ptr.
bool DeviceOwner::callAndWait(std::function<void(TunerDevice *device)> call, std::chrono::milliseconds timeout) {
  // What the call and the waiting side share; the call may outlive the wait.
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool cancelled = false;
    bool finished = false;
  };
  auto shared = std::make_shared<Shared>();
  enqueue([this, shared, call = std::move(call)] {
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      if (shared->cancelled)
        return;
    }
    // On the owner's thread, with the open device or null when none is open.
    call(owned_->device.get());
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->finished = true;
    shared->done.notify_all();
  });
  std::unique_lock<std::mutex> lock(shared->mutex);
  if (shared->done.wait_for(lock, timeout, [&] { return shared->finished; }))
    return true;
  // Set under the lock the job checks first, so a job that has not started yet will skip the call.
  shared->cancelled = true;
  return false;
}

// Returns once closeNow has finished on the owner's thread; the closed signal carries the id.
void DeviceOwner::closeAndWait() {
  const uint64_t id = nextId();
  supersede();
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> closedNow = done->get_future();
  enqueue([this, id, done] {
    closeNow(id, true);
    done->set_value();
  });
  closedNow.wait();
}

uint64_t DeviceOwner::close() {
  const uint64_t id = nextId();
  supersede();
  enqueue([this, id] { closeNow(id, true); });
  return id;
}

// The report is refused when its ticket was cut short before the job started or no device is open,
// refused again when it was cut short before the tuning record reached the plug-in, and otherwise
// carries tuneDevice's own result.
uint64_t DeviceOwner::tune(const TuneRequest &request) {
  const uint64_t id = nextId();
  const Ticket ticket = supersede();
  enqueue([this, id, ticket, request] {
    TuneReport report;
    report.id = id;
    if (const auto end = cutShort(ticket)) {
      report.end = *end;
      report.result = {TuneOutcome::Refused, cutShortText(*end)};
    } else if (!owned_->device) {
      report.end = JobEnd::NoDevice;
      report.result = {TuneOutcome::Refused, "No device is open"};
    } else {
      PausingDevice device(*this, *owned_->device, ticket, false);
      const TuneResult result = tuneDevice(request, device);
      const auto cut = cutShort(ticket);
      // An InvalidInput result stands even when cut short, and so does any result once setTuner
      // has reached the plug-in.
      if (result.outcome != TuneOutcome::InvalidInput && cut && !device.tunerReached()) {
        report.end = *cut;
        report.result = {TuneOutcome::Refused, cutShortText(*cut)};
      } else {
        report.result = result;
        if (result.outcome == TuneOutcome::Tuned) {
          // A good tune clears the loss watch; a refused one counts as a failure only when the
          // details export itself returns 0.
          recordLoss(false);
        } else if (result.outcome == TuneOutcome::Refused && owned_->details != nullptr) {
          TSignalDetails details{};
          recordLoss(owned_->details(&details) == 0);
        }
      }
    }
    // Queued through the outbox, so tuned is emitted on the DeviceOwner object's thread.
    publish([this, report] { emit tuned(report); });
  });
  return id;
}

uint64_t DeviceOwner::runJob(DeviceJob job, DeviceJobOptions options) {
  const uint64_t id = nextId();
  // Without supersedes, the job takes the current ticket and does not cut short the job running
  // before it.
  const Ticket ticket = options.supersedes ? supersede() : currentTicket();
  enqueue([this, id, ticket, job = std::move(job), options] {
    JobReport report;
    report.id = id;
    if (const auto end = cutShort(ticket)) {
      report.end = *end;
    } else if (!owned_->device) {
      report.end = JobEnd::NoDevice;
    } else {
      PausingDevice device(*this, *owned_->device, ticket, options.readsDuringPauses);
      bool ok = false;
      try {
        ok = job(device);
      } catch (...) {
        ok = false; // a job's exception ends the job, not the owner's thread
      }
      // A job cut short reports how it ended rather than ok, even if its work was done.
      if (const auto cut = cutShort(ticket))
        report.end = *cut;
      else
        report.ok = ok;
    }
    publish([this, report] { emit jobFinished(report); });
  });
  return id;
}

void DeviceOwner::startPolling(int intervalMs) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Intervals below 1 ms become 1; the zero due time makes the first reading due at once.
    pollIntervalMs_ = std::max(1, intervalMs);
    polling_ = true;
    nextReadDue_ = {};
  }
  wake_.notify_all();
}

// No notify: the thread sees the change at its next wake, and readNow's emitter checks polling_
// again before emitting.
void DeviceOwner::stopPolling() {
  std::lock_guard<std::mutex> lock(mutex_);
  polling_ = false;
}

// The handle is 0 when no device is open; the returned id ties the filterAdded signal to this
// call.
uint64_t DeviceOwner::addFilter(uint16_t pid, TFilterCallback callback) {
  const uint64_t id = nextId();
  enqueue([this, id, pid, callback] {
    const int32_t handle = owned_->device ? owned_->device->addFilter(pid, callback) : 0;
    publish([this, id, pid, handle] { emit filterAdded(id, pid, handle); });
  });
  return id;
}

uint64_t DeviceOwner::deleteFilter(int32_t handle) {
  const uint64_t id = nextId();
  enqueue([this, id, handle] {
    // Deleted only when a device is open and the plug-in returns nonzero.
    const bool deleted = owned_->device && owned_->device->delFilter(handle) != 0;
    publish([this, id, handle, deleted] { emit filterDeleted(id, handle, deleted); });
  });
  return id;
}

DeviceReading DeviceOwner::latestReading() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return latest_;
}

// Follows openName_, which changes only after openNow or closeNow has finished its plug-in steps.
bool DeviceOwner::isOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !openName_.empty();
}

std::string DeviceOwner::openName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return openName_;
}

QThread *DeviceOwner::ownerThread() const { return thread_; }

// Owner's thread from here on.

void DeviceOwner::pause(const Ticket &ticket, int ms, bool readsDuring) {
  // Sleeps up to the deadline in slices, taking readings when they fall due if readsDuring and
  // polling allow, and returns early once the ticket is cut short; 500 ms with the next reading
  // due at 200 ms and an interval of 200 ms takes readings at about 200 and 400 ms.
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    bool readDue = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const bool reads = readsDuring && polling_ && owned_->device;
      const auto until = reads ? std::min(deadline, nextReadDue_) : deadline;
      // True from wait_until means the predicate held: the ticket was cut short, and the pause
      // ends at once.
      if (wake_.wait_until(lock, until, [&] { return cutShortLocked(ticket).has_value(); }))
        return;
      readDue = reads && Clock::now() >= nextReadDue_;
    }
    // Checked before any reading, so none starts once the pause is over.
    if (Clock::now() >= deadline)
      return;
    if (readDue)
      readNow();
  }
}

// Answers every call whether polling is on or not, with an empty reading when no device is open.
uint64_t DeviceOwner::readStatus() {
  const uint64_t id = nextId();
  enqueue([this, id] {
    const DeviceReading read = owned_->device ? takeReading() : DeviceReading{};
    publish([this, id, read] { emit statusRead(id, read); });
  });
  return id;
}

// The emitter reads polling_ again on the receiving side, so a reading taken just before
// stopPolling is not emitted after it.
void DeviceOwner::readNow() {
  const DeviceReading reading = takeReading();
  publish([this, reading] {
    bool polling = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      polling = polling_;
    }
    if (polling)
      emit this->reading(reading);
  });
}

DeviceReading DeviceOwner::takeReading() {
  OwnerSide &o = *owned_;
  DeviceReading reading;
  // Needs an open device; a nonzero status counts as locked.
  const int32_t status = o.device->getTunerStatus(reading.level, reading.quality);
  reading.locked = status != 0;
  if (o.details != nullptr) {
    TSignalDetails details{};
    if (o.details(&details) != 0)
      reading.details = details;
  }
  reading.time = Clock::now();
  // Without the details export a failed status read is a dish without
  // signal as much as a card gone: only the export can tell.
  if (o.details != nullptr)
    recordLoss(status == 0 && !reading.details);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each reading sets the next due time from its own time, so one taken by readStatus also
    // pushes the next poll back.
    nextReadDue_ = reading.time + std::chrono::milliseconds(pollIntervalMs_);
    latest_ = reading;
  }
  return reading;
}

// A success clears the watch; a failure publishes deviceLost only when the watch's failed() says
// so, with its count of failures in a row.
void DeviceOwner::recordLoss(bool failed) {
  if (!failed) {
    owned_->loss.succeeded();
    return;
  }
  if (!owned_->loss.failed())
    return;
  const int calls = owned_->loss.failuresInARow();
  publish([this, calls] {
    emit deviceLost(QStringLiteral("the device stopped answering: %1 calls in a row failed and its plug-in reports "
                                   "the frontend closed")
                        .arg(calls));
  });
}

// The name is copied before it is cleared so the closed signal can still report it; with no
// plug-in loaded only the announcement happens.
void DeviceOwner::closeNow(uint64_t id, bool announce) {
  OwnerSide &o = *owned_;
  const std::string name = o.name;
  if (o.plugin.loaded()) {
    // The device wrapper and the details pointer both depend on the plug-in, so they go before it
    // is closed and unloaded.
    o.device.reset();
    o.details = nullptr;
    closeDevice(o.plugin, sleepFor);
    unloadDevice(o.plugin, sleepFor);
    o.name.clear();
    // Cleared last, so isOpen() turns false only after the unload.
    std::lock_guard<std::mutex> lock(mutex_);
    openName_.clear();
  }
  if (announce)
    publish([this, id, name] { emit closed(id, QString::fromStdString(name)); });
}

DeviceOwnerOpening DeviceOwner::openNow(uint64_t id, const std::string &programFolder, const std::string &name) {
  OwnerSide &o = *owned_;
  if (o.plugin.loaded())
    closeNow(id, true); // the old device is closed and unloaded before the new one loads
  DeviceOwnerOpening out;
  out.id = id;
  out.name = name;
  out.opening = openDevice(o.plugin, programFolder, name);
  // DVBGetOpenError, when the open failed, was the first call after it.
  if (o.plugin.loaded()) {
    // Read whenever the library is loaded, a failed open included, so the opened report carries
    // the info record either way.
    TDeviceInfo info{};
    o.plugin.DVBGetInfo(&info);
    out.info = info;
  }
  // dlerror clears any earlier error before the optional export is looked up; without that export,
  // details stays null and readings have no details.
  if (out.opening.ok()) {
    ::dlerror();
    o.details = reinterpret_cast<TDVBGetSignalDetails>(::dlsym(o.plugin.Module, KV_SIGNAL_DETAILS_EXPORT));
    out.hasSignalDetails = o.details != nullptr;
    o.device = std::make_unique<PluginTunerDevice>(o.plugin);
    o.name = name;
    // A fresh loss watch and a zero due time start the new device with no failures and its first
    // reading due at once.
    o.loss = DeviceLossWatch{};
    std::lock_guard<std::mutex> lock(mutex_);
    openName_ = name;
    nextReadDue_ = {};
  } else {
    // A failed open unloads the library at once, leaving no device open.
    unloadDevice(o.plugin, sleepFor);
  }
  publish([this, out] { emit opened(out); });
  return out;
}

// Blocks until the owner's thread has run the call or the wait has given up; the handle sits in a
// shared atomic because the call may outlive this function, and a call that has not stored a
// handle by the load gives 0.
int32_t OwnerFilterDevice::addFilter(uint16_t pid, TFilterCallback callback) {
  auto handle = std::make_shared<std::atomic<int32_t>>(0);
  owner_.callAndWait([pid, callback, handle](TunerDevice *device) {
    if (device != nullptr)
      handle->store(device->addFilter(pid, callback));
  });
  return handle->load();
}

// As with addFilter: 0 when no device is open or the call has not stored its result by the load.
int32_t OwnerFilterDevice::delFilter(int32_t handle) {
  auto deleted = std::make_shared<std::atomic<int32_t>>(0);
  owner_.callAndWait([handle, deleted](TunerDevice *device) {
    if (device != nullptr)
      deleted->store(device->delFilter(handle));
  });
  return deleted->load();
}

} // namespace korvane
