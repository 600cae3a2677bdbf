#pragma once
#include <string>

namespace korvane {

// The folder of the running executable with a trailing '/', in which every
// file the program opens under a fixed or computed name lies. Empty when the
// system does not tell.
std::string executableFolder();

// `folder` with exactly one trailing '/'.
std::string withTrailingSlash(std::string folder);

// The process's current directory with a trailing '/', empty when unknown.
std::string currentDirectory();

// Makes `folder` the current directory; false when the system refuses.
bool setCurrentDirectory(const std::string &folder);

} // namespace korvane
