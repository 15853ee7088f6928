// Message boxes and dialogs that record what would have been shown and give
// the answers a test set, for the window tests.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "app/message_boxes.h"

namespace rideridu::testing {

struct ShownBox {
  bool critical = false;
  QString title;
  QString text;
  bool output_written = false;  // the box with Open and Show in Folder
  bool save_as_offered = false;
};

class RecordingBoxes : public MessageBoxes {
 public:
  void Information(QWidget*, const QString& title,
                   const QString& text) override {
    shown.push_back({false, title, text});
  }
  void Critical(QWidget*, const QString& title, const QString& text) override {
    shown.push_back({true, title, text});
  }
  OutputChoice OutputWritten(QWidget*, const QString& title,
                             const QString& text) override {
    shown.push_back({false, title, text, true});
    return output_choice;
  }
  bool OfferSaveAs(QWidget*, const QString& title,
                   const QString& text) override {
    shown.push_back({true, title, text, false, true});
    return choose_save_as;
  }
  QString SaveFileName(QWidget*, const QString&, const QString& suggested,
                       const QString&) override {
    suggested_files << suggested;
    return save_file_name;
  }
  QString FolderName(QWidget*, const QString&, const QString&) override {
    ++folder_dialogs;
    return folder_name;
  }

  std::vector<ShownBox> shown;
  // The answers.
  OutputChoice output_choice = OutputChoice::kClose;
  bool choose_save_as = false;
  QString save_file_name;  // empty: the dialog is cancelled
  QString folder_name;
  // What the dialogs were asked.
  QStringList suggested_files;
  int folder_dialogs = 0;
};

}  // namespace rideridu::testing
