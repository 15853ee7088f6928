// The File menu's outputs that need no key: the Open map page, the KML file
// and the GeoJSON file, written with the window's marker and path choices.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>

#include "app/file_errors.h"
#include "app/folder_browser.h"
#include "app/main_form.h"
#include "output/geojson_file.h"
#include "output/kml_file.h"
#include "output/page_kind.h"
#include "ui_main_form.h"

namespace rideridu {

namespace {

// A line under a key panel's Save button: users without a key have a map all
// the same. The panel grows by the line and keeps its place.
void AddNoKeyLine(QFrame* panel, const char* name) {
  auto* line = new QLabel(
      "No key needed for the Open map: File > Create Open Map.", panel);
  line->setObjectName(name);
  line->setWordWrap(true);
  line->setAlignment(Qt::AlignHCenter);
  line->setGeometry(8, panel->height() - 4, panel->width() - 16, 34);
  panel->resize(panel->width(), panel->height() + 34);
}

}  // namespace

void TMainForm::AddOpenMapEntries() {
  // After "Save GPX Data", before the separator above "Exit".
  QAction* before = ui_->exit;
  const QList<QAction*> actions = ui_->File1->actions();
  const qsizetype gpx = actions.indexOf(ui_->SaveGPXData1);
  if (gpx >= 0 && gpx + 1 < actions.size()) before = actions[gpx + 1];
  auto add = [&](const char* name, const char* text,
                 void (TMainForm::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    ui_->File1->insertAction(before, action);
    connect(action, &QAction::triggered, this,
            [this, handler] { Run(handler); });
  };
  add("OpenMap1", "Create Open Map (no key needed)", &TMainForm::OpenMapClick);
  add("SaveKML1", "Save a KML file", &TMainForm::KmlClick);
  add("SaveGeoJSON1", "Save a GeoJSON file", &TMainForm::GeoJsonClick);
  AddNoKeyLine(ui_->GooglePanel, "GoogleNoKeyLine");
  AddNoKeyLine(ui_->BingPanel, "BingNoKeyLine");
}

void TMainForm::WriteNoKeyFile(
    const char* file_name,
    const std::function<OutputResult(const PhotoSet&,
                                     const std::filesystem::path& file,
                                     const SweepControl&)>& write) {
  OutputResult result;
  const QString file = QDir(browser_->Folder()).filePath(file_name);
  NameFileInErrors(file, [&] {
    result = RunSweep([&](const SweepControl& control) {
      return write(Photos(),
                   std::filesystem::path(QFile::encodeName(file).toStdString()),
                   control);
    });
  });
  if (!result.cancelled) ShowResult(result.message);
}

void TMainForm::OpenMapClick() {
  WritePage(kOpenPage, 0, "");
  ui_->GPX->setEnabled(true);
}

void TMainForm::KmlClick() {
  const bool path = ui_->pon->isChecked();
  WriteNoKeyFile(kKmlFileName,
                 [&](const PhotoSet& photos, const std::filesystem::path& file,
                     const SweepControl& control) {
                   return WriteKmlFile(photos, file, path, {}, control);
                 });
}

void TMainForm::GeoJsonClick() {
  WriteNoKeyFile(kGeoJsonFileName,
                 [](const PhotoSet& photos, const std::filesystem::path& file,
                    const SweepControl& control) {
                   return WriteGeoJsonFile(photos, file, {}, control);
                 });
}

}  // namespace rideridu
