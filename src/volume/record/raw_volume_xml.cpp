// The volume's element in the patients file: the common record children, the clip box,
// the value offset, the two isosurfaces and the local threshold points.
#include <cmath>
#include <string_view>

#include "document/patient/file_encoding.h"
#include "document/patient/linked_object_xml.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "math/text/text_helpers.h"
#include "volume/record/raw_volume.h"

namespace {

// The search resumes behind the inserted text, so a replacement is not itself searched: "a b"
// becomes "a%20b" and the loop ends. The searched string must not be empty, because an empty one
// is found at every position.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to)
{
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

// Parses into a local first, so value changes only when the text is a finite number; on failure
// the caller's earlier value stands.
bool ReadNumber(const std::string& text, double& value)
{
  double v;
  if (!TryStrToFloat(Trim(text), v, FileFormatSettings) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// The parser writes straight into value, so callers use it only after a true result.
bool ReadInteger(const std::string& text, int32_t& value)
{
  return TryStrToInt(Trim(text), value);
}

std::string Attr(const TqxSAXTag& Tag, std::string_view name)
{
  return Tag.Attributes ? XMLUnescape(Tag.Attributes->Values(name)) : std::string();
}

// A self-closing element arrives as tagFull with the path of its parent, "object isovalues"; one
// with a separate end tag arrives as tagStart with its own name already on the path, "object
// isovalues isovalue". End tags match neither form, so an element is handled once.
bool IsElement(const std::string& Path, const TqxSAXTag& Tag, std::string_view parent,
               std::string_view element)
{
  if (Tag.Name != element) return false;
  const std::string parentPath = "object " + std::string(parent);
  return (Tag.TagType == tagFull && Path == parentPath) ||
         (Tag.TagType == tagStart && Path == parentPath + " " + std::string(element));
}

}  // namespace

// Builds the whole element as text and encodes it in one go at the end, appending to what aStream
// already holds.
void TRawVolume::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                                int32_t indent)
{
  // A negative indent counts as zero, since cast to size_t it would ask for an enormous string.
  const std::string in(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
  std::string text = LinkedObjectOpening(*this, in, "Volume");
  text += in + "\t<grouping>" + IntToStr(lockGroup) + "</grouping>\n";
  text += in + "\t<transformMatrix>" + LinkedMatrixText(theMatrix) + "</transformMatrix>\n";
  text += in + "\t<clip>" + LinkedClipText(clip, boundingCoords) + "</clip>\n";
  // The offset the stored thresholds below are counted from; files of unsigned volumes,
  // and those written before volumes had an offset, have none.
  if (valueOffset != 0) text += in + "\t<valueOffset>" + IntToStr(valueOffset) + "</valueOffset>\n";
  text += in + "\t<isovalues>\n";
  for (size_t id = 0; id < 2; ++id) {
    const tagRGBTRIPLE& c = isoLinesColors[id];
    // Red is the lowest byte, as ReadXMLStream expects: red 255, green 128, blue 0 gives 255 +
    // 32768 = 33023.
    const int64_t colour = c.rgbtRed + 256 * c.rgbtGreen + 65536 * c.rgbtBlue;
    text += in + "\t\t<isovalue id=\"" + IntToStr(static_cast<int64_t>(id)) + "\" threshold=\"" +
            IntToStr(volThresholds[id]) + "\" transparency=\"" +
            LinkedNumberText(volThresholdsTransparency[id]) + "\" color=\"" + IntToStr(colour) +
            "\" texture=\"" + XMLEscapeAttribute(ReplaceAll(isoLinesTexture[id], " ", "%20")) + "\"/>\n";
  }
  text += in + "\t</isovalues>\n";
  if (!localThresholds.empty()) {
    text += in + "\t<localIsovalues>\n";
    // The id is the index in the list, which lets the reader put each point back in its slot.
    for (size_t i = 0; i < localThresholds.size(); ++i) {
      const TVolLocalThresholdPt& p = localThresholds[i];
      text += in + "\t\t<localIso id=\"" + IntToStr(static_cast<int64_t>(i)) + "\" x=\"" +
              LinkedNumberText(p.x) + "\" y=\"" + LinkedNumberText(p.y) + "\" z=\"" + LinkedNumberText(p.z) +
              "\" value=\"" + LinkedNumberText(p.value) + "\"/>\n";
    }
    text += in + "\t</localIsovalues>\n";
  }
  text += in + "</linkedObject>\n";
  aStream += EncodeText(text, theEncoding);
}

// Runs once per tag or text piece, after the base class has seen it, and picks its work by path.
void TRawVolume::ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag)
{
  TRadChild::ReadXMLStream(Path, Tag);
  if (Path == "object clip" && Tag.TagType == tagText) {
    const std::vector<std::string> items = SplitQuoted(ReplaceAll(Trim(Tag.Name), ",", " "), ' ');
    // Any count but six leaves the clip box as it was. Item i goes to corner i / 3 and axis i % 3,
    // so item 4 is the y of the second corner.
    if (items.size() != 6) return;
    for (size_t i = 0; i < 6; ++i) ReadNumber(items[i], clip[i / 3][i % 3]);
  } else if (Path == "object valueOffset" && Tag.TagType == tagText) {
    int32_t offset;
    if (ReadInteger(Tag.Name, offset) && offset <= 0 && offset >= -65535) SetValueOffset(offset);
  } else if (IsElement(Path, Tag, "isovalues", "isovalue")) {
    int32_t id;
    if (!ReadInteger(Attr(Tag, "id"), id) || id < 0 || id > 1) return;
    const auto k = static_cast<size_t>(id);
    // Defaults go in before the attributes are read, so a missing or unreadable attribute cannot
    // keep the value of an earlier load.
    volThresholds[k] = StoredValue(DefaultVolThresholds[k]);
    volThresholdsTransparency[k] = 0;
    isoLinesColors[k] = IsolineColorSettings[k];
    isoLinesTexture[k].clear();
    int32_t threshold, colour;
    double transparency;
    if (ReadInteger(Attr(Tag, "threshold"), threshold)) volThresholds[k] = threshold;
    if (ReadNumber(Attr(Tag, "transparency"), transparency))
      volThresholdsTransparency[k] = static_cast<float>(transparency);
    if (ReadInteger(Attr(Tag, "color"), colour)) {
      // Each cast keeps the low byte: 33023 gives 255, then 33023 >> 8 = 128, then 0.
      isoLinesColors[k].rgbtRed = static_cast<uint8_t>(colour);
      isoLinesColors[k].rgbtGreen = static_cast<uint8_t>(colour >> 8);
      isoLinesColors[k].rgbtBlue = static_cast<uint8_t>(colour >> 16);
    }
    isoLinesTexture[k] = ReplaceAll(Attr(Tag, "texture"), "%20", " ");
    // Needs the name set just above, and clears it again when the picture cannot be loaded.
    GetTextureData(id);
  } else if (IsElement(Path, Tag, "localIsovalues", "localIso")) {
    int32_t id;
    // The upper limit bounds how far an id from the file can grow the list.
    if (!ReadInteger(Attr(Tag, "id"), id) || id < 0 || id > 999) return;
    const auto k = static_cast<size_t>(id);
    // Grows but never shrinks, so points may come in any order: id 4 in an empty list makes five
    // entries.
    if (localThresholds.size() < k + 1) localThresholds.resize(k + 1);
    TVolLocalThresholdPt p;
    double v;
    if (ReadNumber(Attr(Tag, "x"), v)) p.x = v;
    if (ReadNumber(Attr(Tag, "y"), v)) p.y = v;
    if (ReadNumber(Attr(Tag, "z"), v)) p.z = v;
    // A double beyond the largest finite float is skipped, as its conversion would be undefined.
    if (ReadNumber(Attr(Tag, "value"), v) && std::fabs(v) <= 3.4028234663852886e38)
      p.value = static_cast<float>(v);
    localThresholds[k] = p;
  }
}
