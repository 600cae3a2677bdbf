#pragma once

#include "app/app_context.h"

#include <QWidget>

namespace korvane {

class SunTab : public QWidget {
  Q_OBJECT
public:
  explicit SunTab(AppContext &context, QWidget *parent = nullptr);

private:
  AppContext &context_;
};

} // namespace korvane
