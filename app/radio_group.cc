// Item-index selection over a group of radio buttons.
#include "app/radio_group.h"

#include <QRadioButton>

#include "app/radio_focus.h"

namespace rideridu {

RadioGroup::RadioGroup(QList<QRadioButton*> items,
                       std::function<void()> on_click, QObject* parent)
    : QObject(parent),
      items_(std::move(items)),
      on_click_(std::move(on_click)) {
  for (QRadioButton* item : items_) {
    // Only the newly checked button reports, so a change runs the handler once.
    connect(item, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked && on_click_) on_click_();
    });
  }
  KeepTabStopOnChecked(items_);
}

int RadioGroup::ItemIndex() const {
  for (int i = 0; i < items_.size(); ++i) {
    if (items_[i]->isChecked()) return i;
  }
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  if (items_.isEmpty()) return;
  if (index >= items_.size()) index = static_cast<int>(items_.size()) - 1;
  if (index >= 0) {
    items_[index]->setChecked(true);
    return;
  }
  // Auto-exclusive buttons cannot be unchecked one by one.
  const int before = ItemIndex();
  if (before < 0) return;
  for (QRadioButton* item : items_) item->setAutoExclusive(false);
  items_[before]->setChecked(false);
  for (QRadioButton* item : items_) item->setAutoExclusive(true);
  if (on_click_) on_click_();
}

}  // namespace rideridu
