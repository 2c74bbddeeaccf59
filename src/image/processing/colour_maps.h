#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>

#include "framework/shared_records.h"

class Bitmap;

// A colour map: entry i is the colour of grey level i.
using TLutArray = std::array<tagRGBTRIPLE, 256>;

// Size of a colour-map file (".lut"): 256 red, then 256 green, then 256 blue bytes.
constexpr size_t kColorMapFileSize = 768;

// Whether the file is a colour-map file: its extension is ".lut" in any case.
bool IsColorMapFile(const std::filesystem::path& path);

// Reads a colour-map file into the first 256 entries of the map; bytes past the first 768
// are ignored. False, with the map unchanged, when the file is missing, unreadable or
// shorter than 768 bytes.
bool LoadColorMapFile(std::span<tagRGBTRIPLE> map, const std::string& fileName);

// Recolours every pixel by the entry of its grey level; alpha is kept. Nothing for a null
// bitmap or a map of fewer than 256 entries.
void ColorizeBitmap(Bitmap* bitmap, std::span<const tagRGBTRIPLE> map);

// The built-in colour maps, numbered 0..IncludedColorMapCount() - 1.
int IncludedColorMapCount();
// The name the colour-map lists show for built-in map `index`; empty when out of range.
std::string IncludedColorMapName(int index);
// Copies built-in map `index` into the map; false, leaving it unchanged, when out of range.
bool IncludedColorMap(int index, TLutArray& map);
