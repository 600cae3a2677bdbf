#pragma once
// "Phone...": starts and stops the page that shows the signal meter on a
// phone on the local network, with the page's address and a QR code of it.
// The server belongs to the Tuner tab; closing the dialog leaves it running.

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace korvane {
namespace phone {
class PhoneServer;
}

class PhoneDialog : public QDialog {
  Q_OBJECT
public:
  PhoneDialog(phone::PhoneServer &server, QWidget *parent = nullptr);

  // Start and Stop, as their buttons do; Start's reason when the server
  // cannot listen is shown in the dialog.
  void startServer();
  void stopServer();

private:
  void showState();
  void fillAddresses();

  phone::PhoneServer &server_;
  QComboBox *addressList_ = nullptr;
  QSpinBox *portField_ = nullptr;
  QPushButton *startButton_ = nullptr;
  QPushButton *stopButton_ = nullptr;
  QLabel *qrCode_ = nullptr;
  QPlainTextEdit *urls_ = nullptr;
  QLabel *state_ = nullptr;
  QString error_;
};

} // namespace korvane
