// A group of radio buttons with one item index, where a selection made in code
// runs the group's click handler exactly when the selection changes, as a
// click by the user would.
#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QRadioButton;

namespace rideridu {

class RadioGroup : public QObject {
  Q_OBJECT

 public:
  // `items` in item-index order. `on_click` runs after every change of the
  // selection, whether made by the user or in code.
  RadioGroup(QList<QRadioButton*> items, std::function<void()> on_click,
             QObject* parent = nullptr);

  // The checked item, or -1 when none is.
  int ItemIndex() const;
  // Selects item `index`: an index past the last item selects the last, a
  // negative one selects none.
  void SetItemIndex(int index);
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  QList<QRadioButton*> items_;
  std::function<void()> on_click_;
};

}  // namespace rideridu
