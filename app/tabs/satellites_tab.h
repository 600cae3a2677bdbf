#pragma once
// The Satellites tab: the catalogue list and the "Align dish" group.

#include "app/app_context.h"

#include <QWidget>

class QGroupBox;

namespace korvane {

class NumberEdit;

class SatellitesTab : public QWidget {
  Q_OBJECT
public:
  explicit SatellitesTab(AppContext &context, QWidget *parent = nullptr);

  NumberEdit *dishWidth() const { return NxSpinEdit7; }
  NumberEdit *dishHeight() const { return NxSpinEdit6; }

signals:
  // The dish size changed (and was stored): the panel must be redrawn.
  void dishChanged();

private:
  AppContext &context_;
  QGroupBox *alignGroup_ = nullptr;
  NumberEdit *NxSpinEdit7 = nullptr; // width, mm
  NumberEdit *NxSpinEdit6 = nullptr; // height, mm
};

} // namespace korvane
