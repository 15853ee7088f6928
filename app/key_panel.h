// A key-entry panel of the main window: a caption, the edit box, Save and
// Cancel, and a line on the Open map that needs no key. It lies over the
// folder browser while open; Enter saves, Esc cancels, as in a dialog.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

namespace rideridu {

class KeyPanel : public QObject {
  Q_OBJECT

 public:
  // Builds the panel in `host`, shown centred over `anchor`. `prefix` names
  // its widgets ("google": googleKeyPanel, googleKeyEdit, googleKeySave,
  // googleKeyCancel, googleNoKeyLine); `service` is the map service's name.
  KeyPanel(QWidget* host, QWidget* anchor, const QString& prefix,
           const QString& service, QObject* parent = nullptr);

  // Shows the panel with the focus in its edit box. `after_save` runs once a
  // key has been saved; opening the panel again replaces it.
  void Open(std::function<void()> after_save = {});
  // Hides the panel and forgets what was to run after a save.
  void Close();
  // Hides the panel after a save and hands over what was to run next.
  std::function<void()> CloseAfterSave();
  bool IsOpen() const;
  QString Text() const;
  QPushButton* save_button() const { return save_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QWidget* anchor_;
  QFrame* panel_;
  QLineEdit* edit_;
  QPushButton* save_;
  std::function<void()> after_save_;
};

}  // namespace rideridu
