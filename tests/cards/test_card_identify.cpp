// The satellite identified through each card plug-in from the streams its
// stand-in card layer replays (Device/Filter_<PID>.dat, written by
// tests/support/ts_streams.h): whole blocks of the file from the library
// cards (Tornel1, Tornel3), one packet's payload at a time, without its
// header, from the COM card (Tornel2).

#include "card_test_support.h"
#include "ts_streams.h"
#include "tuner/identify_session.h"

#include <chrono>
#include <thread>

using namespace korvane;
using namespace korvane::test;
using namespace std::chrono_literals;

namespace {

struct Card {
  const char *plugin;
  const char *settingsFile;
  const char *settings;
};

class CardIdentify : public CardPluginFixture, public ::testing::WithParamInterface<Card> {};

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST_P(CardIdentify, FindsThePositionInTheCardsDeliveries) {
  settings(GetParam().settingsFile, GetParam().settings);
  // Sections back to back, so that payloads also begin inside a section.
  for (const auto &[pid, bytes] :
       ts_streams::filterStreams(ts_streams::Transponder{}, 3, ts_streams::PacketOptions{true, -1}))
    writeFile(program_.device() / ("Filter_" + std::to_string(pid) + ".dat"), std::string(bytes.begin(), bytes.end()));
  ASSERT_NO_FATAL_FAILURE(load(GetParam().plugin, {}));
  ASSERT_EQ(plugin_.DVBOpen(0), 1);
  PluginTunerDevice device(plugin_);
  IdentifySession session;
  session.start(device, secondsNow());
  ASSERT_EQ(session.filtersRunning(), 3);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (session.state() == IdentifySession::State::Identifying && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    session.poll(secondsNow());
  }
  ASSERT_TRUE(session.positionKnown()) << session.lastProblem();
  EXPECT_EQ(*session.result().positionTenthsEast, 192);
  EXPECT_EQ(session.result().transportStreamId, 1019);
  EXPECT_TRUE(session.result().complete());
  EXPECT_EQ(session.filtersRunning(), 0) << "deleted once identified";
}

INSTANTIATE_TEST_SUITE_P(Cards, CardIdentify,
                         ::testing::Values(Card{"Tornel1", "ttdvbacc.cfg", "interval = 2\n"},
                                           Card{"Tornel3", "ttlcdacc.cfg", "interval = 2\n"},
                                           Card{"Tornel2", "card_adapter.cfg", "interval = 1\n"}),
                         [](const auto &p) { return std::string(p.param.plugin); });

} // namespace
