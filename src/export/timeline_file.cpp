/*
 * Writes the camera keys of a movie as XML text and reads such a file back. Reading loads all
 * bytes first, then a SAX callback checks each tag and collects the keys in a local TTimelineData,
 * which is returned only if nothing was refused. Each key's side and origin are not in the file
 * and are computed again from eye, up and dist.
 */
#include "export/timeline_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "framework/files/streams.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"

namespace {

std::string Vec(const vector3& v)
{
  return FloatToStr(v[0]) + " " + FloatToStr(v[1]) + " " + FloatToStr(v[2]);
}

// Three numbers separated by blanks or commas; the vector keeps its value otherwise.
void ReadVector(const std::string& text, vector3& v)
{
  std::vector<std::string> items;
  std::string item;
  // The added blank closes the last item. Empty items are dropped, so "1, 2  3" gives three.
  for (char ch : text + " ") {
    if (ch == ' ' || ch == ',' || ch == '\t') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += ch;
    }
  }
  if (items.size() != 3) return;
  // A component that does not parse keeps its former value while the others are still replaced.
  for (int k = 0; k < 3; ++k) v[k] = static_cast<float>(StrToFloatDef(items[k], v[k]));
}

void Normalize(vector3& v)
{
  const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  // A zero vector has no direction; dividing by its length would give NaN.
  if (len == 0) return;
  for (float& c : v) c = static_cast<float>(c / len);
}

}  // namespace

std::string TimelineFileText(int32_t movieLength, const std::vector<TMovieFrameCamera>& camera,
                             const std::string& versionText)
{
  std::string s = TqxSAX::XMLDeclaration(TTextEncoding::UTF8()) + "\n";
  s += "<!-- File produced by Morvane " + versionText + ", Zelk Software -->\n";
  s += "<frames count=\"" + std::to_string(movieLength) + "\">\n";
  s += "\t<cameraFrames>\n";
  for (size_t f = 0; f < camera.size(); ++f) {
    const TMovieFrameCamera& c = camera[f];
    // Interpolated and empty frames are left out since they follow from the keys. The array
    // position becomes idx, which must be below the written count for ReadTimelineFile to accept
    // it.
    if (c.key != movFRec) continue;
    const TGLCameraPos& p = c.cameraPosition;
    s += "\t\t<frame idx=\"" + std::to_string(f) + "\" eye=\"" + Vec(p.eye) + "\" up=\"" +
         Vec(p.up) + "\" pos=\"" + Vec(p.pos) + "\" dist=\"" + FloatToStr(p.dist) +
         "\" zoom=\"" + FloatToStr(c.zoomExtent) + "\" />\n";
  }
  s += "\t</cameraFrames>\n</frames>\n";
  return s;
}

void SaveTimelineFile(const std::string& fileName, const std::string& text)
{
  MemoryStream(text).SaveToFile(fileName);
}

TTimelineData ReadTimelineFile(const std::string& fileName)
{
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw ETimelineFileError("cannot open the file");
  std::ostringstream whole;
  whole << file.rdbuf();
  // The parser reads a second stream over this copy, so refuse can still count line breaks in the
  // bytes.
  const std::string bytes = whole.str();
  std::istringstream in(bytes);
  TTimelineData data;
  bool sawFrames = false;
  auto onTag = [&](TqxSAX& sax, const TqxSAXTag& tag) {
    // The line of the tag being read, for the reason of a refusal.
    const auto refuse = [&](const std::string& why) {
      const auto start = static_cast<size_t>(std::max<int64_t>(0, sax.StreamPosition(qxsPrevious)));
      const auto line =
          std::count(bytes.begin(), bytes.begin() + std::min(start, bytes.size()), '\n') + 1;
      throw ETimelineFileError(Format("line %d: %s", {int32_t(line), why}));
    };
    const std::string& path = sax.XMLStack.DelimitedText();
    if (path == "frames" && tag.TagType == tagStart) {
      int32_t count = 0;
      if (!TryStrToInt(tag.Attributes->Values("count"), count) || count < 1 ||
          count > MaxTimelineFileLength)
        refuse("invalid frame count");
      // The count has to be stored before the nested frame tags arrive, because their idx is
      // checked against it.
      data.count = count;
      sawFrames = true;
    } else if (path == "frames cameraFrames" && tag.TagType == tagFull && tag.Name == "frame") {
      const TAttributes& a = *tag.Attributes;
      int32_t idx = 0;
      if (!TryStrToInt(a.Values("idx"), idx) || idx < 0 || idx >= data.count)
        refuse("invalid frame index");
      TMovieFrameCamera frame;
      // All-zero start values are what a missing or malformed attribute leaves behind, as
      // ReadVector does not touch its target then.
      frame.cameraPosition = TGLCameraPos{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0};
      TGLCameraPos& p = frame.cameraPosition;
      ReadVector(a.Values("eye"), p.eye);
      ReadVector(a.Values("up"), p.up);
      ReadVector(a.Values("pos"), p.pos);
      p.dist = static_cast<float>(StrToFloatDef(a.Values("dist"), 0));
      frame.zoomExtent = static_cast<float>(StrToFloatDef(a.Values("zoom"), 0));
      // A NaN or infinite value (also one beyond single precision) would spread into
      // every frame interpolated from this key.
      const auto requireFinite = [&](const char* name, std::initializer_list<float> values) {
        for (float v : values)
          if (!std::isfinite(v))
            refuse(Format("\"%s\" of frame %d is not a finite number or is too large",
                          {std::string(name), idx}));
      };
      requireFinite("eye", {p.eye[0], p.eye[1], p.eye[2]});
      requireFinite("up", {p.up[0], p.up[1], p.up[2]});
      requireFinite("pos", {p.pos[0], p.pos[1], p.pos[2]});
      requireFinite("dist", {p.dist});
      requireFinite("zoom", {frame.zoomExtent});
      // The cross product up x eye: up (0, 0, 1) and eye (1, 0, 0) give side (0, 1, 0). Parallel
      // or zero vectors give a zero side, which Normalize leaves alone.
      p.side = {p.up[1] * p.eye[2] - p.up[2] * p.eye[1], p.up[2] * p.eye[0] - p.up[0] * p.eye[2],
                p.up[0] * p.eye[1] - p.up[1] * p.eye[0]};
      Normalize(p.side);
      for (int k = 0; k < 3; ++k) p.origin[k] = p.eye[k] * p.dist;
      frame.key = movFRec;
      // Keys are appended without a check for repeats, so two tags of one idx both stay, in file
      // order.
      data.keys.emplace_back(idx, frame);
    }
  };
  try {
    TqxSAX sax(nullptr, nullptr, nullptr, nullptr, onTag);
    sax.ParseStream(&in);
  } catch (const ETimelineFileError&) {
    // Refusals already carry their line and pass unchanged; other standard exceptions are turned
    // into the one type callers have to catch.
    throw;
  } catch (const std::exception& e) {
    throw ETimelineFileError(e.what());
  }
  // Without this check, XML with other content would come back as a movie of count 0.
  if (!sawFrames) throw ETimelineFileError("no frames element");
  return data;
}
