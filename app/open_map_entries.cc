// The File menu's outputs that need no key: the Open map page, the KML file
// and the GeoJSON file, written with the window's marker and path choices.
#include <QAction>
#include <QFile>
#include <QMenu>

#include "app/folder_browser.h"
#include "app/main_form.h"
#include "output/geojson_file.h"
#include "output/kml_file.h"
#include "output/map_page_options.h"
#include "output/open_map_page.h"
#include "ui_main_form.h"

namespace rideridu {

namespace {

std::filesystem::path FolderPath(const QString& folder) {
  return std::filesystem::path(QFile::encodeName(folder).toStdString());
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
}

void TMainForm::OpenMapClick() {
  MapPageOptions options;
  options.marker_type = marker_type_;
  options.show_path = ui_->pon->isChecked();
  OutputResult result;
  RunSweep([&](const SweepProgress& progress) {
    result =
        OpenMapSelect(FolderPath(browser_->Folder()), browser_->FileNames(),
                      options, reader_, position_, progress);
  });
  if (!result.cancelled) ShowResult(result.message);
  ui_->GPX->setEnabled(true);
}

void TMainForm::KmlClick() {
  OutputResult result;
  RunSweep([&](const SweepProgress& progress) {
    result = WriteKmlFile(FolderPath(browser_->Folder()), browser_->FileNames(),
                          ui_->pon->isChecked(), reader_, position_, progress);
  });
  if (!result.cancelled) ShowResult(result.message);
}

void TMainForm::GeoJsonClick() {
  OutputResult result;
  RunSweep([&](const SweepProgress& progress) {
    result =
        WriteGeoJsonFile(FolderPath(browser_->Folder()), browser_->FileNames(),
                         reader_, position_, progress);
  });
  if (!result.cancelled) ShowResult(result.message);
}

}  // namespace rideridu
