// The LNB fields: type choice, the frequency range rule of "Other", the key
// filter, the spin-field read and clamp rules and the storable device choice.

#include "tuner/device_choice.h"
#include "tuner/lnb.h"
#include "tuner/spin_field.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace korvane {
// Lets gtest print a SpinRange in failure messages as "min..max". It sits in namespace korvane so
// that argument-dependent lookup finds it beside the type.
void PrintTo(const SpinRange &r, std::ostream *os) { *os << r.min << ".." << r.max; }
} // namespace korvane

namespace {

// The list shows four entries, but only the three named rows have a record. "Other" and any name
// in a different case give nullptr.
TEST(LNBTypes, TheListOffersTheThreeRowsThenOther) {
  EXPECT_EQ(lnbTypeEntries(), (std::array<std::string, 4>{"Ku-Band", "Circular", "C-Band", "Other"}));
  EXPECT_EQ(findLNBType("Other"), nullptr);
  EXPECT_EQ(findLNBType("ku-band"), nullptr); // exact names only
  ASSERT_NE(findLNBType("C-Band"), nullptr);
  EXPECT_EQ(findLNBType("C-Band")->lof1Khz, 5150000);
}

// Every case starts from the same fields, which hold Other's texts and flags. Other therefore
// leaves them as they were. The other three types overwrite the oscillator texts, disable Lof1 and
// set their own range. Circular and C-Band keep the old Lof2 and switch texts but hide those
// fields.
TEST(ApplyLNBType, EachTypeSetsItsFieldsAndRange) {
  struct Case {
    const char *type;
    const char *lof1, *lof2, *sw; // texts afterwards
    bool lof1On, lof2On, switchOn, lof2Shown, switchShown;
    SpinRange range;
  } cases[] = {
      {"Ku-Band", "9750000", "10600000", "11700000", false, false, false, true, true, {10700, 12750}},
      {"Circular", "10750000", "1", "2", false, true, true, false, false, {11700, 12750}},
      {"C-Band", "5150000", "1", "2", false, true, true, false, false, {3000, 4200}},
      {"Other", "0", "1", "2", true, true, true, true, true, {5, 6}},
  };
  for (const Case &c : cases) {
    LNBFields before{"0", "1", "2", true, true, true, true, true, {5, 6}};
    const LNBFields f = applyLNBType(c.type, before);
    EXPECT_EQ(f.lof1KhzText, c.lof1) << c.type;
    EXPECT_EQ(f.lof2KhzText, c.lof2) << c.type;
    EXPECT_EQ(f.switchKhzText, c.sw) << c.type;
    EXPECT_EQ(f.lof1Enabled, c.lof1On) << c.type;
    EXPECT_EQ(f.lof2Enabled, c.lof2On) << c.type;
    EXPECT_EQ(f.switchEnabled, c.switchOn) << c.type;
    EXPECT_EQ(f.lof2Shown, c.lof2Shown) << c.type;
    EXPECT_EQ(f.switchShown, c.switchShown) << c.type;
    EXPECT_EQ(f.freqRange, c.range) << c.type;
  }
}

// Choosing Other after C-Band does not keep C-Band's values. The fields go back to the Ku-Band
// texts and range, with every field enabled and shown.
TEST(fieldsForChosenLnbType, OtherAfterCBandResetsEnablesShowsAndSetsTheKuRange) {
  LNBFields f = fieldsForChosenLnbType("C-Band", LNBFields{});
  ASSERT_FALSE(f.switchShown);
  f = fieldsForChosenLnbType("Other", f);
  EXPECT_EQ(f.lof1KhzText, "9750000");
  EXPECT_EQ(f.lof2KhzText, "10600000");
  EXPECT_EQ(f.switchKhzText, "11700000");
  EXPECT_TRUE(f.lof1Enabled && f.lof2Enabled && f.switchEnabled && f.lof2Shown && f.switchShown);
  EXPECT_EQ(f.freqRange, (SpinRange{10700, 12750}));
}

// In these cases the expected ends lie 950 MHz above the lower oscillator and 2150 MHz above the
// higher, worked in kHz and then divided by 1000. For example, 9750000 gives 10700 and 10600000
// gives 12750. In the negative case, -3000500 + 950000 = -2050500 gives -2050, and -2000500 +
// 2150000 = 149500 gives 149.
TEST(frequencyRangeForOscillators, OtherCoversTheReceiverInputAboveTheOscillators) {
  struct Case {
    const char *lof1, *lof2;
    SpinRange range;
  } cases[] = {
      {"9750000", "10600000", {10700, 12750}}, {"5150000", "0", {6100, 7300}}, // no high band: both ends from Lof1
      {"0", "10750000", {11700, 12900}},                                       // no low band: both ends from Lof2
      {"9750999", "10600999", {10700, 12750}},                                 // division truncates
      {"-2000500", "-3000500", {-2050, 149}},                                  // truncation toward zero below 0
  };
  for (const Case &c : cases) {
    auto r = frequencyRangeForOscillators("Other", c.lof1, c.lof2, SpinRange{1, 2});
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(*r, c.range) << c.lof1 << " " << c.lof2;
  }
  // Other types keep their range, whatever the texts.
  EXPECT_EQ(*frequencyRangeForOscillators("Ku-Band", "x", "y", SpinRange{10700, 12750}), (SpinRange{10700, 12750}));
  // An empty oscillator text makes Other fail. The error quotes the text it could not read.
  auto bad = frequencyRangeForOscillators("Other", "9750000", "", SpinRange{1, 2});
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error, "'' is not a valid integer value");
}

// Besides the ten digits, only backspace and carriage return pass. Newline, tab, signs and
// separators are refused.
TEST(LNBFieldKeys, OnlyDigitsBackspaceAndReturnPass) {
  for (char c : std::string("0123456789\b\r"))
    EXPECT_TRUE(lnbFieldAcceptsKey(c)) << int(c);
  for (char c : std::string("a-+ .,/:\t\n"))
    EXPECT_FALSE(lnbFieldAcceptsKey(c)) << int(c);
}

// Reading gives the integer as typed, or the range minimum when the text is not an integer. Only
// setting a value or leaving the field clamps it into the range.
TEST(SpinField, ReadsTheIntegerOrTheMinimumAndClampsOnlyWhenSetOrLeft) {
  const SpinRange ku{10700, 12750};
  EXPECT_EQ(readSpinField("3840", ku), 3840); // reading does not clamp
  EXPECT_EQ(readSpinField("", ku), 10700);
  EXPECT_EQ(readSpinField("12a", ku), 10700);
  EXPECT_EQ(setSpinField(3840, ku), "10700");
  EXPECT_EQ(setSpinField(13000, ku), "12750");
  EXPECT_EQ(setSpinField(11000, ku), "11000");
  EXPECT_EQ(leaveSpinField("99999", ku), "12750");
  EXPECT_EQ(leaveSpinField("zz", ku), "10700");
  // Equal bounds: no clamping at all.
  EXPECT_EQ(setSpinField(3840, SpinRange{0, 0}), "3840");
}

// Indices 0 to 4 are list entries and are stored as they are. The index -1 and anything past 4
// give nullopt.
TEST(DeviceChoice, OnlyAListEntryIsStorable) {
  EXPECT_EQ(storableDeviceIndex(0), 0);
  EXPECT_EQ(storableDeviceIndex(3), 3);
  EXPECT_EQ(storableDeviceIndex(-1), std::nullopt); // typed text matching no entry
  EXPECT_EQ(storableDeviceIndex(4), 4);             // LinuxDVB
  EXPECT_EQ(storableDeviceIndex(5), std::nullopt);
}

} // namespace
