#include "app/tabs/site_tab.h"

#include "app/settings_table.h"
#include "app/widgets/number_edit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

SiteTab::SiteTab(AppContext &context, QWidget *parent) : QWidget(parent), context_(context) {
  setObjectName("AdvTabSheet3");
  auto *outer = new QVBoxLayout(this);
  auto *site = new QGroupBox(tr("Site"), this);
  auto *grid = new QGridLayout(site);

  NxSpinEdit1 = new NumberEdit("NxSpinEdit1", settingDefault("lat"), site);
  NxSpinEdit2 = new NumberEdit("NxSpinEdit2", settingDefault("latm"), site);
  NxSpinEdit4 = new NumberEdit("NxSpinEdit4", settingDefault("lon"), site);
  NxSpinEdit5 = new NumberEdit("NxSpinEdit5", settingDefault("lonm"), site);
  NxComboBox1 = new QComboBox(site);
  NxComboBox1->setObjectName("NxComboBox1");
  NxComboBox1->addItems({"N", "S"});
  NxComboBox2 = new QComboBox(site);
  NxComboBox2->setObjectName("NxComboBox2");
  NxComboBox2->addItems({"E", "W"});
  for (auto *edit : {NxSpinEdit1, NxSpinEdit2, NxSpinEdit4, NxSpinEdit5})
    edit->setMaximumWidth(70);

  grid->addWidget(new QLabel(tr("Latitude:"), site), 0, 0);
  grid->addWidget(NxSpinEdit1, 0, 1);
  grid->addWidget(new QLabel(tr("o"), site), 0, 2);
  grid->addWidget(NxSpinEdit2, 0, 3);
  grid->addWidget(new QLabel(tr("'"), site), 0, 4);
  grid->addWidget(NxComboBox1, 0, 5);
  grid->addWidget(new QLabel(tr("Longitude:"), site), 1, 0);
  grid->addWidget(NxSpinEdit4, 1, 1);
  grid->addWidget(new QLabel(tr("o"), site), 1, 2);
  grid->addWidget(NxSpinEdit5, 1, 3);
  grid->addWidget(new QLabel(tr("'"), site), 1, 4);
  grid->addWidget(NxComboBox2, 1, 5);

  NxComboBox3 = new QComboBox(site);
  NxComboBox3->setObjectName("NxComboBox3");
  grid->addWidget(new QLabel(tr("City:"), site), 2, 0);
  grid->addWidget(NxComboBox3, 2, 1, 1, 5);
  Button2 = new QPushButton(tr("Autodetect"), site);
  Button2->setObjectName("Button2");
  grid->addWidget(Button2, 3, 1, 1, 2);
  grid->setColumnStretch(6, 1);
  outer->addWidget(site);
  outer->addStretch();

  // Each field stores itself at once, then everything is recomputed.
  auto storing = [this](NumberEdit *edit, const char *name) {
    connect(edit, &NumberEdit::valueChanged, this, [this, edit, name] {
      store(name, edit->intValue());
      emit siteChanged();
    });
  };
  storing(NxSpinEdit1, "lat");
  storing(NxSpinEdit2, "latm");
  storing(NxSpinEdit4, "lon");
  storing(NxSpinEdit5, "lonm");
  connect(NxComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
    store("n", index);
    emit siteChanged();
  });
  connect(NxComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
    store("e", index);
    emit siteChanged();
  });
}

void SiteTab::store(const char *name, int value) {
  if (context_.siteSettings != nullptr)
    context_.siteSettings->writeInt(name, value);
}

} // namespace korvane
