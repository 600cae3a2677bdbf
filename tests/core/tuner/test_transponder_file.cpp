// Transponder files: the line split rules, the import of a chart page, and
// the file written and read back.

#include "bounded_wait.h"
#include "transponder_row.h"
#include "file_size_limit.h"
#include "program_copy.h"
#include "tuner/transponder_file.h"
#include "tuner/transponder_import.h"

#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;

namespace korvane {
void PrintTo(const Transponder &t, std::ostream *os) {
  *os << transponderLine(t) << " " << modulationText(t.modulation) << " L" << t.level << " Q" << t.quality;
}
} // namespace korvane

namespace {

using test::row;

TEST(TransponderLine, SplitRules) {
  struct Case {
    const char *line;
    Transponder row;
  } cases[] = {
      {"11727,V,27500,34", row(11727, "V", 27500, "34")},
      {"11727,V,27500,34,S2", row(11727, "V", 27500, "34,S2")}, // the FEC keeps its comma
      {"12380,H", row(12380, "H", 0, "auto")},                  // "H" is the symbol-rate text
      {"11727,V,27500", row(11727, "V", 27500, "auto")},
      {"-", row(0, "H", 0, "auto")}, // a missing key
      {",,,", row(0, "H", 0, "")},
      {"11x27,X,27.5,auto", row(0, "X", 0, "auto")},
  };
  for (const Case &c : cases)
    EXPECT_EQ(transponderFromLine(c.line), c.row) << c.line;
}

TEST(TransponderFile, RowsFromTheDvbSection) {
  struct Case {
    const char *text;
    size_t rows;
  } cases[] = {{"[DVB]\n0=abc\n1=11727,V,27500,34\n", 0},
               {"[DVB]\n0=-2\n1=11727,V,27500,34\n", 0},
               {"[SATTYPE]\n1=0130\n", 0},
               {"[DVB]\n0=3\n1=11727,V,27500,34\n3=12380,H,27500,23\n", 3}};
  for (const Case &c : cases)
    EXPECT_EQ(transpondersFromProfile(IniProfile::parse(c.text)).size(), c.rows) << c.text;
  const auto rows = transpondersFromProfile(IniProfile::parse(cases[3].text));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], row(0, "H", 0, "auto")); // key 2 is missing
}

// A count that says more than the file holds gives the rows up to the last
// one present, and a warning; it never invents rows past it.
TEST(TransponderFile, ACountLargerThanTheRowsPresentGivesTheRowsPresent) {
  struct Case {
    const char *text;
    size_t rows;
    const char *warning; // after "0130.ini says it holds "; "" for none
  } cases[] = {
      {"[DVB]\n0=2\n1=11727,V,27500,34\n", 1, "2 rows but its last row is row 1: 1 row read"},
      {"[DVB]\n0=2147483647\n1=11727,V,27500,34\n", 1,
       "2147483647 rows, more than the 65536 a transponder file may hold: 1 row read"},
      {"[DVB]\n0=5\n", 0, "5 rows but holds none: no rows read"},
      {"[DVB]\n0=4\n1=a\n2=b\n4=c\n", 4, ""},     // a gap inside stays a row
      {"[DVB]\n0=1\n1=a\n2=b\n", 1, ""},          // keys of an earlier, longer import
      {"[DVB]\n0=3\n01=a\n+2=b\n3 = c\n", 3, ""}, // only "3" names row 3
      {"[DVB]\n0=3\n01=a\n+2=b\n", 0, "3 rows but holds none: no rows read"},
  };
  for (const Case &c : cases) {
    const TransponderRows read = readTransponderRows(IniProfile::parse(c.text), "0130.ini");
    EXPECT_EQ(read.rows.size(), c.rows) << c.text;
    if (*c.warning)
      EXPECT_EQ(read.warnings, std::vector<std::string>{std::string("0130.ini says it holds ") + c.warning}) << c.text;
    else
      EXPECT_TRUE(read.warnings.empty()) << c.text;
  }
}

TEST(TransponderFile, NamedByPositionCode) {
  EXPECT_EQ(TransponderFile("/opt/korvane/", "3592"), "/opt/korvane/3592.ini");
}

TEST(TransponderFile, DayNumberCountsFrom2000January5) {
  EXPECT_EQ(importDayNumber(DateTime::fromDays(36530.0)), 0); // 2000-01-05 0:00
  EXPECT_EQ(importDayNumber(DateTime::fromDays(36530.5)), 0); // a tie goes to the even day
  EXPECT_EQ(importDayNumber(DateTime::fromDays(36531.5)), 2);
  EXPECT_EQ(importDayNumber(DateTime::fromDays(46367.25)), 9837); // 2026-12-11 6:00
}

// The lines of one transponder of a chart page, as the site lays them out.
std::string chartTransponder(const std::string &freqPol, const std::string &system, const std::string &rate,
                             const std::string &eol = "\r\n") {
  return "<td align=\"center\"><font face=\"Verdana\" size=2><b>" + freqPol + "</b><br>tp 1</font></td>" + eol +
         "<td>Astra 1L</td>" + eol + "<td>beam</td>" + eol + "<td>Europe</td>" + eol + "<td>" + system + "</td>" + eol +
         "<td colspan=2><font face=\"Verdana\" size=1>" + rate + "</font></td>" + eol;
}

TEST(TransponderImport, PicksRowsByTheMarkers) {
  const std::string page = "<html>\r\n" + chartTransponder("11727 V", "DVB-S", "27500-3/4") +
                           chartTransponder("11739 H", "DVB-S2", "27500-2/3") +
                           chartTransponder("12188 L", "DVB-S", "27500-7/8", "\n") + "</html>";
  EXPECT_EQ(importTransponderPage(page),
            (std::vector<Transponder>{row(11727, "V", 27500, "34"), row(11739, "H", 27500, "23,S2"),
                                      row(12188, "L", 27500, "78")}));
  EXPECT_TRUE(importTransponderPage("<html><body>no chart</body></html>").empty());
}

TEST(TransponderImport, EachTransponderReadsOnlyItsOwnRateLine) {
  // The second transponder's rate line is missing: it must not take the
  // first one's symbol rate and FEC.
  std::string second = chartTransponder("12000 H", "DVB-S2", "x");
  second.replace(second.find("colspan=2"), 9, "colspan=3");
  const std::string page = chartTransponder("11727 V", "DVB-S2", "27500-3/4") + second;
  EXPECT_EQ(importTransponderPage(page),
            (std::vector<Transponder>{row(11727, "V", 27500, "34,S2"), row(12000, "H", 0, "")}));
}

TEST(TransponderImport, AMarkerNearThePageEndCountsMissingLinesAsUnmarked) {
  const std::string page = chartTransponder("11727 V", "DVB-S", "27500-3/4") +
                           "<td align=\"center\"><font face=\"Verdana\" size=2><b>12604 H</b><br>tp 2</td>\r\n"
                           "<td>DVB-S2</td>";
  EXPECT_EQ(importTransponderPage(page),
            (std::vector<Transponder>{row(11727, "V", 27500, "34"), row(12604, "H", 0, "")}));
}

TEST(TransponderImport, TextsThatAreNoNumbersLeaveTheirCellsAtZero) {
  const std::string page =
      chartTransponder("11.7 V", "DVB-S", "2750O-3/4") + chartTransponder("12000 V", "DVB-S", "27500-auto");
  EXPECT_EQ(importTransponderPage(page),
            (std::vector<Transponder>{row(0, "V", 0, "34"), row(12000, "V", 27500, "at")}));
  // A frequency line without its end marker: the row keeps its defaults there.
  std::string noEnd = chartTransponder("11727 V", "DVB-S", "27500-3/4");
  noEnd.replace(noEnd.find("</b><br>tp"), 10, "</b><br>");
  EXPECT_EQ(importTransponderPage(noEnd), (std::vector<Transponder>{row(0, "", 27500, "34")}));
}

TransponderFileHeader header(const char *code) {
  return {code, "Astra 1L", "11.12.2026", 9837, "https://korvane.example/"};
}

TEST(TransponderFileWrite, AnImportWrittenAndReadBack) {
  test::TempFolder folder;
  const std::string page =
      chartTransponder("11727 V", "DVB-S", "27500-3/4") + chartTransponder("11727 V", "DVB-S2", "27500-3/4");
  const auto rows = importTransponderPage(page);
  const std::string path = TransponderFile(folder.folder(), "0192");
  ASSERT_TRUE(writeTransponderFile(path, header("0192"), rows));
  EXPECT_EQ(test::readFile(path), "[SATTYPE]\r\n1=0192\r\n2=Astra 1L\r\n"
                                  "[DVB]\r\n0=2\r\n1=11727,V,27500,34\r\n2=11727,V,27500,34,S2\r\n"
                                  "[UPDATE]\r\n0=11.12.2026\r\n1=9837\r\n2=https://korvane.example/\r\n");
  EXPECT_EQ(loadTransponderFile(path).value, rows);
  EXPECT_EQ(loadTransponderFile(TransponderFile(folder.folder(), "0130")).value,
            std::vector<Transponder>{}); // no file: no rows, and no error
}

TEST(TransponderFileWrite, FortyRowsOverFiftyKeepTheOldKeysButReadForty) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0130");
  ASSERT_TRUE(writeTransponderFile(path, header("0130"), std::vector<Transponder>(50, row(11000, "V", 27500, "34"))));
  ASSERT_TRUE(writeTransponderFile(path, header("0130"), std::vector<Transponder>(40, row(12000, "H", 22000, "56"))));
  const IniProfile p = IniProfile::parse(test::readFile(path));
  EXPECT_EQ(p.value("DVB", "0"), "40");
  EXPECT_EQ(p.value("DVB", "40"), "12000,H,22000,56");
  EXPECT_EQ(p.value("DVB", "50"), "11000,V,27500,34");
  const auto rows = *loadTransponderFile(path);
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows.back(), row(12000, "H", 22000, "56"));
}

TEST(TransponderFileWrite, PositionsKeepTheirOwnFiles) {
  test::TempFolder folder;
  ASSERT_TRUE(
      writeTransponderFile(TransponderFile(folder.folder(), "3592"), header("3592"), {row(11000, "V", 1, "a")}));
  ASSERT_TRUE(
      writeTransponderFile(TransponderFile(folder.folder(), "3520"), header("3520"), {row(12000, "H", 2, "b")}));
  EXPECT_EQ(loadTransponderFile(folder.folder() + "3592.ini").value,
            (std::vector<Transponder>{row(11000, "V", 1, "a")}));
  EXPECT_EQ(loadTransponderFile(folder.folder() + "3520.ini").value,
            (std::vector<Transponder>{row(12000, "H", 2, "b")}));
}

// The outcome of `write` run by a user without write rights to `folder`.
// The superuser writes anywhere, so as root the write runs in a child process
// that first becomes the unprivileged user 65534; its outcome comes back
// through a pipe. None when that user cannot be become or cannot reach the
// folder.
std::optional<Status> writeAsUnprivilegedUser(const std::filesystem::path &folder,
                                              const std::function<Status()> &write) {
  if (geteuid() != 0)
    return write();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    constexpr uid_t kNobody = 65534;
    std::string report; // empty: the write did not run
    if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
        access(folder.c_str(), R_OK | X_OK) == 0) {
      const Status r = write();
      report = (r ? "1" : "0") + r.error;
    }
    const ssize_t written = ::write(pipeEnds[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  const korvane::test::ChildEnd end = korvane::test::finishChild(child, pipeEnds[0], std::chrono::seconds(30));
  const std::string &report = end.output;
  if (child < 0 || end.status != 0 || report.empty())
    return std::nullopt;
  return report[0] == '1' ? Status::ok() : Status::fail(report.substr(1));
}

TEST(TransponderFileWrite, AReadOnlyFolderGivesTheErrorAndKeepsTheOldFile) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0130");
  test::writeFile(path, "[DVB]\r\n0=0\r\n");
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  const auto r = writeAsUnprivilegedUser(
      folder.path(), [&] { return writeTransponderFile(path, header("0130"), {row(11000, "V", 1, "a")}); });
  chmod(folder.path().c_str(), 0755);
  if (!r)
    GTEST_SKIP() << "no user without write rights to the folder could be become";
  EXPECT_FALSE(*r);
  EXPECT_EQ(r->error, "Unable to write to " + path + ": Permission denied");
  EXPECT_EQ(test::readFile(path), "[DVB]\r\n0=0\r\n");
}

} // namespace

namespace {

// Failures that hold for every user, the superuser too.
TEST(TransponderFileWrite, ABlockedWriteGivesTheErrorAndKeepsTheOldFile) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0130");
  test::writeFile(path, "[DVB]\r\n0=0\r\n");
  auto r = [&] {
    const test::FileSizeLimit full(4); // the new file cannot be written whole
    return writeTransponderFile(path, header("0130"), {row(11000, "V", 1, "a")});
  }();
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, "Unable to write to " + path + ": File too large");
  EXPECT_EQ(test::readFile(path), "[DVB]\r\n0=0\r\n");
}

TEST(TransponderFile, AFolderInPlaceOfTheFileReadsAsNoRows) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0360");
  std::filesystem::create_directory(path);
  EXPECT_FALSE(loadTransponderFile(path).value);
  EXPECT_FALSE(writeTransponderFile(path, header("0360"), {row(11000, "V", 1, "a")}));
}

} // namespace

namespace {

// What is at a transponder file's name decides what is read: only a regular
// file within 5 MiB, as 8-bit text (a UTF-8 byte-order mark skipped). Each
// other kind is refused at once, with a message naming the file; none hangs
// (a FIFO without a writer would block a plain open) or fills the memory.
TEST(TransponderFileRead, OnlyARegularFileOfTextWithinTheLimitIsRead) {
  const std::string dvb = "[DVB]\r\n0=1\r\n1=11727,V,27500,34\r\n";
  // UTF-16 little endian: each ASCII character followed by a NUL.
  std::string utf16;
  for (char c : dvb)
    utf16 += std::string{c, '\0'};
  struct Case {
    const char *name;
    std::function<void(const std::string &)> make;
    const char *problem; // "" when the row is read
  } cases[] = {
      {"plain", [&](const std::string &p) { test::writeFile(p, dvb); }, ""},
      {"UTF-8 mark", [&](const std::string &p) { test::writeFile(p, "\xEF\xBB\xBF" + dvb); }, ""},
      {"at the limit",
       [&](const std::string &p) {
         test::writeFile(p, dvb + ";" + std::string(5 * 1024 * 1024 - dvb.size() - 1, 'x'));
       },
       ""},
      {"over the limit",
       [&](const std::string &p) { test::writeFile(p, dvb + ";" + std::string(5 * 1024 * 1024 - dvb.size(), 'x')); },
       "it is larger than 5 MiB"},
      {"UTF-16 with its mark", [&](const std::string &p) { test::writeFile(p, "\xFF\xFE" + utf16); },
       "it is UTF-16 text; save it as 8-bit text (Windows-1251 or UTF-8)"},
      {"UTF-16 without a mark", [&](const std::string &p) { test::writeFile(p, utf16); },
       "it is UTF-16 text; save it as 8-bit text (Windows-1251 or UTF-8)"},
      {"FIFO", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "it is a named pipe, not a file"},
      {"folder", [](const std::string &p) { std::filesystem::create_directory(p); }, "it is a folder"},
      {"link to /dev/zero", [](const std::string &p) { std::filesystem::create_symlink("/dev/zero", p); },
       "it is a device, not a file"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string path = TransponderFile(folder.folder(), "0130");
    c.make(path);
    const Result<TransponderRows> file = readTransponderFile(path);
    // The loader passes the reader's and the parser's words on.
    const Result<std::vector<Transponder>> loaded = loadTransponderFile(path);
    if (*c.problem) {
      EXPECT_FALSE(file);
      EXPECT_EQ(file.error, "Cannot read " + path + ": " + c.problem);
      EXPECT_FALSE(loaded);
      EXPECT_EQ(loaded.error, file.error);
    } else {
      ASSERT_TRUE(file) << file.error;
      EXPECT_EQ(file->rows, (std::vector<Transponder>{row(11727, "V", 27500, "34")}));
      EXPECT_EQ(loaded.value, file->rows);
    }
  }
}

// An import updates the old file key by key, so it reads it first; a file it
// cannot read is left as it is and the message says it could not be read.
TEST(TransponderFileWrite, AnOldFileThatCannotBeReadIsLeftAsItIs) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0130");
  const std::string big = "[DVB]\r\n0=0\r\n;" + std::string(5 * 1024 * 1024, 'x');
  test::writeFile(path, big);
  const Status oversized = writeTransponderFile(path, header("0130"), {row(11000, "V", 1, "a")});
  EXPECT_EQ(oversized.error, "Cannot read " + path + ": it is larger than 5 MiB");
  EXPECT_EQ(std::filesystem::file_size(path), big.size());

  // Readable by its owner alone; the import runs as another user.
  const std::string old = "[DVB]\r\n0=0\r\n";
  test::writeFile(path, old);
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(path.c_str(), 0000), 0);
  }
  const auto r = writeAsUnprivilegedUser(
      folder.path(), [&] { return writeTransponderFile(path, header("0130"), {row(11000, "V", 1, "a")}); });
  chmod(path.c_str(), 0644);
  if (!r)
    GTEST_SKIP() << "no user without read rights to the file could be become";
  EXPECT_EQ(r->error, "Cannot read " + path + ": Permission denied");
  EXPECT_EQ(test::readFile(path), old);
}

TEST(TransponderFileWrite, AFifoInPlaceOfTheFileIsNotWritten) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0130");
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  const Status r = writeTransponderFile(path, header("0130"), {row(11000, "V", 1, "a")});
  EXPECT_EQ(r.error, "Unable to write to " + path + ": it is a named pipe, not a file");
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// The most rows a file holds are written, fit the size a reader takes and
// read back; one more is refused before anything is written.
TEST(TransponderFileWrite, AFileHoldsAtMost65536Rows) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0130");
  std::vector<Transponder> rows(65536, row(12345, "V", 27500, "56,S2"));
  ASSERT_TRUE(writeTransponderFile(path, header("0130"), rows));
  EXPECT_LT(std::filesystem::file_size(path), kMaxTransponderFileBytes);
  const Result<TransponderRows> back = readTransponderFile(path);
  ASSERT_TRUE(back) << back.error;
  EXPECT_TRUE(back->warnings.empty());
  EXPECT_EQ(back->rows, rows);

  rows.push_back(row(12346, "H", 27500, "34"));
  const Status more = writeTransponderFile(path, header("0130"), rows);
  EXPECT_EQ(more.error, "Unable to write to " + path + ": 65537 rows, more than the 65536 a transponder file may hold");
  EXPECT_EQ(readTransponderFile(path)->rows.size(), 65536u);
}

// A page of more transponders than a file holds: the import keeps the first
// 65536 and says how many it left out.
TEST(TransponderImport, StopsAtTheRowsAFileHolds) {
  std::string page;
  for (int i = 0; i < 65538; ++i)
    page += std::string(kFrequencyMarker) + std::to_string(10000 + i % 2000) + " V</b><br>tp\n";
  const ChartPageRows read = readChartPage(page);
  ASSERT_EQ(read.rows.size(), 65536u);
  EXPECT_EQ(read.dropped, 2u);
  EXPECT_EQ(read.rows.back().frequencyMhz, 10000 + 65535 % 2000);
  EXPECT_EQ(droppedRowsMessage(read), "The page lists 65538 transponders; a transponder file holds at most 65536: the "
                                      "first 65536 were kept and 2 left out.");
}

} // namespace
