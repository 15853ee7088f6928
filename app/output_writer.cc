// The window's outputs over the core's writers.
#include "app/output_writer.h"

namespace rideridu {

std::filesystem::path OutputPath(const OutputRequest& request) {
  if (!request.target.empty()) return request.target;
  return request.folder / request.kind->file_name(request.options.style);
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
  return request.kind->write(photos, OutputPath(request), request.options,
                             control);
}

}  // namespace rideridu
