// GPX and KML tracks, read as a stream by expat: the root element chooses the
// handler, so a track is never held whole in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "geotag/track_input.h"

namespace rideridu {

// What a handler sees of the stream: element names split into namespace URI
// and local name, and the text of an element that has no child elements.
class XmlTrackHandler {
 public:
  virtual ~XmlTrackHandler() = default;
  // `attributes` alternate name and value ("uri|local" or "local"), ending
  // with a null pointer.
  virtual void Start(std::string_view local, const char** attributes,
                     uint64_t line) = 0;
  virtual void End(std::string_view local, std::string_view text,
                   uint64_t line) = 0;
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
