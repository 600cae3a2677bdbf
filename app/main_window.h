#pragma once
// The main window: five tabs, the menus and the status bar. Each tab is its own
// widget; the window composes them and owns what belongs to the whole window
// (creation, first activation, closing).

#include "app/app_context.h"

#include <QMainWindow>

class QTabWidget;
class QStatusBar;

namespace korvane {

class SiteTab;
class SatellitesTab;
class SunTab;
class MultiFeedTab;
class TunerTab;

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm1(AppContext context, QWidget *parent = nullptr);
  ~TForm1() override;

  QTabWidget *pages() const { return pages_; }
  TunerTab *tunerTab() const { return tunerTab_; }
  bool initialised() const { return initialisedFlag_; }

signals:
  // The window was closed and the device with it.
  void closed();

protected:
  void closeEvent(QCloseEvent *event) override;
  bool event(QEvent *event) override;

private:
  void createMenus();
  void firstActivation();

  AppContext context_;
  QTabWidget *pages_ = nullptr;
  SiteTab *siteTab_ = nullptr;
  SatellitesTab *satellitesTab_ = nullptr;
  SunTab *sunTab_ = nullptr;
  MultiFeedTab *multiFeedTab_ = nullptr;
  TunerTab *tunerTab_ = nullptr;
  bool activated_ = false;
  bool initialisedFlag_ = false;
  bool closed_ = false;
};

} // namespace korvane
