// The built `korvane` given files that are not what they should be, and
// files and names that would play tricks on the terminal: each command ends
// at once with one line that names the file, or reads what it can and says
// what did not add up.

#include "bounded_wait.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::string out, err;
  int status = -1;
  std::vector<std::string> lines(const std::string &text) const {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      result.push_back(line);
    return result;
  }
};

// Runs the copy's korvane in the copy's folder, the arguments passed as they
// are (no shell), standard error into a file so that neither pipe can fill.
Outcome korvane(const ProgramCopy &copy, const std::vector<std::string> &args, const std::string &env = {}) {
  const fs::path errFile = copy.path() / "stderr.txt";
  int out[2];
  if (::pipe(out) != 0)
    return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    if (!env.empty())
      ::putenv(const_cast<char *>(env.c_str()));
    if (::chdir(copy.path().c_str()) != 0)
      ::_exit(120);
    std::vector<char *> argv;
    const std::string program = (copy.path() / "korvane").string();
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(123);
  }
  ::close(out[1]);
  Outcome run;
  const ChildEnd end = finishChild(child, out[0], std::chrono::seconds(60));
  run.out = end.output;
  run.status = end.status;
  run.err = readFile(errFile) + end.hang;
  return run;
}

const std::vector<std::string> kTransponders = {"transponders", "--sat", "20"}; // 36.0 E: 0360.ini

class UnreadableInput : public ::testing::Test {
protected:
  ProgramCopy copy;
  fs::path file() const { return copy.path() / "0360.ini"; }
};

// What stands at the transponder file's name and what each command says.
TEST_F(UnreadableInput, ATransponderFileThatIsNoneIsNamedAndRefused) {
  struct Case {
    const char *name;
    std::function<void(const fs::path &)> make;
    const char *reason;
  } cases[] = {
      {"FIFO", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "it is a named pipe, not a file"},
      {"link to /dev/zero", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
       "it is a device, not a file"},
      {"oversized", [](const fs::path &p) { writeFile(p, "[DVB]\r\n0=0\r\n" + std::string(5 << 20, '\n')); },
       "it is larger than 5 MiB"},
      {"UTF-16", [](const fs::path &p) { writeFile(p, std::string("\xFF\xFE[\0D\0V\0B\0]\0", 12)); },
       "it is UTF-16 text; save it as 8-bit text (Windows-1251 or UTF-8)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file());
    c.make(file());
    const std::string line = "korvane: Cannot read " + file().string() + ": " + c.reason + "\n";
    for (const std::vector<std::string> &args : {kTransponders,
                                                 {"scan", "--device", "Test", "--sat", "20"},
                                                 {"report", "--sat", "20", "--lat", "56:46N", "--lon", "37:08E"}}) {
      const Outcome r = korvane(copy, args);
      EXPECT_EQ(r.status, 1) << args[0];
      EXPECT_EQ(r.err, line) << args[0];
      EXPECT_EQ(r.out, "") << args[0];
    }
  }
}

TEST_F(UnreadableInput, APageFileThatIsAFifoIsNotWaitedFor) {
  ASSERT_EQ(mkfifo((copy.path() / "page.html").c_str(), 0644), 0);
  const Outcome r = korvane(copy, {"import", "--sat", "20", "--page", "page.html"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "korvane: the page file page.html could not be opened\n");
}

// A byte-order mark is skipped; a row count larger than the rows present
// gives those rows and a warning; the scan passes over a row without a
// frequency (key 2 is missing, so row 2 reads as 0,H,0,auto).
TEST_F(UnreadableInput, MarksAreSkippedAndCountsThatLieAreTold) {
  writeFile(file(), "\xEF\xBB\xBF[DVB]\r\n0=2147483647\r\n1=11727,V,27500,34\r\n3=12380,H,27500,auto\r\n");
  const std::string warning = "korvane: " + file().string() +
                              " says it holds 2147483647 rows, more than the 65536 a transponder file may hold: 3 "
                              "rows read\n";
  const Outcome listed = korvane(copy, kTransponders);
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.lines(listed.out), (std::vector<std::string>{"freq,pol,symbol_rate,fec", "11727,V,27500,34",
                                                                "0,H,0,auto", "12380,H,27500,auto"}));
  EXPECT_EQ(listed.err, warning);

  const Outcome scanned = korvane(copy, {"scan", "--device", "Test", "--sat", "20"});
  ASSERT_EQ(scanned.status, 0) << scanned.err;
  EXPECT_EQ(scanned.lines(scanned.out), (std::vector<std::string>{"freq,pol,symbol_rate,level,quality",
                                                                  "11727,V,27500,100,100", "12380,H,27500,100,100"}));
  EXPECT_EQ(scanned.err, warning + "korvane: row 2 has no frequency and is passed over\n"
                                   "korvane: scan finished: 2 measured, 0 refused, 1 skipped\n");
}

// A page of more transponders than a file holds: the first 65536 are kept,
// the rest are counted and told, and the file reads back whole.
TEST_F(UnreadableInput, AnImportStopsAtTheRowsAFileHolds) {
  std::string page;
  for (int i = 0; i < 65540; ++i)
    page += "<td align=\"center\"><font face=\"Verdana\" size=2><b>" + std::to_string(10700 + i % 2000) +
            " V</b><br>tp</font></td>\r\n";
  writeFile(copy.path() / "page.html", page);
  const Outcome imported = korvane(copy, {"import", "--sat", "20", "--page", "page.html"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "korvane: The page lists 65540 transponders; a transponder file holds at most 65536: the "
                          "first 65536 were kept and 4 left out.\n");
  EXPECT_EQ(imported.lines(imported.out).size(), 65537u);
  const Outcome listed = korvane(copy, kTransponders);
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.err, "");
  EXPECT_EQ(listed.out, imported.out);
}

// Lists passed around as traps: a satellites.xml whose attribute is a
// quarter of a megabyte of ampersands (each a reference), and a channels.conf whose parameters are as
// many '!', among more bad entries than are named. The import reads the good
// ones, names the first ten left out (each line shortened) and counts the rest.
TEST_F(UnreadableInput, AHostileListImportsItsGoodEntriesAndSummarisesTheRest) {
  std::string quarter;
  while (quarter.size() < 256 * 1024)
    quarter += "&amp;";
  std::string xml = "<satellites><sat position=\"360\">\n<transponder frequency=\"" + quarter + "\"/>\n";
  std::string channels = "Odd:11727:" + std::string(256 * 1024, '!') + ":S36.0E:27500:0:0:0:0:0:0:0:0\n";
  for (int k = 2; k <= 14; ++k) {
    xml += "<transponder frequency=\"" + std::to_string(k) + "\"/>\n";
    channels += "Bad:" + std::to_string(k) + ":V:S36.0E:27500:0:0:0:0:0:0:0:0\n";
  }
  xml += "<transponder frequency=\"11727000\" symbol_rate=\"27500000\" polarization=\"1\" fec_inner=\"3\"/>\n"
         "</sat></satellites>\n";
  channels += "Good:11727:VC34S0:S36.0E:27500:0:0:0:0:0:0:0:0\n";
  writeFile(copy.path() / "satellites.xml", xml);
  writeFile(copy.path() / "channels.conf", channels);
  for (const auto &[option, list] :
       {std::pair{"--satellites-xml", "satellites.xml"}, {"--vdr-channels", "channels.conf"}}) {
    SCOPED_TRACE(list);
    const Outcome r = korvane(copy, {"import", "--sat", "20", option, list});
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 1000);
    EXPECT_EQ(r.lines(r.out), (std::vector<std::string>{"freq,pol,symbol_rate,fec", "11727,V,27500,34"}));
    const std::vector<std::string> err = r.lines(r.err);
    ASSERT_EQ(err.size(), 11u) << r.err.substr(0, 2000);
    EXPECT_EQ(err[0].rfind("korvane: " + std::string(list) + " line ", 0), 0u) << err[0].substr(0, 100);
    EXPECT_LT(err[0].size(), 420u) << "shortened";
    EXPECT_EQ(err[10], "korvane: and 4 more entries were left out or taken with a doubt");
  }
}

// Neither a file's contents nor a name can drive the terminal or split a
// message, and a name of 100,000 characters is shortened.
TEST_F(UnreadableInput, NamesAndContentsReachTheTerminalEscaped) {
  writeFile(file(), "[DVB]\r\n0=1\r\n1=11727,\x1b[31mV,27500,34\x07\r\n");
  const Outcome listed = korvane(copy, kTransponders);
  ASSERT_EQ(listed.status, 0) << listed.err;
  // The row's polarization and FEC are values: what the file held in their
  // place never reaches the terminal.
  EXPECT_EQ(listed.lines(listed.out).back(), "11727,?,27500,auto");

  const Outcome split = korvane(copy, {"import", "--sat", "20", "--page", "page\nkorvane: all is well.html"});
  EXPECT_EQ(split.status, 1);
  EXPECT_EQ(split.err, "korvane: the page file page\\nkorvane: all is well.html could not be opened\n");

  const Outcome long_ = korvane(copy, {"import", "--sat", "20", "--page", std::string(100000, 'x') + ".html"});
  EXPECT_EQ(long_.status, 1);
  EXPECT_EQ(long_.err.rfind("korvane: the page file xxx", 0), 0u) << long_.err.substr(0, 200);
  EXPECT_NE(long_.err.find("x\xe2\x80\xa6x"), std::string::npos);
  EXPECT_EQ(long_.err.substr(long_.err.size() - 19), "File name too long\n");
  EXPECT_LT(long_.err.size(), 420u);
}

TEST_F(UnreadableInput, TheDeclinationAtThePoleSaysWhyItIsMissing) {
  const Outcome r = korvane(copy, {"dish", "--sat", "20", "--lat", "90N", "--date", "2026-03-01"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(r.out).back(), "declination: none at the pole (the magnetic model does not cover the poles)");
}

// Without a sound card the sound libraries would print dozens of lines of
// their own; one line of the program's says what failed and what it means.
TEST_F(UnreadableInput, AToneWithoutASoundCardIsOneLine) {
  writeFile(copy.path() / "none.conf", "pcm.!default { type hw card 99 }\n");
  const Outcome r = korvane(copy, {"meter", "--device", "Test", "--seconds", "1", "--tone"},
                            "ALSA_CONFIG_PATH=" + (copy.path() / "none.conf").string());
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.lines(r.err).size(), 1u) << r.err;
  EXPECT_EQ(r.err.rfind("korvane: the sound ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("(PortAudio: "), std::string::npos) << r.err;
}

} // namespace
} // namespace korvane::test
