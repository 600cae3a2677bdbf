#pragma once
// The World Magnetic Model 2025 (epoch 2025.0, valid 2025.0 to 2030.0): the
// Schmidt semi-normalised Gauss coefficients of the main field to degree and
// order 12 and their secular variation. Generated data, see
// tools/wmm/make_coefficients.js.

#include <array>
#include <cstddef>

namespace korvane {

struct MagneticCoefficient {
  int n = 0;
  int m = 0;
  double g = 0;    // nT at the epoch
  double h = 0;    // nT at the epoch
  double gDot = 0; // nT per year
  double hDot = 0; // nT per year
};

inline constexpr int kWmmDegree = 12;
inline constexpr double kWmmEpoch = 2025.0;
// n = 1..12, m = 0..n.
inline constexpr std::size_t kWmmCoefficientCount = 90;

// Ordered by n, then m.
extern const std::array<MagneticCoefficient, kWmmCoefficientCount> kWmm2025Coefficients;

} // namespace korvane
