// korvane_ts_streams device FOLDER [POSITION]
//   writes Filter_0.dat, Filter_16.dat and Filter_17.dat into FOLDER: the
//   tables of a transponder at POSITION (tenths of a degree, east positive;
//   192, 19.2E, by default), for the simulated device to replay.
// korvane_ts_streams seeds FOLDER
//   writes the seed inputs of the fuzz target ts_reader into FOLDER.

#include "ts_streams.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

using namespace korvane::test::ts_streams;

namespace {

bool write(const std::string &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    std::cerr << "korvane_ts_streams: cannot write " << path << '\n';
  return static_cast<bool>(out);
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The fuzz target's section form: each section after its 2-byte length.
Bytes sectionList(std::initializer_list<Bytes> sections) {
  Bytes out;
  for (const Bytes &s : sections) {
    put16(out, static_cast<unsigned>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

bool seeds(const std::string &folder) {
  const Transponder t;
  const auto streams = filterStreams(t, 1);
  const Bytes all = join({streams.at(0x00), streams.at(0x10), streams.at(0x11)});
  Transponder west = t;
  west.delivery.positionTenthsEast = -8;
  west.originalNetworkId = 0x46;
  uint8_t cc = 0;
  const Bytes other =
      nitSection(0x41, 318, "OTHER", {{1019, 318, SatelliteDelivery{1099200, 130, 'V', 0, false, 1, 275000, 3}}});
  // The first byte chooses how the target reads the rest (fuzz_ts_reader.cpp).
  bool ok = true;
  ok &= write(folder + "/packets.bin", join({{0x00}, all}));
  ok &= write(folder + "/pieces.bin", join({{0x01, 60}, all}));
  ok &= write(folder + "/payloads.bin", join({{0x02}, all}));
  ok &= write(folder + "/sections.bin", join({{0x03}, sectionList({t.pat(), t.nit(), other, t.sdt()})}));
  ok &= write(folder + "/sections_back_to_back.bin",
              join({{0x07}, sectionList({west.pat(), west.nit(), west.sdt(), west.nit()})}));
  ok &= write(folder + "/adaptation.bin",
              join({{0x00}, packets(0x10, {t.nit()}, cc, PacketOptions{false, 20}), packets(0x11, {t.sdt()}, cc)}));
  return ok;
}

bool device(const std::string &folder, int position) {
  Transponder t;
  t.delivery.positionTenthsEast = position;
  for (NitEntry &other : t.others)
    other.delivery->positionTenthsEast = position;
  bool ok = true;
  for (const auto &[pid, bytes] : filterStreams(t))
    ok &= write(folder + "/Filter_" + std::to_string(pid) + ".dat", bytes);
  return ok;
}

} // namespace

int main(int argc, char **argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (argc >= 3 && what == "seeds")
    return seeds(argv[2]) ? 0 : 1;
  if (argc >= 3 && what == "device") {
    const int position = argc > 3 ? std::atoi(argv[3]) : 192;
    if (position < -1799 || position > 1800) {
      std::cerr << "korvane_ts_streams: a position in tenths of a degree from -1799 to 1800, east positive\n";
      return 2;
    }
    return device(argv[2], position) ? 0 : 1;
  }
  std::cerr << "usage: korvane_ts_streams device FOLDER [TENTHS_EAST] | seeds FOLDER\n";
  return 2;
}
