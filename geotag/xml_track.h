// GPX and KML tracks, read as a stream by expat: the root element chooses the
// handler, so a track is never held whole in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "geotag/track_input.h"

namespace rideridu {

// Where the stream is; asked only for the elements that need it, since
// counting lines costs a pass over the text.
class XmlPlace {
 public:
  virtual ~XmlPlace() = default;
  virtual uint64_t Line() const = 0;
};

// What a handler sees of the stream: the local names of elements (their
// prefix left off: GPX and KML name their elements uniquely), and the text of
// an element that has no child elements.
class XmlTrackHandler {
 public:
  virtual ~XmlTrackHandler() = default;
  // `attributes` alternate name and value, ending with a null pointer.
  virtual void Start(std::string_view local, const char** attributes,
                     const XmlPlace& place) = 0;
  virtual void End(std::string_view local, std::string_view text,
                   const XmlPlace& place) = 0;
};

std::unique_ptr<XmlTrackHandler> MakeGpxHandler(TrackSink& sink);
std::unique_ptr<XmlTrackHandler> MakeKmlHandler(TrackSink& sink);

// Reads the XML of `input`: GPX when its root element is gpx, KML when it is
// kml; any other root, and XML that is not well-formed, is a problem of the
// file (with the line for the latter). Returns "GPX", "KML", or "" for
// neither.
std::string ReadXmlTrack(TrackInput& input, TrackSink& sink);

// The value of the attribute with this local name (any namespace); null when
// there is none.
const char* XmlAttribute(const char** attributes, std::string_view local);

}  // namespace rideridu
