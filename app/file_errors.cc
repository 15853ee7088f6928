// Adding the path to the core's file errors where the window shows them.
#include "app/file_errors.h"

#include <QDir>
#include <QFile>
#include <string>

#include "base/file_error.h"
#include "base/file_error_at.h"

namespace rideridu {

void NameFileInErrors(const QString& path, const std::function<void()>& step) {
  try {
    step();
  } catch (const FileErrorAt& error) {
    // Another file of the run failed (a thumbnail, its folder): it is named.
    throw FileError(std::string(error.what()) + ": " + error.path().string());
  } catch (const FileError& error) {
    const std::string name =
        QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
    const std::string text = error.what();
    if (text.find(name) != std::string::npos) throw;
    throw FileError(text + ": " + name);
  }
}

}  // namespace rideridu
