// The message boxes and file dialogs the window shows, behind one small
// interface so tests can read what would have been shown and answer it
// instead of clicking real boxes away.
#pragma once

#include <QString>

class QWidget;

namespace rideridu {

// The title of the program's own message boxes.
inline constexpr const char* kMessageTitle = "Rideridu";

// What the user did with the message that tells where an output went.
enum class OutputChoice { kClose, kOpen, kShowInFolder };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // An information box with one OK button.
  virtual void Information(QWidget* parent, const QString& title,
                           const QString& text) = 0;
  // An error box (a failed handler) with one OK button.
  virtual void Critical(QWidget* parent, const QString& title,
                        const QString& text) = 0;
  // The message after an output was written, with Open, Show in Folder and
  // Close.
  virtual OutputChoice OutputWritten(QWidget* parent, const QString& title,
                                     const QString& text) = 0;
  // An error that Save As can get round; true when the user chose Save As.
  virtual bool OfferSaveAs(QWidget* parent, const QString& title,
                           const QString& text) = 0;
  // The file to save to, starting at `suggested`; empty when cancelled.
  virtual QString SaveFileName(QWidget* parent, const QString& caption,
                               const QString& suggested,
                               const QString& filter) = 0;
  // A folder to open, starting at `start`; empty when cancelled.
  virtual QString FolderName(QWidget* parent, const QString& caption,
                             const QString& start) = 0;
};

// Qt's standard message boxes and file dialogs.
class QtMessageBoxes : public MessageBoxes {
 public:
  void Information(QWidget* parent, const QString& title,
                   const QString& text) override;
  void Critical(QWidget* parent, const QString& title,
                const QString& text) override;
  OutputChoice OutputWritten(QWidget* parent, const QString& title,
                             const QString& text) override;
  bool OfferSaveAs(QWidget* parent, const QString& title,
                   const QString& text) override;
  QString SaveFileName(QWidget* parent, const QString& caption,
                       const QString& suggested,
                       const QString& filter) override;
  QString FolderName(QWidget* parent, const QString& caption,
                     const QString& start) override;
};

}  // namespace rideridu
