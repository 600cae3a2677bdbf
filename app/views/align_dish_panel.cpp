#include "app/views/align_dish_panel.h"

#include "common/settings_table.h"
#include "app/views/picture_files.h"
#include "app/widgets/number_edit.h"
#include "common/numbers.h"
#include "geometry/obstacle.h"
#include "geometry/skew_sense.h"
#include "sun/date_time.h"
#include "sun/magnetic_model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

QString text(const std::string &s) { return QString::fromStdString(s); }

QPoint toQt(Point p) { return QPoint(p.x, p.y); }

// A time of day as the sunrise and sunset labels show it.
QString timeText(double timeOfDayValue) {
  const CivilDateTime c = civilDateTime(timeOfDayValue);
  return QTime(c.time.hour, c.time.minute, c.time.second).toString("HH:mm:ss");
}

// A declination as "12.58° E", "3.1° W" or "0°".
QString declinationText(double declination, char sep) {
  const long double rounded = roundHundredths(declination);
  const QString amount = text(numberText(std::fabs(rounded), sep)) + QChar(0x00B0);
  if (rounded == 0)
    return amount;
  return amount + (rounded > 0 ? QObject::tr(" E") : QObject::tr(" W"));
}

QString tenthsText(long double azimuth, char sep) {
  return text(numberText(roundHalfEven(azimuth * 10) / 10, sep) + kDegreeSuffix);
}

// A red text written onto a picture at (x, y), the text's top-left corner.
void writeRed(QImage &image, const PanelPicture &picture) {
  QPainter p(&image);
  p.setPen(Qt::red);
  QFont f = p.font();
  f.setPixelSize(11);
  p.setFont(f);
  // Kept inside the picture when the text is wider than the room it is
  // written in.
  const int width = p.fontMetrics().horizontalAdvance(text(picture.text));
  const int x = std::max(0, std::min(picture.x, image.width() - width - 1));
  p.drawText(QRect(x, picture.y, image.width() - x, 16), Qt::AlignLeft | Qt::AlignTop, text(picture.text));
}

// The screen angle (degrees counter-clockwise from the right) of a point seen
// from the centre, as an arc on the screen counts it.
double screenAngle(QPoint centre, QPoint p) {
  return std::atan2(static_cast<double>(centre.y() - p.y()), static_cast<double>(p.x() - centre.x())) * 180.0 / M_PI;
}

} // namespace

QColor inactiveCaptionColour() { return QColor(157, 185, 235); }

AlignDishPanel::AlignDishPanel(AppContext &context, QWidget *parent)
    : QGroupBox(tr("Align dish"), parent), context_(context) {
  setObjectName("GroupBox3");
  auto *row = new QHBoxLayout(this);

  // Each picture has a "?" under it that opens the help on that picture.
  const auto helpButton = [this](const char *name, const QString &tip, int topic) {
    auto *b = new QPushButton("?", this);
    b->setObjectName(name);
    b->setFixedWidth(28);
    b->setToolTip(tip);
    connect(b, &QPushButton::clicked, this, [this, topic] {
      if (context_.help != nullptr)
        context_.help->showTopic(topic);
    });
    return b;
  };

  // The compass and its "?".
  auto *compassColumn = new QVBoxLayout;
  compassLabel_ = new QLabel(this);
  compassLabel_->setObjectName("Image2");
  compassLabel_->setFixedSize(201, 201);
  compassColumn->addWidget(compassLabel_);
  compassColumn->addWidget(helpButton("Button8", tr("Help on the compass picture"), kCompassHelpTopic), 0,
                           Qt::AlignLeft);
  compassColumn->addStretch();
  row->addLayout(compassColumn);

  // The azimuth panels and the sunrise and sunset lines.
  auto *sunColumn = new QVBoxLayout;
  auto panel = [this](const char *name, const QString &caption, const char *valueName, const QColor &background,
                      const QColor &valueColour, CaptionedValue &labels) {
    auto *box = new QLabel(this);
    box->setObjectName(name);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 3, 6, 3);
    auto *cap = new QLabel(caption, box);
    QLabel *value = valueLabel(valueName, "0");
    value->setParent(box);
    value->setStyleSheet(QString("font-weight: bold; color: %1;").arg(valueColour.name()));
    layout->addWidget(cap);
    layout->addStretch();
    layout->addWidget(value);
    // A label holds no room for the layout inside it: the panel keeps the
    // height of its texts when the window is short.
    box->setMinimumHeight(layout->minimumSize().height());
    box->setAutoFillBackground(true);
    box->setStyleSheet(QString("QLabel#%1 { background: %2; border-radius: 3px; }").arg(name, background.name()));
    labels = {cap, value};
    return box;
  };
  DirectionLabels &directions = directionLabels_;
  sunColumn->addWidget(
      panel("Panel3", tr("Sat  azimuth :"), "Label16", QColor(255, 110, 110), Qt::black, directions.satelliteAzimuth));
  sunColumn->addWidget(panel("Panel4", tr("Sun azimuth:"), "Label17", QColor(255, 255, 120), QColor(128, 128, 0),
                             directions.sunAzimuth));
  sunColumn->addWidget(panel("Panel5", tr("Sun - Sat    ="), "Label20", inactiveCaptionColour(), QColor(0, 128, 128),
                             directions.sunMinusSatellite));
  directions.magnetic = valueLabel("LabelMagnetic", tr("Compass: -"));
  directions.magnetic->setToolTip(
      tr("The bearing to set on a magnetic compass: the azimuth less the magnetic declination"));
  directions.magnetic->setWordWrap(true);
  sunColumn->addWidget(directions.magnetic);
  SunLabels &sun = sunLabels_;
  sun.sunriseAzimuth = {valueLabel("Label6", tr("Sunrise:")), valueLabel("Label7", "0")};
  sun.sunriseTime = valueLabel("Label8", "0");
  sun.sunsetAzimuth = {valueLabel("Label9", tr("Sunset:")), valueLabel("Label10", "0")};
  sun.sunsetTime = valueLabel("Label11", "0");
  auto *times = new QGridLayout;
  times->addWidget(sun.sunriseAzimuth.caption, 0, 0);
  times->addWidget(sun.sunriseAzimuth.value, 0, 1);
  times->addWidget(sun.sunriseTime, 0, 2);
  times->addWidget(sun.sunsetAzimuth.caption, 1, 0);
  times->addWidget(sun.sunsetAzimuth.value, 1, 1);
  times->addWidget(sun.sunsetTime, 1, 2);
  sunColumn->addLayout(times);
  sun.zone = valueLabel("LabelZone", QString());
  sun.zone->setToolTip(
      tr("The time zone of the sunrise, the sunset and the sun-at times: the one in force at the site"));
  sun.zone->setWordWrap(true);
  sunColumn->addWidget(sun.zone);
  sunColumn->addStretch();
  row->addLayout(sunColumn);

  // The converter and the offset pictures, each with its "?".
  converterLabel_ = new QLabel(this);
  converterLabel_->setObjectName("Image1");
  converterLabel_->setFixedSize(153, 201);
  auto *converterColumn = new QVBoxLayout;
  converterColumn->addWidget(converterLabel_);
  converterColumn->addWidget(helpButton("Button9", tr("Help on turning the converter"), kConverterHelpTopic), 0,
                             Qt::AlignLeft);
  converterColumn->addStretch();
  row->addLayout(converterColumn);
  offsetLabel_ = new QLabel(this);
  offsetLabel_->setObjectName("Image4");
  offsetLabel_->setFixedSize(105, 201);
  auto *offsetColumn = new QVBoxLayout;
  offsetColumn->addWidget(offsetLabel_);
  offsetColumn->addWidget(helpButton("Button10", tr("Help on the offset dish and its plumb measure"), kOffsetHelpTopic),
                          0, Qt::AlignLeft);
  offsetColumn->addStretch();
  row->addLayout(offsetColumn);

  // The dish size and its geometry.
  auto *dish = new QGridLayout;
  widthEdit_ = new NumberEdit("NxSpinEdit7", settingDefault("w"), this);
  heightEdit_ = new NumberEdit("NxSpinEdit6", settingDefault("h"), this);
  widthEdit_->setMaximumWidth(70);
  heightEdit_->setMaximumWidth(70);
  widthEdit_->setToolTip(tr("Width of the dish in mm"));
  heightEdit_->setToolTip(tr("Height of the dish in mm"));
  dishLabels_.widthCaption = valueLabel("Label35", tr("W:"));
  dishLabels_.heightCaption = valueLabel("Label33", tr("H:"));
  dish->addWidget(dishLabels_.widthCaption, 0, 0);
  dish->addWidget(widthEdit_, 0, 1);
  dish->addWidget(dishLabels_.heightCaption, 1, 0);
  dish->addWidget(heightEdit_, 1, 1);
  const struct {
    const char *captionName;
    const char *caption;
    const char *valueName;
    CaptionedValue &labels;
  } rows[] = {{"Label31", QT_TR_NOOP("Elevation:"), "Label32", dishLabels_.elevation},
              {"Label37", QT_TR_NOOP("Offset:"), "Label38", dishLabels_.offset},
              {"Label34", QT_TR_NOOP("R:"), "Label36", dishLabels_.rotation},
              {"Label39", QT_TR_NOOP("L:"), "Label40", dishLabels_.tilt},
              {"Label41", QT_TR_NOOP("X:"), "Label42", dishLabels_.plumb}};
  int r = 2;
  for (const auto &line : rows) {
    line.labels.caption = valueLabel(line.captionName, tr(line.caption));
    line.labels.value = valueLabel(line.valueName, "0");
    if (r >= 4)
      line.labels.value->setStyleSheet("font-weight: bold;");
    dish->addWidget(line.labels.caption, r, 0);
    dish->addWidget(line.labels.value, r, 1);
    ++r;
  }
  dishLabels_.skewSense = valueLabel("LabelSkewSense", QString());
  dishLabels_.skewSense->setToolTip(
      tr("Which way to turn the converter, seen from behind the dish facing the satellite"));
  dishLabels_.skewSense->setWordWrap(true); // the viewpoint takes a second line rather than widening the panel
  dish->addWidget(dishLabels_.skewSense, r++, 0, 1, 2);
  printButton_ = new QPushButton(tr("Print"), this);
  printButton_->setObjectName("Button4");
  dish->addWidget(printButton_, r, 0, 1, 2);
  dish->setRowStretch(r + 1, 1);
  row->addLayout(dish);

  // Whether an obstacle in front of the dish blocks the satellite.
  auto *obstacle = new QGridLayout;
  obstacleDistanceEdit_ = new NumberEdit("ObstacleDistance", 10, this);
  obstacleHeightEdit_ = new NumberEdit("ObstacleHeight", 5, this);
  obstacleBearingEdit_ = new QLineEdit(this);
  obstacleBearingEdit_->setObjectName("ObstacleBearing");
  obstacleBearingEdit_->setPlaceholderText(tr("any"));
  for (QLineEdit *e :
       {static_cast<QLineEdit *>(obstacleDistanceEdit_), static_cast<QLineEdit *>(obstacleHeightEdit_), obstacleBearingEdit_})
    e->setMaximumWidth(60);
  obstacle->addWidget(new QLabel(tr("Obstacle:"), this), 0, 0, 1, 2);
  obstacle->addWidget(new QLabel(tr("distance (m)"), this), 1, 0);
  obstacle->addWidget(obstacleDistanceEdit_, 1, 1);
  obstacle->addWidget(new QLabel(tr("height (m)"), this), 2, 0);
  obstacle->addWidget(obstacleHeightEdit_, 2, 1);
  obstacle->addWidget(new QLabel(tr("bearing (\u00b0)"), this), 3, 0);
  obstacle->addWidget(obstacleBearingEdit_, 3, 1);
  obstacleVerdict_ = valueLabel("LabelObstacle", QString());
  obstacleVerdict_->setWordWrap(true);
  obstacleVerdict_->setMinimumWidth(130);
  obstacle->addWidget(obstacleVerdict_, 4, 0, 2, 2);
  obstacle->setRowStretch(6, 1);
  row->addLayout(obstacle);
  row->addStretch();
  // The obstacle's fields apply when complete: "25" typed into the distance
  // never checks an obstacle 2 m away on the way. Any number may apply after
  // a pause; the verdict says what it lacks.
  for (NumberEdit *e : {obstacleDistanceEdit_, obstacleHeightEdit_}) {
    e->setAppliesWhenComplete(nullptr);
    connect(e, &NumberEdit::valueChanged, this, &AlignDishPanel::showObstacleVerdict);
    connect(e, &NumberEdit::numberCleared, this, &AlignDishPanel::showObstacleVerdict);
  }
  // The bearing, a free text ("any" when empty), the same way. A typed
  // change is marked before its textChanged arrives, so only a text set
  // from code applies at once.
  bearingPause_ = new QTimer(this);
  bearingPause_->setSingleShot(true);
  bearingPause_->setInterval(NumberEdit::kPauseMs);
  connect(obstacleBearingEdit_, &QLineEdit::textEdited, this, [this] {
    bearingPending_ = true;
    bearingPause_->start();
  });
  connect(obstacleBearingEdit_, &QLineEdit::textChanged, this, [this] {
    if (!bearingPending_)
      applyBearing();
  });
  connect(obstacleBearingEdit_, &QLineEdit::editingFinished, this, &AlignDishPanel::applyBearing);
  connect(bearingPause_, &QTimer::timeout, this, &AlignDishPanel::applyBearing);

  // The design pictures until the first selection.
  compass_ = loadPicture(context_.programFolder, "compas.bmp", QSize(201, 201));
  converter_ = loadPicture(context_.programFolder, "tarelplus.bmp", QSize(153, 201));
  offset_ = loadPicture(context_.programFolder, "ugolplus.bmp", QSize(105, 201));
  showImage(compassLabel_, compass_);
  showImage(converterLabel_, converter_);
  showImage(offsetLabel_, offset_);

  // A typed size applies when complete (Enter, leaving the field, or a pause
  // with a size in range): "650" typed over 600 never stores, recomputes or
  // prints the "6" or "65" on the way. A size outside kMinDishMm..kMaxDishMm
  // is replaced, as it applies, by the nearest bound (which comes back
  // here), whether typed, stepped or restored; an empty field stores nothing
  // and the panel asks for the size.
  const std::pair<NumberEdit *, const char *> sizes[] = {{widthEdit_, "w"}, {heightEdit_, "h"}};
  const auto inRange = [](double v) {
    const long double whole = roundHalfEven(v);
    return whole >= kMinDishMm && whole <= kMaxDishMm;
  };
  for (const auto &[field, key] : sizes) {
    field->setAppliesWhenComplete(inRange);
    connect(field, &NumberEdit::valueChanged, this, [this, field = field, key = key] {
      if (field->hasNumber()) {
        const long double whole = roundHalfEven(field->value());
        if (!(whole >= kMinDishMm && whole <= kMaxDishMm)) {
          field->setValue(whole > kMaxDishMm ? kMaxDishMm : kMinDishMm);
          return;
        }
        if (context_.siteSettings != nullptr)
          context_.siteSettings->writeInt(key, field->intValue());
      }
      emit dishSizeChanged();
    });
    // Emptying a field is no new number, but the panel must stop showing
    // the offset for the old one.
    connect(field, &NumberEdit::numberCleared, this, &AlignDishPanel::dishSizeChanged);
  }
  connect(printButton_, &QPushButton::clicked, this, &AlignDishPanel::onPrintClicked);
}

QLabel *AlignDishPanel::valueLabel(const char *name, const QString &t) {
  auto *label = new QLabel(t, this);
  label->setObjectName(name);
  namedLabels_.push_back(label);
  return label;
}

QString AlignDishPanel::labelText(const char *name) const {
  for (const QLabel *l : namedLabels_)
    if (l->objectName() == QLatin1String(name))
      return l->text();
  return QString();
}

void AlignDishPanel::finishTyping() {
  for (NumberEdit *e : {widthEdit_, heightEdit_, obstacleDistanceEdit_, obstacleHeightEdit_})
    e->applyTypedText();
  if (bearingPending_)
    applyBearing();
}

void AlignDishPanel::applyBearing() {
  bearingPending_ = false;
  bearingPause_->stop();
  if (obstacleBearingEdit_->text() == bearingApplied_)
    return;
  bearingApplied_ = obstacleBearingEdit_->text();
  showObstacleVerdict();
}

void AlignDishPanel::showImage(QLabel *where, const QImage &image) { where->setPixmap(QPixmap::fromImage(image)); }

void AlignDishPanel::drawSunriseAndSunset(QPainter &p, const PanelSun &sun, Qt::PenStyle style) {
  const QPoint centre = toQt(kCompassCentre);
  p.setPen(QPen(QColor(255, 255, 0), 1, style));
  for (const auto &az : {sun.sunriseAzimuth, sun.sunsetAzimuth})
    if (az) // no direction where the sun does not rise or set
      p.drawLine(centre, toQt(compassEndpoint(*az, kCompassCentre, kCompassLengthFactor)));
}

void AlignDishPanel::showSun(const PanelSun &sun, bool drawCompass) {
  const char sep = NumberEdit::decimalSeparator();
  // A day without a sunrise or sunset says why in place of the time, and
  // has no azimuth for it.
  QString missing = tr("none");
  if (sun.visibility == SunVisibility::PolarDay)
    missing = tr("polar day");
  else if (sun.visibility == SunVisibility::PolarNight)
    missing = tr("polar night");
  sunLabels_.sunriseAzimuth.value->setText(sun.sunriseAzimuth ? tenthsText(*sun.sunriseAzimuth, sep) : QString());
  sunLabels_.sunsetAzimuth.value->setText(sun.sunsetAzimuth ? tenthsText(*sun.sunsetAzimuth, sep) : QString());
  sunLabels_.sunriseTime->setText(sun.sunrise ? timeText(*sun.sunrise) : missing);
  sunLabels_.sunsetTime->setText(sun.sunset ? timeText(*sun.sunset) : missing);
  directionLabels_.sunAzimuth.value->setText(text(numberText(roundHundredths(sun.azimuth), sep)));
  if (!drawCompass)
    return;

  compass_ = loadPicture(context_.programFolder, "compas.bmp", QSize(201, 201));
  {
    QPainter p(&compass_);
    p.setRenderHint(QPainter::Antialiasing);
    drawSunriseAndSunset(p, sun, Qt::SolidLine);
    p.setPen(QPen(QColor(255, 255, 0), 3));
    p.drawLine(toQt(kCompassCentre), toQt(compassEndpoint(sun.azimuth, kCompassCentre, kCompassLengthFactor)));
  }
  showImage(compassLabel_, compass_);
}

long double AlignDishPanel::showSatellite(const SatelliteEntry &row, const PanelSun &sun) {
  const char sep = NumberEdit::decimalSeparator();
  setTitle(text(row.name));

  // The converter, turned as the rotation says.
  const RowAngles &angles = row.angles;
  const PanelPicture conv = converterPicture(angles.rotation, row.cell(kRotationCell, sep));
  converter_ = loadPicture(context_.programFolder, conv.file.c_str(), QSize(153, 201));
  writeRed(converter_, conv);
  dishLabels_.rotation.value->setText(text(row.cell(kRotationCell, sep) + kDegreeSuffix));
  const SkewSense turn = skewSense(static_cast<double>(angles.rotation));
  dishLabels_.skewSense->setText(
      turn == SkewSense::None ? tr("R: no turn")
                              : tr("R: turn %1, seen from behind the dish")
                                    .arg(turn == SkewSense::Clockwise ? tr("clockwise") : tr("counter-clockwise")));
  showImage(converterLabel_, converter_);

  // The offset dish for the entered size.
  const long double elevation = angles.elevation;
  dishLabels_.elevation.value->setText(text(row.cell(kElevationCell, sep) + kDegreeSuffix));
  plumbText_.reset();
  // An empty size field keeps its last number as its value; the offset asks
  // for the size instead of using it. A size still being typed has not
  // applied: the last applied one counts.
  const double w = widthEdit_->hasNumber() ? widthEdit_->value() : 0.0;
  const double h = heightEdit_->hasNumber() ? heightEdit_->value() : 0.0;
  if (auto dish = offsetDish(w, h, elevation)) {
    const OffsetDishTexts t = offsetDishTexts(*dish, sep);
    dishLabels_.offset.value->setText(text(t.offset));
    dishLabels_.tilt.value->setText(text(t.tilt));
    dishLabels_.plumb.value->setText(text(t.plumb));
    plumbText_ = std::to_string(dish->plumbWholeMm);
    const PanelPicture off = korvane::offsetPicture(*dish);
    offset_ = loadPicture(context_.programFolder, off.file.c_str(), QSize(105, 201));
    writeRed(offset_, off);
  } else {
    // A size field is empty: no offset geometry, and no tilt picture that
    // could pass for a result.
    dishLabels_.offset.value->setText(tr("needs W and H"));
    dishLabels_.tilt.value->setText(QStringLiteral("-"));
    dishLabels_.plumb.value->setText(QStringLiteral("-"));
    offset_ = plainSheet(QSize(105, 201), tr("The offset needs the dish's width W and height H"));
  }
  showImage(offsetLabel_, offset_);

  // The compass with the satellite, the sun and the arc between them.
  const long double satAzimuth = angles.azimuth;
  directionLabels_.satelliteAzimuth.value->setText(text(row.cell(kAzimuthCell, sep)));
  // The compass bearing beside the true one.
  if (auto bearing = magneticAzimuth(static_cast<double>(satAzimuth), sun.declination))
    directionLabels_.magnetic->setText(
        tr("Compass: %1\u00b0 (declination %2)")
            .arg(text(numberText(*bearing, sep)), declinationText(*sun.declination, sep)));
  else
    directionLabels_.magnetic->setText(tr("Compass: outside the magnetic model's years (2025-2029)"));
  satAzimuth_ = static_cast<double>(satAzimuth);
  satElevation_ = static_cast<double>(elevation);
  haveSatellite_ = true;
  showObstacleVerdict();
  compass_ = loadPicture(context_.programFolder, "compas.bmp", QSize(201, 201));
  const QPoint centre = toQt(kCompassCentre);
  const QPoint satEnd = toQt(compassEndpoint(satAzimuth, kCompassCentre, kCompassLengthFactor));
  const QPoint sunEnd = toQt(compassEndpoint(sun.azimuth, kCompassCentre, kCompassLengthFactor));
  const long double difference = satSunDifference(sun.azimuth, satAzimuth);
  {
    // The satellite, then the sunrise and sunset, then the sun now and the
    // arc from the sun to the satellite.
    QPainter p(&compass_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 0, 0), 3, Qt::DashDotLine));
    p.drawLine(centre, satEnd);
    drawSunriseAndSunset(p, sun, Qt::DashDotLine);
    p.setPen(QPen(QColor(255, 255, 0), 3));
    p.drawLine(centre, sunEnd);
    // Counter-clockwise on the screen from the sun's ray to the satellite's.
    const double start = screenAngle(centre, sunEnd);
    double span = screenAngle(centre, satEnd) - start;
    while (span < 0)
      span += 360;
    p.setPen(QPen(inactiveCaptionColour(), 3));
    p.drawArc(QRect(0, 0, 200, 200), static_cast<int>(std::lround(start * 16)),
              static_cast<int>(std::lround(span * 16)));
  }
  directionLabels_.sunAzimuth.value->setText(text(numberText(roundHundredths(sun.azimuth), sep)));
  directionLabels_.sunMinusSatellite.value->setText(text(numberText(difference, sep)));
  showImage(compassLabel_, compass_);
  return difference;
}

void AlignDishPanel::showObstacleVerdict() {
  if (!haveSatellite_)
    return;
  QLabel *verdict = obstacleVerdict_;
  const char sep = NumberEdit::decimalSeparator();
  std::optional<double> bearing;
  long double b = 0;
  const QString bearingText = bearingApplied_.trimmed();
  if (!bearingText.isEmpty()) {
    if (!parseNumber(bearingText.toStdString(), b, sep)) {
      verdict->setText(tr("The bearing is not a number"));
      return;
    }
    bearing = static_cast<double>(b);
  }
  if (!obstacleDistanceEdit_->hasNumber() || obstacleDistanceEdit_->value() <= 0 || !obstacleHeightEdit_->hasNumber()) {
    verdict->setText(tr("Give the distance and height"));
    return;
  }
  const ObstacleCheck c =
      checkObstacle(satAzimuth_, satElevation_, obstacleDistanceEdit_->value(), obstacleHeightEdit_->value(), bearing);
  QString what;
  switch (c.verdict) {
  case ObstacleVerdict::Blocks:
    what = tr("blocks the satellite");
    break;
  case ObstacleVerdict::Clear:
    what = tr("is clear");
    break;
  case ObstacleVerdict::OffDirection:
    what = tr("is off the dish's direction");
    break;
  case ObstacleVerdict::SatelliteHidden:
    what = tr("does not matter: the satellite is below the horizon");
    break;
  }
  QString line = tr("It %1.").arg(what);
  if (c.clearDistance)
    line += tr(" Clear from %1 m.").arg(text(numberText(*c.clearDistance, sep)));
  verdict->setText(line);
}

DishPanelPrint AlignDishPanel::printContent() const {
  DishPanelPrint print;
  print.compass = compass_;
  print.converter = converter_;
  print.offset = offset_;
  // A caption as the group shows it, without the blanks and the ':' or '='
  // that set it off from its value on the screen.
  const auto caption = [](QString t) {
    t = t.simplified();
    while (t.endsWith(':') || t.endsWith('='))
      t = t.left(t.size() - 1).trimmed();
    return t;
  };
  const auto add = [&](const QString &name, const QString &value) {
    if (!value.isEmpty())
      print.numbers.append({caption(name), value});
  };
  const auto addCaptioned = [&](const CaptionedValue &labels) { add(labels.caption->text(), labels.value->text()); };
  // The three coloured panels: their caption beside their value.
  const DirectionLabels &directions = directionLabels_;
  for (const CaptionedValue *panel :
       {&directions.satelliteAzimuth, &directions.sunAzimuth, &directions.sunMinusSatellite})
    addCaptioned(*panel);
  // "Compass: 170.1° (declination ...)": its own caption before the colon.
  const QString magnetic = directions.magnetic->text();
  const int colon = magnetic.indexOf(':');
  add(colon > 0 ? magnetic.left(colon) : QString(), magnetic.mid(colon + 1).trimmed());
  const SunLabels &sun = sunLabels_;
  add(sun.sunriseAzimuth.caption->text(),
      (sun.sunriseAzimuth.value->text() + "  " + sun.sunriseTime->text()).trimmed());
  add(sun.sunsetAzimuth.caption->text(), (sun.sunsetAzimuth.value->text() + "  " + sun.sunsetTime->text()).trimmed());
  const DishLabels &dish = dishLabels_;
  add(dish.widthCaption->text(), widthEdit_->text() + tr(" mm"));
  add(dish.heightCaption->text(), heightEdit_->text() + tr(" mm"));
  for (const CaptionedValue *line : {&dish.elevation, &dish.offset, &dish.rotation, &dish.tilt, &dish.plumb})
    addCaptioned(*line);
  add(QString(), dish.skewSense->text());
  const QString bearing = bearingApplied_.trimmed();
  if (!obstacleVerdict_->text().isEmpty())
    add(tr("Obstacle"), tr("%1 m away, %2 m high, bearing %3: %4")
                            .arg(obstacleDistanceEdit_->text(), obstacleHeightEdit_->text(),
                                 bearing.isEmpty() ? tr("any") : bearing, obstacleVerdict_->text()));
  return print;
}

void AlignDishPanel::onPrintClicked() {
  PrintDialogs &dialogs = context_.printDialogs != nullptr ? *context_.printDialogs : systemPrintDialogs();
  PageCaption caption = context_.pageCaption ? context_.pageCaption() : PageCaption{};
  caption.title = tr("Dish alignment").toStdString();
  finishTyping();
  const DishPanelPrint content = printContent();
  const PrintResult printed =
      printPage(dialogs, this, QPageLayout::Portrait,
                [&](QPainter &page, const PageFrame &frame) { paintDishPanelPage(page, frame, caption, content); });
  if (printed.outcome == PrintResult::Failed && context_.messages != nullptr)
    context_.messages->error(tr("The picture could not be printed: the printer did not take the job.").toStdString(),
                             tr("Error").toStdString());
}

void AlignDishPanel::setZoneText(const QString &zone) {
  sunLabels_.zone->setText(tr("Times in %1").arg(zone));
}

} // namespace korvane
