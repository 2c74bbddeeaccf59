// The mesh's linkedObject element of the patients file and its movie channels.

#include <cmath>

#include "document/patient/file_encoding.h"
#include "document/patient/linked_object_xml.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/xml_escape.h"
#include "framework/xml/xml_lists.h"
#include "math/text/text_helpers.h"
#include "mesh/model/mesh_surface.h"

namespace {

const ResourceString SFillModeChannel{"mesh_xml.SFillModeChannel", "Fill Mode"};
const ResourceString SNormalsVisibleChannel{"mesh_xml.SNormalsVisibleChannel", "Normals Visible"};
const ResourceString SPositionChannel{"mesh_xml.SPositionChannel", "Position"};

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would be found at every position and
// the loop would not end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to)
{
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

// Items separated by blanks and commas.
std::vector<std::string> SplitBlanksCommas(const std::string& s)
{
  // A run of separators counts as one, so "1, 2,,3" gives three items and no empty one. The last
  // item has no separator behind it and is added after the loop.
  std::vector<std::string> items;
  std::string item;
  for (char c : s) {
    if (c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

// Null for a style without a name; WriteXMLStream then leaves the mapping element out, and
// ReadXMLStream must compare only with styles that have one.
const char* MappingName(TTexMapStyle s)
{
  switch (s) {
    case tmapUV: return "uv";
    case tmapCube: return "cube";
    case tmapSphere: return "sphere";
    case tmapReflect: return "reflection";
    default: return nullptr;
  }
}

// Finds the frame array of a channel in its concrete type. A negative or too large framesIdx
// raises std::out_of_range through at(), and an array of another kind raises std::logic_error, so
// a mismatched movie structure cannot write into the wrong frames.
template <class Frames>
Frames& FramesOf(TRadChild& record, const TMovieAttrRec& rec)
{
  auto* frames = dynamic_cast<Frames*>(record.theMovieFrames.at(static_cast<size_t>(rec.framesIdx)).get());
  if (!frames) throw std::logic_error("movie channel has frames of another kind");
  return *frames;
}

}  // namespace

void TMeshSurface::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding, int32_t indent)
{
  const std::string P(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
  // Red goes into the lowest byte and blue into the third: red 255, green 128, blue 0 gives 255 +
  // 128 * 256 = 33023.
  const uint32_t colorValue = uint32_t(FColor.rgbtRed) | uint32_t(FColor.rgbtGreen) << 8 |
                              uint32_t(FColor.rgbtBlue) << 16;
  std::string t = LinkedObjectOpening(*this, P, "Mesh");
  t += P + "\t<color>" + IntToStr(colorValue) + "</color>\n";
  // Two decimals are kept, so a gloss of 0.456 comes back as 0.46 after saving and loading.
  t += P + "\t<gloss>" + Format("%.2f", {double(FShininessFactor)}, FileFormatSettings) + "</gloss>\n";
  t += P + "\t<shading>" + IntToStr(FShadingMode) + "</shading>\n";
  t += P + "\t<fill>" + IntToStr(FFillMode) + "</fill>\n";
  t += P + "\t<vertexColors>" + (FShowVertexColors ? "1" : "0") + "</vertexColors>\n";
  t += P + "\t<textureOn>" + (FShowTexture ? "1" : "0") + "</textureOn>\n";
  // Tiling and mapping are written only together with a texture file name; without one they do not
  // reach the file.
  if (!texFileName.empty()) {
    t += P + "\t<texture>\n";
    // Blanks become %20 before the XML escaping; ReadXMLStream undoes the two in the opposite
    // order.
    t += P + "\t\t<link>" + XMLEscape(ReplaceAll(texFileName, " ", "%20")) + "</link>\n";
    t += P + "\t\t<tile x=\"" + LinkedNumberText(texTileX) + "\" y=\"" + LinkedNumberText(texTileY) + "\"/>\n";
    if (const char* mapping = MappingName(texMapStyle))
      t += P + "\t\t<mapping>" + mapping + "</mapping>\n";
    t += P + "\t</texture>\n";
  }
  t += P + "\t<grouping>" + IntToStr(lockGroup) + "</grouping>\n";
  t += P + "\t<transformMatrix>" + LinkedMatrixText(theMatrix) + "</transformMatrix>\n";
  t += P + "\t<clip>" + LinkedClipText(clip, boundingCoords) + "</clip>\n";
  t += P + "</linkedObject>\n";
  // The element is built whole and encoded once, so the caller's stream receives only encoded
  // text.
  aStream += EncodeText(t, theEncoding);
}

// Called for one parser event at a time. The base class sees every event first; then the tile
// attributes are taken from a tag event and the other values from text events, chosen by Path.
// Values that cannot be parsed leave the members as they were.
void TMeshSurface::ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag)
{
  TRadChild::ReadXMLStream(Path, Tag);
  // A self-closing tile, the form WriteXMLStream produces, arrives with the path of its parent; a
  // tile with a separate end tag arrives as a start tag whose path already includes it.
  if ((Path == "object texture" && Tag.TagType == tagFull && Tag.Name == "tile") ||
      (Path == "object texture tile" && Tag.TagType == tagStart)) {
    if (!Tag.Attributes) return;
    double v;
    // x and y are parsed separately, so one unreadable factor does not discard the other.
    if (TryStrToFloat(Trim(Tag.Attributes->Values("x")), v, FileFormatSettings)) texTileX = v;
    if (TryStrToFloat(Trim(Tag.Attributes->Values("y")), v, FileFormatSettings)) texTileY = v;
    return;
  }
  if (Tag.TagType != tagText) return;
  const std::string text = Trim(Tag.Name);
  // An unreadable number keeps the current value; for the drawing modes the user is told.
  auto readMode = [&](const char* element, int32_t current, auto apply) {
    int32_t v;
    if (TryStrToInt(text, v)) {
      apply(v);
      return;
    }
    MainServices().PostToConsole(
        Format("Mesh \"%s\": the %s value \"%s\" cannot be read; %d is kept.", {name, element, text, current}), 1,
        -1);
  };
  if (Path == "object clip") {
    const std::vector<std::string> items = SplitBlanksCommas(text);
    // Anything but six numbers leaves the clip box alone. Items 0 to 2 fill the first corner and 3
    // to 5 the second, so item 4 goes to clip[1][1].
    if (items.size() != 6) return;
    for (size_t i = 0; i < 6; ++i) {
      double v;
      if (TryStrToFloat(items[i], v, FileFormatSettings)) clip[i / 3][i % 3] = v;
    }
  } else if (Path == "object color") {
    int32_t c;
    // The number is parsed as signed and then split as unsigned, so that the shifts work on plain
    // bits; bits 24 to 31 are dropped.
    if (!TryStrToInt(text, c)) return;
    const uint32_t u = static_cast<uint32_t>(c);
    SetColor({static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)});
  } else if (Path == "object gloss") {
    double v;
    if (TryStrToFloat(text, v, FileFormatSettings)) FShininessFactor = static_cast<float>(v);
  } else if (Path == "object fill") {
    readMode("fill", FFillMode, [this](int32_t v) { SetFillMode(v); });
  } else if (Path == "object vertexColors") {
    // Only the exact text "1" switches the flag on; any other text switches it off.
    SetShowVertexColors(text == "1");
  } else if (Path == "object textureOn") {
    SetShowTexture(text == "1");
  } else if (Path == "object shading") {
    readMode("shading", FShadingMode, [this](int32_t v) {
      SetShadingMode(v);
      SetShadingMode(std::clamp(v, 0, 2));
    });
  } else if (Path == "object texture link") {
    texFileName = ReplaceAll(Trim(XMLUnescape(Tag.Name)), "%20", " ");
  } else if (Path == "object texture mapping") {
    // Only styles for which MappingName returns a name are tried, because comparing a string with
    // a null pointer is undefined. An unknown name keeps the current style.
    for (TTexMapStyle s : {tmapUV, tmapCube, tmapSphere, tmapReflect})
      if (text == MappingName(s)) texMapStyle = s;
  }
}

// The positions in this array are the channel numbers that RecordFrame and SetToFrame switch on,
// and the kind must match the frame array type used there. Entry 0 stands for the object and has
// no frames of its own in those methods.
TMovieAttributeArray TMeshSurface::GetMovieStructure()
{
  TMovieAttributeArray s(5);
  s[0].kind = mfObject;
  s[1] = {nullptr, MovieVisibleTitle, 1, 0, 0, mfBoolean};
  s[2] = {nullptr, SFillModeChannel, 1, 0, 0, mfIntegerCode};
  s[3] = {nullptr, SNormalsVisibleChannel, 1, 0, 0, mfBoolean};
  s[4] = {nullptr, SPositionChannel, 1, 0, 0, mfMatrix};
  return s;
}

void TMeshSurface::RecordFrame(int32_t channel, int32_t frame, bool recFlag)
{
  const TMovieAttrRec& rec = theMovieStructure.at(static_cast<size_t>(channel));
  // With recFlag false the current value is still stored, but its key is movFEmpty, which makes
  // SetToFrame pass over that frame.
  const uint8_t key = recFlag ? movFRec : movFEmpty;
  const size_t f = static_cast<size_t>(frame);
  switch (rec.idx) {
    case 1: FramesOf<TMovieFrameArrayBoolean>(*this, rec).theFrames.at(f) = {key, FVisible}; break;
    case 2: FramesOf<TMovieFrameArrayInteger>(*this, rec).theFrames.at(f) = {key, FFillMode}; break;
    case 3: FramesOf<TMovieFrameArrayBoolean>(*this, rec).theFrames.at(f) = {key, showNormals}; break;
    case 4:
      FramesOf<TMovieFrameArrayMatrix>(*this, rec).theFrames.at(f) = {static_cast<TMovieFrameKeyType>(key), theMatrix};
      break;
    default: break;
  }
}

// Plays back what RecordFrame stored, for all channels at one frame number. A channel whose frame
// is empty keeps its present value, and a frame beyond the recorded length raises
// std::out_of_range.
void TMeshSurface::SetToFrame(int32_t frame)
{
  const size_t f = static_cast<size_t>(frame);
  for (const TMovieAttrRec& rec : theMovieStructure) {
    switch (rec.idx) {
      case 1: {
        const auto& fr = FramesOf<TMovieFrameArrayBoolean>(*this, rec).theFrames.at(f);
        if (fr.key != movFEmpty) SetVisible(fr.vBoolean);
        break;
      }
      case 2: {
        const auto& fr = FramesOf<TMovieFrameArrayInteger>(*this, rec).theFrames.at(f);
        if (fr.key != movFEmpty) SetFillMode(fr.vInteger);
        break;
      }
      case 3: {
        const auto& fr = FramesOf<TMovieFrameArrayBoolean>(*this, rec).theFrames.at(f);
        if (fr.key != movFEmpty) showNormals = fr.vBoolean;
        break;
      }
      case 4: {
        const auto& fr = FramesOf<TMovieFrameArrayMatrix>(*this, rec).theFrames.at(f);
        if (fr.key != movFEmpty) theMatrix = fr.vMatrix;
        break;
      }
      default: break;
    }
  }
}
