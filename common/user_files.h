#pragma once
// Where the files a user makes are kept: the imported transponder files, the
// last geolocation page and the chosen language file. A program folder the
// user may write (a build's bin/, a copy of it) keeps them beside the
// program. An installed program folder (<prefix>/lib/korvane/), or one the
// user may not write, leaves them in the user's data folder,
// $XDG_DATA_HOME/korvane/ (~/.local/share/korvane/); files shipped beside the
// program are read as long as the user has none of that name.

#include "common/result.h"

#include <string>

namespace korvane {

struct UserFiles {
  std::string programFolder; // with a trailing '/'
  std::string userFolder;    // with a trailing '/'; the program folder when it is the user's

  // Where the user's file of that name is written.
  std::string writable(const std::string &name) const { return userFolder + name; }
  // The user's own file of that name when there is one (anything at that
  // name, so that something unreadable there is told rather than passed
  // over), else the one beside the program.
  std::string readable(const std::string &name) const;
};

// The user's data folder for the program: $XDG_DATA_HOME/korvane/ when that
// names an absolute folder, else <home>/.local/share/korvane/; empty when no
// home is known. `xdgDataHome` and `home` are the variables' values (null when
// unset).
std::string userDataFolder(const char *xdgDataHome, const char *home);

// Whether the program folder is that of an installed copy: it ends in
// "/lib/korvane/", where the package and `make install` put it.
bool isInstalledProgramFolder(const std::string &programFolder);

// The folders for a program folder and the user's data folder: the program
// folder when it is not installed and the user may write it, else the data
// folder (the program folder all the same when no data folder is known).
UserFiles userFilesFor(const std::string &programFolder, const std::string &dataFolder);

// The same from the process's environment.
UserFiles userFiles(const std::string &programFolder);

// Makes the user's folder, and the folders above it, when missing (new ones
// readable by the user alone, as the data folders should be), or the reason
// when that fails.
Status makeUserFolder(const UserFiles &files);

} // namespace korvane
