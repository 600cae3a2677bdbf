#pragma once

#include "app/app_context.h"

#include <QWidget>

class QComboBox;

namespace korvane {

class TunerTab : public QWidget {
  Q_OBJECT
public:
  explicit TunerTab(AppContext &context, QWidget *parent = nullptr);

  // The device list: one entry per known device, in `device` order.
  QComboBox *deviceList() const { return ComboBox1; }

private:
  AppContext &context_;
  QComboBox *ComboBox1 = nullptr;
};

} // namespace korvane
