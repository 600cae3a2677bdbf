#pragma once

#include "app/app_context.h"

#include <QWidget>

namespace korvane {

class SiteTab : public QWidget {
  Q_OBJECT
public:
  explicit SiteTab(AppContext &context, QWidget *parent = nullptr);

private:
  AppContext &context_;
};

} // namespace korvane
