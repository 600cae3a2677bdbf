// The transponder lists of other programs: dvbv5 scan tables, a receiver's
// satellites.xml and VDR's channels.conf, read into a satellite's rows and
// written from them. The small lists here are our own, written for these
// tests; the expected rows are read off them by hand.

#include "program_copy.h"
#include "tuner/dvbv5_table.h"
#include "tuner/satellites_xml.h"
#include "tuner/transponder_list_files.h"
#include "tuner/vdr_channels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane {
namespace {

Transponder row(int32_t mhz, const char *pol, int32_t ks, const char *fec) {
  Transponder r;
  r.frequencyMhz = mhz;
  r.polarization = polarizationOfLetter(pol);
  r.symbolRateKsps = ks;
  readFecFileText(fec, r);
  return r;
}

// A DVB-S2 row whose list names its modulation.
Transponder in8psk(Transponder r) {
  r.modulation = Modulation::Psk8;
  return r;
}

// Whether some warning holds every one of `parts`.
bool warned(const std::vector<std::string> &warnings, std::initializer_list<std::string> parts) {
  return std::any_of(warnings.begin(), warnings.end(), [&](const std::string &w) {
    return std::all_of(parts.begin(), parts.end(),
                       [&](const std::string &p) { return w.find(p) != std::string::npos; });
  });
}

std::string joined(const std::vector<std::string> &lines) {
  std::string out;
  for (const std::string &l : lines)
    out += l + "\n";
  return out;
}

// Two tables of one position, as dtv-scan-tables ships them: every
// [section] is an entry whatever its name; kHz and symbols/s.
constexpr const char *kTableOne = R"(# Our test satellite at 19.2E
[CHANNEL]
	DELIVERY_SYSTEM = DVBS
	FREQUENCY = 11727000
	POLARIZATION = VERTICAL
	SYMBOL_RATE = 27500000
	INNER_FEC = 3/4
	INVERSION = AUTO

[Some Broadcaster]
	DELIVERY_SYSTEM = DVBS2
	FREQUENCY = 11362000
	POLARIZATION = HORIZONTAL
	SYMBOL_RATE = 22000000
	INNER_FEC = 2/3
	MODULATION = PSK/8

[terrestrial by mistake]
	DELIVERY_SYSTEM = DVBT
	FREQUENCY = 514000000

[given in MHz]
	DELIVERY_SYSTEM = DVBS
	FREQUENCY = 12207
	POLARIZATION = HORIZONTAL
	SYMBOL_RATE = 27500000

[CHANNEL]
	DELIVERY_SYSTEM = DVBS
	FREQUENCY = 12603000
	POLARIZATION = HORIZONTAL
	SYMBOL_RATE = 22000
	INNER_FEC = 5/6

[CHANNEL]
	DELIVERY_SYSTEM = DVBS
	FREQUENCY = 12515000
	SYMBOL_RATE = 22000000
)";

constexpr const char *kTableTwo = R"([CHANNEL]
	DELIVERY_SYSTEM = DVBS2
	FREQUENCY = 10714250
	POLARIZATION = LEFT
	SYMBOL_RATE = 2893500
	INNER_FEC = 9/10
[CHANNEL]
	DELIVERY_SYSTEM = DVBS
	FREQUENCY = 11727000
	POLARIZATION = VERTICAL
	SYMBOL_RATE = 29900000
	INNER_FEC = AUTO
[CHANNEL]
	FREQUENCY = 3900000
	POLARIZATION = RIGHT
	SYMBOL_RATE = 28000000
)";

TEST(Dvbv5Table, MergesTheTablesOfOnePositionAndTellsWhatMakesNoSense) {
  TransponderSet set;
  readDvbv5Table(kTableOne, "Test-1A-19.2E", set);
  readDvbv5Table(kTableTwo, "Test-1B-19.2E", set);
  const ImportedRows read = set.take();
  // By frequency: 10714.25 MHz is 10714 (halves to even), 2893.5 ks/s 2894
  // (to even); a table without DELIVERY_SYSTEM is DVB-S; 11727 V of the second
  // table is the first table's transponder again.
  const std::vector<Transponder> expected = {row(3900, "R", 28000, "auto"), row(10714, "L", 2894, "91,S2"),
                                             in8psk(row(11362, "H", 22000, "23,S2")), row(11727, "V", 27500, "34")};
  EXPECT_EQ(read.rows, expected);
  EXPECT_EQ(read.warnings.size(), 5u) << joined(read.warnings);
  EXPECT_TRUE(warned(read.warnings, {"Test-1A-19.2E line 18", "DVBT", "left out"}));
  EXPECT_TRUE(warned(read.warnings, {"Test-1A-19.2E line 22", "12207 kHz", "given in MHz"}));
  EXPECT_TRUE(warned(read.warnings, {"Test-1A-19.2E line 28", "22000 symbols/s", "ksymbols/s"}));
  EXPECT_TRUE(warned(read.warnings, {"Test-1A-19.2E line 35", "no POLARIZATION"}));
  EXPECT_TRUE(warned(read.warnings, {"Test-1B-19.2E line 7", "29900 ks/s", "Test-1A-19.2E line 2", "is kept"}));
}

TEST(Dvbv5Table, PositionOfATablesFileName) {
  const std::pair<const char *, std::optional<PositionTenths>> cases[] = {
      {"Astra-1KR-19.2E", 192}, {"Eutelsat5_5.0W", -50},      {"AMC10_C-135.0W", -1350},
      {"ABS-7-116.1E", 1161},   {"Intelsat-11-43.0W", -430},  {"Hotbird-13E-13.0E", 130},
      {"README", std::nullopt}, {"Odd-181.0E", std::nullopt}, {"Odd-19.25E", std::nullopt}};
  for (const auto &[name, position] : cases)
    EXPECT_EQ(positionOfScanTableName(name), position) << name;
}

constexpr const char *kSatellitesXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<!-- our own list, for the tests -->
<satellites>
	<sat name="Test 1A &amp; 1B (19.2E)" flags="1" position="192">
		<transponder frequency="11727000" symbol_rate="27500000" polarization="1" fec_inner="3" system="0" modulation="1"/>
		<transponder frequency="11362000" symbol_rate="22000000" polarization="0" fec_inner="2" system="1" modulation="2"/>
		<transponder frequency="12207" symbol_rate="27500000" polarization="0" fec_inner="3"/>
		<transponder frequency="12515000" symbol_rate="22000000" polarization="7" fec_inner="4"/>
	</sat>
	<sat name="Test 9 (18.0W)" flags="0" position="-180">
		<transponder frequency="11000000" symbol_rate="30000000" polarization="1" fec_inner="4" system="0"/>
	</sat>
	<sat name="Test 9 C-band (18.0W)" flags="0" position="-181">
		<transponder frequency="3740000" symbol_rate="6110000" polarization="3" fec_inner="9" system="1"/>
	</sat>
	<sat name="Test 10 (17.9W)" flags="0" position="-179">
		<transponder frequency="12000000" symbol_rate="27500000" polarization="0" fec_inner="0"/>
	</sat>
</satellites>
)xml";

TEST(SatellitesXml, TakesTheElementsOfAPositionWithItsCBandNeighbour) {
  struct Case {
    PositionTenths position;
    std::vector<Transponder> rows;
    size_t warnings;
  };
  const Case cases[] = {
      // 19.2E: the two nonsense entries (a frequency in MHz, polarization 7)
      // are told and left out.
      {192, {in8psk(row(11362, "H", 22000, "23,S2")), row(11727, "V", 27500, "34")}, 2},
      // 18.0W: its own element and the C-band one a tenth west of it; 17.9W,
      // a tenth east but no C-band element, is another satellite.
      {-180, {row(3740, "R", 6110, "91,S2"), row(11000, "V", 30000, "56")}, 0},
      {-179, {row(12000, "H", 27500, "auto")}, 0},
  };
  for (const Case &c : cases) {
    TransponderSet set;
    ASSERT_TRUE(readSatellitesXml(kSatellitesXml, "satellites.xml", c.position, set));
    const ImportedRows read = set.take();
    EXPECT_EQ(read.rows, c.rows) << c.position;
    EXPECT_EQ(read.warnings.size(), c.warnings) << joined(read.warnings);
  }
  TransponderSet set;
  readSatellitesXml(kSatellitesXml, "satellites.xml", 192, set);
  const ImportedRows read = set.take();
  EXPECT_TRUE(warned(read.warnings, {"satellites.xml line 7", "12207 kHz", "given in MHz"}));
  EXPECT_TRUE(warned(read.warnings, {"satellites.xml line 8", "polarization \"7\""}));
}

TEST(SatellitesXml, RefusesWhatIsNoList) {
  const std::pair<const char *, const char *> cases[] = {
      {"<html><body>no list</body></html>", "no <satellites> list"},
      {"<satellites>\n<sat name=\"x\" position=\"192\">\n<transponder frequency=\"1", "breaks off at line 3"},
      {"<satellites><sat name=x position=192></sat></satellites>", "not well formed"},
  };
  for (const auto &[text, problem] : cases) {
    TransponderSet set;
    const Status read = readSatellitesXml(text, "list.xml", 192, set);
    ASSERT_FALSE(read) << text;
    EXPECT_NE(read.error.find("Cannot read list.xml: "), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(problem), std::string::npos) << read.error;
  }
}

// The words of the warning for a transponder at 19.2E whose frequency is
// written `value`: the value as read, references replaced.
std::string frequencyAsRead(const std::string &value) {
  TransponderSet set;
  const std::string list = "<satellites><sat position=\"192\"><transponder frequency=\"" + value +
                           "\"/><transponder frequency=\"11727000\" symbol_rate=\"27500000\" "
                           "polarization=\"1\"/></sat></satellites>";
  EXPECT_TRUE(readSatellitesXml(list, "satellites.xml", 192, set));
  const ImportedRows read = set.take();
  EXPECT_EQ(read.rows, std::vector<Transponder>{row(11727, "V", 27500, "auto")}) << "the entry after it is read";
  const std::string start = "satellites.xml line 1: frequency \"", end = "\" is no number of kHz; left out";
  if (read.warnings.size() != 1 || !read.warnings[0].starts_with(start) || !read.warnings[0].ends_with(end))
    return "(not left out as expected: " + joined(read.warnings) + ")";
  return read.warnings[0].substr(start.size(), read.warnings[0].size() - start.size() - end.size());
}

// The words of the error for a list at 19.2E whose transponder frequency, on
// its second line, is written `value`.
std::string frequencyRefusal(const std::string &value) {
  TransponderSet set;
  const Status read = readSatellitesXml("<satellites>\n<sat position=\"192\"><transponder frequency=\"" + value +
                                            "\"/></sat></satellites>",
                                        "list.xml", 192, set);
  return read ? "(read)" : read.error;
}

// A reference runs to its ';', however many zeros it holds, and is replaced.
// A '&' that begins no reference, or one to an entity no list declares or to
// a character beyond Unicode, makes the list no XML: it is refused, naming
// the line.
TEST(SatellitesXml, ReferencesAreReplacedAndBrokenOnesRefuseTheList) {
  const std::pair<std::string, std::string> cases[] = {
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"&#x0000041;&#0000066;&#x00000041;", "ABA"},
      {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
  };
  for (const auto &[value, read] : cases)
    EXPECT_EQ(frequencyAsRead(value), read) << value;
  for (const char *broken : {"&", "&&amp;", "&#65", "&bogus;", "&#;", "&#x;", "&#x110000;"}) {
    const std::string refusal = frequencyRefusal(broken);
    EXPECT_EQ(refusal.find("Cannot read list.xml: the markup at line 2 is not well formed: "), 0u) << refusal;
  }
}

// Values of a quarter of a megabyte: one of references is read once through
// and shown with them replaced; one of '&' that no ';' ends is refused where
// it begins.
TEST(SatellitesXml, LongValuesAreReadOrRefusedInOnePass) {
  std::string references, shown;
  while (references.size() < 256 * 1024) {
    references += "&amp;&#65;";
    shown += "&A";
  }
  EXPECT_EQ(frequencyAsRead(references), shown);
  for (const std::string &piece : {std::string("&"), std::string("&#1234567&amp&")}) {
    std::string value;
    while (value.size() < 256 * 1024)
      value += piece;
    EXPECT_EQ(frequencyRefusal(value).find("Cannot read list.xml: the markup at line 2 is not well formed: "), 0u)
        << piece;
  }
}

// The list is read in the encoding its declaration names: a Latin-1 list
// with "Türksat C-band" in its bytes takes the C-band element a tenth off
// the slot, and a value with a degree sign is shown in UTF-8. The same bytes
// declared UTF-8 are no text of that encoding.
TEST(SatellitesXml, ReadsTheEncodingItsDeclarationNames) {
  const auto list = [](const char *encoding) {
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
           "\"?>\n<satellites>\n<sat name=\"T\xFCrksat 42E C-band\" position=\"421\">\n"
           "<transponder frequency=\"3740000\" symbol_rate=\"6110000\" polarization=\"3\"/>\n"
           "<transponder frequency=\"12\xB0\"/>\n</sat>\n</satellites>\n";
  };
  TransponderSet set;
  ASSERT_TRUE(readSatellitesXml(list("ISO-8859-1"), "list.xml", 420, set));
  const ImportedRows read = set.take();
  EXPECT_EQ(read.rows, std::vector<Transponder>{row(3740, "R", 6110, "auto")});
  EXPECT_EQ(read.warnings,
            std::vector<std::string>{"list.xml line 5: frequency \"12\xC2\xB0\" is no number of kHz; left out"});
  TransponderSet utf8;
  const Status refused = readSatellitesXml(list("UTF-8"), "list.xml", 420, utf8);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error.find("Cannot read list.xml: the markup at line "), 0u) << refused.error;
  EXPECT_NE(refused.error.find("is not well formed"), std::string::npos) << refused.error;
}

// A list needs no document type declaration, and one could declare entities
// that reach outside the file: any is refused. The reader compares each
// attribute of a tag, and each one a declaration declares, with every one
// before it: a tag of thousands, or a declaration too long to be a list's,
// is refused before it is read to its end.
TEST(SatellitesXml, RefusesADocumentTypeDeclarationAndTagsNoListHolds) {
  std::string attributes = "<satellites>\n<sat position=\"192\"";
  for (int i = 0; i < 20000; ++i)
    attributes += " a" + std::to_string(i) + "=\"\"";
  std::string declarations = "<!DOCTYPE satellites [\n";
  for (int i = 0; i < 5000; ++i)
    declarations += "<!ATTLIST sat a" + std::to_string(i) + " CDATA \"x\">";
  const std::pair<std::string, std::string> cases[] = {
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE satellites SYSTEM \"satellites.dtd\">\n<satellites/>",
       "at line 2, a document type declaration (<!DOCTYPE ...>) is not accepted"},
      {"<!DOCTYPE satellites [\n<!ENTITY f SYSTEM \"file:///etc/hostname\">\n]>\n<satellites>\n<sat position=\"192\">"
       "<transponder frequency=\"&f;\"/></sat></satellites>",
       "at line 3, a document type declaration (<!DOCTYPE ...>) is not accepted"},
      {attributes + "/>\n</satellites>", "a tag at line 2 holds more than 256 attributes"},
      {declarations + "]>\n<satellites/>",
       "at line 2, a declaration or comment before the first element runs longer than 64 KiB"},
  };
  for (const auto &[text, problem] : cases) {
    TransponderSet set;
    const Status read = readSatellitesXml(text, "list.xml", 192, set);
    EXPECT_FALSE(read) << text.substr(0, 80);
    EXPECT_EQ(read.error, "Cannot read list.xml: " + problem);
  }
}

constexpr const char *kChannels = R"(:Group one
Test One;Test:11727:VC34M2O35S0:S19.2E:27500:101=2:102=deu@3:0:0:1001:1:1011:0
Test Two;Test:11727:VC34M2O35S0:S19.2E:27500:201=2:202=deu@3:0:0:1002:1:1011:0
Test Three HD;Test:11362:HC23M5O35S1:S19.2E:22000:301=27:302=deu@3:0:0:1003:1:1012:0
Elsewhere;Test:11000:VC56M2O35S0:S13.0E:27500:401:402:0:0:1004:1:1013:0
Terrestrial;Test:514000000:B8C23D12G8M16T8Y0:T:27500:501:502:0:0:1005:1:1014:0
Circular;Test:10714:LC910M5O20S1:S19.2E:2894:601:602:0:0:1006:1:1015:0
Broken;Test:11727000:VC34M2O35S0:S19.2E:27500:701:702:0:0:1007:1:1016:0
Short;Test:11900:VC34:S19.2E
)";

TEST(VdrChannels, OneRowForEachTransponderOfThePosition) {
  TransponderSet set;
  readVdrChannels(kChannels, "channels.conf", 192, set);
  const ImportedRows read = set.take();
  const std::vector<Transponder> expected = {in8psk(row(10714, "L", 2894, "91,S2")),
                                             in8psk(row(11362, "H", 22000, "23,S2")), row(11727, "V", 27500, "34")};
  EXPECT_EQ(read.rows, expected);
  EXPECT_EQ(read.warnings.size(), 2u) << joined(read.warnings);
  EXPECT_TRUE(warned(read.warnings, {"channels.conf line 8", "11727000 MHz"}));
  EXPECT_TRUE(warned(read.warnings, {"channels.conf line 9", "fields"}));
}

// A parameters field that is not letters with numbers is named once in
// its warning, however many of its characters are stray: a quarter of a
// megabyte of '!' gives one line of its own size, and the channels after it
// are read.
TEST(VdrChannels, AFieldOfPunctuationIsNamedOnce) {
  const std::string bangs(256 * 1024, '!');
  for (const std::string &field : {bangs, "V" + bangs, std::string("VC34!")}) {
    TransponderSet set;
    readVdrChannels("Odd:11727:" + field + ":S19.2E:27500:0:0:0:0:0:0:0:0\n" + kChannels, "channels.conf", 192, set);
    const ImportedRows read = set.take();
    EXPECT_EQ(read.rows.size(), 3u);
    ASSERT_EQ(read.warnings.size(), 3u) << field.substr(0, 10);
    EXPECT_EQ(read.warnings[0],
              "channels.conf line 1: the parameters " + field + " are not letters with numbers; left out");
  }
}

// A list of many bad entries: the first ten are named, in the order met, and
// the others counted; a list of nothing else says how many were left out.
TEST(TransponderLists, TheFirstTenLeftOutAreNamedAndTheRestCounted) {
  std::string table;
  for (int k = 1; k <= 25; ++k)
    table += "[bad " + std::to_string(k) + "]\nFREQUENCY = " + std::to_string(k) + "\n";
  TransponderSet set;
  readDvbv5Table(table + "[good]\nFREQUENCY = 11727000\nPOLARIZATION = VERTICAL\nSYMBOL_RATE = 27500000\n", "T", set);
  const ImportedRows read = set.take();
  EXPECT_EQ(read.rows, std::vector<Transponder>{row(11727, "V", 27500, "auto")});
  ASSERT_EQ(read.warnings.size(), kMostNamedWarnings);
  for (size_t i = 0; i < read.warnings.size(); ++i)
    EXPECT_EQ(read.warnings[i].rfind(
                  "T line " + std::to_string(2 * i + 1) + ": frequency " + std::to_string(i + 1) + " kHz", 0),
              0u)
        << read.warnings[i];
  EXPECT_EQ(read.moreWarnings, 15u);
  EXPECT_EQ(read.warningCount(), 25u);
  EXPECT_EQ(moreWarningsText(read), "and 15 more entries were left out or taken with a doubt");
  EXPECT_EQ(moreWarningsText(ImportedRows{}), "");

  test::TempFolder folder;
  const std::string file = (folder.path() / "T-19.2E").string();
  test::writeFile(file, table);
  const auto none = importTransponderLists(TransponderListFormat::ScanTable, {file}, 192);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error, file + " lists no transponder at 19.2E that could be used (25 left out)");
}

TEST(TransponderListFiles, GuessesTheKindOfAList) {
  EXPECT_EQ(guessListFormat(kTableOne), TransponderListFormat::ScanTable);
  EXPECT_EQ(guessListFormat(kSatellitesXml), TransponderListFormat::SatellitesXml);
  EXPECT_EQ(guessListFormat(kChannels), TransponderListFormat::VdrChannels);
  EXPECT_EQ(guessListFormat("[DVB]\n0=1\n1=11727,V,27500,34\n"), std::nullopt);
  EXPECT_EQ(guessListFormat("just words"), std::nullopt);
}

// Every kind written and read back gives the rows again: both systems, the
// four polarizations, a code rate and none.
TEST(TransponderListFiles, ExportsReadBackAsTheSameRows) {
  const std::vector<Transponder> rows = {row(3740, "R", 6110, "91,S2"), row(10714, "L", 2894, "auto"),
                                         row(11362, "H", 22000, "23,S2"), row(11727, "V", 27500, "34"),
                                         row(12207, "H", 27500, "auto,S2")};
  for (const TransponderListFormat format :
       {TransponderListFormat::ScanTable, TransponderListFormat::SatellitesXml, TransponderListFormat::VdrChannels}) {
    test::TempFolder folder;
    const ExportedList list = exportTransponderList(format, rows, "Test 1A", -8);
    EXPECT_TRUE(list.warnings.empty()) << formatName(format) << ": " << joined(list.warnings);
    const auto file = folder.path() / "list";
    test::writeFile(file, list.text);
    EXPECT_EQ(guessListFormat(list.text), format) << list.text;
    const Result<ImportedRows> back = importTransponderLists(format, {file.string()}, -8);
    ASSERT_TRUE(back) << formatName(format) << ": " << back.error;
    EXPECT_EQ(back->rows, rows) << formatName(format) << ":\n" << list.text;
    EXPECT_TRUE(back->warnings.empty()) << joined(back->warnings);
  }
}

TEST(TransponderListFiles, AnExportLeavesOutRowsItCannotWrite) {
  const std::vector<Transponder> rows = {row(11727, "V", 27500, "34"), row(12380, "X", 27500, "34"),
                                         row(0, "H", 27500, "34"), row(11000, "H", 0, "auto")};
  for (const TransponderListFormat format :
       {TransponderListFormat::ScanTable, TransponderListFormat::SatellitesXml, TransponderListFormat::VdrChannels}) {
    const ExportedList list = exportTransponderList(format, rows, "Test", 192);
    EXPECT_EQ(list.warnings.size(), 3u) << joined(list.warnings);
    EXPECT_TRUE(warned(list.warnings, {"12380,?,27500,34", "polarization"}));
    EXPECT_NE(list.text.find("11727"), std::string::npos);
    EXPECT_EQ(list.text.find("12380"), std::string::npos);
  }
}

// A satellites.xml numbers the code rates from 1/2 up: a row of 1/3 (DVB-S2,
// QPSK) is written with an automatic FEC and the user is told; the other two
// kinds keep it.
TEST(TransponderListFiles, ACodeRateASatellitesXmlCannotNameIsSaid) {
  const std::vector<Transponder> rows = {row(11362, "H", 22000, "13,S2"), row(11727, "V", 27500, "34")};
  const ExportedList xml = exportTransponderList(TransponderListFormat::SatellitesXml, rows, "Test", 192);
  ASSERT_EQ(xml.warnings.size(), 1u) << joined(xml.warnings);
  EXPECT_TRUE(warned(xml.warnings, {"11362 MHz H", "1/3", "automatic"})) << joined(xml.warnings);
  EXPECT_NE(xml.text.find("frequency=\"11362000\" symbol_rate=\"22000000\" polarization=\"0\" fec_inner=\"0\" "
                          "system=\"1\""),
            std::string::npos)
      << xml.text;
  for (const TransponderListFormat format : {TransponderListFormat::ScanTable, TransponderListFormat::VdrChannels})
    EXPECT_TRUE(exportTransponderList(format, rows, "Test", 192).warnings.empty()) << formatName(format);
}

TEST(TransponderListFiles, AnImportThatFindsNothingFailsSoThatNoFileIsEmptied) {
  test::TempFolder folder;
  test::writeFile(folder.path() / "channels.conf", kChannels);
  test::writeFile(folder.path() / "satellites.xml", kSatellitesXml);
  std::filesystem::create_directory(folder.path() / "dvb-s");
  test::writeFile(folder.path() / "dvb-s" / "Test-1A-19.2E", kTableOne);
  test::writeFile(folder.path() / "dvb-s" / "Test-1B-19.2E", kTableTwo);
  test::writeFile(folder.path() / "dvb-s" / "Other-13.0E", "[CHANNEL]\n\tFREQUENCY = 12207\n");

  const std::string conf = (folder.path() / "channels.conf").string();
  const auto none = importTransponderLists(TransponderListFormat::VdrChannels, {conf}, 70);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error, conf + " lists no transponder at 7.0E");
  const auto wrongKind =
      importTransponderLists(TransponderListFormat::ScanTable, {(folder.path() / "satellites.xml").string()}, 192);
  ASSERT_FALSE(wrongKind);
  EXPECT_NE(wrongKind.error.find("it is a satellites.xml, not a DVB scan table"), std::string::npos) << wrongKind.error;
  const auto missing = importTransponderLists(TransponderListFormat::VdrChannels, {conf + ".gone"}, 192);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error.find("Cannot read " + conf + ".gone"), 0u) << missing.error;

  const std::string tables = folder.folder() + "dvb-s/";
  const auto merged = importScanTables(tables, 192);
  ASSERT_TRUE(merged) << merged.error;
  EXPECT_EQ(merged->rows.size(), 4u);
  const auto onlyNonsense = importScanTables(tables, 130);
  ASSERT_FALSE(onlyNonsense);
  EXPECT_EQ(onlyNonsense.error, tables + "Other-13.0E lists no transponder at 13.0E that could be used (1 left out)");
  const auto noTable = importScanTables(tables, 282);
  ASSERT_FALSE(noTable);
  EXPECT_EQ(noTable.error, "the scan tables in " + tables + " hold none for 28.2E");
  const auto noFolder = importScanTables(folder.folder() + "nothing/", 192);
  ASSERT_FALSE(noFolder);
  EXPECT_NE(noFolder.error.find("the package dtv-scan-tables installs them"), std::string::npos);
}

TEST(TransponderLists, PositionsInTenths) {
  EXPECT_EQ(positionOfCode("0192"), 192);
  EXPECT_EQ(positionOfCode("3592"), -8);
  EXPECT_EQ(positionOfCode("1800"), 1800);
  EXPECT_EQ(positionOfCode("3600"), std::nullopt);
  EXPECT_EQ(positionOfCode("19.2"), std::nullopt);
  EXPECT_EQ(positionText(-8), "0.8W");
  EXPECT_EQ(positionText(1161), "116.1E");
  EXPECT_EQ(parsePositionText("13e"), 130);
  EXPECT_EQ(parsePositionText("180.0W"), 1800);
}

} // namespace
} // namespace korvane
