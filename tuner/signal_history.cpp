/*
 * Keeps the readings within a sliding window measured back from the newest reading, the marks
 * trimmed by the same bound, and peaks that outlast the window until resetPeaks(). Only add()
 * trims the marks, so they stay until the next reading comes.
 */
#include "tuner/signal_history.h"

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

int percent(int value) { return std::clamp(value, 0, 100); }

} // namespace

// With the default window, 60 / 0.2 gives 300 ticks, plus 4, so the capacity is 304. A window of
// zero or less falls back to 60 s.
SignalHistory::SignalHistory(double windowSeconds)
    : window_(windowSeconds > 0 ? windowSeconds : kDefaultWindowSeconds),
      // One reading per tick over the whole window, both ends included, and
      // a few for a tick that comes early.
      capacity_(static_cast<std::size_t>(std::ceil(window_ / kTickSeconds)) + 4) {}

void SignalHistory::add(double timeSeconds, int level, int quality) {
  // Readings with a time that is not finite, or is older than the newest, are dropped, so samples_
  // stays in time order, which trimming from the front relies on.
  if (!std::isfinite(timeSeconds) || (!samples_.empty() && timeSeconds < samples_.back().timeSeconds))
    return;
  const SignalSample sample{timeSeconds, percent(level), percent(quality)};
  samples_.push_back(sample);
  const double oldest = timeSeconds - window_;
  // The reading just pushed keeps samples_ from emptying, and it always lies inside the window.
  while (samples_.front().timeSeconds < oldest || samples_.size() > capacity_)
    samples_.pop_front();
  while (!marks_.empty() && marks_.front() < oldest)
    marks_.pop_front();
  // An unset peak counts as 0, and the clamped values keep the peaks within 0 to 100.
  peakLevel_ = std::max(peakLevel_.value_or(0), sample.level);
  peakQuality_ = std::max(peakQuality_.value_or(0), sample.quality);
}

std::optional<double> SignalHistory::newestTime() const {
  if (samples_.empty())
    return std::nullopt;
  return samples_.back().timeSeconds;
}

void SignalHistory::mark(double timeSeconds) {
  if (!std::isfinite(timeSeconds))
    return;
  marks_.push_back(timeSeconds);
  if (marks_.size() > kMostMarks)
    marks_.pop_front();
}

void SignalHistory::resetPeaks() {
  peakLevel_.reset();
  peakQuality_.reset();
}

} // namespace korvane
