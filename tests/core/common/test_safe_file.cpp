// The safe save's rule for what stands at the target's name, on real files in
// a temporary folder: only a regular file is replaced; a link is followed to
// the regular file it names, which is replaced in its own folder while the
// link stays; a folder, a device, a named pipe, a socket, a link to nothing
// and a loop of links are refused and left as they were, with nothing made
// anywhere. Stale temporary files of ours go at the next save into their
// folder; those a running save holds, and anything else, stay.

#include "common/safe_file.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace korvane;

namespace {

std::vector<std::string> namesIn(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What stands at a name, without following a link: its type and, for a
// device, its numbers; enough to see that it was not replaced.
struct Standing {
  mode_t type = 0;
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Standing &) const = default;
};
Standing standing(const fs::path &p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0)
    return {};
  return {static_cast<mode_t>(st.st_mode & S_IFMT), st.st_rdev, st.st_ino};
}

enum class Thing { Folder, NamedPipe, Device, Socket };

// Makes the thing at `p`; false when this user cannot (a device needs root).
bool make(Thing thing, const fs::path &p) {
  switch (thing) {
  case Thing::Folder:
    return fs::create_directory(p);
  case Thing::NamedPipe:
    return ::mkfifo(p.c_str(), 0644) == 0;
  case Thing::Device: // the numbers of /dev/null
    return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  case Thing::Socket: {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
    const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    if (fd >= 0)
      ::close(fd);
    return made;
  }
  }
  return false;
}

struct Refused {
  const char *name;
  Thing thing;
  bool throughLink;
  const char *reason;
};

class SafeSaveRefuses : public testing::TestWithParam<Refused> {};

TEST_P(SafeSaveRefuses, WhatIsNotARegularFile) {
  const Refused &c = GetParam();
  test::TempFolder dir;
  const fs::path thing = dir.path() / "thing";
  if (!make(c.thing, thing))
    GTEST_SKIP() << "this user cannot make it here (a device needs root)";
  const fs::path target = c.throughLink ? dir.path() / "report.txt" : thing;
  if (c.throughLink)
    fs::create_symlink("thing", target);
  const Standing before = standing(thing), linkBefore = standing(target);
  const std::vector<std::string> namesBefore = namesIn(dir.path());

  const Status saved = replaceFileSafely(target, "new text\r\n");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error, c.reason);
  EXPECT_EQ(standing(thing), before);
  EXPECT_EQ(standing(target), linkBefore);
  EXPECT_EQ(namesIn(dir.path()), namesBefore); // no temporary file, nothing new
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SafeSaveRefuses,
    testing::Values(Refused{"Folder", Thing::Folder, false, "it is a folder"},
                    Refused{"NamedPipe", Thing::NamedPipe, false, "it is a named pipe, not a file"},
                    Refused{"Device", Thing::Device, false, "it is a device, not a file"},
                    Refused{"Socket", Thing::Socket, false, "it is a socket, not a file"},
                    Refused{"LinkToAFolder", Thing::Folder, true, "it is a folder"},
                    Refused{"LinkToANamedPipe", Thing::NamedPipe, true, "it is a named pipe, not a file"},
                    Refused{"LinkToADevice", Thing::Device, true, "it is a device, not a file"}),
    [](const auto &p) { return std::string(p.param.name); });

// A chain of two links into another folder: the file at its end is replaced
// there, the links and the file's neighbours stay.
TEST(SafeSave, ALinkedFileIsReplacedWhereItIsAndTheLinksStay) {
  test::TempFolder dir;
  fs::create_directory(dir.path() / "lists");
  const fs::path real = dir.path() / "lists" / "0130.ini";
  test::writeFile(real, "old list");
  test::writeFile(dir.path() / "lists" / "0192.ini", "neighbour");
  ::chmod(real.c_str(), 0600);
  fs::create_symlink("lists/0130.ini", dir.path() / "first");
  fs::create_symlink("first", dir.path() / "0130.ini");

  ASSERT_TRUE(replaceFileSafely(dir.path() / "0130.ini", "new list"));
  EXPECT_EQ(test::readFile(real), "new list");
  EXPECT_EQ(fs::read_symlink(dir.path() / "0130.ini"), "first");
  EXPECT_EQ(fs::read_symlink(dir.path() / "first"), "lists/0130.ini");
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(test::readFile(dir.path() / "lists" / "0192.ini"), "neighbour");
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"0130.ini", "first", "lists"}));
  EXPECT_EQ(namesIn(dir.path() / "lists"), (std::vector<std::string>{"0130.ini", "0192.ini"}));
}

// A link to nothing is not made into a file at either end, and a loop of
// links is not followed for ever.
TEST(SafeSave, ALinkToNothingOrALoopIsRefused) {
  test::TempFolder dir;
  fs::create_symlink("nowhere/korvane.txt", dir.path() / "report.txt");
  fs::create_symlink("korvane.txt", dir.path() / "near.txt");
  fs::create_symlink("loop-b", dir.path() / "loop-a");
  fs::create_symlink("loop-a", dir.path() / "loop-b");
  const std::vector<std::string> before = namesIn(dir.path());

  EXPECT_EQ(replaceFileSafely(dir.path() / "report.txt", "x").error,
            "it is a link to \"nowhere/korvane.txt\", which does not exist");
  EXPECT_EQ(replaceFileSafely(dir.path() / "near.txt", "x").error,
            "it is a link to \"korvane.txt\", which does not exist");
  EXPECT_EQ(replaceFileSafely(dir.path() / "loop-a", "x").error, "it is a link in a loop of links");
  EXPECT_EQ(namesIn(dir.path()), before);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "report.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "korvane.txt"));
}

// A save killed before its rename leaves its temporary file; the next save
// into that folder removes it, but not one a running save holds open and
// locked, not a link that merely has such a name, and nothing else.
TEST(SafeSave, StaleTemporaryFilesGoAtTheNextSave) {
  test::TempFolder dir;
  test::writeFile(dir.path() / ".korvane-save-123456.tmp", "half a list");
  test::writeFile(dir.path() / ".korvane-save-654321.tmp", "a list being written");
  test::writeFile(dir.path() / ".korvane-save-notes.txt", "not ours");
  test::writeFile(dir.path() / "kept.txt", "kept");
  fs::create_symlink("kept.txt", dir.path() / ".korvane-save-777.tmp");
  const int held = ::open((dir.path() / ".korvane-save-654321.tmp").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(replaceFileSafely(dir.path() / "0130.ini", "list"));
  ::close(held);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".korvane-save-654321.tmp", ".korvane-save-777.tmp",
                                                           ".korvane-save-notes.txt", "0130.ini", "kept.txt"}));
  EXPECT_EQ(test::readFile(dir.path() / "kept.txt"), "kept");

  // Once its save has gone, the next save takes it away too.
  ASSERT_TRUE(replaceFileSafely(dir.path() / "0130.ini", "list 2"));
  EXPECT_FALSE(fs::exists(dir.path() / ".korvane-save-654321.tmp"));
}

TEST(SafeSave, ResolveNamesTheFileASaveWouldReplace) {
  test::TempFolder dir;
  test::writeFile(dir.path() / "real.conf", "");
  fs::create_symlink("real.conf", dir.path() / "VelmoraTV.conf");
  const Result<fs::path> linked = resolveSaveTarget(dir.path() / "VelmoraTV.conf");
  ASSERT_TRUE(linked) << linked.error;
  EXPECT_EQ(*linked, fs::canonical(dir.path() / "real.conf"));
  const Result<fs::path> missing = resolveSaveTarget(dir.path() / "Korvane.conf");
  ASSERT_TRUE(missing) << missing.error;
  EXPECT_EQ(*missing, dir.path() / "Korvane.conf");
}

} // namespace
