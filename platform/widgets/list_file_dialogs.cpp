/*
 * Implements the transponder-list chooser with Qt's open-file dialog, starting in the given
 * folder.
 */
#include "platform/widgets/list_file_dialogs.h"

#include <QFileDialog>
#include <QObject>

namespace korvane {
namespace {

class QtListFileDialogs final : public ListFileDialogs {
public:
  std::optional<std::string> chooseListFile(QWidget *parent, const std::string &folder) override {
    const QString file =
        QFileDialog::getOpenFileName(parent, QObject::tr("Import a transponder list"), QString::fromStdString(folder),
                                     QObject::tr("Transponder lists (*.xml *.conf *E *W);;All files (*)"));
    // An empty name means the user cancelled. The *E and *W patterns match file names ending in
    // those letters.
    if (file.isEmpty())
      return std::nullopt;
    return file.toStdString();
  }
};

} // namespace

ListFileDialogs &systemListFileDialogs() {
  static QtListFileDialogs dialogs;
  return dialogs;
}

} // namespace korvane
