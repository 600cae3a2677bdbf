// The INI profile module: reading, key-by-key updates that keep the rest, and
// whole-file saving that never leaves a half-written file.

#include "file_size_limit.h"
#include "program_copy.h"
#include "tuner/ini_profile.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

const char *kSample = "; imported\r\n"
                      "[DVB]\r\n"
                      "0=2\r\n"
                      "1 = 11727,V,27500,34 \r\n"
                      "\r\n"
                      "[Update]\n"
                      "0=\"11.12.2026\"\n"
                      "[dvb]\r"
                      "0=99\r";

TEST(IniProfile, ReadsSectionsAndKeysWithoutRegardToCase) {
  const IniProfile p = IniProfile::parse(kSample);
  EXPECT_EQ(p.value("DVB", "0"), "2");
  EXPECT_EQ(p.value("dvb", "1"), "11727,V,27500,34"); // blanks around the value go
  EXPECT_EQ(p.value("UPDATE", "0"), "11.12.2026");    // one pair of quotes goes
  EXPECT_EQ(p.value("DVB", "2"), std::nullopt);
  EXPECT_EQ(p.value("SATTYPE", "1"), std::nullopt);
  EXPECT_EQ(IniProfile::parse("").value("DVB", "0"), std::nullopt);
}

TEST(IniProfile, AnUpdateRewritesOnlyItsOwnLine) {
  IniProfile p = IniProfile::parse(kSample);
  p.setValue("dvb", "0", "3");   // replaced in place
  p.setValue("DVB", "3", "x,y"); // added at the end of the section, before the blank line
  p.setValue("SATTYPE", "1", "0130");
  EXPECT_EQ(p.text(), "; imported\r\n"
                      "[DVB]\r\n"
                      "0=3\r\n"
                      "1 = 11727,V,27500,34 \r\n"
                      "3=x,y\r\n"
                      "\r\n"
                      "[Update]\r\n"
                      "0=\"11.12.2026\"\r\n"
                      "[dvb]\r\n"
                      "0=99\r\n"
                      "[SATTYPE]\r\n"
                      "1=0130\r\n");
}

// The keys are indexed once; the index must give what a reading of the text
// from its top would: the first section of a name, the first line of a key,
// nothing before the first section, and new keys after a section's last
// entry, blank lines inside it kept where they were.
TEST(IniProfile, KeysAreFoundAsTheTextReadsFromItsTop) {
  IniProfile p = IniProfile::parse("0=before any section\n[DVB]\n1=a\n\n2=b\n1=again\n\n\n[dvb]\n3=c\n");
  EXPECT_EQ(p.value("DVB", "0"), std::nullopt);
  EXPECT_EQ(p.value("DVB", "1"), "a");
  EXPECT_EQ(p.value("DVB", "3"), std::nullopt);
  EXPECT_EQ(p.keys("dvb"), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(p.keys("SATTYPE").empty());
  p.setValue("DVB", "1", "x");
  p.setValue("DVB", "4", "d");
  p.setValue("DVB", "5", "e");
  EXPECT_EQ(p.text(), "0=before any section\r\n[DVB]\r\n1=x\r\n\r\n2=b\r\n1=again\r\n4=d\r\n5=e\r\n\r\n\r\n"
                      "[dvb]\r\n3=c\r\n");
  EXPECT_EQ(p.keys("DVB"), (std::vector<std::string>{"1", "2", "4", "5"}));
}

TEST(IniProfile, AValueCannotAddLines) {
  IniProfile p;
  p.setValue("SATTYPE", "2", "Name\r\n[DVB]\r\n0=999");
  EXPECT_EQ(p.value("DVB", "0"), std::nullopt);
  EXPECT_EQ(IniProfile::parse(p.text()).value("SATTYPE", "2"), "Name  [DVB]  0=999");
}

TEST(IniProfileFile, CreatedWhenMissingAndReplacedWhole) {
  test::TempFolder folder;
  const std::string path = folder.folder() + "0130.ini";
  auto missing = loadIniProfile(path);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->text(), "");
  IniProfile p;
  p.setValue("DVB", "0", "0");
  ASSERT_TRUE(saveIniProfile(p, path));
  EXPECT_EQ(test::readFile(path), "[DVB]\r\n0=0\r\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // 8-bit text survives byte for byte.
  p.setValue("SATTYPE", "2", "\xC0\xE1\xE2 \xFF");
  ASSERT_TRUE(saveIniProfile(p, path));
  EXPECT_EQ(loadIniProfile(path)->value("SATTYPE", "2"), "\xC0\xE1\xE2 \xFF");
}

TEST(IniProfileFile, AFailedWriteLeavesTheOldFileAndNamesTheFile) {
  test::TempFolder folder;
  const std::string path = folder.folder() + "0130.ini";
  test::writeFile(path, "[DVB]\r\n0=1\r\n1=11727,V,27500,34\r\n");
  IniProfile p;
  p.setValue("DVB", "0", "0");
  auto r = [&] {
    const test::FileSizeLimit full(4); // the new file cannot be written whole
    return saveIniProfile(p, path);
  }();
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, "Unable to write to " + path + ": File too large");
  EXPECT_EQ(test::readFile(path), "[DVB]\r\n0=1\r\n1=11727,V,27500,34\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";

  const std::string nowhere = folder.folder() + "missing/0130.ini";
  EXPECT_EQ(saveIniProfile(p, nowhere).error, "Unable to write to " + nowhere + ": No such file or directory");
}

} // namespace
