// What a failing disk does to the files the program writes: the built
// `korvane` imports a chart page and saves a sun report into a program folder
// it may not write, or with the file size limited as on a full disk. Each time
// the command says what failed, exits with 1, and the file that was there
// stays as it was, with no temporary file left beside it.

#include "bounded_wait.h"
#include "program_copy.h"
#include "window_settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace korvane::test {
namespace {

constexpr uid_t kNobody = 65534;
// The child's exit status when its user cannot reach the program folder copy.
constexpr int kUnreachable = 120;

struct Fault {
  bool readOnlyFolder = false;
  long fileSizeLimit = 0;      // bytes; 0 for none
  bool unreadableFile = false; // the file is its owner's alone; the command runs as another user
};

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs the copy's korvane in the copy's folder under `fault`. A read-only
// folder is one its user may not write; as root, who may write anywhere, the
// command runs as the unprivileged user "nobody" instead.
Outcome korvaneUnder(const ProgramCopy &copy, const Fault &fault, const std::vector<std::string> &args) {
  const std::string config = (copy.path() / "config").string();
  int err[2];
  if (::pipe(err) != 0)
    return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::close(err[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    if ((fault.readOnlyFolder || fault.unreadableFile) && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(122);
    }
    if (::chdir(copy.path().c_str()) != 0)
      ::_exit(kUnreachable);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (fault.fileSizeLimit > 0) {
      // A write beyond the limit fails with EFBIG instead of ending the process.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(fault.fileSizeLimit), static_cast<rlim_t>(fault.fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ::_exit(121);
    }
    std::vector<char *> argv;
    const std::string program = (copy.path() / "korvane").string();
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(123);
  }
  ::close(err[1]);
  Outcome outcome;
  const ChildEnd end = finishChild(child, err[0], std::chrono::seconds(60));
  outcome.err = end.output + end.hang;
  outcome.status = end.status;
  return outcome;
}

// A chart page of `count` transponders as the chart site lays them out.
std::string chartPage(int count) {
  std::string page = "<html><body><table>\r\n";
  for (int i = 0; i < count; ++i)
    page += "<td align=\"center\"><font face=\"Verdana\" size=2><b>" + std::to_string(10700 + i * 10) +
            (i % 2 ? " V" : " H") + "</b><br>tp " + std::to_string(i) + "</font></td>\r\n" +
            "<td>name</td>\r\n<td>beam</td>\r\n<td>Europe</td>\r\n<td>DVB-S</td>\r\n" +
            "<td colspan=2><font face=\"Verdana\" size=1>27500-3/4</font></td>\r\n";
  return page + "</table></body></html>\r\n";
}

struct FaultCase {
  const char *name;
  Fault fault;
  const char *file;              // the file the command would replace
  std::vector<std::string> args; // the command
  const char *message;           // the start of what it says on standard error
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class DiskFaults : public ::testing::TestWithParam<FaultCase> {
protected:
  // The site the window stored at its first start.
  void SetUp() override { storeWindowSettings(copy.path() / "config", firstStartSettings()); }
  ProgramCopy copy;
};

TEST_P(DiskFaults, TheOldFileStaysAndTheCommandSaysSo) {
  const FaultCase &c = GetParam();
  const std::string old = "the earlier file, which must survive\r\n";
  writeFile(copy.path() / c.file, old);
  writeFile(copy.path() / "page.html", chartPage(300));
  if (c.fault.readOnlyFolder)
    ::chmod(copy.path().c_str(), 0555);
  if (c.fault.unreadableFile)
    ::chmod((copy.path() / c.file).c_str(), ::geteuid() == 0 ? 0600 : 0000);
  // Run by root, the command runs as nobody: the folder is made nobody's, so
  // that it is a program folder its user may write (where the user's files
  // are kept) holding a file that user cannot read.
  if (c.fault.unreadableFile && ::geteuid() == 0 && ::chown(copy.path().c_str(), kNobody, kNobody) != 0)
    GTEST_SKIP() << "the program folder copy cannot be given to an unprivileged user";

  const Outcome outcome = korvaneUnder(copy, c.fault, c.args);
  if (::geteuid() == 0) [[maybe_unused]]
    const int back = ::chown(copy.path().c_str(), 0, 0);
  ::chmod(copy.path().c_str(), 0755);
  ::chmod((copy.path() / c.file).c_str(), 0644);
  if ((c.fault.readOnlyFolder || c.fault.unreadableFile) && outcome.status == kUnreachable)
    GTEST_SKIP() << "the program folder copy is not reachable for an unprivileged user";

  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_EQ(outcome.err.find(c.message), size_t(0)) << outcome.err;
  EXPECT_NE(outcome.err.find(c.file), std::string::npos) << "the message names the file: " << outcome.err;
  EXPECT_EQ(readFile(copy.path() / c.file), old);
  for (const auto &entry : fs::directory_iterator(copy.path()))
    EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file was left: " << entry.path();
}

// Row 20 is 36.0 E, whose transponder file is 0360.ini. Its report runs to
// about 40 KiB and the imported file of 300 transponders to about 7 KiB, both
// far beyond a limit of 2 KiB.
const std::vector<std::string> kImport = {"import", "--sat", "20", "--page", "page.html"};
const std::vector<std::string> kReport = {"report",   "--sat",  "20", "--date",   "2009-03-17", "--time",
                                          "12:43:30", "--zone", "3",  "--output", "korvane.txt"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskFaults,
    ::testing::Values(
        FaultCase{"ImportIntoAReadOnlyFolder", {true, 0}, "0360.ini", kImport, "korvane: Unable to write to"},
        FaultCase{"ImportOntoAFullDisk", {false, 2048}, "0360.ini", kImport, "korvane: Unable to write to"},
        FaultCase{"ReportIntoAReadOnlyFolder", {true, 0}, "korvane.txt", kReport, "korvane: Cannot save the report to"},
        FaultCase{"ReportOntoAFullDisk", {false, 2048}, "korvane.txt", kReport, "korvane: Cannot save the report to"},
        // The file the import would update cannot be read: it is not replaced,
        // and the message says it could not be read rather than written.
        FaultCase{"ImportOverAnUnreadableFile", {false, 0, true}, "0360.ini", kImport, "korvane: Cannot read"},
        FaultCase{"TranspondersOfAnUnreadableFile",
                  {false, 0, true},
                  "0360.ini",
                  {"transponders", "--sat", "20"},
                  "korvane: Cannot read"}),
    [](const auto &p) { return std::string(p.param.name); });

} // namespace
} // namespace korvane::test
