// The window's outputs over the core's writers.
#include "app/output_writer.h"

#include <algorithm>
#include <system_error>

#include "output/geojson_file.h"
#include "output/gpx_file.h"
#include "output/kml_file.h"
#include "output/page_kind.h"
#include "output/photo_files.h"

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

// The photographs of `folder` and of every visible folder inside it, as paths
// relative to `folder`, each folder's own before those of its subfolders.
void AddTree(const std::filesystem::path& root, const std::string& prefix,
             std::vector<std::string>& names) {
  const std::filesystem::path folder = prefix.empty() ? root : root / prefix;
  for (const std::string& name : ListPhotoFiles(folder)) {
    names.push_back(prefix.empty() ? name : prefix + "/" + name);
  }
  std::vector<std::string> subfolders;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end;
       !error && it != end; it.increment(error)) {
    std::error_code entry_error;
    // Links to folders are not followed, so a loop cannot trap the sweep.
    if (!it->is_directory(entry_error) || it->is_symlink(entry_error)) {
      continue;
    }
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.') subfolders.push_back(name);
  }
  std::sort(subfolders.begin(), subfolders.end());
  for (const std::string& name : subfolders) {
    try {
      AddTree(root, prefix.empty() ? name : prefix + "/" + name, names);
    } catch (const std::exception&) {
      // A subfolder that cannot be listed adds nothing; the rest goes on.
    }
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
  PhotoSet photos{request.folder, request.file_names};
  if (request.include_subfolders) {
    photos.paths.clear();
    AddTree(request.folder, "", photos.paths);
  }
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
