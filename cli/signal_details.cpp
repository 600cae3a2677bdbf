#include "cli/signal_details.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace korvane::cli {
namespace {

// One decimal; a reading that rounds to zero shows as 0.0, never -0.0.
std::string oneDecimal(double value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  if (std::strcmp(buf, "-0.0") == 0)
    return "0.0";
  return buf;
}

} // namespace

std::string signalDetailsText(const TSignalDetails &details) {
  char lock[24];
  std::snprintf(lock, sizeof lock, " lock=0x%02x", static_cast<unsigned>(details.Status));
  std::string text = lock;
  if (details.HasSignalDbm)
    text += " signal_dbm=" + oneDecimal(details.SignalDbm);
  if (details.HasCnrDb)
    text += " cnr_db=" + oneDecimal(details.CnrDb);
  return text;
}

TDVBGetSignalDetails signalDetailsFunction(void *module) {
  if (module == nullptr)
    return nullptr;
  return reinterpret_cast<TDVBGetSignalDetails>(dlsym(module, KV_SIGNAL_DETAILS_EXPORT));
}

} // namespace korvane::cli
