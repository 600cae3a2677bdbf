#pragma once
// What the card layers and the fake adapter replay for a filter on PID 18:
// ten transport-stream packets, payload only.

#include <string>

namespace korvane::test {

inline std::string replayData() {
  std::string packet(188, '\x11');
  packet[0] = 0x47;
  packet[1] = 0x00;
  packet[2] = 0x12;
  packet[3] = 0x10;
  std::string data;
  for (int i = 0; i < 10; ++i)
    data += packet;
  return data;
}

} // namespace korvane::test
