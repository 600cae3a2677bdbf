// The optional exports beside the eight, on every plug-in: each one a plug-in
// offers answers as its header says, and a plug-in without it is loaded and
// used all the same, the host's look-up giving null and the host's way with
// an absent export taken (general words for a failed open, a meter reading
// without the frontend's details).

#include "plugin_contract.h"

#include "cli/signal_details.h"
#include "device_signal_details.h"
#include "phone/meter_reading.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

using namespace korvane;
using namespace korvane::test;

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kRequired = {"DVBOpen",           "DVBClose",      "DVBGetInfo",   "DVBSetTuner",
                                         "DVBGetTunerStatus", "DVBSendDiSEqC", "DVBAddFilter", "DVBDelFilter"};
// The optional exports this suite runs.
const std::set<std::string> kOptional = {KV_OPEN_ERROR_EXPORT, KV_SIGNAL_DETAILS_EXPORT};

const std::string kGeneralWords = "the plug-in does not say why: is the card in place, and no other program using it?";

// A new optional export in the interface headers is one this suite must learn
// to run: every export they declare is one of the eight or one of kOptional.
TEST(OptionalExports, TheSuiteRunsEveryOneTheInterfaceDeclares) {
  const std::regex declaration(R"(^KV_EXPORT .* KV_CALL (\w+)\()");
  std::set<std::string> declared;
  for (const auto &entry : fs::directory_iterator(fs::path(KORVANE_SOURCE_DIR) / "plugins" / "api")) {
    std::ifstream header(entry.path());
    std::smatch match;
    for (std::string line; std::getline(header, line);)
      if (std::regex_search(line, match, declaration))
        declared.insert(match[1]);
  }
  std::set<std::string> known = kRequired;
  known.insert(kOptional.begin(), kOptional.end());
  EXPECT_EQ(declared, known);
}

using OptionalExports = PluginContract;

TEST_P(OptionalExports, TheLoaderAndTheHostFindThemWhereOfferedOnly) {
  const ContractCase &c = GetParam();
  void *openError = dlsym(plugin_.Module, KV_OPEN_ERROR_EXPORT);
  void *details = dlsym(plugin_.Module, KV_SIGNAL_DETAILS_EXPORT);
  EXPECT_EQ(openError != nullptr, c.givesOpenError);
  EXPECT_EQ(details != nullptr, c.givesDetails);
  EXPECT_EQ(reinterpret_cast<void *>(plugin_.DVBGetOpenError), openError) << "bound by the loader";
  EXPECT_EQ(reinterpret_cast<void *>(cli::signalDetailsFunction(plugin_.Module)), details) << "korvane's look-up";
}

// With no card for any plug-in (the stand-in cards count none, a replay of the
// simulated device is a folder, the fake kernel has no adapter), the open
// fails and the user is told why: in the plug-in's words through its export,
// cut to the buffer as snprintf cuts, or in the host's general words.
TEST_P(OptionalExports, AFailedOpenIsToldInThePluginsWordsOrInGeneralOnes) {
  const ContractCase &c = GetParam();
  for (const char *card : {"ttdvbacc.cfg", "ttlcdacc.cfg", "card_adapter.cfg"})
    writeFile(program_.device() / card, "cards = 0\n");
  fs::create_directory(program_.device() / "Filter_17.dat");
  fake_.present = false;

  ASSERT_EQ(plugin_.DVBOpen(0), 0);
  const std::string why = deviceOpenFailureReason(plugin_);
  if (!c.givesOpenError) {
    EXPECT_EQ(why, kGeneralWords);
    return;
  }
  const int32_t length = plugin_.DVBGetOpenError(nullptr, 0);
  ASSERT_GT(length, 8) << "no reason given";
  EXPECT_EQ(why.size(), static_cast<size_t>(length));
  EXPECT_NE(why, kGeneralWords);
  char cut[8];
  std::memset(cut, 'x', sizeof cut);
  EXPECT_EQ(plugin_.DVBGetOpenError(cut, sizeof cut), length);
  EXPECT_EQ(std::string(cut, sizeof cut), why.substr(0, 7) + '\0');
}

// Once open there is no reason to tell, and the details are those of the
// status read just made, as the meter adds them to its reading; outside an
// open device there are none. Without the export the reading keeps only what
// the status said.
TEST_P(OptionalExports, TheyAnswerWhileOpenAndNotOutsideIt) {
  const ContractCase &c = GetParam();
  const auto details = cli::signalDetailsFunction(plugin_.Module);
  TSignalDetails d{};
  if (details != nullptr) {
    d.Level = 0xEE;
    EXPECT_EQ(details(&d), 0) << "before DVBOpen";
    EXPECT_EQ(d.Level, 0);
    EXPECT_EQ(details(nullptr), 0);
  }

  ASSERT_NO_FATAL_FAILURE(open());
  if (plugin_.DVBGetOpenError != nullptr) {
    char text[8] = "x";
    EXPECT_EQ(plugin_.DVBGetOpenError(text, sizeof text), 0);
    EXPECT_STREQ(text, "");
  }
  EXPECT_EQ(deviceOpenFailureReason(plugin_), kGeneralWords);

  uint8_t level = 0, quality = 0;
  const bool locked = plugin_.DVBGetTunerStatus(&level, &quality) != 0;
  phone::MeterReading reading;
  phone::addSignalDetails(reading, details);
  if (details == nullptr) {
    EXPECT_FALSE(reading.locked.has_value());
    EXPECT_FALSE(reading.signalDbm.has_value());
    EXPECT_FALSE(reading.cnrDb.has_value());
  } else {
    EXPECT_EQ(reading.locked, std::optional<bool>(locked));
    ASSERT_NE(details(&d), 0);
    EXPECT_EQ(d.Locked != 0, locked);
    EXPECT_EQ(d.Level, level);
    EXPECT_EQ(d.Quality, quality);
  }
  EXPECT_EQ(locked, c.reportsLock);

  close();
  if (details != nullptr) {
    EXPECT_EQ(details(&d), 0) << "after DVBClose";
  }
}

INSTANTIATE_TEST_SUITE_P(Plugins, OptionalExports, ::testing::ValuesIn(kContractCases), contractCaseName);

} // namespace
