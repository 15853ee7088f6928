// Runs the start-up's single-instance step and prints what a user would see:
// "RUN" when the process may open its window, the box's title and text when it
// is refused, "ERROR: ..." when the lock cannot be made.
#include <QCoreApplication>
#include <cstdio>
#include <exception>

#include "app/message_boxes.h"
#include "app/startup.h"

namespace {

class PrintingBoxes : public rideridu::MessageBoxes {
 public:
  void Information(QWidget*, const QString& title,
                   const QString& text) override {
    std::printf("Information box \"%s\": %s\n", qPrintable(title),
                qPrintable(text));
  }
  void Critical(QWidget*, const QString& title, const QString& text) override {
    std::printf("Critical box \"%s\": %s\n", qPrintable(title),
                qPrintable(text));
  }
  // Start-up shows no other box or dialog.
  rideridu::OutputChoice OutputWritten(QWidget*, const QString&,
                                       const QString&) override {
    return rideridu::OutputChoice::kClose;
  }
  bool OfferSaveAs(QWidget*, const QString&, const QString&) override {
    return false;
  }
  QString SaveFileName(QWidget*, const QString&, const QString&,
                       const QString&) override {
    return {};
  }
  QString FolderName(QWidget*, const QString&, const QString&) override {
    return {};
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  PrintingBoxes boxes;
  try {
    if (rideridu::StartAsSingleInstance(boxes)) std::printf("RUN\n");
  } catch (const std::exception& error) {
    std::printf("ERROR: %s\n", error.what());
    return 3;
  }
  return 0;
}
