// The single-instance lock between real processes: a forked child holds it
// while the test process tries to take it.

#include "bounded_wait.h"
#include "platform/instance_lock.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace korvane;

namespace {

// Sets an environment variable (or removes it, for nullopt) until the end of
// the scope.
class ScopedEnv {
public:
  ScopedEnv(const char *name, std::optional<std::string> value) : name_(name) {
    if (const char *old = std::getenv(name))
      old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  const char *name_;
  std::optional<std::string> old_;
};

// A child process holding the lock `name` until it is killed.
class Holder {
public:
  explicit Holder(const std::string &name) {
    int ready[2];
    if (::pipe(ready) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      InstanceLock lock(name);
      const char got = lock.acquire() ? '1' : '0';
      (void)!::write(ready[1], &got, 1);
      for (;;)
        ::pause();
    }
    ::close(ready[1]);
    char got = '0';
    held_ = pid_ > 0 && korvane::test::readableWithin(ready[0], std::chrono::seconds(10), "the lock holder's report") &&
            ::read(ready[0], &got, 1) == 1 && got == '1';
    ::close(ready[0]);
  }
  ~Holder() { kill(); }
  Holder(const Holder &) = delete;
  Holder &operator=(const Holder &) = delete;

  bool held() const { return held_; }
  // Ends the child the hard way, as a crash would, and waits for it.
  void kill() {
    if (pid_ <= 0)
      return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

private:
  pid_t pid_ = -1;
  bool held_ = false;
};

class InstanceLockTest : public ::testing::Test {
protected:
  test::TempFolder home_;
  ScopedEnv runtime_{"XDG_RUNTIME_DIR", (home_.path() / "run").string()};
  ScopedEnv homeEnv_{"HOME", home_.path().string()};
  ScopedEnv cache_{"XDG_CACHE_HOME", std::nullopt};
  const std::string name_ = "korvaneMutex-lock-test";

  void SetUp() override { fs::create_directory(home_.path() / "run"); }
};

TEST_F(InstanceLockTest, SecondHolderIsRefusedWhileTheFirstLives) {
  Holder first(name_);
  ASSERT_TRUE(first.held());
  InstanceLock second(name_);
  EXPECT_FALSE(second.acquire());
  EXPECT_TRUE(second.heldElsewhere());
  EXPECT_FALSE(second.acquire()) << "asking again changes nothing";
  InstanceLock other("korvaneMutex-other");
  EXPECT_TRUE(other.acquire()) << "a lock of another name is independent";
}

TEST_F(InstanceLockTest, HolderKilledOutrightLeavesTheLockFree) {
  Holder crashed(name_);
  ASSERT_TRUE(crashed.held());
  crashed.kill();
  InstanceLock next(name_);
  ASSERT_TRUE(fs::exists(next.path())) << "the dead holder's file is still there";
  EXPECT_TRUE(next.acquire());
  Holder after(name_);
  EXPECT_FALSE(after.held()) << "and the new holder keeps others out";
}

TEST_F(InstanceLockTest, StaleLockFileDoesNotBlock) {
  InstanceLock lock(name_);
  test::writeFile(lock.path(), "left over");
  EXPECT_TRUE(lock.acquire());
}

TEST_F(InstanceLockTest, BackslashesInTheNameBecomeUnderscores) {
  InstanceLock lock("a\\b");
  EXPECT_EQ(fs::path(lock.path()).parent_path(), home_.path() / "run");
  EXPECT_EQ(fs::path(lock.path()).filename().string().rfind("a_b-", 0), 0u) << lock.path();
}

// Without a usable runtime folder the lock goes to a private folder of the
// user's own, never to a shared one where another user could create it first.
TEST_F(InstanceLockTest, WithoutARuntimeFolderTheLockIsInAPrivateCacheFolder) {
  using Env = std::optional<std::string>;
  const struct {
    Env runtime, cache;
    fs::path folder; // below the home folder
  } rows[] = {
      {std::nullopt, std::nullopt, ".cache/korvane"},
      {"", std::nullopt, ".cache/korvane"},
      {"run", std::nullopt, ".cache/korvane"}, // not an absolute path
      {std::nullopt, (home_.path() / "cache").string(), "cache/korvane"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.folder.string());
    ScopedEnv runtime("XDG_RUNTIME_DIR", row.runtime);
    ScopedEnv cache("XDG_CACHE_HOME", row.cache);
    const fs::path folder = home_.path() / row.folder;
    fs::remove_all(folder.parent_path());
    InstanceLock lock(name_);
    EXPECT_EQ(fs::path(lock.path()).parent_path(), folder);
    ASSERT_TRUE(lock.acquire());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    Holder second(name_);
    EXPECT_FALSE(second.held());
  }
}

TEST_F(InstanceLockTest, LinkInPlaceOfTheLockFileIsNotFollowed) {
  InstanceLock lock(name_);
  const fs::path target = home_.path() / "target";
  test::writeFile(target, "keep");
  fs::create_symlink(target, lock.path());
  EXPECT_FALSE(lock.acquire());
  EXPECT_FALSE(lock.heldElsewhere()) << "no other copy holds it: the lock cannot be made";
  EXPECT_EQ(test::readFile(target), "keep");
}

} // namespace
