// The program's entry point: one copy per user session, then the main window.
#include <QApplication>
#include <exception>

#include "app/handler_guard.h"
#include "app/main_form.h"
#include "app/message_boxes.h"
#include "app/startup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Rideridu");
  rideridu::QtMessageBoxes boxes;
  try {
    if (!rideridu::StartAsSingleInstance(boxes)) return 0;
  } catch (const std::exception& error) {
    boxes.Critical(nullptr, rideridu::kMessageTitle,
                   rideridu::ErrorText(error));
    return 1;
  }
  rideridu::TMainForm window(boxes);
  window.show();
  return QApplication::exec();
}
