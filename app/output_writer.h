// The one place where the window hands an output to the core: which file a
// command writes, from which photographs, and where it goes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "output/output_kinds.h"
#include "output/output_options.h"
#include "output/output_result.h"
#include "sweep/marker_sweep.h"

namespace rideridu {

struct OutputRequest {
  const OutputKind* kind = &kGpxData;
  // The folder shown and its photographs, bare names in the order shown.
  std::filesystem::path folder;
  std::vector<std::string> file_names;
  // The photographs of the folders inside `folder` too.
  bool include_subfolders = false;
  // Where the file goes; empty: its own name in `folder`.
  std::filesystem::path target;
  OutputOptions options;
};

// Where `request` writes.
std::filesystem::path OutputPath(const OutputRequest& request);
// Whether an output can go somewhere else than its own name in the folder.
bool CanSaveElsewhere();

// Writes the output; the result carries the listing of the last photograph
// read. Throws what the writers throw (FileError names no file; the caller
// adds the target's name).
OutputResult WriteOutput(const OutputRequest& request,
                         const SweepControl& control);

}  // namespace rideridu
