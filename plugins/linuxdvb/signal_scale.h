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

// The older single-value SNR read has no fixed unit: many drivers without the
// newer statistics give tenths of a dB (120 = 12.0 dB), others the relative
// 16-bit scale. Values up to kOlderSnrTenthsMax are taken as tenths of a dB
// (through the carrier-to-noise line), larger ones as relative. 40.0 dB lies
// far above any satellite carrier, so a reading in tenths never passes it;
// and a relative reading that low (0.6 % of the scale) is noise that no
// demodulator locks on, while quality is shown only with lock.
constexpr uint16_t kOlderSnrTenthsMax = 400;
uint8_t qualityFromOlderSnr(uint16_t value);

} // namespace korvane::linuxdvb
