#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class Stream;

// A picture could not be read or written.
class EImageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class ImageFileFormat { PNG, BMP, JPEG };

struct ImageSaveOptions {
  int jpegQuality = 90;  // 1..100
  bool jpegGrayscale = false;  // write a one-channel JPEG
  bool keepAlpha = true;  // PNG with alpha and 32-bit BMP; off: RGB and 24-bit BMP
};

// A 32-bit picture, top row first. Each pixel is one uint32_t 0xAARRGGBB (straight,
// not premultiplied alpha), that is the bytes blue, green, red, alpha in memory.
class Bitmap {
public:
  // The largest side a bitmap may have.
  static constexpr int kMaxSide = 32767;

  Bitmap() = default;
  // A picture of the size filled with the colour. Raises std::invalid_argument for a
  // negative size or one above 32767 on a side.
  Bitmap(int width, int height, uint32_t fill = 0xFF000000u);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // New size; the pixels that still fit keep their place, new pixels take the colour.
  void SetSize(int width, int height, uint32_t fill = 0xFF000000u);

  uint32_t* ScanLine(int row) { return pixels_.data() + static_cast<size_t>(row) * width_; }
  const uint32_t* ScanLine(int row) const
  {
    return pixels_.data() + static_cast<size_t>(row) * width_;
  }
  uint32_t* Bits() { return pixels_.data(); }
  const uint32_t* Bits() const { return pixels_.data(); }
  // Pixel access with bounds checks (std::out_of_range).
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t argb);
  void Fill(uint32_t argb);

  // Reads a PNG, BMP or JPEG picture, the format taken from the content. Raises
  // EStreamError when the file cannot be read and EImageError when it is not a picture
  // of a known format; the bitmap is unchanged on failure.
  void LoadFromFile(const std::string& fileName);
  void LoadFromMemory(const void* data, size_t size);
  // Reads the first picture of an icon file (".ico"), with its transparency; raises as
  // LoadFromMemory.
  void LoadIconFromMemory(const void* data, size_t size);

  // Writes the picture; the file is complete or not written. Raises EImageError for an
  // empty picture or a quality outside 1..100, EStreamError when the file cannot be written.
  void SaveToFile(const std::string& fileName, ImageFileFormat format,
                  const ImageSaveOptions& options = {}) const;
  void SaveToStream(Stream& stream, ImageFileFormat format,
                    const ImageSaveOptions& options = {}) const;

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
  // Reads a picture whose format (as the reader names it) is one of `formats`.
  void LoadPicture(const void* data, size_t size, std::initializer_list<std::string_view> formats);

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};
