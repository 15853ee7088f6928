// The window's outputs over the core's writers.
#include "app/output_writer.h"

#include "output/geojson_file.h"
#include "output/gpx_file.h"
#include "output/kml_file.h"
#include "output/page_kind.h"

namespace rideridu {

namespace {

const PageKind* PageKindOf(OutputKind kind) {
  switch (kind) {
    case OutputKind::kGooglePage:
      return &kGooglePage;
    case OutputKind::kBingPage:
      return &kBingPage;
    case OutputKind::kOpenPage:
      return &kOpenPage;
    default:
      return nullptr;
  }
}

}  // namespace

std::string DefaultOutputName(OutputKind kind, int style) {
  if (const PageKind* page = PageKindOf(kind)) return page->file_name(style);
  switch (kind) {
    case OutputKind::kGpx:
      return kGpxFileName;
    case OutputKind::kKml:
      return kKmlFileName;
    default:
      return kGeoJsonFileName;
  }
}

std::filesystem::path OutputPath(const OutputRequest& request) {
  if (!request.target.empty()) return request.target;
  return request.folder /
         DefaultOutputName(request.kind, request.options.style);
}

bool CanSaveElsewhere() { return true; }

OutputResult WriteOutput(const OutputRequest& request,
                         const SweepControl& control) {
  // The whole tree as the command line's --recursive walks it: path order,
  // hidden names and links to folders left out, every entry left out named in
  // the result.
  const PhotoSet photos =
      request.include_subfolders
          ? WalkPhotoSet(request.folder, {.recursive = true}, control.cancel)
          : PhotoSet{request.folder, PhotoPaths::WithSidecars(
                                         request.folder, request.file_names)};
  const std::filesystem::path target = OutputPath(request);
  const FrameOptions frame;
  if (const PageKind* page = PageKindOf(request.kind)) {
    return page->write(photos, target, request.options, frame, control);
  }
  switch (request.kind) {
    case OutputKind::kGpx:
      return WriteGpxFile(photos, target, frame, control);
    case OutputKind::kKml:
      return WriteKmlFile(photos, target, request.options.show_path, frame,
                          control);
    default:
      return WriteGeoJsonFile(photos, target, frame, control);
  }
}

}  // namespace rideridu
