#include "app/tabs/site_tab.h"

namespace korvane {

SiteTab::SiteTab(AppContext &context, QWidget *parent) : QWidget(parent), context_(context) { setObjectName("AdvTabSheet3"); }

} // namespace korvane
