// The options and help texts that every output command shares.
#include "cli/output_options.h"

#include "cli/report.h"
#include "sweep/read_pool.h"

namespace rideridu::cli {
namespace {

// Defines the options and help texts that output commands have in common. The Add functions bind
// CLI11 options to fields of structs the caller owns, so those structs must stay in place until
// parsing has ended. Values are checked during the parse, where a check returns an empty string to
// accept and a message to refuse, so callbacks see only values that passed. AddSweepOptions
// combines the smaller groups, and SweepCommandOptions::frame later turns the parsed fields into
// what the writers take.
constexpr const char* kFooter =
    "A file is written only when it holds at least one photograph's position; "
    "otherwise nothing is written and an earlier file of that name stays as "
    "it was. Files left out are named on stderr by their path relative to "
    "their folder argument (on a terminal at most 10 for each reason; "
    "--verbose names them all), and the line on what was written comes "
    "last.\n";

}  // namespace

std::string OutputFooter() {
  return std::string(kFooter) + ExitStatusHelp(false);
}

std::string KeyedOutputFooter() {
  return std::string(kFooter) + ExitStatusHelp(true);
}

// Any order other than "time" counts as name order; the IsMember check on --order keeps other
// words from getting this far. Privacy is not among the sweep's choices, so RunOutput sets it on
// the result.
FrameOptions SweepCommandOptions::frame() const {
  return {.order = order == "time" ? MarkerOrder::kTime : MarkerOrder::kName,
          .keep_zero = keep_zero,
          .dates = dates,
          .jobs = jobs};
}

// Only binds and describes; the fields are filled when the application parses. to_stdout changes
// both the help of --output and whether "-" is accepted for it.
void AddSweepOptions(CLI::App* command, SweepCommandOptions& options,
                     bool to_stdout) {
  AddPhotoChoiceOptions(command, options.photos, PhotoArgumentHelp());
  AddKeepZeroOption(command, options.keep_zero);
  AddDateRangeOptions(command, options.dates);
  AddTreeOptions(command, options.walk);
  command
      ->add_option("--order", options.order,
                   "Marker order: name (path order, as the folder lists them; "
                   "the default) or time (date-time taken; photographs "
                   "without one come last in path order)")
      ->check(CLI::IsMember({"name", "time"}));
  // The range starts at 1, so the field's initial 0 can only mean that --jobs was not given, and
  // the read pool then uses its default.
  command
      ->add_option("--jobs", options.jobs,
                   "Photographs read at the same time at most, 1 to 64; "
                   "default " +
                       std::to_string(kDefaultReadJobs) +
                       " (one a core while they come from memory, all once "
                       "reads wait for the disk; the output is the same "
                       "whatever the number)")
      ->check(CLI::Range(1, 64));
  AddMessageOptions(command, options.quiet, options.verbose);
  command
      ->add_option("--summary", options.summary,
                   "Write a JSON summary to FILE (- for standard output): "
                   "photographs read, with a position, placed, left out by "
                   "reason with their paths, taken outside the dates, the "
                   "output file and the seconds taken")
      ->type_name("FILE|-");
  CLI::Option* output = command->add_option(
      "-o,--output", options.output,
      std::string("Write the file here instead of into the photo folder: a "
                  "file name, or a folder that receives the usual name (a "
                  "name ending in \"/\" is made when its parent exists; "
                  "links to the photographs are made relative to it)") +
          (to_stdout ? "; - writes to standard output (links relative to "
                       "the current folder)"
                     : ""));
  // Refuses "-" during the parse, before any photograph is read. A page comes with files beside
  // it, which a single stream cannot carry.
  if (!to_stdout) {
    output->check([](const std::string& text) -> std::string {
      return text == "-" ? "a page goes into a folder with its pictures; "
                           "-o - is for GPX, KML and GeoJSON"
                         : "";
    });
  }
}

std::string PhotoArgumentHelp() {
  return "Photographs and videos, and folders of them (JPEG, HEIF/HEIC/AVIF, "
         "TIFF and raw, WebP, PNG, JPEG XL, MOV/MP4, by their extensions in "
         "any case; XMP sidecars beside them); default: the current folder. "
         "The file goes into the folder argument, or the folder holding them "
         "all";
}

// Bound to an int, the flag counts its uses: -q gives 1, and -qq or -q -q gives 2. RunOutput
// treats anything above 0 as quiet when it reads tracks.
void AddMessageOptions(CLI::App* command, int& quiet, bool& verbose) {
  command->add_flag("-q,--quiet", quiet,
                    "Leave out the files named on stderr and the progress "
                    "line (shown only on a terminal, for sweeps longer than "
                    "half a second); -qq says only what stops the command");
  command->add_flag("-v,--verbose", verbose,
                    "Name every file left out, on a terminal too");
}

// The range matches the twelve icons in the help text, so a new icon needs both changed.
void AddMarkerOption(CLI::App* command, int& marker) {
  command
      ->add_option(
          "--marker", marker,
          "Marker icon: 0 red dot, 1 blue dot, 2 green dot, 3 yellow "
          "dot, 4-7 pins in the same colours, 8 white dot, 9 black dot, "
          "10 white pin, 11 black pin")
      ->check(CLI::Range(0, 11));
}

// Registers --from and --to in two passes of one loop. The lambdas run after the loop has ended,
// so they copy end, but they hold range by reference, and it must still exist at the parse.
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
          // Parses with the same end flag as the assignment, so what is accepted here is exactly
          // what can be stored there.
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

// --follow-links and --max-depth both need --recursive, so giving either alone is a usage error
// instead of being silently ignored.
void AddTreeOptions(CLI::App* command, WalkOptions& walk) {
  CLI::Option* recursive = command->add_flag(
      "-r,--recursive", walk.recursive,
      "Take the photographs of every subfolder too, in path order (names "
      "beginning with \".\" are left out)");
  command
      ->add_flag("--follow-links", walk.follow_links,
                 "With --recursive, enter symbolic links to folders (a link "
                 "back into its own tree is named and not entered; a folder "
                 "reached by several links is entered once, under its first "
                 "path)")
      ->needs(recursive);
  command
      ->add_option("--max-depth", walk.max_depth,
                   "With --recursive, enter at most N levels of subfolders")
      ->type_name("N")
      ->check([](const std::string& text) -> std::string {
        // Takes digits alone, so "-1", "+2" and an empty text are refused while "0" passes.
        const bool digits =
            !text.empty() &&
            text.find_first_not_of("0123456789") == std::string::npos;
        // Nine digits reach 999999999 at most, which fits a 32-bit int; a longer text is refused
        // here even if it is padded with zeros, as "0000000001" is.
        if (digits && text.size() <= 9) return "";
        return "takes a number of levels, 0 or more, not '" + text + "'";
      })
      ->needs(recursive);
}

}  // namespace rideridu::cli
