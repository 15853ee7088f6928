// The single-instance refusal at start-up.
#include "app/startup.h"

#include "app/message_boxes.h"
#include "app/single_instance.h"

namespace rideridu {

bool StartAsSingleInstance(MessageBoxes& boxes) {
  if (ClaimSingleInstance()) return true;
  boxes.Information(nullptr, "Information", "Duvizava\nis already running.");
  return false;
}

}  // namespace rideridu
