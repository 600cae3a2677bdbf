#include "app/tabs/satellites_tab.h"

#include "app/settings_table.h"
#include "app/widgets/number_edit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace korvane {

SatellitesTab::SatellitesTab(AppContext &context, QWidget *parent) : QWidget(parent), context_(context) {
  setObjectName("AdvTabSheet1");
  auto *layout = new QHBoxLayout(this);
  alignGroup_ = new QGroupBox(tr("Align dish"), this);
  alignGroup_->setObjectName("GroupBox1");
  auto *form = new QFormLayout(alignGroup_);
  NxSpinEdit7 = new NumberEdit("NxSpinEdit7", settingDefault("w"), alignGroup_);
  NxSpinEdit6 = new NumberEdit("NxSpinEdit6", settingDefault("h"), alignGroup_);
  form->addRow(tr("Width (mm):"), NxSpinEdit7);
  form->addRow(tr("Height (mm):"), NxSpinEdit6);
  layout->addStretch(1);
  layout->addWidget(alignGroup_);

  auto storing = [this](NumberEdit *edit, const char *name) {
    connect(edit, &NumberEdit::valueChanged, this, [this, edit, name] {
      if (context_.siteSettings != nullptr)
        context_.siteSettings->writeInt(name, edit->intValue());
      emit dishChanged();
    });
  };
  storing(NxSpinEdit7, "w");
  storing(NxSpinEdit6, "h");
}

} // namespace korvane
