// The main window's output commands: the map pages, GPX, KML and GeoJSON,
// Save As, the progress of a sweep and the message that says where the file
// went.
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRadioButton>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/file_errors.h"
#include "app/folder_browser.h"
#include "app/handler_guard.h"
#include "app/key_panel.h"
#include "app/keyed_map.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/qt_paths.h"
#include "app/qt_text.h"
#include "base/file_error.h"
#include "exif/text_encoding.h"
#include "output/output_kinds.h"
#include "ui_main_window.h"

namespace rideridu {

namespace {

// Carries an output command from the key check to the closing message. Write and SaveAs first pass
// HasKeyFor; WriteOutputTo then builds a request from the window's controls, runs the writer
// inside RunSweep, which feeds a modal progress dialog, and hands the result to ReportOutput. A
// folder that cannot be written to leads to a save dialog and back into WriteOutputTo with the
// chosen target. MakeRequest copies a map's key without checking it, so the key check has to come
// first.
bool IsWritableFolder(const QString& folder) {
#ifdef _WIN32
  return QFileInfo(folder).isWritable();
#else
  // The kernel's answer, which knows read-only mounts and access lists.
  return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
#endif
}

}  // namespace

// Compares addresses, not contents: `kind` must be the very object the map refers to, as a copy of
// it would find nothing. HasKeyFor takes null to mean that no key is needed.
KeyedMap* MainWindow::KeyedMapOf(const OutputKind& kind) const {
  for (KeyedMap* map : keyed_maps_) {
    if (&map->kind() == &kind) return map;
  }
  return nullptr;
}

// Leaves `target` empty, which OutputPath reads as the kind's own file name in the shown folder.
// The request keeps a pointer to `kind`, so `kind` must outlive it.
OutputRequest MainWindow::MakeRequest(const OutputKind& kind) const {
  OutputRequest request;
  request.kind = &kind;
  request.folder = ToPath(browser_->Folder());
  request.file_names = browser_->FileNames();
  request.include_subfolders = ui_->includeSubfolders->isChecked();
  request.options.marker_type = marker_type_;
  request.options.show_path = ui_->pathOn->isChecked();
  request.options.pins_url_prefix = pins_url_prefix_.toStdString();
  if (const KeyedMap* map = KeyedMapOf(kind)) {
    request.options.style = map->style();
    request.options.key = map->key();
  }
  return request;
}

// On false the caller must return at once: the panel is open, and `again` later runs the whole
// command from its start.
bool MainWindow::HasKeyFor(const OutputKind& kind,
                           const std::function<void()>& again) {
  KeyedMap* map = KeyedMapOf(kind);
  // A blank key file is no key: the page would load the map without one.
  // Once a key is saved, the command goes on.
  if (map == nullptr || map->ReadKey()) return true;
  map->panel().Open([this, again] { Run(again); });
  return false;
}

void MainWindow::Write(const OutputKind& kind) {
  // The lambda is kept by the panel after this call has returned and refers to `kind`, so `kind`
  // must not be a temporary.
  if (!HasKeyFor(kind, [this, &kind] { Write(kind); })) return;
  WriteOutputTo(kind, {});
  ui_->saveGpxButton->setEnabled(true);
}

std::filesystem::path MainWindow::AskForTarget(const OutputKind& kind) {
  const OutputRequest request = MakeRequest(kind);
  const QString suggested = FromPath(OutputPath(request));
  const QString chosen = boxes_.SaveFileName(this, "Save As", suggested,
                                             FromUtf8(kind.save_filter));
  return chosen.isEmpty() ? std::filesystem::path() : ToPath(chosen);
}

void MainWindow::SaveAs(const OutputKind& kind) {
  if (!HasKeyFor(kind, [this, &kind] { SaveAs(kind); })) return;
  const std::filesystem::path target = AskForTarget(kind);
  if (!target.empty()) WriteOutputTo(kind, target);
}

void MainWindow::WriteOutputTo(const OutputKind& kind,
                               const std::filesystem::path& target) {
  OutputRequest request = MakeRequest(kind);
  request.target = target;
  const QString path = FromPath(OutputPath(request));
  const QString folder = QFileInfo(path).absolutePath();
  // A folder the user may not write to (a card, a shared archive): the file
  // can still go elsewhere.
  auto offer_save_as = [&](const QString& reason) {
    // False lets the ordinary error take its course. True means the user has been asked, and it
    // stays true after a refusal or a cancelled dialog, so no second error box follows.
    if (!CanSaveElsewhere()) return false;
    if (boxes_.OfferSaveAs(
            this, kMessageTitle,
            QString("%1: %2\n\nThe folder cannot be written to. Save the file "
                    "somewhere else?")
                .arg(reason, QDir::toNativeSeparators(folder)))) {
      const std::filesystem::path elsewhere = AskForTarget(kind);
      // Starts over with a fresh request, so a second unwritable folder brings the same question
      // again.
      if (!elsewhere.empty()) WriteOutputTo(kind, elsewhere);
    }
    return true;
  };
  // Asked before the sweep, so that nobody waits for all photographs to be read only to be
  // refused. A missing folder is let through here and fails in the writer.
  if (!IsWritableFolder(folder) && QFileInfo(folder).isDir() &&
      offer_save_as("File access denied")) {
    return;
  }
  OutputResult result;
  try {
    NameFileInErrors(path, [&] {
      RunSweep([&](const SweepProgress& progress) {
        result = WriteOutput(request, SweepControl{progress});
      });
    });
  } catch (const FileError& error) {
    // Catches a folder that is missing or has become unwritable since the check above. If it is
    // writable, the error has another cause and goes on to the caller.
    if (!IsWritableFolder(folder) && offer_save_as(ErrorText(error))) return;
    throw;
  }
  // The list shows the last photograph the run read, as after a click on it.
  if (result.last_listing) ShowListing(*result.last_listing, true);
  // A cancelled run may have changed the listing, but it is neither remembered as a recent folder
  // nor reported.
  if (result.cancelled) return;
  if (result.written) {
    // The folder of the photographs is remembered, even when Save As put the file elsewhere.
    state_.last_folder = browser_->Folder();
    AddRecentFolder(state_.recent_folders, browser_->Folder());
  }
  ReportOutput(result, path);
}

void MainWindow::ReportOutput(const OutputResult& result,
                              const QString& target) {
  QString text = QString::fromStdString(ToUtf8(result.message));
  if (!result.written) {
    if (!text.isEmpty()) boxes_.Information(this, kMessageTitle, text);
    return;
  }
  if (text.isEmpty()) {
    text = QString("A file \"%1\" has been created.")
               .arg(QFileInfo(target).fileName());
  }
  text += QString("\n\n%1\n%2 of %3 photographs have a position.")
              .arg(QDir::toNativeSeparators(target))
              .arg(result.marker_count)
              .arg(result.photo_count);
  switch (boxes_.OutputWritten(this, kMessageTitle, text)) {
    case OutputChoice::kOpen:
      OpenDocument(target);
      break;
    case OutputChoice::kShowInFolder:
      OpenDocument(QFileInfo(target).absolutePath());
      break;
    case OutputChoice::kClose:
      break;
  }
}

void MainWindow::RunSweep(
    const std::function<void(const SweepProgress&)>& sweep) {
  QProgressDialog dialog(this);
  dialog.setWindowTitle(kMessageTitle);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(progress_delay_);
  // By default the dialog resets and hides itself once the value reaches the maximum; here it
  // stays until the sweep has returned.
  dialog.setAutoReset(false);
  dialog.setAutoClose(false);
  dialog.setMinimumWidth(360);
  dialog.setValue(0);
  QElapsedTimer clock;
  clock.start();
  // Cleared on both ways out, so an exception does not leave the window marked as busy.
  busy_ = true;
  try {
    sweep([&dialog, &clock](int done, int total) {
      dialog.setMaximum(total);
      QString text =
          QString("Reading photographs: %1 of %2").arg(done).arg(total);
      const double seconds = clock.elapsed() / 1000.0;
      // No rate in the first half second, where it would jump about; this also avoids dividing by
      // zero. 30 photographs after 1.5 seconds give 20 a second.
      if (done > 0 && seconds >= 0.5) {
        text +=
            QString("\n%1 photographs a second").arg(qRound(done / seconds));
      }
      dialog.setLabelText(text);
      dialog.setValue(done);
      // False asks the sweep to stop. It is read after setValue, which handles pending events for
      // a modal dialog, so a click on Cancel counts in the same step.
      return !dialog.wasCanceled();
    });
  } catch (...) {
    busy_ = false;
    throw;
  }
  busy_ = false;
  dialog.close();
}

}  // namespace rideridu
