// Nothing korvane waits on keeps it from answering: a named pipe in place of
// one of the simulated device's replay files is named at once instead of
// being waited on, and Ctrl-C or a termination request ends a command within
// a second, whether it waits for phones or hangs in a device's call.

#include "korvane_process.h"
#include "ts_streams.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TEST(Waits, IdentifyNamesANamedPipeInPlaceOfAReplayFile) {
  ProgramCopy copy;
  for (const auto &[pid, bytes] : ts_streams::filterStreams(ts_streams::Transponder{}))
    if (pid != 0x10)
      writeFile(copy.device() / ("Filter_" + std::to_string(pid) + ".dat"), std::string(bytes.begin(), bytes.end()));
  const fs::path pipe = copy.device() / "Filter_16.dat";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

  const auto start = Clock::now();
  const KorvaneRun r = finishKorvane(copy, startKorvane(copy, {"identify", "--device", "Test", "--seconds", "3"}),
                                     std::chrono::seconds(20));
  EXPECT_LT(secondsSince(start), 4.0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "korvane: the device 'Test' could not be opened: Cannot read " +
                       (fs::canonical(copy.device()) / "Filter_16.dat").string() +
                       ": it is a named pipe, not a file\n");
  EXPECT_EQ(r.out, "");
}

// korvane serve, its page up, asked to end: waiting for phones it stops by
// itself and says so; held up in the device's status call (the fixture reads
// its status file, here a named pipe no one writes) it is ended all the
// same, and says that.
TEST(Waits, ServeEndsWithinASecondOfTheRequest) {
  const struct {
    const char *name;
    const char *device;
    int status;
    const char *lastLine;
  } cases[] = {
      {"waiting for phones", "Test", 0, "korvane: the phone page was stopped\n"},
      {"held up in the device", "Stuck", 1, "korvane: interrupted; the command did not stop by itself and was ended\n"},
  };
  for (const auto &c : cases)
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(c.name) + (signal == SIGINT ? ", SIGINT" : ", SIGTERM"));
      ProgramCopy copy;
      fs::copy_file(fixturePlugin("Recording"), copy.device() / "Stuck.so");
      ASSERT_EQ(::mkfifo((copy.device() / "status.txt").c_str(), 0644), 0);
      const pid_t pid = startKorvane(copy, {"serve", "--device", c.device, "--bind", "127.0.0.1", "--http-port", "0"});
      ASSERT_GT(pid, 0);
      const auto started = Clock::now();
      while (readFile(copy.path() / "out.txt").find("url: ") == std::string::npos && secondsSince(started) < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // Past the meter's first reading (every 200 ms), where the stuck device holds it.
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      ::kill(pid, signal);
      const auto asked = Clock::now();
      const KorvaneRun r = finishKorvane(copy, pid, std::chrono::seconds(10));
      EXPECT_LT(secondsSince(asked), 1.0);
      EXPECT_NE(r.out.find("url: http://127.0.0.1:"), std::string::npos) << r.out;
      EXPECT_EQ(r.status, c.status) << r.err;
      EXPECT_TRUE(r.err.ends_with(c.lastLine)) << r.err;
    }
}

} // namespace
} // namespace korvane::test
