#pragma once
// Replacing a file so that nothing is lost: the new bytes are written beside
// the target under a temporary name of their own, synced to the disk, and
// only then renamed over the target (and the folder synced). A failed write,
// a full disk, a crash or a pulled drive leaves the old file whole.

#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

// Given: the target and the file's new contents.
// Returned: none when the target now holds `bytes`; else the reason in the
//   system's words ("No space left on device", "it is a folder"). On failure
//   the target stays as it was and no temporary file is left.
// Notes: a symbolic link is followed, so the file it points to is replaced;
//   the replaced file's permissions are kept.
std::optional<std::string> replaceFileSafely(std::filesystem::path target, const std::string &bytes);

} // namespace korvane
