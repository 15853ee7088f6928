// The main window: the folder browser, the metadata list, the map and marker
// choices, the output commands, the key panels and the menu. Its layout is
// main_window.ui; the handlers are here and in output_commands.cc.
#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_folders.h"
#include "app/output_writer.h"
#include "app/window_state.h"
#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "output/output_result.h"
#include "sweep/marker_sweep.h"

class QRadioButton;

namespace Ui {
class MainWindow;
}

namespace rideridu {

class FolderBrowser;
class KeyedMap;
class MessageBoxes;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `folders` says where the program's own files, the user's settings and
  // keys, and the folder to show first are.
  MainWindow(MessageBoxes& boxes, AppFolders folders,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // Opens a file or folder with the desktop's default application (the
  // manual and pages in the browser); true when one took it. Open, Show in
  // Folder and Help all go through it.
  using DocumentOpener = std::function<bool(const QString& path)>;
  void SetDocumentOpener(DocumentOpener opener) {
    open_document_ = std::move(opener);
  }
  // How long a sweep runs before its progress dialog shows, in milliseconds.
  void SetProgressDelay(int milliseconds) { progress_delay_ = milliseconds; }

  FolderBrowser& browser() { return *browser_; }
  KeyedMap& google() { return *google_; }
  KeyedMap& bing() { return *bing_; }
  const QString& ProgramFolder() const { return program_folder_; }
  const QString& UserFolder() const { return folders_.user; }
  const QString& PinsUrlPrefix() const { return pins_url_prefix_; }
  const QString& PhotoFolder() const { return photo_folder_; }
  int MarkerType() const { return marker_type_; }
  int GoogleMapStyle() const;
  int BingMapStyle() const;
  const PhotoPosition& Position() const { return position_; }
  const QStringList& RecentFolders() const { return state_.recent_folders; }

  // Opens a folder, or a photograph's folder with the photograph shown: from
  // the command line, a drop, or a later start. A failure is shown.
  void OpenPath(const QString& path);

  // Event handlers, each run through the window's default handler when the
  // event comes.
  void SetUp();
  void Quit();
  void OpenFolder();
  void OpenRecentFolder(const QString& folder);
  void Refresh();
  void ShowPhoto();
  void ChooseMarker();
  // Writes `kind` beside the photographs (after asking for a key it needs),
  // or where the user chooses.
  void Write(const OutputKind& kind);
  void SaveAs(const OutputKind& kind);
  void EnterKey(KeyedMap& map);
  void SaveKey(KeyedMap& map);
  void ShowAbout();
  void ShowHelp();

  // Plain methods.
  void CheckMarker(int marker_type);
  void LoadSettings();
  void SaveSettings();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Runs a handler through the default handler; during a sweep nothing else
  // runs.
  void Run(const std::function<void()>& handler);
  void ConnectHandlers();
  void AddSaveAsEntries();
  void SetUpLook();
  void ApplyColours();
  void PlaceWindow();
  void FillRecentFolders();
  // Opens `folder` in the browser and keeps it among the recent folders.
  void OpenAndRemember(const QString& folder);
  void ShowListing(const PhotoListing& listing, bool read_completed);
  void AddErrorLine(const QString& text);

  // Outputs (output_commands.cc).
  // The keyed map that holds `kind`'s style and key; nullptr for a kind
  // that needs no key.
  KeyedMap* KeyedMapOf(const OutputKind& kind) const;
  // Whether `kind` has the key it needs; otherwise the key panel opens, and
  // `again` runs once a key is saved.
  bool HasKeyFor(const OutputKind& kind, const std::function<void()>& again);
  // Writes `kind` to `target` (empty: its own name in the photo folder) and
  // tells the user where it went.
  void WriteOutputTo(const OutputKind& kind,
                     const std::filesystem::path& target);
  OutputRequest MakeRequest(const OutputKind& kind) const;
  // Runs `sweep` with a progress dialog that shows after the progress delay.
  void RunSweep(const std::function<void(const SweepProgress&)>& sweep);
  void ReportOutput(const OutputResult& result, const QString& target);
  // Asks where to save `kind`; an empty path when the user cancelled.
  std::filesystem::path AskForTarget(const OutputKind& kind);
  void OpenDocument(const QString& path);

  std::unique_ptr<Ui::MainWindow> ui_;
  MessageBoxes& boxes_;
  FolderBrowser* browser_ = nullptr;
  KeyedMap* google_ = nullptr;
  KeyedMap* bing_ = nullptr;
  std::vector<KeyedMap*> keyed_maps_;    // google_ and bing_
  QList<QRadioButton*> marker_buttons_;  // by marker type

  PhotoReader reader_;
  PhotoPosition position_;

  AppFolders folders_;
  WindowState state_;
  QString program_folder_;
  QString pins_url_prefix_;
  QString photo_folder_;
  int marker_type_ = 0;

  DocumentOpener open_document_;
  int progress_delay_ = 500;
  bool busy_ = false;
  bool saved_for_exit_ = false;
  bool applying_colours_ = false;
  bool placed_ = false;
};

}  // namespace rideridu
