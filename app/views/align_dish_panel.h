#pragma once
// The "Align dish" group of the Satellites tab: the compass with the
// directions of the satellite and the sun, the sun's azimuth and its distance
// from the satellite's, the converter picture, and the offset dish geometry for
// the entered width and height. It only draws what it is given.

#include "app/app_context.h"
#include "app/views/dish_pictures.h"
#include "geometry/satellite_entry.h"
#include "jobs/site_moment.h"
#include "printout/window_pages.h"
#include "sun/sun_events.h"

#include <QGroupBox>
#include <QImage>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace korvane {

class NumberEdit;

// The dish sizes the W and H fields hold, in mm.
inline constexpr int kMinDishMm = 1;
inline constexpr int kMaxDishMm = 10000;

// The sun as the last recalculation left it.
using PanelSun = SiteSun;

class AlignDishPanel : public QGroupBox {
  Q_OBJECT
public:
  AlignDishPanel(AppContext &context, QWidget *parent = nullptr);

  NumberEdit *dishWidth() const { return widthEdit_; }
  NumberEdit *dishHeight() const { return heightEdit_; }

  // The compass's base drawing of a recalculation: sunrise and sunset
  // directions, then the sun's current direction; and the sun labels. A
  // caller about to show a satellite, which draws the whole compass again,
  // passes drawCompass = false and only the labels change.
  void showSun(const PanelSun &sun, bool drawCompass = true);
  // The zone the panel's clock times are in: "Asia/Kolkata UTC+05:30".
  void setZoneText(const QString &zone);
  // Everything for the selected row; returns the "Sun - Sat" difference.
  long double showSatellite(const SatelliteEntry &row, const PanelSun &sun);

  QImage compass() const { return compass_; }
  QImage converter() const { return converter_; }
  QImage offsetPicture() const { return offset_; }
  QString labelText(const char *name) const;
  // The plumb measure X in whole mm as the panel shows it, without its unit
  // ("31"); none while a dish size is missing.
  const std::optional<std::string> &plumbText() const { return plumbText_; }

  // What "Print" prints: the group's pictures and numbers as they are shown,
  // without its buttons and fields.
  DishPanelPrint printContent() const;
  void onPrintClicked();
  // The obstacle check for the shown satellite, from its three fields.
  void showObstacleVerdict();

signals:
  void dishSizeChanged();

private:
  QLabel *valueLabel(const char *name, const QString &text);
  void showImage(QLabel *where, const QImage &image);
  // The sunrise and the sunset directions, thin yellow, in the given style.
  static void drawSunriseAndSunset(QPainter &p, const PanelSun &sun, Qt::PenStyle style);

  AppContext &context_;
  QLabel *compassLabel_ = nullptr;   // compass
  QLabel *converterLabel_ = nullptr; // converter
  QLabel *offsetLabel_ = nullptr;    // offset
  NumberEdit *widthEdit_ = nullptr;
  NumberEdit *heightEdit_ = nullptr;
  QPushButton *printButton_ = nullptr;
  NumberEdit *obstacleDistanceEdit_ = nullptr;
  NumberEdit *obstacleHeightEdit_ = nullptr;
  QLineEdit *obstacleBearingEdit_ = nullptr;
  QImage compass_, converter_, offset_;
  std::optional<std::string> plumbText_;
  double satAzimuth_ = 0, satElevation_ = 0;
  bool haveSatellite_ = false;
  QLabel *zoneLabel_ = nullptr; // the zone of the clock times
};

// The colour the Sun - Sat panel, arc and sun-shadow line are drawn in.
QColor inactiveCaptionColour();

} // namespace korvane
