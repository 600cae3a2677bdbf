#pragma once
// How the frontend's readings become the 0..100 of the level and quality
// gauges. Each mapping is a straight line between two end points, clamped
// outside them and rounded to the nearest whole percent (halves to even):
//
//   signal strength in dBm:   -90 dBm .. -20 dBm -> 0 .. 100
//   carrier-to-noise in dB:     0 dB  ..  15 dB  -> 0 .. 100
//   relative readings:          0     .. 65535   -> 0 .. 100
//
// -90 dBm lies below what a satellite tuner can still receive, -20 dBm above
// what any dish delivers; a QPSK carrier needs about 4 dB of C/N, 8PSK about
// 7 dB, and 15 dB is an excellent signal. Relative readings are the frontend's
// own 16-bit scale, used both by the newer statistics and by the older
// single-value reads.

#include <cstdint>

namespace korvane::linuxdvb {

// Signal strength in thousandths of a dBm to 0..100.
uint8_t levelFromMilliDbm(int64_t milliDbm);

// Carrier-to-noise ratio in thousandths of a dB to 0..100.
uint8_t qualityFromMilliDb(int64_t milliDb);

// A relative reading, 0..65535 (larger values count as 65535), to 0..100.
uint8_t percentFromRelative(uint64_t value);

} // namespace korvane::linuxdvb
