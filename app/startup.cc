// The single-instance refusal at start-up.
#include "app/startup.h"

#include <QDir>
#include <exception>
#include <string>

#include "app/first_instance.h"
#include "app/message_boxes.h"
#include "app/single_instance.h"

namespace rideridu {

bool StartAsSingleInstance(MessageBoxes& boxes, const QString& path) {
  std::string note;
  if (ClaimSingleInstance(&note)) {
    // A lock that cannot be made stops nothing: the user is told, and starts.
    if (!note.empty()) {
      boxes.Information(nullptr, kMessageTitle, QString::fromStdString(note));
    }
    return true;
  }
  // The first copy's window comes to the front with the folder asked for, so
  // a photograph opened from the file manager is not lost; a first copy that
  // does not answer changes nothing here.
  bool handed_over = false;
  try {
    handed_over = KnockOnFirstInstance(
        FirstInstanceSocketName(), 1000,
        path.isEmpty() ? QString() : QDir(path).absolutePath());
  } catch (const std::exception&) {
  }
  // Opened in the first window, the path needs no message.
  if (!(handed_over && !path.isEmpty())) {
    boxes.Information(nullptr, "Information", "Rideridu is already running.");
  }
  return false;
}

}  // namespace rideridu
