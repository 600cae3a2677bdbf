/*
 * Replaces each stored wiring value outside what the tab takes with the value from a
 * default-constructed StoredWiring. One member-pointer lambda checks each field against its
 * bounds.
 */
#include "tuner/stored_wiring.h"

namespace korvane {

StoredWiring normaliseStoredWiring(const StoredWiring &stored) {
  const StoredWiring defaults;
  StoredWiring w = stored;
  const auto within = [&](int StoredWiring::*member, int low, int high) {
    if (w.*member < low || w.*member > high)
      w.*member = defaults.*member;
  };
  within(&StoredWiring::diseqc11, 0, 1);
  within(&StoredWiring::uncommitted, 1, 16);
  within(&StoredWiring::burst, 0, 2);
  within(&StoredWiring::singleCable, 0, 2);
  within(&StoredWiring::userBandMhz, 950, 2150);
  within(&StoredWiring::userBandPin, -1, 255);
  within(&StoredWiring::motor, 0, 2);
  within(&StoredWiring::motorPosition, 0, 255);
  within(&StoredWiring::motorSteps, 1, 128);
  within(&StoredWiring::motorLimit, 1, 900);
  within(&StoredWiring::motorRate13, 1, 1000);
  within(&StoredWiring::motorRate18, 1, 1000);
  // The band and position limits depend on singleCable, so they are checked after singleCable
  // itself. Any value but 2 allows 8 bands and 2 positions, and 2 allows 32 and 64: userBand 12
  // with singleCable 1 falls back to its default.
  const bool first = w.singleCable != 2; // EN 50494's smaller ranges, also while off
  within(&StoredWiring::userBand, 1, first ? 8 : 32);
  within(&StoredWiring::userBandPosition, 1, first ? 2 : 64);
  return w;
}

} // namespace korvane
