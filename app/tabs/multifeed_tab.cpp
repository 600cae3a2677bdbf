#include "app/tabs/multifeed_tab.h"

namespace korvane {

MultiFeedTab::MultiFeedTab(AppContext &context, QWidget *parent) : QWidget(parent), context_(context) { setObjectName("AdvTabSheet4"); }

} // namespace korvane
