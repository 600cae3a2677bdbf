#pragma once
// Saving the sun report as a text file: Windows-1251 text, each line ended by
// CR LF. The file is written beside the target under a temporary name, synced
// to the disk and then renamed over it (and the folder synced), so a failed
// save, a crash or a pulled drive leaves an existing file whole.

#include "common/result.h"

#include <string>
#include <vector>

namespace korvane {

// The file's bytes for the report's lines (UTF-8): each line in Windows-1251
// followed by CR LF.
std::string reportFileBytes(const std::vector<std::string> &lines);

// Given: the target path (UTF-8) and the report's lines (UTF-8).
// Returned: success when the file was written and now holds the report; else
//   an error message naming the file. An existing file is replaced without a
//   question; on failure it stays as it was and no temporary file is left.
// Notes: a symbolic link is followed, so the file it points to is replaced;
//   the replaced file's permissions are kept.
Status saveReportFile(const std::string &path, const std::vector<std::string> &lines);

} // namespace korvane
