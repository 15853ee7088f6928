// The single-instance refusal at start-up.
#include "app/startup.h"

#include <exception>
#include <string>

#include "app/first_instance.h"
#include "app/message_boxes.h"
#include "app/single_instance.h"

namespace rideridu {

bool StartAsSingleInstance(MessageBoxes& boxes) {
  std::string note;
  if (ClaimSingleInstance(&note)) {
    // A lock that cannot be made stops nothing: the user is told, and starts.
    if (!note.empty()) {
      boxes.Information(nullptr, kMessageTitle, QString::fromStdString(note));
    }
    return true;
  }
  // The first copy's window comes to the front, then the message shows above
  // it. A first copy that does not answer changes nothing here.
  try {
    KnockOnFirstInstance();
  } catch (const std::exception&) {
  }
  boxes.Information(nullptr, "Information", "Duvizava\nis already running.");
  return false;
}

}  // namespace rideridu
