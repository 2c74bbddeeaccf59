// The cloud's linkedObject element of the patients file, and its linked OBJ file.

#include <filesystem>

#include "document/patient/file_encoding.h"
#include "document/patient/linked_object_xml.h"
#include "framework/program/services.h"
#include "framework/program/silent_abort.h"
#include "framework/text/format_settings.h"
#include "framework/xml/qx_sax.h"
#include "math/text/text_helpers.h"
#include "mesh/pointcloud/point_cloud.h"

// Saves the cloud's display settings as XML and takes the colour, point size and clip box back one
// text tag at a time. The points themselves live in the linked file named by fileName:
// ReloadFromFile reads them through LoadFromFile, and SaveDefault writes them as OBJ and moves the
// link there.
void TPointCloud::WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                                 int32_t indent)
{
  const std::string P(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
  // Red is the lowest byte: the colour (255, 128, 0) is written as 255 + 128 * 256 = 33023.
  const uint32_t colorValue =
      uint32_t(FColor.rgbtRed) | uint32_t(FColor.rgbtGreen) << 8 | uint32_t(FColor.rgbtBlue) << 16;
  std::string t = LinkedObjectOpening(*this, P, "PointCloud");
  t += P + "\t<color>" + IntToStr(colorValue) + "</color>\n";
  t += P + "\t<grouping>" + IntToStr(lockGroup) + "</grouping>\n";
  t += P + "\t<pointSize>" + IntToStr(PtSize) + "</pointSize>\n";
  t += P + "\t<transformMatrix>" + LinkedMatrixText(theMatrix) + "</transformMatrix>\n";
  t += P + "\t<clip>" + LinkedClipText(clip, boundingCoords) + "</clip>\n";
  t += P + "</linkedObject>\n";
  aStream += EncodeText(t, theEncoding);
}

void TPointCloud::ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag)
{
  TRadChild::ReadXMLStream(Path, Tag);
  if (Tag.TagType != tagText) return;
  const std::string text = Trim(Tag.Name);
  if (Path == "object clip") {
    std::vector<std::string> items;
    for (size_t p = 0; p < text.size();) {
      const size_t end = std::min(text.find(' ', p), text.size());
      // Runs of blanks produce empty pieces, which are dropped so that they do not upset the count
      // of six.
      if (end > p) items.push_back(text.substr(p, end - p));
      p = end + 1;
    }
    if (items.size() != 6) return;
    for (size_t i = 0; i < 6; ++i) {
      double v;
      // Items 0 to 2 are the lower corner and 3 to 5 the upper one, so item 4 goes to clip[1][1].
      // An item that does not read keeps its old bound.
      if (TryStrToFloat(items[i], v, FileFormatSettings)) clip[i / 3][i % 3] = v;
    }
  } else if (Path == "object color") {
    int32_t c;
    if (!TryStrToInt(text, c)) return;
    const uint32_t u = static_cast<uint32_t>(c);
    // Bits 16 to 23, where WriteXMLStream puts blue, go first: 33023 gives 0, 128, 255.
    SetColor(
        {static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)});
  } else if (Path == "object pointSize") {
    int32_t v;
    if (TryStrToInt(text, v)) PtSize = v;
  }
}

bool TPointCloud::ReloadFromFile()
{
  return ReloadFromFile(nullptr);
}

bool TPointCloud::ReloadFromFile(TProgressGauge* aGauge)
{
  int32_t result;
  try {
    result = LoadFromFile(fileName, aGauge);
  } catch (const std::exception& e) {
    lastFileStatus = TStatus::FromException(e);
    vertices.clear();
    result = -1;
  }
  // LoadFromFile keeps the old points when the file is missing, and a cloud that still has points
  // does not count as unread.
  linkedFileUnread = result != 0 && vertices.empty();
  if (result == 0) return true;
  MainServices().PostToConsole(
      Format("The point cloud \"%s\" could not be loaded from \"%s\". %s",
             {name, fileName, lastFileStatus.Message()}),
      2, -1);
  return false;
}

void TPointCloud::SaveDefault(const std::string& aFileName)
{
  const std::string target = std::filesystem::path(aFileName).replace_extension(".obj").string();
  const bool markers = useMarker;
  // With markers on, the file would hold sphere vertices, and a reload would take each of them for
  // a point.
  useMarker = false;
  const int32_t result = SaveToOBJFile(target, true, true);
  useMarker = markers;
  // Thrown after the marker mode is restored and before fileName changes, so a failed save keeps
  // the old link.
  if (result != 0) throw EAbort();
  fileName = target;
}
