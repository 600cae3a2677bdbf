#pragma once
// Shared helpers of the sun tests: the sites and days the figures refer to.

#include "sun/date_time.h"
#include "sun/site_location.h"

#include <gtest/gtest.h>

#include <string>

namespace sun_test {

// 56 46' N, 37 08' E, the program's default site; zone +3.
inline const korvane::TSiteLocation kDefaultSite{56 + 46 / 60.0, 37 + 8 / 60.0};
// 33 52' S, 151 12' E; zone +10.
inline const korvane::TSiteLocation kSydney{-(33 + 52 / 60.0), 151 + 12 / 60.0};

inline double march17() { return korvane::dateValue(2009, 3, 17); }

// Seconds since midnight of a date-time's time of day.
inline double secondsOfDay(double x) { return korvane::timeOfDay(x) * 86400.0; }
inline double hms(int h, int m, double s) { return h * 3600.0 + m * 60.0 + s; }

// Names parameterised rows by their index.
template <class T> std::string rowName(const testing::TestParamInfo<T> &param) {
  return "row" + std::to_string(param.index);
}

} // namespace sun_test
