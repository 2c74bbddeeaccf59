/*
 * Reads colour maps from files or the built-in tables and recolours bitmaps with them. A map comes
 * from LoadColorMapFile or IncludedColorMap and is then handed to ColorizeBitmap, which uses grey
 * levels as indexes. The built-in names are held as translatable texts in the same order as the
 * tables, so one index serves both.
 */
#include "image/processing/colour_maps.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "framework/translation/resource_string.h"
#include "image/processing/colour_map_tables.h"
#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

namespace {

// The built-in maps' names as user texts, "colour_maps.SIncludedMap<n>" for map n.
std::vector<std::unique_ptr<ResourceString>> IncludedMapNames()
{
  std::vector<std::unique_ptr<ResourceString>> names;
  for (int n = 0; n < kIncludedMapCount; ++n)
    names.push_back(std::make_unique<ResourceString>(
        ("colour_maps.SIncludedMap" + std::to_string(n)).c_str(), kIncludedMaps[n].name));
  return names;
}

// Filled during static initialisation, so IncludedColorMapName must not be called from the
// initialisers of other source files, whose order is not defined.
const std::vector<std::unique_ptr<ResourceString>> kIncludedMapNames = IncludedMapNames();

}  // namespace

bool IsColorMapFile(const std::filesystem::path& path)
{
  std::string ext = path.extension().string();
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  // A file named just ".lut" does not match, since std::filesystem treats a leading dot as part of
  // the stem.
  return ext == ".lut";
}

bool LoadColorMapFile(std::span<tagRGBTRIPLE> map, const std::string& fileName)
{
  std::error_code error;
  if (map.size() < 256 || !std::filesystem::is_regular_file(fileName, error)) return false;
  std::ifstream file(fileName, std::ios::binary);
  char bytes[kColorMapFileSize];
  // All 768 bytes go into a local buffer first, so a short file fails before any map entry is
  // written.
  if (!file.read(bytes, sizeof bytes)) return false;
  for (int i = 0; i < 256; ++i) {
    // The file stores whole colour planes: entry 5 takes bytes 5, 261 and 517.
    map[i].rgbtRed = static_cast<uint8_t>(bytes[i]);
    map[i].rgbtGreen = static_cast<uint8_t>(bytes[256 + i]);
    map[i].rgbtBlue = static_cast<uint8_t>(bytes[512 + i]);
  }
  return true;
}

void ColorizeBitmap(Bitmap* bitmap, std::span<const tagRGBTRIPLE> map)
{
  if (!bitmap || map.size() < 256) return;
  for (int y = 0; y < bitmap->Height(); ++y) {
    uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width(); ++x) {
      const tagRGBTRIPLE& c = map[PixelGrey(row[x])];
      row[x] = (row[x] & 0xFF000000u) | (uint32_t{c.rgbtRed} << 16) | (uint32_t{c.rgbtGreen} << 8) |
               c.rgbtBlue;
    }
  }
}

int IncludedColorMapCount()
{
  return kIncludedMapCount;
}

std::string IncludedColorMapName(int index)
{
  return index >= 0 && index < kIncludedMapCount ? kIncludedMapNames[size_t(index)]->str() : "";
}

bool IncludedColorMap(int index, TLutArray& map)
{
  if (index < 0 || index >= kIncludedMapCount) return false;
  const uint8_t* rgb = kIncludedMaps[index].rgb;
  // Unlike the files, the built-in tables keep the colours of an entry together: entry 5 takes
  // bytes 15, 16 and 17.
  for (int i = 0; i < 256; ++i) {
    map[i].rgbtRed = rgb[3 * i];
    map[i].rgbtGreen = rgb[3 * i + 1];
    map[i].rgbtBlue = rgb[3 * i + 2];
  }
  return true;
}
