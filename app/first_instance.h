// A second start brings the first copy's window to the front: the first copy
// listens on a local socket named as the single-instance lock, in the same
// private per-user folder, and a later start knocks on it.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace rideridu {

// Where the socket lives: beside the lock file on Linux, a pipe name of the
// user's session on Windows.
QString FirstInstanceSocketName();

// Owned by the first copy; shows `window` (restored when minimised, raised
// and activated) whenever a later start knocks, and reports the folder or
// photograph the later start was given.
class FirstInstanceListener : public QObject {
  Q_OBJECT

 public:
  FirstInstanceListener(QWidget* window, QObject* parent = nullptr);
  // Starts listening on `name`; false when the socket cannot be made (the
  // program runs on without it).
  bool Listen(const QString& name = FirstInstanceSocketName());

 signals:
  void OpenRequested(const QString& path);

 private:
  void ShowWindow();

  QWidget* window_;
  QLocalServer* server_;
};

// Asks the first copy to show its window, and to open `path` when it is not
// empty; false when nobody answers within `timeout_ms`.
bool KnockOnFirstInstance(const QString& name = FirstInstanceSocketName(),
                          int timeout_ms = 1000, const QString& path = {});

// Brings `window` to the front, restoring it when minimised.
void BringToFront(QWidget* window);

}  // namespace rideridu
