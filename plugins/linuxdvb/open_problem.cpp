/*
 * Turns a failed open or info read of a frontend into a message telling the user what to do next.
 * openFailure sorts errno into missing device, missing permission, busy device, or anything else
 * with the system's error text. For a permission error it names the group owning the device file
 * and compares the groups this process holds with those the user is listed in, to tell a user who
 * only needs to log in again from one who must still join the group.
 */
#include "open_problem.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvane::linuxdvb {

namespace {

// The group the device file belongs to; "video" (Debian's and most systems'
// group for DVB devices) where the file cannot be looked at.
std::string deviceGroup(const std::string &path, gid_t &gid) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    gid = st.st_gid;
    if (const group *g = ::getgrgid(st.st_gid); g != nullptr && g->gr_name != nullptr)
      return g->gr_name;
    return std::to_string(st.st_gid);
  }
  // Without a stat result the gid is the video group's id, or -1 when there is no such group,
  // which joinedSinceLogin reads as unknown.
  const group *g = ::getgrnam("video");
  gid = g != nullptr ? g->gr_gid : static_cast<gid_t>(-1);
  return "video";
}

// The user is listed in the group, but this process does not have it: the
// login began before the user joined.
bool joinedSinceLogin(gid_t gid) {
  if (gid == static_cast<gid_t>(-1))
    return false;
  // A size of 0 asks only for the number of supplementary groups, filling nothing.
  const int count = ::getgroups(0, nullptr);
  if (count < 0)
    return false;
  std::vector<gid_t> mine(static_cast<size_t>(count) + 1);
  const int got = ::getgroups(count, mine.data());
  for (int i = 0; i < got; ++i)
    if (mine[static_cast<size_t>(i)] == gid)
      return false;
  // When the process already holds the group, as a supplementary or effective group, a new login
  // would change nothing.
  if (::getegid() == gid)
    return false;
  const passwd *user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_name == nullptr)
    return false;
  int listed = 64;
  std::vector<gid_t> groups(static_cast<size_t>(listed));
  // With too few slots getgrouplist returns -1 and sets listed to the number needed, so one retry
  // at that size normally succeeds.
  if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &listed) < 0) {
    groups.resize(static_cast<size_t>(listed));
    if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &listed) < 0)
      return false;
  }
  for (int i = 0; i < listed; ++i)
    if (groups[static_cast<size_t>(i)] == gid)
      return true;
  return false;
}

} // namespace

std::string openFailure(int adapter, const std::string &path, int error) {
  const std::string folder = "/dev/dvb/adapter" + std::to_string(adapter);
  switch (error) {
  case ENOENT:
  case ENODEV:
  case ENXIO:
  case ENOTDIR:
    return "no " + folder + ": is the card plugged in and its driver loaded?";
  case EACCES:
  case EPERM: {
    gid_t gid = static_cast<gid_t>(-1);
    const std::string group = deviceGroup(path, gid);
    const std::string files =
        "no permission to open " + path + ": the card's device files in " + folder + " belong to the group " + group;
    if (joinedSinceLogin(gid))
      return files + ", which you joined after this login began: log out and in again";
    return files + "; join it with \"sudo adduser $USER " + group + "\" and log in again";
  }
  case EBUSY:
    return path + " is busy: another program holds the card; close it (a TV or recording program) and try again";
  default:
    return "cannot open " + path + ": " + std::strerror(error);
  }
}

std::string infoFailure(const std::string &path, int error) {
  return path + " does not answer (" + std::strerror(error) +
         "): unplug the card and plug it in again, or reload its driver";
}

std::string notSatellite(int adapter, const std::string &name) {
  return "adapter" + std::to_string(adapter) + " is not a satellite tuner: its frontend \"" + name +
         "\" offers neither DVB-S nor DVB-S2";
}

} // namespace korvane::linuxdvb
