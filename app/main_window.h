#pragma once
// The main window: five tabs, the menus and the status bar. Each tab is its own
// widget; the window composes them and owns what belongs to the whole window:
// its creation, its first activation (restoring the stored settings), the
// menus, and closing (which closes the device).

#include "app/app_context.h"
#include "app/views/align_dish_panel.h"
#include "geometry/satellite_catalogue.h"
#include "session/session.h"
#include "printout/sheet_content.h"
#include "sun/sun_report.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QTabWidget;
class QTimer;
class QTranslator;

namespace korvane {

class SiteTab;
class StatusPanel;
class SatellitesTab;
class SunTab;
class MultiFeedTab;
class TunerTab;

class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit MainWindow(AppContext context, QWidget *parent = nullptr);
  ~MainWindow() override;

  QTabWidget *pages() const { return pages_; }
  SiteTab *siteTab() const { return siteTab_; }
  SatellitesTab *satellitesTab() const { return satellitesTab_; }
  TunerTab *tunerTab() const { return tunerTab_; }
  // A status bar panel, 0 to 2.
  QLabel *statusPanel(int index) const;
  bool initialised() const { return initialised_; }
  const AppContext &context() const { return context_; }
  SatelliteCatalogue &catalogue() { return session_.catalogue(); }
  // The site, its zone, the moment, the selection and the last
  // recalculation, which every tab shows.
  Session &session() { return session_; }

  // Shows what the session's last recalculation gave, then the selected
  // satellite. Does nothing before the first activation.
  void showRecalculation();
  // Fills the panels for the catalogue row with this identity.
  void selectSatellite(int id);
  // "Sun - Sat" of the last selection.
  long double satSunDifference() const { return satSun_; }
  QImage sunShadow() const { return sunShadow_; }
  // Works out the sun behind the selected satellite for the Sun tab, when
  // its inputs changed.
  void updateTransits();
  // The shown state the sun report is made from.
  ReportInputs reportInputs() const;
  // The caption of a print: the selected satellite, the site and the moment.
  PageCaption pageCaption() const;
  // The shown state the installation sheet is made from; none while no
  // satellite is selected.
  std::optional<SheetInputs> sheetInputs();

  // The menu actions, for the tests and the keyboard.
  void onWebSiteTriggered();
  void onEmailTriggered();
  void onHelpTriggered();
  void onAboutTriggered();
  // File, "Installation sheet...": the sheet of the selected satellite as a
  // PDF file of A4 pages.
  void onInstallationSheetTriggered();

signals:
  // The window was closed and the device with it.
  void closed();

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;

private:
  // Creation.
  void loadLanguageFile();
  void createFrame();
  void createMenus();
  void createStatusBar();
  void raiseProcessPriority();
  void createTunerTab();
  void createSiteTab();
  void createSatellitesTab();
  void createMultiFeedTab();
  void openHelpFolder();
  void createSunTab();
  void addTabs();
  void connectTabs();
  // Settings that will not be kept, and a language file that was refused,
  // told once the window is up.
  void reportStartProblems();
  // First activation.
  void firstActivation();
  void restoreShownTab();
  void restoreSettings();
  int storedSatellite();
  // The tab shown at the last close, 0 when none or an unknown one is stored.
  int storedTab() const;
  Shell &shell() const;
  HelpViewer &help();

  AppContext context_;
  // The site, the moment, the selection, and the catalogue and sun of the
  // last recalculation.
  Session session_;
  long double satSun_ = 0;
  std::string sheetFile_; // the file the sheet was last saved to
  QImage sunShadow_;
  // What the Sun tab's list of the sun behind the satellite was worked out
  // for; it is worked out again only when one of these changes.
  struct TransitKey {
    double latitude = 0, longitude = 0, day = 0, zone = 0;
    int row = -1;
    bool operator==(const TransitKey &) const = default;
  };
  std::optional<TransitKey> transitKey_;
  QTimer *transitTimer_ = nullptr;
  // The language file's bytes: the translator reads them for as long as it
  // lives, so they are held first and given up last.
  std::string languageBytes_;
  std::string languageProblem_;
  std::unique_ptr<QTranslator> translator_;
  std::unique_ptr<HelpViewer> ownHelp_;
  QTabWidget *pages_ = nullptr;
  SiteTab *siteTab_ = nullptr;
  SatellitesTab *satellitesTab_ = nullptr;
  SunTab *sunTab_ = nullptr;
  MultiFeedTab *multiFeedTab_ = nullptr;
  TunerTab *tunerTab_ = nullptr;
  StatusPanel *panels_[3] = {};
  bool activated_ = false;
  bool initialised_ = false;
  bool closed_ = false;
};

} // namespace korvane
