#pragma once
// The Sun tab: the sun-shadow picture, the days on which the sun passes
// behind the chosen satellite, and the sun report with its buttons
// "Generate", "Save", "Print" and "?".

#include "app/app_context.h"
#include "sun/sun_report.h"
#include "sun/sun_transit.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace korvane {

// Asks the user for the file to save the report into. Behind an interface so
// tests can give a path instead of clicking.
class SaveDialogs {
public:
  virtual ~SaveDialogs() = default;
  // Offers `defaultName` (a name or a whole path, UTF-8); none when cancelled.
  // An existing file is chosen without an overwrite question.
  virtual std::optional<std::string> chooseFile(QWidget *parent, const std::string &defaultName) = 0;
};

// The system's save dialog, with the one filter "txt" (*.txt).
SaveDialogs &systemSaveDialogs();

class SunTab : public QWidget {
  Q_OBJECT
public:
  static constexpr int kPictureSize = 409;

  explicit SunTab(AppContext &context, QWidget *parent = nullptr);
  ~SunTab() override;

  // The sun-shadow picture, drawn by the Satellites tab's refresh.
  void setSunShadow(const QImage &picture);
  // The zone of the clock times the tab shows: "Asia/Kolkata UTC+05:30".
  void setZoneText(const QString &zone);
  QImage sunShadow() const { return picture_; }
  // The direction the printed template's shadow line takes: the sun's
  // azimuth less the satellite's; none prints the template without a line.
  void setShadowLine(std::optional<double> satSunDifference) { shadowLine_ = satSunDifference; }

  // The days of the coming 12 months on which the sun passes behind the
  // satellite `satelliteName`, in date order (sunTransits), for the list under
  // the picture: one entry "YYYY-MM-DD HH:MM  0.42°" a day, or one entry that
  // says there is none.
  void setTransits(const std::vector<SunTransit> &days, const QString &satelliteName);
  // The satellite is below the horizon: the list says so instead of giving
  // days, and the report says the same.
  void setSatelliteBelowHorizon(const QString &satelliteName);
  bool satelliteBelowHorizon() const { return belowHorizon_; }
  // Empties the list (no satellite chosen).
  void clearTransits();
  // The days setTransits gave last; none before it or after clearTransits.
  const std::optional<std::vector<SunTransit>> &transits() const { return transits_; }
  QListWidget *transitList() const { return transitList_; }

  // Where "Generate" reads the program's shown state from.
  void setReportSource(std::function<ReportInputs()> source) { source_ = std::move(source); }
  // The save dialog; null for the system's own.
  void setSaveDialogs(SaveDialogs *dialogs) { saveDialogs_ = dialogs; }

  QPlainTextEdit *report() const { return reportEdit_; }
  // The report as the box holds it now, one entry per line.
  std::vector<std::string> reportLines() const;

  // The buttons' handlers.
  void onGenerateClicked();   // "Generate"
  void onSaveReportClicked(); // "Save"
  void onPrintClicked();      // "Print"
  void onHelpClicked();       // "?"

private:
  AppContext &context_;
  QImage picture_;
  std::optional<double> shadowLine_;
  std::function<ReportInputs()> source_;
  SaveDialogs *saveDialogs_ = nullptr;
  std::unique_ptr<HelpViewer> ownHelp_;
  std::string saveName_ = "korvane.txt"; // the dialog offers the last chosen file again
  std::optional<std::vector<SunTransit>> transits_;
  bool belowHorizon_ = false;
  QLabel *pictureLabel_ = nullptr;
  QLabel *transitCaptionLabel_ = nullptr;
  QLabel *transitSatelliteLabel_ = nullptr;
  QLabel *zoneLabel_ = nullptr; // the zone of the tab's clock times
  QListWidget *transitList_ = nullptr;
  QPlainTextEdit *reportEdit_ = nullptr;
  QPushButton *generateButton_ = nullptr;
  QPushButton *saveButton_ = nullptr;
  QPushButton *printButton_ = nullptr;
  QPushButton *helpButton_ = nullptr;
};

} // namespace korvane
