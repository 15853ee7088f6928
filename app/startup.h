// The first step of every start: refuse a second copy in the same session.
#pragma once

#include <QString>

namespace rideridu {

class MessageBoxes;

// True when this process is the session's one copy and may open its window;
// otherwise the first copy has been asked to show its window (and to open
// `path`, when one is given) and the user has been told that the program is
// already running. When the session's lock cannot be made at all, the user is
// told so and the program starts all the same.
bool StartAsSingleInstance(MessageBoxes& boxes, const QString& path = {});

}  // namespace rideridu
