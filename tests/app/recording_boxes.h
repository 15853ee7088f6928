// Message boxes that record what would have been shown, for the window tests.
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
  std::vector<ShownBox> shown;
};

}  // namespace rideridu::testing
