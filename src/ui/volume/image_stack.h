#pragma once
// A volume's z slices, seen through its display window, as numbered grey PNG or BMP files
// in one folder: slice i is folder + prefix + i zero-padded to the digits of the slice
// count + ".png" or ".bmp". Files that exist already are never overwritten.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TRawVolume;

enum class TImageStackType { Png = 0, Bmp = 1 };

// The digits of the slice numbers: those of the slice count (3 for 100..999 slices).
int32_t StackNumberDigits(int32_t slices);
// folder with a '/' at its end (an empty folder stays empty).
std::string FolderWithSeparator(const std::string& folder);
// base + slice zero-padded to digits + ".png" / ".bmp".
std::string StackSliceFileName(const std::string& base, int32_t slice, int32_t digits,
                               TImageStackType type);
// What the dialog shows: base + the number 1 padded to digits + ".PNG" / ".BMP".
std::string StackExampleName(const std::string& base, int32_t digits, TImageStackType type);

struct TImageStackReport {
  int32_t written = 0;
  std::vector<std::string> skipped;  // files that existed, left as they were
  std::string failedFile, error;  // the write that stopped the saving, if any
};

// Writes every z slice (each file complete or not at all); progress receives the count of
// slices done. Stops at the first file that cannot be written; the files written before
// remain.
TImageStackReport SaveImageStack(const TRawVolume& volume, const std::string& base,
                                 TImageStackType type,
                                 const std::function<void(int32_t)>& progress = {});
