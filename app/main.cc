// The program's entry point: one copy per user session, then the main window.
#include <QApplication>
#include <exception>

#include "app/app_folders.h"
#include "app/first_instance.h"
#include "app/handler_guard.h"
#include "app/main_form.h"
#include "app/message_boxes.h"
#include "app/startup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Rideridu");
  QGuiApplication::setDesktopFileName("org.rideridu.Rideridu");
  rideridu::QtMessageBoxes boxes;
  try {
    if (!rideridu::StartAsSingleInstance(boxes)) return 0;
  } catch (const std::exception& error) {
    boxes.Critical(nullptr, rideridu::kMessageTitle,
                   rideridu::ErrorText(error));
    return 1;
  }
  QString folder_error;
  const rideridu::AppFolders folders = rideridu::DesktopFolders(&folder_error);
  if (!folder_error.isEmpty()) {
    boxes.Critical(nullptr, rideridu::kMessageTitle, folder_error);
  }
  rideridu::TMainForm window(boxes, folders);
  rideridu::FirstInstanceListener listener(&window);
  try {
    listener.Listen();
  } catch (const std::exception&) {
    // Without the socket a later start only shows its message.
  }
  window.show();
  return QApplication::exec();
}
