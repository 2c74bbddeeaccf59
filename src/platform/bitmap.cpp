/*
 * Holds a picture as one block of 32-bit pixels, top row first, and converts it from and to
 * picture files. Reading goes through Qt, which decodes into that layout; writing uses Qt for PNG
 * and JPEG and a local encoder for BMP. Loading and resizing fill a separate block and replace the
 * members last, so a failure keeps the former picture. Saving encodes in memory before anything
 * reaches the stream or the file.
 */
#include "platform/bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstring>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"

namespace {

// Zero sides pass and give a bitmap without pixels. The upper limit is checked before any pixel
// block is allocated.
void CheckSize(int width, int height)
{
  if (width < 0 || height < 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide)
    throw std::invalid_argument("Invalid bitmap size " + std::to_string(width) + " x " +
                                std::to_string(height));
}

// Everything but JPEG maps to png; BMP does not get here, as SaveToStream handles it earlier.
const char* FormatName(ImageFileFormat format)
{
  return format == ImageFileFormat::JPEG ? "jpeg" : "png";
}

// Writes the low byte first whatever the machine's byte order: 0x1234 becomes 34 12.
void PutU16(std::string& out, uint16_t v)
{
  out += char(v & 0xFF);
  out += char(v >> 8);
}

void PutU32(std::string& out, uint32_t v)
{
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// A bottom-up BMP: 24 bits per pixel with rows padded to 4 bytes, or 32 bits with a
// version-4 header whose channel masks include alpha, so that readers keep transparency.
std::string EncodeBmp(const uint32_t* pixels, int width, int height, bool withAlpha)
{
  const uint32_t infoSize = withAlpha ? 108 : 40;
  // Rounds the 24-bit row up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
  const uint32_t rowSize = withAlpha ? uint32_t(width) * 4 : (uint32_t(width) * 3 + 3) & ~3u;
  const uint32_t dataOffset = 14 + infoSize;
  std::string out;
  out.reserve(dataOffset + rowSize * height);
  out += "BM";
  PutU32(out, dataOffset + rowSize * uint32_t(height));
  PutU32(out, 0);
  PutU32(out, dataOffset);
  PutU32(out, infoSize);
  PutU32(out, uint32_t(width));
  // A positive height tells readers that the rows run bottom up, which the pixel loop below has to
  // match.
  PutU32(out, uint32_t(height));
  PutU16(out, 1);
  PutU16(out, withAlpha ? 32 : 24);
  PutU32(out, withAlpha ? 3 : 0);  // BI_BITFIELDS : BI_RGB
  PutU32(out, rowSize * uint32_t(height));
  PutU32(out, 3780);  // 96 pixels per inch, in pixels per metre
  PutU32(out, 3780);
  PutU32(out, 0);
  PutU32(out, 0);
  if (withAlpha) {
    // The masks for red, green, blue and alpha, in the order the header requires; they agree with
    // the blue, green, red, alpha bytes written below.
    PutU32(out, 0x00FF0000u);
    PutU32(out, 0x0000FF00u);
    PutU32(out, 0x000000FFu);
    PutU32(out, 0xFF000000u);
    out += "BGRs";  // LCS_WINDOWS_COLOR_SPACE, stored little-endian
    out.append(36 + 12, '\0');  // end points and gamma, unused for this colour space
  }
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * width;
    const size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      out += char(p & 0xFF);
      out += char((p >> 8) & 0xFF);
      out += char((p >> 16) & 0xFF);
      if (withAlpha) out += char(p >> 24);
    }
    // Fills the row up to rowSize with zeros: one byte for a 24-bit row of width 5, none for
    // 32-bit rows.
    out.append(rowSize - (out.size() - start), '\0');
  }
  return out;
}

}  // namespace

Bitmap::Bitmap(int width, int height, uint32_t fill)
{
  SetSize(width, height, fill);
}

// Keeps the part common to the old and new sizes, anchored at the top left; pixels beyond it take
// the fill. Growing 2 x 2 to 3 x 3 keeps 4 pixels and fills 5.
void Bitmap::SetSize(int width, int height, uint32_t fill)
{
  CheckSize(width, height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, fill);
  // ScanLine still reads the old block with the old width here, so the members may change only
  // after the copy.
  const int keepW = std::min(width, width_), keepH = std::min(height, height_);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(ScanLine(y), keepW, pixels.data() + static_cast<size_t>(y) * width);
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
}

// The explicit check matters for x: with a width of 10, x = 10 in row 0 would otherwise read the
// first pixel of row 1.
uint32_t Bitmap::Pixel(int x, int y) const
{
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("Pixel outside the bitmap");
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Bitmap::SetPixel(int x, int y, uint32_t argb)
{
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("Pixel outside the bitmap");
  pixels_[static_cast<size_t>(y) * width_ + x] = argb;
}

void Bitmap::Fill(uint32_t argb)
{
  std::fill(pixels_.begin(), pixels_.end(), argb);
}

void Bitmap::LoadFromFile(const std::string& fileName)
{
  // Reading stays outside the try, so its errors pass through as they are; only picture errors get
  // the file name added.
  std::string bytes = ReadWholeFile(fileName);
  try {
    LoadFromMemory(bytes.data(), bytes.size());
  } catch (const EImageError& e) {
    throw EImageError(std::string(e.what()) + ": \"" + fileName + "\"");
  }
}

void Bitmap::LoadFromMemory(const void* data, size_t size)
{
  LoadPicture(data, size, {"png", "bmp", "jpeg"});
}

void Bitmap::LoadIconFromMemory(const void* data, size_t size)
{
  LoadPicture(data, size, {"ico"});
}

void Bitmap::LoadPicture(const void* data, size_t size,
                         std::initializer_list<std::string_view> formats)
{
  // The byte array refers to the caller's memory without copying it, so data must stay valid until
  // the picture has been read; nothing keeps it after the call.
  QByteArray bytes =
      QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The format is found from the bytes themselves, as no file name is known here, and one outside
  // the caller's list is refused before decoding.
  const QByteArray format = reader.format();
  if (std::find(formats.begin(), formats.end(), format.toStdString()) == formats.end())
    throw EImageError("Unknown picture format");
  QImage image = reader.read();
  if (image.isNull()) throw EImageError("Invalid picture: " + reader.errorString().toStdString());
  // This gives each pixel the 0xAARRGGBB layout of the pixel block, so rows can be copied as raw
  // bytes; pictures without alpha become opaque.
  image = image.convertToFormat(QImage::Format_ARGB32);
  CheckSize(image.width(), image.height());
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * image.width(), image.constScanLine(y),
                static_cast<size_t>(image.width()) * 4);
  // Everything that can throw is behind this point, so the pixels and both sides change together.
  pixels_ = std::move(pixels);
  width_ = image.width();
  height_ = image.height();
}

void Bitmap::SaveToStream(Stream& stream, ImageFileFormat format,
                          const ImageSaveOptions& options) const
{
  // The checks come before any output, so a refused save leaves the stream untouched. The quality
  // counts only for JPEG.
  if (Empty()) throw EImageError("Cannot save an empty picture");
  if (format == ImageFileFormat::JPEG && (options.jpegQuality < 1 || options.jpegQuality > 100))
    throw EImageError("JPEG quality must lie in 1..100");
  if (format == ImageFileFormat::BMP) {
    const std::string bmp = EncodeBmp(pixels_.data(), width_, height_, options.keepAlpha);
    stream.WriteBuffer(bmp.data(), static_cast<int64_t>(bmp.size()));
    return;
  }
  // Wraps the pixels without copying them, so this bitmap must not change while view is in use.
  // The conversions below produce a separate image, and RGB32 is what drops the alpha.
  QImage view(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_, width_ * 4,
              QImage::Format_ARGB32);
  QImage image;
  if (format == ImageFileFormat::JPEG)
    image = view.convertToFormat(options.jpegGrayscale ? QImage::Format_Grayscale8
                                                       : QImage::Format_RGB32);
  else if (options.keepAlpha)
    image = view.copy();
  else
    image = view.convertToFormat(QImage::Format_RGB32);
  // The writer fills this buffer rather than the stream, so a failed encoding writes no partial
  // picture.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, FormatName(format));
  if (format == ImageFileFormat::JPEG) writer.setQuality(options.jpegQuality);
  if (!writer.write(image))
    throw EImageError("Cannot encode picture: " + writer.errorString().toStdString());
  stream.WriteBuffer(bytes.constData(), bytes.size());
}

void Bitmap::SaveToFile(const std::string& fileName, ImageFileFormat format,
                        const ImageSaveOptions& options) const
{
  // The whole picture is encoded before the file is touched; if encoding throws, an existing file
  // of that name stays as it was.
  MemoryStream encoded;
  SaveToStream(encoded, format, options);
  WriteFileAtomically(fileName, encoded.Bytes());
}
