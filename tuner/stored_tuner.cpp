#include "tuner/stored_tuner.h"

#include <initializer_list>

namespace korvane {

StoredTuner normaliseStoredTuner(const StoredTuner &stored) {
  const StoredTuner defaults;
  StoredTuner t = stored;
  const auto within = [](int &value, int low, int high, int fallback) {
    if (value < low || value > high)
      value = fallback;
  };
  within(t.lnbType, 0, 3, defaults.lnbType);
  within(t.port, 1, 4, defaults.port);
  for (auto member : {&StoredTuner::polarization, &StoredTuner::lnbPower, &StoredTuner::diseqc, &StoredTuner::sound,
                      &StoredTuner::soundSource})
    within(t.*member, 0, 1, defaults.*member);
  for (auto member : {&StoredTuner::lof1Khz, &StoredTuner::switchKhz, &StoredTuner::lof2Khz})
    within(t.*member, 0, kMaxLnbFieldKhz, defaults.*member);
  return t;
}

} // namespace korvane
