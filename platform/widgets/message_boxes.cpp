/*
 * Implements the message-box interface with Qt's modal boxes. Each box blocks until it is closed
 * and takes the active window, if there is one, as its parent.
 */
#include "platform/widgets/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace korvane {
namespace {

class QtMessageBoxes final : public MessageBoxes {
public:
  void error(const std::string &text, const std::string &caption) override {
    QMessageBox::critical(QApplication::activeWindow(), QString::fromStdString(caption), QString::fromStdString(text),
                          QMessageBox::Ok);
  }
  void information(const std::string &text, const std::string &caption) override {
    QMessageBox::information(QApplication::activeWindow(), QString::fromStdString(caption),
                             QString::fromStdString(text), QMessageBox::Ok);
  }
  void plain(const std::string &text) override {
    // Built directly so it can have no icon and an empty title; exec() blocks until OK is pressed.
    QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  }
  void beep() override { QApplication::beep(); }
};

} // namespace

MessageBoxes &systemMessageBoxes() {
  static QtMessageBoxes boxes;
  return boxes;
}

} // namespace korvane
