// Text from files, pages and the command line on its way to the terminal,
// and the phone page's QR code as korvane serve draws it there.

#include "cli/terminal_text.h"
#include "korvane_process.h"
#include "phone/qr_code.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>

namespace korvane::cli {
namespace {

using test::KorvaneRun;
using test::ProgramCopy;

TEST(TerminalText, ControlCharactersAreShownAsEscapes) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"0130.ini", "0130.ini"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"\xc2\x9b"
       "2J",
       "\\u009b2J"}, // the one-character CSI of UTF-8
      {"\xd0\xa1\xd0\xb5\xd0\xb2\xd0\xb5\xd1\x80", "\xd0\xa1\xd0\xb5\xd0\xb2\xd0\xb5\xd1\x80"}, // Cyrillic stays
      {"\xc2\xb0 and \xc2", "\xc2\xb0 and \xc2"}, // a degree sign, a cut sequence: left alone
      {"\xc0\xe1\xe2", "\xc0\xe1\xe2"},           // Windows-1251 bytes: not controls
  };
  for (const Case &c : cases)
    EXPECT_EQ(terminalText(c.text), c.shown) << c.shown;
}

TEST(TerminalText, LongLinesKeepTheirStartAndEnd) {
  EXPECT_EQ(terminalLine("short"), "short");
  const std::string name = "/home/me/" + std::string(100000, 'x') + "/page.html";
  const std::string shown = terminalLine("the page file " + name + " could not be opened", 40);
  EXPECT_EQ(shown, "the page file /home\xe2\x80\xa6 could not be opened"); // 19 + 1 + 20
  // Counted in characters, never cut inside one.
  const std::string cyrillic = terminalLine(std::string(30, 'a') + "\xd0\xa1\xd0\xb5" + std::string(30, 'b'), 31);
  EXPECT_EQ(cyrillic, std::string(15, 'a') + "\xe2\x80\xa6" + std::string(15, 'b'));
  EXPECT_EQ(terminalLine(std::string(14, 'a') + "\xd0\xa1\xd0\xb5" + std::string(14, 'b'), 31),
            std::string(14, 'a') + "\xd0\xa1\xd0\xb5" + std::string(14, 'b'));
  // Escaped first, then counted: "a\nb" is 4 characters.
  EXPECT_EQ(terminalLine("a\nb", 4), "a\\nb");
  EXPECT_EQ(terminalLine("a\nb", 3), "a\xe2\x80\xa6"
                                     "b");
}

// The code's lines read back as a phone's camera sees them: each character
// two modules, the upper and the lower, drawn in the foreground colour or
// left as the background.
std::vector<std::vector<bool>> drawnHalves(const std::vector<std::string> &lines) {
  std::vector<std::vector<bool>> rows;
  for (const std::string &line : lines) {
    std::vector<bool> upper, lower;
    for (size_t i = 0; i < line.size();) {
      const bool space = line[i] == ' ';
      const std::string c = line.substr(i, space ? 1 : 3);
      i += c.size();
      EXPECT_TRUE(space || c == "\u2588" || c == "\u2580" || c == "\u2584") << line;
      upper.push_back(c == "\u2588" || c == "\u2580");
      lower.push_back(c == "\u2588" || c == "\u2584");
    }
    rows.push_back(upper);
    rows.push_back(lower);
  }
  return rows;
}

// In colour, the dark modules are drawn black on a white background set for
// each line, with a quiet zone of four white modules all round, whatever the
// terminal's own colours; plain, the light ones are drawn in the terminal's
// foreground (light on a dark terminal) and no escape is written.
TEST(TerminalQrCode, BlackOnWhiteWithItsQuietZoneOrPlain) {
  const auto modules = phone::qrModules("http://192.168.100.200:8080/?token=0123456789abcdef0123456789abcdef");
  ASSERT_FALSE(modules.empty());
  const int size = static_cast<int>(modules.size());
  const int total = size + 8;
  const auto dark = [&](int y, int x) {
    return y >= 4 && x >= 4 && y < size + 4 && x < size + 4 && modules[y - 4][x - 4];
  };
  const std::string black = "\x1b[30;47m", reset = "\x1b[0m";

  std::vector<std::string> coloured = phone::qrTerminalLines(modules, phone::QrColours::BlackOnWhite);
  ASSERT_EQ(coloured.size(), static_cast<size_t>((total + 1) / 2));
  for (std::string &line : coloured) {
    ASSERT_TRUE(line.starts_with(black) && line.ends_with(reset)) << line;
    line = line.substr(black.size(), line.size() - black.size() - reset.size());
  }
  const auto shown = drawnHalves(coloured);
  // The lines' last half row, past the quiet zone, is white as well.
  for (int y = 0; y < total + 1; ++y) {
    ASSERT_EQ(shown[y].size(), static_cast<size_t>(total));
    for (int x = 0; x < total; ++x)
      ASSERT_EQ(shown[y][x], dark(y, x)) << "module " << x << ", " << y;
  }

  const std::vector<std::string> plain = phone::qrTerminalLines(modules, phone::QrColours::Plain);
  for (const std::string &line : plain)
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  const auto light = drawnHalves(plain);
  for (int y = 0; y < total; ++y)
    for (int x = 0; x < total; ++x)
      ASSERT_EQ(light[y][x], !dark(y, x)) << "module " << x << ", " << y;
}

// korvane serve draws the code in colour on a terminal (here a pseudo
// terminal as its standard output) and plain into a file.
TEST(TerminalQrCode, ServeColoursTheCodeOnATerminalOnly) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname(master) == nullptr)
    GTEST_SKIP() << "no pseudo terminal here";
  const std::string terminal = ::ptsname(master);
  // Held open here as well, so that what korvane wrote stays readable after it ends.
  const int held = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const std::vector<std::string> serve = {"serve", "--device", "Test", "--bind", "127.0.0.1", "--http-port", "0"};
  for (const bool onTerminal : {true, false}) {
    SCOPED_TRACE(onTerminal ? "a terminal" : "a file");
    const ProgramCopy copy;
    const std::string program = (copy.path() / "korvane").string();
    const std::string outFile = (copy.path() / "out.txt").string(), errFile = (copy.path() / "err.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, onTerminal ? terminal.c_str() : outFile.c_str(),
                                     onTerminal ? O_WRONLY | O_NOCTTY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &a : serve)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // The terminal's output read as it comes, until korvane says how to end.
    std::string shown;
    const auto start = std::chrono::steady_clock::now();
    while (test::readFile(errFile).find("Ctrl+C ends") == std::string::npos &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      pollfd p{master, POLLIN, 0};
      char buffer[4096];
      if (onTerminal && ::poll(&p, 1, 20) > 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        shown.append(buffer, static_cast<size_t>(n > 0 ? n : 0));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    ::kill(pid, SIGTERM);
    const KorvaneRun run = test::finishKorvane(copy, pid, std::chrono::seconds(10));
    for (pollfd p{master, POLLIN, 0}; onTerminal && ::poll(&p, 1, 100) > 0;) {
      char buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0)
        break;
      shown.append(buffer, static_cast<size_t>(n));
    }
    if (!onTerminal)
      shown = run.out;
    EXPECT_NE(shown.find("url: http://127.0.0.1:"), std::string::npos) << shown;
    const std::string firstLine = "\x1b[30;47m" + std::string(8, ' '); // the quiet zone's first modules, white
    if (onTerminal)
      EXPECT_NE(shown.find(firstLine), std::string::npos) << shown;
    else
      EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_NE(shown.find("\u2580"), std::string::npos) << shown;
  }
  ::close(held);
  ::close(master);
}

} // namespace
} // namespace korvane::cli
