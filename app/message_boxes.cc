// Qt's standard message boxes and file dialogs behind the MessageBoxes
// interface.
#include "app/message_boxes.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace rideridu {

// Each call puts up one modal dialog over `parent` and returns once the user has closed it, so a
// handler can act on the answer in its next statement. Answers come back as an OutputChoice, a
// bool or a path, and nothing is kept between calls.
void QtMessageBoxes::Information(QWidget* parent, const QString& title,
                                 const QString& text) {
  QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void QtMessageBoxes::Critical(QWidget* parent, const QString& title,
                              const QString& text) {
  QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

OutputChoice QtMessageBoxes::OutputWritten(QWidget* parent,
                                           const QString& title,
                                           const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton,
                  parent);
  // Lets the user select and copy part of the message, such as a path.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* open = box.addButton("&Open", QMessageBox::AcceptRole);
  QPushButton* show = box.addButton("&Show in Folder", QMessageBox::ActionRole);
  QPushButton* close = box.addButton(QMessageBox::Close);
  box.setDefaultButton(open);
  box.setEscapeButton(close);
  box.exec();
  // Buttons added with their own text have no StandardButton value, so the clicked one is told by
  // its pointer. Esc counts as Close and falls through to kClose.
  if (box.clickedButton() == open) return OutputChoice::kOpen;
  if (box.clickedButton() == show) return OutputChoice::kShowInFolder;
  return OutputChoice::kClose;
}

bool QtMessageBoxes::OfferSaveAs(QWidget* parent, const QString& title,
                                 const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton,
                  parent);
  QPushButton* save_as = box.addButton("Save &As…", QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(save_as);
  box.exec();
  // Esc counts as Cancel, so it gives false.
  return box.clickedButton() == save_as;
}

QString QtMessageBoxes::SaveFileName(QWidget* parent, const QString& caption,
                                     const QString& suggested,
                                     const QString& filter) {
  // Empty after a cancel; Qt itself asks before an existing file is replaced.
  return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString QtMessageBoxes::FolderName(QWidget* parent, const QString& caption,
                                   const QString& start) {
  // A cancel gives an empty string, on which MainWindow::OpenFolder leaves the current folder
  // open.
  return QFileDialog::getExistingDirectory(parent, caption, start);
}

}  // namespace rideridu
