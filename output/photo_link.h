// How an output names and links a photograph: file names are bytes, so a link
// percent-encodes them segment by segment and a shown name marks the bytes
// that are no UTF-8 visibly, so that two files never look alike.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "sweep/shown_name.h"  // ShownName, for the writers

namespace rideridu {

// The way from an output file's folder to the photo folder `root`, as bytes
// with '/' between segments: "" when they are the same folder, "../photos",
// "sub"; the absolute root ("/media/card/DCIM") when no relative way exists.
// Both folders are taken as absolute and lexically normal.
std::string LinkBase(const std::filesystem::path& root,
                     const std::filesystem::path& output_folder);

// `base` (LinkBase) joined with a photo path relative to the root.
std::string JoinLink(std::string_view base, std::string_view relative_path);

// The link as a URL: a relative link with each segment percent-encoded
// ("caf%E9.jpg", "../My%20Photos/a.jpg"), an absolute one as a file:// URL.
std::string PhotoUrl(std::string_view link);

// The name of the photo folder `root` for a document title: its last
// segment, or the whole path for "/".
std::string FolderTitle(const std::filesystem::path& root);

}  // namespace rideridu
