#pragma once
// The LinuxDVB plug-in as the tests drive it: its test build, LinuxDVBTest.so
// among the test fixtures, which adds the export LinuxDVBSetDeviceAccessForTests
// (device_access.h) to the shipped plug-in's. Put in place of Device/LinuxDVB.so
// in a copy of the program folder, it loads under the shipped name.

#include "program_copy.h"

#include <filesystem>

namespace korvane::test {

inline void useLinuxDvbTestBuild(const ProgramCopy &copy) {
  const auto shipped = copy.device() / "LinuxDVB.so";
  std::filesystem::remove(shipped);
  std::filesystem::copy_file(fixturePlugin("LinuxDVBTest"), shipped);
}

} // namespace korvane::test
