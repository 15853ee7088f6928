// A key-entry panel of the main window (a label, the edit box and "Save"),
// given a Cancel button and the keys a dialog has: Enter saves, Esc cancels.
#pragma once

#include <QObject>
#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;

namespace rideridu {

class KeyPanel : public QObject {
  Q_OBJECT

 public:
  // `save` keeps its own click handler; Enter in `edit` clicks it. The Cancel
  // button is made here, named `cancel_name`.
  KeyPanel(QFrame* panel, QLineEdit* edit, QPushButton* save,
           const char* cancel_name, QObject* parent = nullptr);

  // Shows the panel with the focus in its edit box. `after_save` runs once a
  // key has been saved; opening the panel again replaces it.
  void Open(std::function<void()> after_save = {});
  // Hides the panel and forgets what was to run after a save.
  void Close();
  // Hides the panel after a save and hands over what was to run next.
  std::function<void()> CloseAfterSave();
  bool IsOpen() const;

 private:
  QFrame* panel_;
  QLineEdit* edit_;
  std::function<void()> after_save_;
};

}  // namespace rideridu
