// Tab stops and focus marks of the radio groups.
#include "app/radio_focus.h"

#include <QRadioButton>

namespace rideridu {

namespace {

// Lets Tab reach only the checked buttons of a group, or every button while none is checked, by
// setting the focus policies afresh at set-up and on each toggle.
void MoveTabStop(const QList<QRadioButton*>& buttons) {
  bool any_checked = false;
  for (const QRadioButton* button : buttons) {
    any_checked = any_checked || button->isChecked();
  }
  for (QRadioButton* button : buttons) {
    const bool stop = !any_checked || button->isChecked();
    button->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace

void KeepTabStopOnChecked(const QList<QRadioButton*>& buttons) {
  for (QRadioButton* button : buttons) {
    // Moving the check toggles two buttons and runs this twice; the last run sees the final state.
    QObject::connect(button, &QRadioButton::toggled, button,
                     [buttons] { MoveTabStop(buttons); });
  }
  MoveTabStop(buttons);
}

void ShowFocusOfCaptionlessButtons(const QList<QRadioButton*>& buttons) {
  for (QRadioButton* button : buttons) {
    button->setStyleSheet(
        "QRadioButton:focus { background-color: palette(highlight); }");
  }
}

}  // namespace rideridu
