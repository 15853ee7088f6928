// The expat stream under the GPX and KML readers. Expat expands no external
// entity and limits entity growth, so a hostile file cannot make it fetch or
// balloon.
#include "geotag/xml_track.h"

#include <expat.h>

#include <string>

namespace rideridu {
namespace {

constexpr size_t kBlockSize = 1 << 20;
// Text of an element beyond this is cut: no value of a track is that long.
constexpr size_t kLongestText = 4096;

// Namespace processing is left to the handlers: it would cost expat a third
// of its time, and the elements read are known by their local names.
std::string_view LocalName(const char* name) {
  const char* local = name;
  const char* c = name;
  for (; *c != '\0'; ++c) {
    if (*c == ':') local = c + 1;
  }
  return std::string_view(local, static_cast<size_t>(c - local));
}

struct StreamState : XmlPlace {
  uint64_t Line() const override { return XML_GetCurrentLineNumber(parser); }

  XML_Parser parser = nullptr;
  TrackSink* sink = nullptr;
  std::unique_ptr<XmlTrackHandler> handler;
  std::string text;
  bool root_seen = false;
  std::string format;
  bool refused = false;
};

void XMLCALL OnStart(void* data, const char* name, const char** attributes) {
  auto& state = *static_cast<StreamState*>(data);
  state.text.clear();
  if (!state.root_seen) {
    state.root_seen = true;
    const std::string_view root = LocalName(name);
    if (root == "gpx") {
      state.handler = MakeGpxHandler(*state.sink);
      state.format = "GPX";
    } else if (root == "kml") {
      state.handler = MakeKmlHandler(*state.sink);
      state.format = "KML";
    } else {
      state.sink->FileProblem("not a track this program reads (XML root <" +
                              std::string(root) + ">)");
      state.refused = true;
      XML_StopParser(state.parser, XML_FALSE);
      return;
    }
  }
  state.handler->Start(LocalName(name), attributes, state);
}

void XMLCALL OnEnd(void* data, const char* name) {
  auto& state = *static_cast<StreamState*>(data);
  if (state.handler) state.handler->End(LocalName(name), state.text, state);
  state.text.clear();
}

void XMLCALL OnText(void* data, const char* text, int length) {
  auto& state = *static_cast<StreamState*>(data);
  if (state.text.size() < kLongestText) {
    state.text.append(text, static_cast<size_t>(length));
  }
}

}  // namespace

const char* XmlAttribute(const char** attributes, std::string_view local) {
  for (const char** a = attributes; a[0] != nullptr; a += 2) {
    if (LocalName(a[0]) == local) return a[1];
  }
  return nullptr;
}

std::string ReadXmlTrack(TrackInput& input, TrackSink& sink) {
  StreamState state;
  state.sink = &sink;
  state.parser = XML_ParserCreate(nullptr);
  if (state.parser == nullptr) throw std::bad_alloc();
  XML_SetUserData(state.parser, &state);
  XML_SetElementHandler(state.parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(state.parser, OnText);
  bool done = false;
  while (!done) {
    void* buffer = XML_GetBuffer(state.parser, kBlockSize);
    if (buffer == nullptr) break;
    size_t n;
    try {
      n = input.Read(static_cast<char*>(buffer), kBlockSize);
    } catch (...) {
      XML_ParserFree(state.parser);
      throw;
    }
    done = n == 0;
    if (XML_ParseBuffer(state.parser, static_cast<int>(n), done) ==
        XML_STATUS_ERROR) {
      if (!state.refused) {
        sink.Problem("line", state.Line(),
                     std::string("not well-formed XML: ") +
                         XML_ErrorString(XML_GetErrorCode(state.parser)));
      }
      break;
    }
  }
  if (!state.root_seen && !state.refused) {
    sink.FileProblem("no XML element found");
  }
  XML_ParserFree(state.parser);
  return state.format;
}

}  // namespace rideridu
