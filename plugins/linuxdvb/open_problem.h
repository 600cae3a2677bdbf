#pragma once
// Why a frontend could not be opened, in words the user can act on: what is
// missing or in the way, and what to do about it.

#include <string>

namespace korvane::linuxdvb {

// The open of `path` (/dev/dvb/adapterN/frontend0) failed with errno `error`.
std::string openFailure(int adapter, const std::string &path, int error);

// The frontend at `path` opened but did not answer FE_GET_INFO (errno `error`).
std::string infoFailure(const std::string &path, int error);

// The frontend opened, named `name`, offers neither DVB-S nor DVB-S2.
std::string notSatellite(int adapter, const std::string &name);

} // namespace korvane::linuxdvb
