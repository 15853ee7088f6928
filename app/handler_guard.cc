// The window's default handler for exceptions raised inside event handlers.
#include "app/handler_guard.h"

#include "app/message_boxes.h"
#include "exif/text_encoding.h"

namespace rideridu {

// Ends exceptions at the edge of an event handler: RunHandler turns one into an error box and a
// false result, with ErrorText decoding its message.
QString ErrorText(const std::exception& error) {
  return QString::fromStdString(ToUtf8(error.what()));
}

bool RunHandler(QWidget* parent, MessageBoxes& boxes,
                const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    boxes.Critical(parent, kMessageTitle, ErrorText(error));
  } catch (...) {
    // Thrown values outside std::exception carry no text to show.
    boxes.Critical(parent, kMessageTitle, QStringLiteral("Unknown error"));
  }
  return false;
}

}  // namespace rideridu
