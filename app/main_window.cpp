#include "app/main_window.h"

#include "app/tabs/multifeed_tab.h"
#include "app/tabs/satellites_tab.h"
#include "app/tabs/site_tab.h"
#include "app/tabs/sun_tab.h"
#include "app/tabs/tuner_tab.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

namespace korvane {

TForm1::TForm1(AppContext context, QWidget *parent) : QMainWindow(parent), context_(std::move(context)) {
  setObjectName("Form1");
  setWindowTitle(tr("Korvane"));
  resize(731, 558);

  pages_ = new QTabWidget(this);
  pages_->setObjectName("AdvPageControl1");
  siteTab_ = new SiteTab(context_, pages_);
  satellitesTab_ = new SatellitesTab(context_, pages_);
  sunTab_ = new SunTab(context_, pages_);
  multiFeedTab_ = new MultiFeedTab(context_, pages_);
  tunerTab_ = new TunerTab(context_, pages_);
  pages_->addTab(siteTab_, tr("Site"));
  pages_->addTab(satellitesTab_, tr("Satellites"));
  pages_->addTab(sunTab_, tr("Sun"));
  pages_->addTab(multiFeedTab_, tr("MultiFeed"));
  pages_->addTab(tunerTab_, tr("Tuner"));
  setCentralWidget(pages_);

  statusBar()->setObjectName("StatusBar1");
  createMenus();
}

TForm1::~TForm1() = default;

void TForm1::createMenus() {
  QMenu *file = menuBar()->addMenu(tr("File"));
  QAction *exit = file->addAction(tr("Exit"));
  exit->setObjectName("Exit1");
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

bool TForm1::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    firstActivation();
  }
  return QMainWindow::event(e);
}

void TForm1::firstActivation() {
  pages_->setCurrentIndex(0);
  initialisedFlag_ = true;
}

void TForm1::closeEvent(QCloseEvent *event) {
  // The device is closed once, a moment after the last command reached it.
  if (!closed_) {
    closed_ = true;
    context_.sleepMs(100);
    if (context_.plugin != nullptr && context_.plugin->DVBClose != nullptr)
      context_.plugin->DVBClose();
  }
  event->accept();
  emit closed();
}

} // namespace korvane
