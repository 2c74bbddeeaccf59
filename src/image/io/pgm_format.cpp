#include "image/io/pgm_format.h"

#include <algorithm>
#include <array>
#include <vector>

#include "framework/files/large_buffer.h"
#include "framework/files/streams.h"
#include "platform/bitmap.h"

namespace {

bool IsWhitespace(int c)
{
  return c == 9 || c == 10 || c == 13 || c == 32;
}

// Reads the header a block at a time, so that long comments cost few stream reads.
class HeaderReader {
public:
  explicit HeaderReader(Stream& stream) : stream_(stream) {}

  // The next byte, or -1 at the end of the stream.
  int Next()
  {
    if (next_ == filled_) {
      filled_ = static_cast<size_t>(stream_.Read(buffer_.data(), buffer_.size()));
      next_ = 0;
      if (filled_ == 0) return -1;
    }
    ++consumed_;
    return static_cast<uint8_t>(buffer_[next_++]);
  }
  // Stream position of the first byte not yet returned.
  int64_t Position() const { return consumed_; }

private:
  Stream& stream_;
  std::array<char, 4096> buffer_{};
  size_t next_ = 0;
  size_t filled_ = 0;
  int64_t consumed_ = 0;
};

// Skips whitespace and comments, then reads one token as a decimal number and consumes
// the one whitespace character that ends it.
int64_t ReadNumber(HeaderReader& in, const char* what)
{
  int c = in.Next();
  while (c == '#' || IsWhitespace(c)) {
    if (c == '#')
      while (c != -1 && c != 10 && c != 13) c = in.Next();
    else
      c = in.Next();
  }
  if (c == -1) throw EImageError(std::string("PGM file ends before its ") + what);
  int64_t value = 0;
  int digits = 0;
  for (; c != -1 && !IsWhitespace(c); c = in.Next()) {
    if (c < '0' || c > '9' || ++digits > 9) throw EImageError(std::string("Invalid PGM ") + what);
    value = value * 10 + (c - '0');
  }
  if (c == -1) throw EImageError(std::string("PGM file ends after its ") + what);
  return value;
}

}  // namespace

ImageSamples ReadPGM(Stream& stream)
{
  stream.SetPosition(0);
  HeaderReader in(stream);
  if (in.Next() != 'P' || in.Next() != '5') throw EImageError("Not a binary PGM file");
  const int64_t width = ReadNumber(in, "width");
  const int64_t height = ReadNumber(in, "height");
  const int64_t maxValue = ReadNumber(in, "maximum value");
  if (width < 1 || height < 1 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide)
    throw EImageError("Unsupported PGM size " + std::to_string(width) + " x " +
                      std::to_string(height));
  if (maxValue < 1 || maxValue > 65535)
    throw EImageError("Invalid PGM maximum value " + std::to_string(maxValue));

  ImageSamples image;
  image.width = static_cast<int32_t>(width);
  image.height = static_cast<int32_t>(height);
  image.samplesPerPixel = 1;
  image.bitsPerSample = maxValue <= 255 ? 8 : maxValue <= 4095 ? 12 : 16;
  const int64_t sampleBytes = maxValue <= 255 ? 1 : 2;
  const int64_t rasterBytes = width * height * sampleBytes;
  if (stream.Size() - in.Position() < rasterBytes) throw EImageError("PGM raster is truncated");
  // The raster is read a chunk at a time into a buffer that stays in the cache, its
  // big-endian words swapped there (little-endian in the record), and appended, so
  // that each sample byte is written once.
  ReserveLargeBuffer(image.bytes, static_cast<size_t>(rasterBytes));
  stream.SetPosition(in.Position());
  constexpr size_t kChunkWords = 32768;
  std::vector<uint16_t> chunk(kChunkWords);
  for (int64_t left = rasterBytes; left > 0;) {
    const int64_t bytes = std::min<int64_t>(left, 2 * kChunkWords);
    stream.ReadBuffer(chunk.data(), bytes);
    if (sampleBytes == 2) {
      uint16_t* words = chunk.data();
      for (size_t i = 0; i < kChunkWords; ++i)
        words[i] = static_cast<uint16_t>((words[i] >> 8) | (words[i] << 8));
    }
    image.bytes.append(reinterpret_cast<const char*>(chunk.data()), static_cast<size_t>(bytes));
    left -= bytes;
  }
  return image;
}

std::string EncodePGM(const Bitmap& bitmap)
{
  std::string out =
      "P5 " + std::to_string(bitmap.Width()) + " " + std::to_string(bitmap.Height()) + " 255\n";
  const size_t header = out.size();
  out.resize(header + static_cast<size_t>(bitmap.Width()) * bitmap.Height());
  char* grey = out.data() + header;
  const uint32_t* pixels = bitmap.Bits();
  for (size_t i = 0, n = out.size() - header; i < n; ++i) {
    const uint32_t p = pixels[i];
    const uint32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
    grey[i] = static_cast<char>((red * 30 + green * 59 + blue * 11) / 100);
  }
  return out;
}
