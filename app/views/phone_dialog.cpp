#include "app/views/phone_dialog.h"

#include "phone/phone_server.h"
#include "phone/qr_code.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QNetworkInterface>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvane {
namespace {

constexpr int kModulePixels = 5; // a code of some 40 modules stays under 250 pixels

// The code black on white with its quiet zone of four modules.
QPixmap qrPixmap(const QString &text) {
  const std::vector<std::vector<bool>> modules = phone::qrModules(text.toStdString());
  if (modules.empty())
    return {};
  const int size = static_cast<int>(modules.size()) + 8;
  QImage image(size * kModulePixels, size * kModulePixels, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (size_t y = 0; y < modules.size(); ++y)
    for (size_t x = 0; x < modules.size(); ++x)
      if (modules[y][x])
        painter.fillRect((static_cast<int>(x) + 4) * kModulePixels, (static_cast<int>(y) + 4) * kModulePixels,
                         kModulePixels, kModulePixels, Qt::black);
  painter.end();
  return QPixmap::fromImage(image);
}

} // namespace

PhoneDialog::PhoneDialog(phone::PhoneServer &server, QWidget *parent) : QDialog(parent), server_(server) {
  setObjectName("PhoneDialog");
  setWindowTitle(tr("Signal meter on a phone"));
  auto *layout = new QVBoxLayout(this);
  auto *intro = new QLabel(tr("Show the signal level and quality, their chart and the tone on a phone on the same "
                              "network: start, then scan the code with the phone's camera or type the address."),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto *form = new QFormLayout;
  addressList_ = new QComboBox(this);
  addressList_->setObjectName("PhoneAddress");
  fillAddresses();
  portField_ = new QSpinBox(this);
  portField_->setObjectName("PhonePort");
  portField_->setRange(1024, 65535);
  portField_->setValue(phone::PhoneServer::kDefaultPort);
  form->addRow(tr("&Listen on:"), addressList_);
  form->addRow(tr("&Port:"), portField_);
  layout->addLayout(form);

  auto *buttons = new QHBoxLayout;
  startButton_ = new QPushButton(tr("&Start"), this);
  startButton_->setObjectName("PhoneStart");
  stopButton_ = new QPushButton(tr("S&top"), this);
  stopButton_->setObjectName("PhoneStop");
  buttons->addWidget(startButton_);
  buttons->addWidget(stopButton_);
  buttons->addStretch();
  layout->addLayout(buttons);

  state_ = new QLabel(this);
  state_->setObjectName("PhoneState");
  state_->setWordWrap(true);
  layout->addWidget(state_);
  qrCode_ = new QLabel(this);
  qrCode_->setObjectName("PhoneQrCode");
  qrCode_->setAlignment(Qt::AlignCenter);
  layout->addWidget(qrCode_);
  urls_ = new QPlainTextEdit(this);
  urls_->setObjectName("PhoneUrls");
  urls_->setReadOnly(true);
  urls_->setLineWrapMode(QPlainTextEdit::NoWrap); // an address whole on its line
  urls_->setMinimumWidth(urls_->fontMetrics().horizontalAdvance(
                             QStringLiteral("http://192.168.100.200:65535/?token=0123456789abcdef0123456789abcdef")) +
                         24);
  urls_->setMaximumHeight(urls_->fontMetrics().lineSpacing() * 4 + 12);
  layout->addWidget(urls_);

  auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  layout->addWidget(close);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::close);
  connect(startButton_, &QPushButton::clicked, this, &PhoneDialog::startServer);
  connect(stopButton_, &QPushButton::clicked, this, &PhoneDialog::stopServer);
  connect(&server_, &phone::PhoneServer::viewersChanged, this, &PhoneDialog::showState);
  connect(&server_, &phone::PhoneServer::runningChanged, this, &PhoneDialog::showState);
  showState();
}

void PhoneDialog::fillAddresses() {
  addressList_->addItem(tr("All local network addresses"), QString());
  for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
    if (!(nic.flags() & QNetworkInterface::IsUp))
      continue;
    for (const QNetworkAddressEntry &e : nic.addressEntries())
      if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
        addressList_->addItem(e.ip().isLoopback() ? tr("%1 (this computer only)").arg(e.ip().toString())
                                                  : tr("%1 (%2)").arg(e.ip().toString(), nic.humanReadableName()),
                              e.ip().toString());
  }
}

void PhoneDialog::startServer() {
  const QString chosen = addressList_->currentData().toString();
  QList<QHostAddress> addresses;
  if (!chosen.isEmpty())
    addresses << QHostAddress(chosen);
  error_ = server_.start(addresses, static_cast<quint16>(portField_->value()));
  showState();
}

void PhoneDialog::stopServer() {
  error_.clear();
  server_.stop();
  showState();
}

void PhoneDialog::showState() {
  const bool running = server_.running();
  startButton_->setEnabled(!running);
  stopButton_->setEnabled(running);
  addressList_->setEnabled(!running);
  portField_->setEnabled(!running);
  if (!running) {
    qrCode_->clear();
    qrCode_->setVisible(false);
    urls_->clear();
    urls_->setVisible(false);
    state_->setText(error_.isEmpty() ? tr("Stopped: no phone can connect.") : error_);
  } else {
    const QStringList urls = server_.urls();
    if (urls_->toPlainText() != urls.join('\n')) {
      urls_->setPlainText(urls.join('\n'));
      qrCode_->setPixmap(qrPixmap(urls.value(0)));
    }
    qrCode_->setVisible(true);
    urls_->setVisible(true);
    state_->setText(tr("Running: phones watching: %1 of %2. The address works until the next start.")
                        .arg(server_.viewerCount())
                        .arg(phone::PhoneServer::kMaxViewers));
  }
  adjustSize();
}

} // namespace korvane
