// The About window: laid out in about_window.ui, made the first time it is
// asked for, not modal, centred over the main window and kept above it.
#pragma once

#include <QString>

class QWidget;

namespace rideridu {

inline constexpr const char* kAboutIconFileName = "icon.ico";

// The description shown in the window, paragraphs separated by an empty line.
QString AboutDescription();
// The paragraph on the other outputs, and the line above the manual's path.
QString AboutOutputs();

// Builds and shows the About window owned by `main_window`, with the icon
// "icon.ico" of `program_folder` and the path of the manual, or brings the one
// already made to the front. It closes with its Close button or Esc. When the
// icon cannot be loaded the window still shows its texts, and the error text
// ("Cannot open file ...") is returned for the caller to show; otherwise the
// result is empty.
QString ShowAboutWindow(QWidget* main_window, const QString& program_folder,
                        const QString& manual_path);

}  // namespace rideridu
