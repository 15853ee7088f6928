// The key panels, built in code from the map service's name.
#include "app/key_panel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace rideridu {

// Builds a hidden panel that floats over `host`, centred on `anchor`, with `prefix` keeping the
// object names of several panels apart. Open stores a callback and shows the panel; Close drops
// the callback, while CloseAfterSave hands it back to the caller. Return in the edit box clicks
// Save, so both take one path. An event filter on the anchor calls Place when it moves or changes
// size.
KeyPanel::KeyPanel(QWidget* host, QWidget* anchor, const QString& prefix,
                   const QString& service, QObject* parent)
    : QObject(parent), anchor_(anchor), panel_(new QFrame(host)) {
  panel_->setObjectName(prefix + "KeyPanel");
  panel_->setFrameShape(QFrame::Box);
  panel_->setFrameShadow(QFrame::Plain);
  panel_->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(14, 10, 14, 8);
  auto* caption = new QLabel(QString("Insert Your %1 Maps Key").arg(service));
  caption->setObjectName(prefix + "KeyCaption");
  caption->setAlignment(Qt::AlignCenter);
  edit_ = new QLineEdit;
  edit_->setObjectName(prefix + "KeyEdit");
  // Shown while typed, hidden afterwards: a key is a secret.
  edit_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
  edit_->setMinimumWidth(228);
  save_ = new QPushButton("Save");
  save_->setObjectName(prefix + "KeySave");
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName(prefix + "KeyCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* no_key =
      new QLabel("No key needed for the Open map: File > Create Open Map.");
  no_key->setObjectName(prefix + "NoKeyLine");
  no_key->setWordWrap(true);
  no_key->setAlignment(Qt::AlignHCenter);
  layout->addWidget(caption);
  layout->addWidget(edit_);
  layout->addLayout(buttons);
  layout->addWidget(no_key);
  panel_->hide();

  connect(cancel, &QPushButton::clicked, this, &KeyPanel::Close);
  connect(edit_, &QLineEdit::returnPressed, save_, &QPushButton::click);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel_);
  // Esc closes the panel only while the focus is inside it, and stays free for the rest of the
  // window.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &KeyPanel::Close);
  // The panel follows the browser as the window is resized.
  anchor_->installEventFilter(this);
}

// The event is only observed; the anchor still receives it.
bool KeyPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == anchor_ && panel_->isVisible() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    Place();
  }
  return QObject::eventFilter(watched, event);
}

void KeyPanel::Place() {
  QWidget* host = panel_->parentWidget();
  // As wide as its edit box and buttons need, the no-key line wrapping.
  const int width = std::max(panel_->minimumSizeHint().width(), 300);
  // The wrapped line makes the height depend on the width. heightForWidth gives -1 when there is
  // no such dependence, and the size hint is used then.
  const int height = panel_->heightForWidth(width) > 0
                         ? panel_->heightForWidth(width)
                         : panel_->sizeHint().height();
  // mapTo needs `host` to be an ancestor of the anchor.
  const QPoint centre =
      anchor_->mapTo(host, anchor_->rect().center()) + QPoint(1, 1);
  QRect rect(0, 0, width, height);
  rect.moveCenter(centre);
  // Always wholly inside the window, however small it is.
  rect.moveLeft(std::clamp(rect.left(), 0, std::max(0, host->width() - width)));
  // std::clamp requires an upper bound no lower than the lower one, hence the max: a panel 240
  // high in a host of 200 gets the range 0 to 0 and starts at the top.
  rect.moveTop(std::clamp(rect.top(), 0, std::max(0, host->height() - height)));
  panel_->setGeometry(rect);
}

// Text left from an earlier opening is selected, so typing replaces it.
void KeyPanel::Open(std::function<void()> after_save) {
  after_save_ = std::move(after_save);
  panel_->show();
  Place();
  panel_->raise();
  edit_->setFocus(Qt::OtherFocusReason);
  edit_->selectAll();
}

// Cancelling also forgets the pending step, so a later save cannot run it.
void KeyPanel::Close() {
  after_save_ = nullptr;
  panel_->hide();
}

// The step is returned rather than run, so the panel is already hidden when the caller runs it. It
// may be empty and must be tested before the call. A moved-from function has an unspecified state,
// so the member is reset explicitly.
std::function<void()> KeyPanel::CloseAfterSave() {
  std::function<void()> next = std::move(after_save_);
  after_save_ = nullptr;
  panel_->hide();
  return next;
}

// Also false while the window around the panel is hidden.
bool KeyPanel::IsOpen() const { return panel_->isVisible(); }

QString KeyPanel::Text() const { return edit_->text(); }

}  // namespace rideridu
