// The one place that plays the framework's default handler: every event
// handler of the window runs through RunHandler, and an exception ends only
// that handler, its text shown in an error box, while the window goes on.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace rideridu {

class MessageBoxes;

// The text a user sees for an exception: core texts are UTF-8 when valid,
// Windows-1252 otherwise.
QString ErrorText(const std::exception& error);

// Runs `handler`; nothing it throws goes further. Returns false when it threw.
bool RunHandler(QWidget* parent, MessageBoxes& boxes,
                const std::function<void()>& handler);

}  // namespace rideridu
