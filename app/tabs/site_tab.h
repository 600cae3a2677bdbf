#pragma once
// The Site tab: latitude and longitude with their hemispheres, the city list
// and autodetection, the date, clock and time zone.

#include "app/app_context.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace korvane {

class NumberEdit;

class SiteTab : public QWidget {
  Q_OBJECT
public:
  explicit SiteTab(AppContext &context, QWidget *parent = nullptr);

  NumberEdit *latitudeDegrees() const { return NxSpinEdit1; }
  NumberEdit *latitudeMinutes() const { return NxSpinEdit2; }
  NumberEdit *longitudeDegrees() const { return NxSpinEdit4; }
  NumberEdit *longitudeMinutes() const { return NxSpinEdit5; }
  QComboBox *latitudeHemisphere() const { return NxComboBox1; }
  QComboBox *longitudeHemisphere() const { return NxComboBox2; }

signals:
  // A site field changed (and was stored): everything must be recomputed.
  void siteChanged();

private:
  void store(const char *name, int value);

  AppContext &context_;
  NumberEdit *NxSpinEdit1 = nullptr;
  NumberEdit *NxSpinEdit2 = nullptr;
  NumberEdit *NxSpinEdit4 = nullptr;
  NumberEdit *NxSpinEdit5 = nullptr;
  QComboBox *NxComboBox1 = nullptr;
  QComboBox *NxComboBox2 = nullptr;
  QComboBox *NxComboBox3 = nullptr;
  QPushButton *Button2 = nullptr;
};

} // namespace korvane
