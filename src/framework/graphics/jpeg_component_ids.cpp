/*
 * Reads the component names from a JPEG frame header by walking the marker segments. Scan holds
 * the one parser and sees its input through ByteSource, so streams and memory spans take the same
 * path. Input that runs out makes a read or skip fail, which ends the scan with an empty string.
 */
#include "framework/graphics/jpeg_component_ids.h"

#include <istream>

namespace {

// Sequential access over the two kinds of input.
class ByteSource {
public:
  virtual ~ByteSource() = default;
  virtual bool Next(uint8_t& b) = 0;
  // Valid only directly after a successful Next; it undoes that one byte.
  virtual void Back() = 0;
  virtual bool Skip(uint32_t count) = 0;
};

class StreamSource : public ByteSource {
public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  bool Next(uint8_t& b) override
  {
    const int c = in_.get();
    if (c == std::char_traits<char>::eof()) return false;
    b = static_cast<uint8_t>(c);
    return true;
  }
  void Back() override { in_.unget(); }
  bool Skip(uint32_t count) override
  {
    in_.ignore(count);
    // ignore stops quietly at the end of the data, so the count it really passed tells whether the
    // skip was complete.
    return in_.gcount() == static_cast<std::streamsize>(count);
  }

private:
  std::istream& in_;
};

class SpanSource : public ByteSource {
public:
  explicit SpanSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Next(uint8_t& b) override
  {
    if (pos_ >= bytes_.size()) return false;
    b = bytes_[pos_++];
    return true;
  }
  void Back() override { --pos_; }
  bool Skip(uint32_t count) override
  {
    // pos_ never exceeds the size, so this subtraction cannot wrap, whereas pos_ + count might.
    if (bytes_.size() - pos_ < count) return false;
    pos_ += count;
    return true;
  }

private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

char Upper(uint8_t b)
{
  return static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
}

std::string Scan(ByteSource& in, int n)
{
  const int frameMarker = 0xC0 + n;
  uint8_t b = 0;
  for (;;) {
    do {
      if (!in.Next(b)) return {};
    } while (b != 0xFF);
    uint8_t m = 0;
    if (!in.Next(m)) return {};
    if (m == 0xFF) {
      in.Back();  // a fill byte: the marker starts at it
      continue;
    }
    // TEM, RST0 to RST7 and SOI stand alone: no length follows them, so reading one would lose the
    // segment boundaries.
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;
    if (m == 0xDA) return {};
    if (m == frameMarker) {
      uint8_t ids[3];
      // The 8 bytes are length (2), precision (1), height (2), width (2) and component count (1);
      // each identifier is then followed by 2 bytes of sampling factors and table number.
      if (!in.Skip(8) || !in.Next(ids[0]) || !in.Skip(2) || !in.Next(ids[1]) || !in.Skip(2) ||
          !in.Next(ids[2]))
        return {};
      return {Upper(ids[0]), Upper(ids[1]), Upper(ids[2])};
    }
    uint8_t hi = 0, lo = 0;
    if (!in.Next(hi) || !in.Next(lo)) return {};
    // The length counts its own two bytes: 00 10 means 16, leaving 14 to skip. A value below 2
    // would make the subtraction wrap.
    const uint32_t length = (hi << 8) | lo;
    if (length < 2 || !in.Skip(length - 2)) return {};
  }
}

}  // namespace

std::string GetJPEGComponentIDs(std::istream& stream, int n)
{
  // A stream left in a failed state by earlier reading would refuse the seek, so its flags are
  // cleared first.
  stream.clear();
  stream.seekg(0);
  StreamSource source(stream);
  return Scan(source, n);
}

std::string GetJPEGComponentIDs(std::span<const uint8_t> bytes, int n)
{
  SpanSource source(bytes);
  return Scan(source, n);
}
