// The frame around every output (map pages, GPX, KML, GeoJSON): sweep the
// photographs, order the markers, write them through the writer into a
// temporary file, and keep or replace the output file under one rule.
//
// A new output is a RecordWriter (head, one piece per record, tail) and one
// call of WriteOutput; it never reads a photograph or touches a file itself.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "output/marker_record.h"
#include "output/output_options.h"
#include "output/output_result.h"
#include "sweep/marker_sweep.h"

namespace rideridu {

// Turns records into one output format. The frame calls Head() once before
// the sweep (so a bad option is reported before any photograph is read),
// Record() once per marker in written order, and Tail() once after the last
// marker, only when there is one.
class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  virtual std::string Head() = 0;
  virtual std::string Record(const MarkerRecord& record) = 0;
  virtual std::string Tail() = 0;
  // The tail in pieces, for a writer whose tail is too large to hold in one
  // string (a track of millions of points); by default Tail() at once.
  virtual void WriteTail(const std::function<void(std::string_view)>& write) {
    write(Tail());
  }
};

// The output file and what the messages say about it.
struct OutputTarget {
  std::filesystem::path file;  // where the output goes (any folder)
  // Whether a written file is announced: 'A file "x.htm" has been created in
  // the folder containing the photographs', or '... in the folder <folder>'
  // when it went elsewhere. GPX says nothing when all went well.
  bool announce_written = true;
  // The second message line of a file not written: "Cannot create Google
  // Map", "Cannot create Data.gpx".
  std::string cannot_line;
};

// Sweeps `photos`, builds one record per photograph with a usable position
// (link relative to target.file's folder), orders them, and writes
// writer.Head(), the records and writer.Tail() to target.file atomically.
// With no marker nothing is written and an earlier file stays ("  No GPS data
// present\n<cannot_line>"); a cancel (control) writes nothing. With kName the
// records stream through and are never all held; with kTime they are held
// until the sweep ends. Throws FileError when the file cannot be written (an
// earlier file then stays as it was), and what the writer throws.
OutputResult WriteOutput(const PhotoSet& photos, const OutputTarget& target,
                         RecordWriter& writer, const FrameOptions& options = {},
                         const SweepControl& control = {});

}  // namespace rideridu
