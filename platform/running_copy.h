#pragma once
// A second start of the program brings the running copy to the front: the
// running copy listens on a local socket beside its instance lock, and the
// second one asks it through that socket, then ends.

#include <QObject>

#include <string>

class QLocalServer;

namespace korvane {

// The running copy's side: a local socket at `path`, in the user's own lock
// folder, that answers "show" with "ok" and says so by showRequested().
class ShowRequests : public QObject {
  Q_OBJECT
public:
  explicit ShowRequests(QObject *parent = nullptr);
  ~ShowRequests() override;
  // Listens at `path`; a socket file left there by a copy that died is
  // replaced (the caller holds the lock, so no live copy owns it). False when
  // the socket cannot be made; a second start then ends unheard.
  bool listen(const std::string &path);

signals:
  void showRequested();

private:
  QLocalServer *server_ = nullptr;
};

// The second copy's side, without the window toolkit: asks the copy that
// listens at `path` to come to the front and waits up to `waitMs` for its
// answer. True when it answered.
bool askRunningCopyToShow(const std::string &path, int waitMs = 2000);

} // namespace korvane
