/*
 * Hands an address to the desktop through QDesktopServices. TolerantMode lets Qt repair common
 * slips in the text, and the result of openUrl is ignored.
 */
#include "platform/widgets/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace korvane {
namespace {

class DesktopShell final : public Shell {
public:
  void open(const std::string &address) override {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::TolerantMode));
  }
};

} // namespace

Shell &systemShell() {
  static DesktopShell shell;
  return shell;
}

} // namespace korvane
