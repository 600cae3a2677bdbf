// Where the user's files are kept: beside a program the user may write, else
// in the XDG data folder, with the shipped files read until the user has
// their own; and which language file the window takes.

#include "common/language_file.h"
#include "common/user_files.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace korvane {
namespace {

TEST(UserFiles, TheDataFolderFollowsTheXdgRules) {
  struct Case {
    const char *xdg, *home, *folder;
  };
  const Case cases[] = {
      {"/data", "/home/ann", "/data/korvane/"},
      {"/data/", "/home/ann", "/data/korvane/"},
      {nullptr, "/home/ann", "/home/ann/.local/share/korvane/"},
      {"", "/home/ann", "/home/ann/.local/share/korvane/"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/korvane/"}, // a relative one is ignored
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(userDataFolder(c.xdg, c.home), c.folder) << (c.xdg ? c.xdg : "(unset)");
}

TEST(UserFiles, AnInstalledOrReadOnlyProgramFolderSendsTheFilesToTheDataFolder) {
  test::TempFolder root;
  const std::string data = root.folder() + "data/korvane/";
  const std::string build = root.folder() + "build/bin/";
  const std::string installed = root.folder() + "usr/lib/korvane/";
  std::filesystem::create_directories(build);
  std::filesystem::create_directories(installed);
  EXPECT_TRUE(isInstalledProgramFolder(installed));
  EXPECT_TRUE(isInstalledProgramFolder("/usr/lib/korvane"));
  EXPECT_FALSE(isInstalledProgramFolder(build));
  EXPECT_FALSE(isInstalledProgramFolder("/usr/lib/korvane-old/"));

  EXPECT_EQ(userFilesFor(build, data).userFolder, build);
  EXPECT_EQ(userFilesFor(installed, data).userFolder, data);
  EXPECT_EQ(userFilesFor(installed, "").userFolder, installed); // no home known: as before

  // The user's file once there is one, the shipped one until then.
  const UserFiles files = userFilesFor(installed, data);
  test::writeFile(installed + "0192.ini", "shipped");
  EXPECT_EQ(files.readable("0192.ini"), installed + "0192.ini");
  ASSERT_TRUE(makeUserFolder(files));
  struct stat st {};
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  test::writeFile(data + "0192.ini", "the user's");
  EXPECT_EQ(files.readable("0192.ini"), data + "0192.ini");
  EXPECT_EQ(files.writable("0192.ini"), data + "0192.ini");

  // A file where the folder should be is told.
  test::writeFile(root.folder() + "blocked", "");
  const Status blocked = makeUserFolder(userFilesFor(installed, root.folder() + "blocked/korvane/"));
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error.find("blocked"), std::string::npos) << blocked.error;
}

TEST(UserFiles, TheWindowsLanguageFile) {
  const UserFiles files{"/p/", "/u/"};
  const std::string shippedRu = "/p/translations/sat_ru.lng";
  struct Case {
    std::set<std::string> present;
    std::vector<std::string> languages;
    std::string chosen;
  };
  const Case cases[] = {
      {{shippedRu}, {"ru-RU", "ru"}, shippedRu},
      {{shippedRu}, {"de-DE", "ru_RU.UTF-8"}, shippedRu}, // the first language that has a translation
      {{shippedRu}, {"en-US", "en"}, ""},
      {{shippedRu}, {}, ""},
      {{shippedRu, "/u/sat.lng"}, {"en-US"}, "/u/sat.lng"}, // the user's own overrides
      {{shippedRu, "/p/sat.lng"}, {"en-US"}, "/p/sat.lng"}, // as does one beside the program
      {{shippedRu}, {"../../etc/x"}, ""},                   // nothing but a language's letters makes a name
  };
  for (const Case &c : cases) {
    const std::string chosen =
        chooseLanguageFile(files, c.languages, [&](const std::string &path) { return c.present.count(path) > 0; });
    EXPECT_EQ(chosen, c.chosen) << (c.languages.empty() ? "" : c.languages[0]);
  }
}

} // namespace
} // namespace korvane
