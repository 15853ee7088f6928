// Several arguments, a file of names, kinds and patterns, into one photo set.
#include "cli/photo_arguments.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>

#include "base/file_error.h"
#include "exif/photo_kinds.h"
#include "sweep/photo_files.h"

namespace rideridu::cli {
namespace {

namespace fs = std::filesystem;

// Turns the command line's photographs, folders and name lists into one PhotoSet. ChoosePhotos
// gathers the arguments, rejects unusable ones before any folder is read, and finds the folder
// they share, which becomes the set's root. It then walks each folder argument, and SetBuilder
// filters the results and rewrites their paths relative to that root, keeping skipped entries in
// their place among the photographs. Patterns are matched against paths relative to the argument,
// not to the common root. Folder comparisons are lexical and resolve no links.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The result is a view into path, so it must not outlive that text. A path ending in "/" gives an
// empty name.
std::string_view NameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// An empty folder or "." adds nothing, so photographs at the root get "a.jpg" and not "./a.jpg".
// An empty name gives the folder alone, without a trailing slash.
std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty() || folder == ".") return std::string(name);
  if (name.empty()) return std::string(folder);
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

// Whether `pattern` matches the path or one of the folders on its way: a
// pattern without "/" is tried on each segment ("*.tmp", "raw"), one with
// "/" on each leading part of the path ("2023/0[1-3]", "*/drafts").
bool Excluded(const std::string& pattern, std::string_view path) {
  // For the path "2023/02/a.jpg", the pattern "2023/0[1-3]" is tried on "2023" and then on
  // "2023/02", where it matches, so the whole folder is left out. A pattern without "/" would see
  // "2023", "02" and "a.jpg".
  const bool whole_paths = pattern.find('/') != std::string::npos;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find('/', start);
    const std::string part(
        whole_paths ? path.substr(0, end)
                    : path.substr(start, end == std::string_view::npos
                                             ? std::string_view::npos
                                             : end - start));
    if (::fnmatch(pattern.c_str(), part.c_str(),
                  whole_paths ? FNM_PATHNAME : 0) == 0) {
      return true;
    }
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

struct ArgumentKind {
  bool folder = false;
  bool exists = false;
};

// stat follows links, so a link to a folder counts as a folder. Any failure of stat, not just a
// missing file, leaves both fields false.
ArgumentKind KindOf(const std::string& argument) {
  struct stat info = {};
  if (::stat(argument.c_str(), &info) != 0) return {};
  return {S_ISDIR(info.st_mode) != 0, true};
}

// The folder an argument's photographs are relative to: a folder itself, a
// photograph's own folder.
fs::path FolderOf(const std::string& argument, bool folder) {
  fs::path path = fs::path(argument).lexically_normal();
  // "photos/" is "photos".
  if (!path.has_filename() && path.has_relative_path()) {
    path = path.parent_path();
  }
  // A bare "a.jpg" has an empty parent, which the next line turns into ".".
  if (!folder) path = path.parent_path();
  if (path.empty()) path = ".";
  return path;
}

// The deepest folder holding all of `folders`: compared lexically, absolute
// once any of them is.
fs::path CommonFolder(std::vector<fs::path> folders) {
  // A relative and an absolute path have no first element in common, so a single absolute folder
  // makes all of them absolute before the comparison.
  const bool absolute =
      std::any_of(folders.begin(), folders.end(),
                  [](const fs::path& f) { return f.is_absolute(); });
  for (fs::path& folder : folders) {
    if (absolute) folder = fs::absolute(folder).lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path()) {
      folder = folder.parent_path();
    }
  }
  fs::path common;
  bool first = true;
  for (const fs::path& folder : folders) {
    if (first) {
      common = folder;
      first = false;
      continue;
    }
    fs::path shared;
    auto a = common.begin();
    auto b = folder.begin();
    // Compares whole path elements, not characters: "photos/2023" and "photos/2024" share
    // "photos", and so do "photos/20" and "photos/2023".
    for (; a != common.end() && b != folder.end() && *a == *b; ++a, ++b) {
      shared /= *a;
    }
    common = shared;
  }
  if (common.empty() || common == ".") return ".";
  return common;
}

// `folder` (under the common root) as a path relative to `root`.
std::string RelativeTo(const fs::path& folder, const fs::path& root) {
  fs::path from = folder;
  // The root is absolute as soon as one argument was, so the folder has to be brought to the same
  // form for the difference to mean anything.
  if (root.is_absolute()) from = fs::absolute(folder).lexically_normal();
  if (!from.has_filename() && from.has_relative_path()) {
    from = from.parent_path();
  }
  const fs::path relative = from.lexically_relative(root);
  const std::string text = relative.generic_string();
  // The root itself becomes an empty prefix: with root "photos", "photos/2023" gives "2023" and
  // "photos" gives "".
  return text == "." ? "" : text;
}

// Adds the photographs and skips of one argument under `prefix`.
class SetBuilder {
 public:
  SetBuilder(PhotoSet& set, const PhotoFilter& filter)
      : set_(set), filter_(filter) {}

  // Merges the walk's photographs and skips in order; skips must come sorted by photos_before.
  // That count is rewritten for the set, since filtering and earlier arguments shift it: starting
  // from an empty set, a skip after two photographs of which one was filtered out gets 1.
  void AddWalked(const std::string& prefix, const PhotoPaths& paths,
                 const std::vector<WalkSkip>& skips) {
    size_t next_skip = 0;
    // Runs one step past the last photograph, so that skips which follow it are added too; the
    // break below leaves before that index is used.
    for (size_t i = 0; i <= paths.size(); ++i) {
      for (; next_skip < skips.size() && skips[next_skip].photos_before <= i;
           ++next_skip) {
        const WalkSkip& skip = skips[next_skip];
        if (!filter_.Admits(skip.path, skip.folder)) continue;
        WalkSkip moved = skip;
        moved.path = JoinPath(prefix, skip.path);
        moved.photos_before = set_.paths.size();
        set_.skipped.push_back(std::move(moved));
      }
      if (i == paths.size()) break;
      if (!filter_.Admits(paths.Path(i))) continue;
      Add(JoinPath(prefix, paths.Folder(i)), paths.Name(i), paths.Sidecar(i));
    }
  }

  void AddPhoto(const std::string& prefix, const std::string& argument) {
    // The temporary string ends with this statement, so the view NameOf returns is copied at once.
    const std::string name(NameOf(fs::path(argument).generic_string()));
    // The filter sees the bare name, as the path is relative to its argument; a pattern with "/"
    // therefore cannot match a photograph named directly.
    if (!filter_.Admits(name)) return;
    std::string sidecar;
    if (const auto found = FindSidecar(argument)) {
      sidecar = found->filename().string();
    }
    Add(prefix, name, sidecar);
  }

 private:
  void Add(const std::string& folder, std::string_view name,
           std::string_view sidecar) {
    // A folder entry is opened only when the folder changes. The empty check is needed because
    // folder_ starts as "", which is also the root's prefix, and the first photograph there would
    // otherwise have no entry.
    if (set_.paths.empty() || folder != folder_) {
      folder_ = folder;
      set_.paths.AddFolder(folder);
    }
    set_.paths.Add(name, sidecar);
  }

  // Both are references, so the set and the filter must outlive the builder.
  PhotoSet& set_;
  const PhotoFilter& filter_;
  std::string folder_;
};

}  // namespace

// Splits each --ext value at its commas and sorts the parts into kinds to take and kinds to leave
// out: "heic,.JPG,-mov" puts heic and jpg in only_ and mov in never_. Empty parts are dropped.
PhotoFilter::PhotoFilter(const PhotoChoice& choice)
    : excludes_(choice.excludes) {
  for (const std::string& list : choice.extensions) {
    size_t start = 0;
    for (;;) {
      const size_t end = list.find(',', start);
      std::string kind = Lower(list.substr(
          start, end == std::string::npos ? std::string::npos : end - start));
      const bool never = !kind.empty() && kind.front() == '-';
      // The dash goes before the dot, so "-.mov" is read as leaving out mov.
      if (never) kind.erase(0, 1);
      if (!kind.empty() && kind.front() == '.') kind.erase(0, 1);
      if (!kind.empty()) (never ? never_ : only_).push_back(kind);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
}

// Folders skip the extension test but not the patterns. A kind in both lists is refused, because
// never_ is tested after only_ has let it through. A name without a dot has the kind "", which
// fails once only_ holds anything.
bool PhotoFilter::Admits(std::string_view relative_path, bool folder) const {
  if (!folder && (!only_.empty() || !never_.empty())) {
    const std::string_view name = NameOf(relative_path);
    const size_t dot = name.rfind('.');
    const std::string kind =
        dot == std::string_view::npos ? "" : Lower(name.substr(dot + 1));
    if (!only_.empty() &&
        std::find(only_.begin(), only_.end(), kind) == only_.end()) {
      return false;
    }
    if (std::find(never_.begin(), never_.end(), kind) != never_.end()) {
      return false;
    }
  }
  return std::none_of(excludes_.begin(), excludes_.end(),
                      [&](const std::string& pattern) {
                        return Excluded(pattern, relative_path);
                      });
}

void AddPhotoChoiceOptions(CLI::App* command, PhotoChoice& choice,
                           const std::string& argument_help) {
  command->add_option("PHOTO_OR_FOLDER", choice.arguments, argument_help);
  // Without allow_extra_args(false), an option bound to a vector would go on taking the arguments
  // after its value, and "--ext jpg photos" would lose its folder. The same holds for --exclude.
  command
      ->add_option("--ext", choice.extensions,
                   "Only these kinds of file, by extension in any case "
                   "(--ext heic,jpg); a leading - leaves a kind out "
                   "(--ext -mov); may be given again")
      ->type_name("EXT,...")
      ->allow_extra_args(false);
  command
      ->add_option("--exclude", choice.excludes,
                   "Leave out what matches PATTERN, a glob on the path "
                   "relative to its argument: without \"/\" on each name "
                   "(--exclude '*.tmp.jpg', --exclude drafts), with \"/\" on "
                   "the path from the start (--exclude '2023/0[1-3]'); may "
                   "be given again")
      ->type_name("PATTERN")
      ->allow_extra_args(false);
  command
      ->add_option("--files-from", choice.files_from,
                   "Take more photographs or folders from FILE, one a line "
                   "(- reads standard input)")
      ->type_name("FILE|-");
  command->add_flag("-0,--null", choice.null_separated,
                    "With --files-from, names end with a NUL byte instead of "
                    "a line break (find -print0)");
}

// Names from the command line come first, then those from the list in file order. When neither
// gives a name, the current folder is used, so the result is never empty.
std::vector<std::string> PhotoArguments(const PhotoChoice& choice) {
  std::vector<std::string> arguments = choice.arguments;
  if (!choice.files_from.empty()) {
    std::string text;
    if (choice.files_from == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
      std::ifstream in(choice.files_from, std::ios::binary);
      if (!in) {
        throw ArgumentError(KindOf(choice.files_from).exists
                                ? "File access denied"
                                : "File not found",
                            choice.files_from);
      }
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const char end = choice.null_separated ? '\0' : '\n';
    for (size_t start = 0; start < text.size();) {
      size_t stop = text.find(end, start);
      // The last name needs no terminator: "a.jpg" after the final line break still counts.
      if (stop == std::string::npos) stop = text.size();
      std::string name = text.substr(start, stop - start);
      // Drops the carriage return of CRLF lists. In NUL mode it is kept, since it can be part of a
      // file name there.
      if (!choice.null_separated && !name.empty() && name.back() == '\r') {
        name.pop_back();
      }
      if (!name.empty()) arguments.push_back(std::move(name));
      start = stop + 1;
    }
  }
  if (arguments.empty()) arguments.push_back(".");
  return arguments;
}

// kinds and folders run parallel to arguments and are filled completely before any walk, so one
// bad argument throws ArgumentError before time is spent reading folders.
PhotoSet ChoosePhotos(const PhotoChoice& choice, const WalkOptions& walk,
                      const std::atomic<bool>* cancel) {
  const std::vector<std::string> arguments = PhotoArguments(choice);
  std::vector<ArgumentKind> kinds;
  std::vector<fs::path> folders;
  for (const std::string& argument : arguments) {
    const ArgumentKind kind = KindOf(argument);
    // For anything but a folder the name alone decides, so a photo name that stat cannot find
    // still enters the set.
    if (!kind.folder && !IsPhotoFileName(NameOf(argument))) {
      throw ArgumentError(kind.exists ? "Not a folder, nor named like a photo"
                                      : "Folder not found",
                          argument);
    }
    kinds.push_back(kind);
    folders.push_back(FolderOf(argument, kind.folder));
  }
  PhotoSet set;
  // One folder: its own paths, as the walk gives them.
  set.root = arguments.size() == 1 && kinds[0].folder ? fs::path(arguments[0])
                                                      : CommonFolder(folders);
  const PhotoFilter filter(choice);
  SetBuilder builder(set, filter);
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Cancelling does not throw: the set gathered so far is returned, and the caller has to look
    // at the flag itself.
    if (cancel != nullptr && cancel->load()) break;
    // A single folder is the root exactly as typed, so this comparison gives it the empty prefix
    // without going through RelativeTo.
    const std::string prefix = set.root == fs::path(arguments[i])
                                   ? ""
                                   : RelativeTo(folders[i], set.root);
    if (!kinds[i].folder) {
      builder.AddPhoto(prefix, arguments[i]);
      continue;
    }
    std::vector<WalkSkip> skips;
    PhotoPaths paths;
    try {
      paths = WalkLibrary(
          arguments[i], walk,
          [&skips](const WalkSkip& skip) { skips.push_back(skip); }, cancel);
    } catch (const FileError& e) {
      // Thrown again with the argument, so that the message can say which of several folders
      // failed.
      throw ArgumentError(e.what(), arguments[i]);
    }
    // With no filter and one folder, the walk's paths and skip counts already fit the set, so they
    // are moved in whole instead of being rebuilt entry by entry.
    if (filter.empty() && arguments.size() == 1) {
      set.paths = std::move(paths);
      set.skipped = std::move(skips);
    } else {
      builder.AddWalked(prefix, paths, skips);
    }
  }
  return set;
}

}  // namespace rideridu::cli
