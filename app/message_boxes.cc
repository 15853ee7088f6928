// Qt's standard message boxes behind the MessageBoxes interface.
#include "app/message_boxes.h"

#include <QMessageBox>

namespace rideridu {

void QtMessageBoxes::Information(QWidget* parent, const QString& title,
                                 const QString& text) {
  QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void QtMessageBoxes::Critical(QWidget* parent, const QString& title,
                              const QString& text) {
  QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

}  // namespace rideridu
