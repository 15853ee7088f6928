// The message boxes the window shows, behind one small interface so tests can
// read what would have been shown instead of clicking real boxes away.
#pragma once

#include <QString>

class QWidget;

namespace rideridu {

// The title of the program's own message boxes.
inline constexpr const char* kMessageTitle = "Rideridu";

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // An information box with one OK button.
  virtual void Information(QWidget* parent, const QString& title,
                           const QString& text) = 0;
  // An error box (a failed handler) with one OK button.
  virtual void Critical(QWidget* parent, const QString& title,
                        const QString& text) = 0;
};

// Qt's standard message boxes.
class QtMessageBoxes : public MessageBoxes {
 public:
  void Information(QWidget* parent, const QString& title,
                   const QString& text) override;
  void Critical(QWidget* parent, const QString& title,
                const QString& text) override;
};

}  // namespace rideridu
