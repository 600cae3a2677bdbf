#pragma once
// Replacing a file so that nothing is lost: the new bytes are written beside
// the target under a temporary name of their own, synced to the disk, and
// only then renamed over the target (and the folder synced). A failed write,
// a full disk, a crash or a pulled drive leaves the old file whole.
//
// Every file the program saves goes through here (the transponder files, the
// sun report, the last geolocation page), so one rule holds for all of them:
// - Only a regular file is replaced. A folder, a device (/dev/null), a named
//   pipe or a socket in the target's place is refused and left as it is.
// - A symbolic link is followed, through any number of links, to the file it
//   names; that file is replaced safely in its own folder and the link stays a
//   link. A link to nothing, a loop of links, or a link to anything but a
//   regular file is refused, and nothing is made at the far end.
// - A temporary file of ours that a killed save left behind is removed at the
//   next save into that folder; one that a running save still holds is not.

#include "common/result.h"

#include <filesystem>
#include <string>

namespace korvane {

// Given: the target and the file's new contents.
// Returned: success when the target now holds `bytes`; else the reason ("it is
//   a device, not a file", or the system's words: "No space left on device").
//   On failure the target stays as it was and no temporary file is left.
// Notes: the replaced file's permissions are kept.
Status replaceFileSafely(std::filesystem::path target, const std::string &bytes);

// Given: a target as above.
// Returned: the file a save would replace (the target, or the regular file
//   its links lead to), or the reason the save refuses it.
// Notes: for callers that write through a library of their own (the settings
//   store) and check first.
Result<std::filesystem::path> resolveSaveTarget(const std::filesystem::path &target);

} // namespace korvane
