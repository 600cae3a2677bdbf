// The meter line's tail for a plug-in that reads its frontend: the lock bits
// always, signal strength and C/N only where the driver gave them.

#include "cli/signal_details.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace korvane::cli;

namespace {

struct DetailsCase {
  uint32_t status;
  bool hasSignal;
  double signalDbm;
  bool hasCnr;
  double cnrDb;
  std::string text;
};

TSignalDetails details(const DetailsCase &c) {
  TSignalDetails d{};
  d.Status = c.status;
  d.Locked = (c.status & KV_DVB_HAS_LOCK) != 0;
  d.HasSignalDbm = c.hasSignal;
  d.SignalDbm = c.signalDbm;
  d.HasCnrDb = c.hasCnr;
  d.CnrDb = c.cnrDb;
  return d;
}

TEST(SignalDetails, TailOfTheMeterLine) {
  const DetailsCase cases[] = {
      // Locked, both readings.
      {0x1f, true, -45.2, true, 11.3, " lock=0x1f signal_dbm=-45.2 cnr_db=11.3"},
      // Nothing found: the lock bits only, as two hex digits.
      {0x00, false, 0, false, 0, " lock=0x00"},
      // Timed out with a carrier; a reading the driver did not give is left
      // out even when the field holds a number.
      {0x22, true, -70.04, false, 99, " lock=0x22 signal_dbm=-70.0"},
      {0x03, false, -12, true, 0.25, " lock=0x03 cnr_db=0.2"},
      // To one decimal; a reading that rounds to zero has no sign.
      {0x1f, true, -0.04, true, 15.96, " lock=0x1f signal_dbm=0.0 cnr_db=16.0"},
      {0x1f, true, -100.55, true, -3.5, " lock=0x1f signal_dbm=-100.5 cnr_db=-3.5"},
  };
  for (const DetailsCase &c : cases)
    EXPECT_EQ(signalDetailsText(details(c)), c.text) << c.text;
}

TEST(SignalDetails, APluginWithoutTheExportHasNone) {
  EXPECT_EQ(signalDetailsFunction(nullptr), nullptr);
  // The test program itself exports no such function.
  void *self = dlopen(nullptr, RTLD_NOW);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(signalDetailsFunction(self), nullptr);
  dlclose(self);
}

} // namespace
