#pragma once

#include "app/app_context.h"

#include <QWidget>

namespace korvane {

class MultiFeedTab : public QWidget {
  Q_OBJECT
public:
  explicit MultiFeedTab(AppContext &context, QWidget *parent = nullptr);

private:
  AppContext &context_;
};

} // namespace korvane
