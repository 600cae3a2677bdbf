#include "app/tabs/satellites_tab.h"

namespace korvane {

SatellitesTab::SatellitesTab(AppContext &context, QWidget *parent) : QWidget(parent), context_(context) { setObjectName("AdvTabSheet1"); }

} // namespace korvane
