#pragma once
// The COM card plug-in Tornel2 loaded with our COM runtime and the stand-in
// adapter object, both of whose call records the tests read.

#include "card_test_support.h"

namespace korvane::test {

class ComCardFixture : public CardPluginFixture {
protected:
  void loadComCard(const std::string &adapterSettings = "") {
    if (!adapterSettings.empty())
      settings("card_adapter.cfg", adapterSettings);
    load("Tornel2", {{&runtime_, "libkvcom.so"}, {&adapter_, "card_adapter.so"}});
  }
  void openComCard(const std::string &adapterSettings = "") {
    loadComCard(adapterSettings);
    ASSERT_EQ(plugin_.DVBOpen(0), 1);
    runtime_.clear();
    adapter_.clear();
  }

  StandinLog runtime_;
  StandinLog adapter_;
};

} // namespace korvane::test
