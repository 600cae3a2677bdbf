#pragma once
// The copy's korvane run as a process of its own, for tests that signal it
// while it runs or wait for it with a bound.

#include "program_copy.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace korvane::test {

struct KorvaneRun {
  int status = -1;
  std::string out, err;
};

// Starts the copy's korvane, its output into files in the copy, with the default handling of SIGINT and SIGTERM
// whatever the test runner's.
inline pid_t startKorvane(const ProgramCopy &copy, const std::vector<std::string> &args) {
  const std::string program = (copy.path() / "korvane").string();
  const std::string out = (copy.path() / "out.txt").string(), err = (copy.path() / "err.txt").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &a : args)
    argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Waits for the command to end; one that is still running after `limit` is
// killed and reported as status -1 (a hang, not a slow run: the limit is far
// beyond any normal run).
inline KorvaneRun finishKorvane(const ProgramCopy &copy, pid_t pid,
                                std::chrono::seconds limit = std::chrono::seconds(60)) {
  KorvaneRun run;
  int raw = 0;
  const auto until = std::chrono::steady_clock::now() + limit;
  while (::waitpid(pid, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      raw = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(copy.path() / "out.txt");
  run.err = readFile(copy.path() / "err.txt");
  if (raw == -1)
    run.err += "\n(korvane did not end within " + std::to_string(limit.count()) + " s and was killed)";
  return run;
}

// Runs the command to its end.
inline KorvaneRun runKorvane(const ProgramCopy &copy, const std::vector<std::string> &args) {
  return finishKorvane(copy, startKorvane(copy, args));
}

} // namespace korvane::test
