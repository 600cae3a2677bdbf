#include "app/tabs/sun_tab.h"

namespace korvane {

SunTab::SunTab(AppContext &context, QWidget *parent) : QWidget(parent), context_(context) { setObjectName("AdvTabSheet2"); }

} // namespace korvane
