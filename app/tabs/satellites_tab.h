#pragma once

#include "app/app_context.h"

#include <QWidget>

namespace korvane {

class SatellitesTab : public QWidget {
  Q_OBJECT
public:
  explicit SatellitesTab(AppContext &context, QWidget *parent = nullptr);

private:
  AppContext &context_;
};

} // namespace korvane
