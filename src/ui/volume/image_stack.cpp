/*
 * Saves slices one by one under numbered names: build the name, check for an existing file, write.
 * A skipped slice does not end the run, a failed write does, and the returned report tells the two
 * apart.
 */
#include "ui/volume/image_stack.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/bitmap.h"
#include "volume/record/raw_volume.h"

int32_t StackNumberDigits(int32_t slices)
{
  // 100 slices give three digits although the last slice is number 99, so the names run from 000
  // to 099.
  return int32_t(std::to_string(slices).size());
}

std::string FolderWithSeparator(const std::string& folder)
{
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + '/';
}

std::string StackSliceFileName(const std::string& base, int32_t slice, int32_t digits,
                               TImageStackType type)
{
  char number[32];
  // The precision pads with zeros: slice 7 with 3 digits becomes 007.
  std::snprintf(number, sizeof number, "%.*d", int(digits), int(slice));
  return base + number + (type == TImageStackType::Png ? ".png" : ".bmp");
}

std::string StackExampleName(const std::string& base, int32_t digits, TImageStackType type)
{
  return base + std::string(size_t(std::max(digits - 1, 0)), '0') + "1." +
         (type == TImageStackType::Png ? "PNG" : "BMP");
}

TImageStackReport SaveImageStack(const TRawVolume& volume, const std::string& base,
                                 TImageStackType type, const std::function<void(int32_t)>& progress)
{
  TImageStackReport report;
  const int32_t digits = StackNumberDigits(volume.znum);
  const ImageFileFormat format = type == TImageStackType::Png ? ImageFileFormat::PNG : ImageFileFormat::BMP;
  ImageSaveOptions options;
  options.keepAlpha = false;  // RGB PNG, 24-bit BMP
  for (int32_t i = 0; i < volume.znum; ++i) {
    const std::string name = StackSliceFileName(base, i, digits, type);
    std::error_code error;
    // The error_code form does not throw on a file system error, which matters because this call
    // stands outside the try. A directory of that name is not skipped; the save is attempted.
    const auto status = std::filesystem::status(name, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
      report.skipped.push_back(name);
      continue;
    }
    try {
      volume.BitmapFromSlice(i, 2).SaveToFile(name, format, options);
    } catch (const std::exception& e) {
      report.failedFile = name;
      report.error = e.what();
      return report;
    }
    ++report.written;
    // Skipped slices make no call: if the second of three files exists, progress gets 1 and 3
    // while written ends at 2.
    if (progress) progress(i + 1);
  }
  return report;
}
