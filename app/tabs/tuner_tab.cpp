#include "app/tabs/tuner_tab.h"

#include "tuner/device_names.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace korvane {

TunerTab::TunerTab(AppContext &context, QWidget *parent) : QWidget(parent), context_(context) {
  setObjectName("AdvTabSheet5");
  auto *layout = new QVBoxLayout(this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(false); // only the list's entries can be chosen
  for (const auto &choice : deviceChoices())
    ComboBox1->addItem(QString::fromLatin1(choice.listEntry));
  ComboBox1->setCurrentIndex(kDefaultDevice);
  layout->addWidget(ComboBox1);
  layout->addStretch();
}

} // namespace korvane
