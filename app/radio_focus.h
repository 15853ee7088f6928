// Keyboard use of a group of radio buttons: Tab lands on the checked button,
// and a button without a caption still shows that it has the focus.
#pragma once

#include <QList>

class QRadioButton;

namespace rideridu {

// Keeps the checked button the group's one Tab stop (all are, while none is
// checked), whether it was checked by the user or in code. The arrow keys then
// move the check within the group, as in any radio group.
void KeepTabStopOnChecked(const QList<QRadioButton*>& buttons);

// A radio button draws its focus around its caption; these have none, so the
// focused one is marked by a highlighted background instead.
void ShowFocusOfCaptionlessButtons(const QList<QRadioButton*>& buttons);

}  // namespace rideridu
