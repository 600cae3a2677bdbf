// The FEC of a transponder row: read from the files' text into a code rate
// and a delivery system, written back in the same form, shown with its stroke.

#include "tuner/transponder.h"

#include <gtest/gtest.h>

using namespace korvane;

// The code rates of DVB-S (EN 300 421: 1/2, 2/3, 3/4, 5/6, 7/8) and DVB-S2
// (EN 302 307 adds 1/4, 1/3, 2/5, 3/5, 4/5, 8/9, 9/10), each as the chart
// import codes it (the first and the third character of the rate, so 9/10
// comes in as "91") and with the DVB-S2 mark the import appends. A text that
// names no code rate is an automatic one: the receiver finds it.
TEST(FecText, ReadsWritesAndShowsTheCodeRate) {
  struct Case {
    const char *read, *written, *shown;
  } cases[] = {
      {"12", "12", "1/2"},           {"23", "23", "2/3"},
      {"34", "34", "3/4"},           {"56", "56", "5/6"},
      {"78", "78", "7/8"},           {"14", "14", "1/4"},
      {"13", "13", "1/3"},           {"25", "25", "2/5"},
      {"35", "35", "3/5"},           {"45", "45", "4/5"},
      {"89", "89", "8/9"},           {"91", "91", "9/10"},
      {"23,S2", "23,S2", "2/3 S2"},  {"91,S2", "91,S2", "9/10 S2"},
      {"auto", "auto", "auto"},      {"", "auto", "auto"},
      {",S2", "auto,S2", "auto S2"}, {"67", "auto", "auto"},
      {"3/4", "34", "3/4"},          {"34,S", "auto", "auto"},
      {"345", "auto", "auto"},       {"auto,S2", "auto,S2", "auto S2"},
  };
  for (const Case &c : cases) {
    Transponder row;
    readFecFileText(c.read, row);
    EXPECT_EQ(fecFileText(row), c.written) << c.read;
    EXPECT_EQ(fecDisplayText(row), c.shown) << c.read;
    // A DVB-S carrier is QPSK; a DVB-S2 one's modulation the file does not say.
    EXPECT_EQ(row.modulation, row.system == DeliverySystem::DvbS ? Modulation::Qpsk : Modulation::Auto) << c.read;
  }
}

// The lists' words for a polarization and a modulation, and the files' letter.
TEST(TransponderWords, PolarizationAndModulation) {
  EXPECT_EQ(polarizationOfWord("vertical"), Polarization::Vertical);
  EXPECT_EQ(polarizationOfWord("L"), Polarization::Left);
  EXPECT_EQ(polarizationOfWord("circular"), std::nullopt);
  EXPECT_EQ(polarizationOfLetter("R"), Polarization::Right);
  EXPECT_EQ(polarizationOfLetter("v"), Polarization::Unknown); // the files write capitals
  EXPECT_EQ(polarizationLetter(Polarization::Unknown), "?");
  EXPECT_EQ(modulationOfText("psk/8"), Modulation::Psk8);
  EXPECT_EQ(modulationOfText("16APSK"), Modulation::Apsk16);
  EXPECT_EQ(modulationOfText("QAM/AUTO"), Modulation::Auto);
  EXPECT_EQ(carrierModulation(DeliverySystem::DvbS, Modulation::Psk8), Modulation::Qpsk);
}
