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
#include <vector>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTimer;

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
  // The text of the panel's label with this object name ("Label38"), as the
  // tests read the panel; empty for a name it does not have.
  QString labelText(const char *name) const;
  // The plumb measure X in whole mm as the panel shows it, without its unit
  // ("31"); none while a dish size is missing.
  const std::optional<std::string> &plumbText() const { return plumbText_; }

  // What "Print" prints: the group's pictures and numbers as they are shown,
  // without its buttons and fields.
  DishPanelPrint printContent() const;
  // Prints the panel; a value still being typed applies first, so the page
  // shows the finished value and what follows from it.
  void onPrintClicked();
  // The obstacle check for the shown satellite, from its three fields as
  // they last applied.
  void showObstacleVerdict();

signals:
  void dishSizeChanged();

private:
  // A caption with its value beside it.
  struct CaptionedValue {
    QLabel *caption = nullptr;
    QLabel *value = nullptr;
  };
  // The sunrise and the sunset: the azimuth and the clock time of each, and
  // the zone the times are in.
  struct SunLabels {
    CaptionedValue sunriseAzimuth; // "Sunrise:" and the azimuth
    QLabel *sunriseTime = nullptr;
    CaptionedValue sunsetAzimuth; // "Sunset:" and the azimuth
    QLabel *sunsetTime = nullptr;
    QLabel *zone = nullptr;
  };
  // The directions: the three coloured panels and the compass bearing.
  struct DirectionLabels {
    CaptionedValue satelliteAzimuth;
    CaptionedValue sunAzimuth;
    CaptionedValue sunMinusSatellite;
    QLabel *magnetic = nullptr;
  };
  // The dish: its size captions and the geometry for the shown satellite.
  struct DishLabels {
    QLabel *widthCaption = nullptr;
    QLabel *heightCaption = nullptr;
    CaptionedValue elevation;
    CaptionedValue offset;
    CaptionedValue rotation; // the converter's turn, "R:"
    CaptionedValue tilt;     // "L:"
    CaptionedValue plumb;    // "X:"
    QLabel *skewSense = nullptr;
  };

  QLabel *valueLabel(const char *name, const QString &text);
  // Applies whatever is still being typed in the panel's fields.
  void finishTyping();
  // The bearing field's text becomes the one the obstacle check uses.
  void applyBearing();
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
  // The bearing applies when complete, like the number fields: Enter,
  // leaving the field, or a pause in typing.
  QString bearingApplied_;
  bool bearingPending_ = false;
  QTimer *bearingPause_ = nullptr;
  SunLabels sunLabels_;
  DirectionLabels directionLabels_;
  DishLabels dishLabels_;
  QLabel *obstacleVerdict_ = nullptr;
  std::vector<QLabel *> namedLabels_; // every label valueLabel made
  QImage compass_, converter_, offset_;
  std::optional<std::string> plumbText_;
  double satAzimuth_ = 0, satElevation_ = 0;
  bool haveSatellite_ = false;
};

// The colour the Sun - Sat panel, arc and sun-shadow line are drawn in.
QColor inactiveCaptionColour();

} // namespace korvane
