#pragma once
// The dish's wiring and motor as the settings store keeps them between runs,
// beside the Tuner tab's other settings (stored_tuner.h): whole numbers, one a
// value, and what is done with one the tab would not take.

namespace korvane {

// Values and defaults are the tab's initial state. The switch is the stored
// DiSEqC 1.0 choice (StoredTuner::diseqc) together with `diseqc11`: none,
// 1.0, 1.1 or the two cascaded.
struct StoredWiring {
  int diseqc11 = 0;         // 0 off, 1 the uncommitted switch is there
  int uncommitted = 1;      // its port, 1 to 16
  int burst = 0;            // 0 none, 1 A, 2 B
  int singleCable = 0;      // 0 off, 1 EN 50494, 2 EN 50607
  int userBand = 1;         // 1 to 8 (EN 50494) or 32 (EN 50607)
  int userBandMhz = 1210;   // 950 to 2150
  int userBandPin = -1;     // -1 none, 0 to 255
  int userBandPosition = 1; // 1 to 2 (EN 50494: A, B) or 64 (EN 50607)
  int motor = 0;            // 0 none, 1 DiSEqC 1.2, 2 USALS
  int motorPosition = 1;    // the stored position Go to and Store use, 0 to 255
  int motorSteps = 1;       // the steps of one Step, 1 to 128
  int motorLimit = 750;     // the largest USALS angle either way, tenths of a degree, 1 to 900
  int motorRate13 = 15;     // tenths of a degree per second at 13 V, 1 to 1000
  int motorRate18 = 24;     // the same at 18 V
  bool operator==(const StoredWiring &) const = default;
};

// The stored values with each one the tab would not take replaced by its
// default; a user band or position beyond what the stored standard offers
// becomes 1.
StoredWiring normaliseStoredWiring(const StoredWiring &stored);

} // namespace korvane
