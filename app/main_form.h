// The main window: the folder browser, the metadata list, the map and marker
// choices, the map and GPX commands, the key panels and the menu. Its layout
// is main_form.ui; the handlers are here.
#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_folders.h"
#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "output/marker_sweep.h"
#include "output/output_result.h"

class QRadioButton;

namespace Ui {
class TMainForm;
}

namespace rideridu {

class FolderBrowser;
class KeyPanel;
struct PageKind;
class MessageBoxes;
class RadioGroup;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // `folders` says where the program's own files, the user's settings and
  // keys, and the folder to show first are.
  TMainForm(MessageBoxes& boxes, AppFolders folders, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Opens a document with the desktop's viewer; true when a viewer took it.
  using DocumentOpener = std::function<bool(const QString& path)>;
  void SetDocumentOpener(DocumentOpener opener) {
    open_document_ = std::move(opener);
  }
  // How long a sweep runs before its progress dialog shows, in milliseconds.
  void SetProgressDelay(int milliseconds) { progress_delay_ = milliseconds; }

  FolderBrowser& browser() { return *browser_; }
  const QString& ProgramFolder() const { return program_folder_; }
  const QString& UserFolder() const { return folders_.user; }
  const QString& PinsUrlPrefix() const { return pins_url_prefix_; }
  const QString& PhotoFolder() const { return photo_folder_; }
  int MarkerType() const { return marker_type_; }
  int GoogleMapStyle() const { return google_map_style_; }
  int BingMapStyle() const { return bing_map_style_; }
  const PhotoPosition& Position() const { return position_; }

  // Event handlers, each run through the window's default handler when the
  // event comes.
  void FormCreate();
  void FormClose();
  void exitClick();
  void File001Click();
  void Gclick();
  void GoogleSelectorClick();
  void BingSelectorClick();
  void GcreateClick();
  void BcreateClick();
  void GPXClick();
  void GoogleMap1Click();
  void BingMap1Click();
  void GButtonClick();
  void BbuttonClick();
  void About1Click();
  void HelpClick();
  // The outputs that need no key (open_map_entries.cc).
  void OpenMapClick();
  void KmlClick();
  void GeoJsonClick();

  // Plain methods.
  void MkrCheck(int marker_type);
  void LoadSettings();
  void SaveSettings();
  void LoadGoogleKey();
  void LoadBingKey();
  void GoogleMapSelect(int style);
  void BingMapSelect(int style);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a handler through the default handler; during a sweep nothing else
  // runs.
  void Run(void (TMainForm::*handler)());
  void ConnectHandlers();
  void AddOpenMapEntries();
  // Writes a page of `kind` with the window's choices and shows the result.
  void WritePage(const PageKind& kind, int style, const std::string& key);
  // Runs a writer of the outputs that need no key and shows its message.
  void WriteNoKeyFile(const char* file_name,
                      const std::function<OutputResult(
                          const PhotoSet&, const std::filesystem::path& file,
                          const SweepControl&)>& write);
  void SetUpLook();
  void ShowListing(bool read_completed);
  // Runs `sweep` with a progress dialog that shows after the progress delay;
  // afterwards the list shows the last photograph the sweep read.
  OutputResult RunSweep(
      const std::function<OutputResult(const SweepControl&)>& sweep);
  // The browser's folder and its photographs.
  PhotoSet Photos() const;
  void ShowResult(const std::string& message);
  void SaveKeyFrom(KeyPanel& panel, const std::filesystem::path& key_file,
                   const QString& text);
  // The path of a file in the user's folder.
  std::filesystem::path UserPath(const char* file_name) const;

  std::unique_ptr<Ui::TMainForm> ui_;
  MessageBoxes& boxes_;
  FolderBrowser* browser_ = nullptr;
  RadioGroup* google_selector_ = nullptr;
  RadioGroup* bing_selector_ = nullptr;
  KeyPanel* google_panel_ = nullptr;
  KeyPanel* bing_panel_ = nullptr;
  QList<QRadioButton*> marker_buttons_;  // RB0 .. RB11

  PhotoReader reader_;
  PhotoPosition position_;
  PhotoListing listing_;  // what the metadata list shows

  AppFolders folders_;
  QString program_folder_;
  QString pins_url_prefix_;
  QString photo_folder_;
  int marker_type_ = 0;
  int google_map_style_ = 0;
  int bing_map_style_ = 0;
  std::filesystem::path google_key_file_;
  std::filesystem::path bing_key_file_;
  std::string google_key_;
  std::string bing_key_;

  DocumentOpener open_document_;
  int progress_delay_ = 500;
  bool busy_ = false;
  bool saved_for_exit_ = false;
};

}  // namespace rideridu
