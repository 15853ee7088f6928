// The program's entry point: --help and --version, one copy per user session,
// then the main window, opened on a folder or photograph when one is given.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "base/open_file_limit.h"
#include "app/app_folders.h"
#include "app/command_line.h"
#include "app/first_instance.h"
#include "app/handler_guard.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/startup.h"

namespace {

// --help and --version are answered before Qt starts, so they work without a
// display.
QStringList RawArguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
  rideridu::RaiseOpenFileLimit();  // a library's reads keep many files open
  {
    const rideridu::CommandLine early =
        rideridu::ParseCommandLine(RawArguments(argc, argv));
    if (early.help) {
      std::fputs(rideridu::HelpText().toLocal8Bit().constData(), stdout);
      return 0;
    }
    if (early.version) {
      std::puts(rideridu::VersionText().toLocal8Bit().constData());
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Rideridu");
  QApplication::setApplicationVersion(RIDERIDU_VERSION);
  QGuiApplication::setDesktopFileName("org.rideridu.Rideridu");
  // Qt has taken its own options (-platform, -style, ...) by now.
  const rideridu::CommandLine line =
      rideridu::ParseCommandLine(QApplication::arguments().mid(1));
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "rideridu: %s\nTry 'rideridu --help'.\n",
                 line.error.toLocal8Bit().constData());
    return 2;
  }
  rideridu::QtMessageBoxes boxes;
  try {
    if (!rideridu::StartAsSingleInstance(boxes, line.path)) return 0;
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
  rideridu::MainWindow window(boxes, folders);
  rideridu::FirstInstanceListener listener(&window);
  QObject::connect(&listener, &rideridu::FirstInstanceListener::OpenRequested,
                   &window, &rideridu::MainWindow::OpenPath);
  try {
    listener.Listen();
  } catch (const std::exception&) {
    // Without the socket a later start only shows its message.
  }
  window.show();
  if (!line.path.isEmpty()) window.OpenPath(line.path);
  return QApplication::exec();
}
