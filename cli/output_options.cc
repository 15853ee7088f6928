// The options and help texts that every output command shares.
#include "cli/output_options.h"

namespace rideridu::cli {
namespace {

constexpr const char* kFooterStart =
    "A file is written only when it holds at least one photograph's position; "
    "otherwise nothing is written and an earlier file of that name stays as "
    "it was. Photographs that cannot be read are left out and named on "
    "stderr.\nExit status: 0 written from every photograph, 1 an error, a "
    "photograph left out or nothing written";

}  // namespace

std::string OutputFooter() { return std::string(kFooterStart) + "."; }

std::string KeyedOutputFooter() {
  return std::string(kFooterStart) + ", 2 no map key stored.";
}

void AddFolderOption(CLI::App* command, std::string& folder) {
  command->add_option("DIR", folder,
                      "Folder of the photographs (*.jpg and *.jpeg, any case); "
                      "default: the current folder");
}

void AddMarkerOption(CLI::App* command, int& marker) {
  command
      ->add_option(
          "--marker", marker,
          "Marker icon: 0 red dot, 1 blue dot, 2 green dot, 3 yellow "
          "dot, 4-7 pins in the same colours, 8 white dot, 9 black dot, "
          "10 white pin, 11 black pin")
      ->check(CLI::Range(0, 11));
}

void AddDateRangeOptions(CLI::App* command, DateRange& range) {
  for (const bool end : {false, true}) {
    command
        ->add_option_function<std::string>(
            end ? "--to" : "--from",
            [&range, end](const std::string& text) {
              (end ? range.to : range.from) = ParseRangeDate(text, end);
            },
            end ? "Only photographs taken on or before DATE (YYYY, YYYY-MM or "
                  "YYYY-MM-DD; a year or month counts to its end)"
                : "Only photographs taken on or after DATE (YYYY, YYYY-MM or "
                  "YYYY-MM-DD); photographs without a date-time are left out "
                  "once a date is given")
        ->type_name("DATE")
        ->check([end](const std::string& text) -> std::string {
          if (ParseRangeDate(text, end)) return "";
          return "'" + text +
                 "' is not a date: use YYYY, YYYY-MM or YYYY-MM-DD";
        });
  }
}

void AddKeepZeroOption(CLI::App* command, bool& keep_zero) {
  command->add_flag("--keep-zero", keep_zero,
                    "Write photographs whose position is exactly 0\xC2\xB0 "
                    "0\xC2\xB0 too; by default they are left out and named, "
                    "since cameras write it when they have no fix");
}

void AddTreeOptions(CLI::App* command, WalkOptions& walk) {
  CLI::Option* recursive = command->add_flag(
      "-r,--recursive", walk.recursive,
      "Take the photographs of every subfolder too, in path order (names "
      "beginning with \".\" are left out)");
  command
      ->add_flag("--follow-links", walk.follow_links,
                 "With --recursive, enter symbolic links to folders (a link "
                 "back into its own tree is named and not entered)")
      ->needs(recursive);
  command
      ->add_option("--max-depth", walk.max_depth,
                   "With --recursive, enter at most N levels of subfolders")
      ->check(CLI::NonNegativeNumber)
      ->needs(recursive);
}

}  // namespace rideridu::cli
