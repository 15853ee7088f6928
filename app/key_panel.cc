// The key panels' buttons, keys and focus.
#include "app/key_panel.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace rideridu {

KeyPanel::KeyPanel(QFrame* panel, QLineEdit* edit, QPushButton* save,
                   const char* cancel_name, QObject* parent)
    : QObject(parent), panel_(panel), edit_(edit) {
  // "Save" moves left to make room for "Cancel" beside it.
  save->setGeometry(48, 70, 75, 25);
  auto* cancel = new QPushButton("Cancel", panel);
  cancel->setObjectName(cancel_name);
  cancel->setGeometry(137, 70, 75, 25);
  connect(cancel, &QPushButton::clicked, this, &KeyPanel::Close);
  connect(edit, &QLineEdit::returnPressed, save, &QPushButton::click);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &KeyPanel::Close);
}

void KeyPanel::Open(std::function<void()> after_save) {
  after_save_ = std::move(after_save);
  panel_->show();
  panel_->raise();
  edit_->setFocus(Qt::OtherFocusReason);
  edit_->selectAll();
}

void KeyPanel::Close() {
  after_save_ = nullptr;
  panel_->hide();
}

std::function<void()> KeyPanel::CloseAfterSave() {
  std::function<void()> next = std::move(after_save_);
  after_save_ = nullptr;
  panel_->hide();
  return next;
}

bool KeyPanel::IsOpen() const { return panel_->isVisible(); }

}  // namespace rideridu
