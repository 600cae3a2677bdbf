#pragma once
// The signal history: the meter's readings of the last minute, for the strip
// chart under the gauges, with the highest level and quality since the last
// reset, so an installer sees whether the last turn of the dish helped.

#include <cstddef>
#include <deque>
#include <optional>

namespace korvane {

struct SignalSample {
  double timeSeconds = 0; // on a steady clock
  int level = 0;          // 0 to 100
  int quality = 0;        // 0 to 100
};

class SignalHistory {
public:
  static constexpr double kDefaultWindowSeconds = 60.0;
  static constexpr double kTickSeconds = 0.2; // the meter's polling interval

  explicit SignalHistory(double windowSeconds = kDefaultWindowSeconds);

  // Adds a reading; values outside 0 to 100 are clamped. Readings older
  // than the window (measured back from the newest) are dropped; a reading
  // older than the newest one is ignored. At most capacity() readings are
  // kept even when they come faster than the meter polls.
  void add(double timeSeconds, int level, int quality);

  // The kept readings, oldest first; each at most the window older than the
  // newest.
  const std::deque<SignalSample> &samples() const { return samples_; }
  double windowSeconds() const { return window_; }
  std::size_t capacity() const { return capacity_; }
  // The time of the newest reading; none before the first.
  std::optional<double> newestTime() const;

  // Marks a moment on the chart (the satellite was identified). A mark is
  // dropped with the readings once it lies more than the window before the
  // newest; at most kMostMarks are kept.
  void mark(double timeSeconds);
  const std::deque<double> &marks() const { return marks_; }
  static constexpr std::size_t kMostMarks = 8;

  // The highest value since the last reset (or since the start); none until
  // a reading follows the reset. Not limited to the window.
  std::optional<int> peakLevel() const { return peakLevel_; }
  std::optional<int> peakQuality() const { return peakQuality_; }
  void resetPeaks();

private:
  double window_;
  std::size_t capacity_;
  std::deque<SignalSample> samples_;
  std::deque<double> marks_;
  std::optional<int> peakLevel_;
  std::optional<int> peakQuality_;
};

} // namespace korvane
