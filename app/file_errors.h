// Error boxes that say which file failed: a file error raised by the core
// ("File access denied") is given the path it concerns before it is shown.
#pragma once

#include <QString>
#include <functional>

namespace rideridu {

// Runs `step`. A FileError it raises comes out again as
// "<text>: <path>", unless its text names the path already; everything else
// passes unchanged.
void NameFileInErrors(const QString& path, const std::function<void()>& step);

}  // namespace rideridu
