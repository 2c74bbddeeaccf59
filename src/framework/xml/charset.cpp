#include "framework/xml/charset.h"

#include <cerrno>

#include <iconv.h>

#include "framework/text/ansi_codepage.h"
#include "framework/xml/text_encoding.h"

namespace {

// One iconv conversion, closed with the object.
class TConversion {
public:
  TConversion(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~TConversion()
  {
    if (ok()) iconv_close(cd_);
  }
  TConversion(const TConversion&) = delete;
  TConversion& operator=(const TConversion&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of [in, in + count) as possible, appending to out; returns the
  // bytes used. Stops at a cut character (EINVAL) or at an invalid one (EILSEQ), which
  // `error` then tells.
  std::size_t Run(const char* in, std::size_t count, std::string& out, int& error)
  {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t left = count;
    error = 0;
    char buffer[4096];
    for (;;) {
      char* dst = buffer;
      std::size_t room = sizeof buffer;
      const std::size_t r =
          left ? iconv(cd_, &src, &left, &dst, &room) : iconv(cd_, nullptr, nullptr, &dst, &room);
      out.append(buffer, dst - buffer);
      if (r != static_cast<std::size_t>(-1)) {
        if (left == 0) {
          dst = buffer;
          room = sizeof buffer;
          iconv(cd_, nullptr, nullptr, &dst, &room);
          out.append(buffer, dst - buffer);
          return count;
        }
        continue;
      }
      if (errno == E2BIG) continue;
      error = errno;
      return count - left;
    }
  }

private:
  iconv_t cd_;
};

// The code point at s[i], advancing i; an invalid byte gives U+FFFD and advances by one.
char32_t NextUtf8CodePoint(std::string_view s, std::size_t& i)
{
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return c;
}

std::string Upper(std::string_view s)
{
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

// ISO 2022 sets and UTF-7 switch meanings with shift sequences.
bool Stateful(const std::string& upperName)
{
  return upperName.find("2022") != std::string::npos || upperName.starts_with("UTF-7") ||
         upperName.starts_with("UTF7");
}

// Tab, line feed, carriage return and the printable ASCII characters, but for the
// backslash and the tilde, which some Japanese sets give the yen sign and the overline:
// the characters of XML markup.
std::string AsciiSample()
{
  std::string s = "\t\n\r";
  for (char c = 0x20; c < 0x7F; ++c)
    if (c != '\\' && c != '~') s.push_back(c);
  return s;
}

}  // namespace

std::unique_ptr<TCharset> TCharset::Open(std::string_view name)
{
  const std::string upper = Upper(name);
  if (name.empty() || Stateful(upper)) return nullptr;
  TConversion decoder("UTF-8", upper.c_str());
  if (!decoder.ok()) return nullptr;
  auto set = std::make_unique<TCharset>();
  set->name_ = upper;
  // A set is single-byte when every byte alone is one character or none.
  set->singleByte_ = true;
  for (int b = 0; b < 256 && set->singleByte_; ++b) {
    const char byte = static_cast<char>(b);
    std::string utf8;
    int error = 0;
    decoder.Run(&byte, 1, utf8, error);
    std::size_t i = 0;
    if (error == EILSEQ)
      set->characters_[b] = kNoCharacter;
    else if (error == 0 && !utf8.empty() &&
             (set->characters_[b] = NextUtf8CodePoint(utf8, i), i == utf8.size()))
      set->bytes_.emplace(set->characters_[b], static_cast<unsigned char>(b));
    else
      set->singleByte_ = false;
  }
  const std::string ascii = AsciiSample();
  if (set->singleByte_) {
    for (const char c : ascii)
      if (set->characters_[static_cast<unsigned char>(c)] != static_cast<char32_t>(c))
        return nullptr;
  } else {
    std::string utf8;
    int error = 0;
    decoder.Run(ascii.data(), ascii.size(), utf8, error);
    if (error != 0 || utf8 != ascii) return nullptr;
  }
  return set;
}

std::size_t TCharset::Decode(const char* bytes, std::size_t count, std::string& out,
                             bool strict) const
{
  const auto invalid = [&](std::size_t at) {
    if (strict) throw ETextDecoding(name_, at, static_cast<unsigned char>(bytes[at]));
    AppendUtf8(0xFFFD, out);
  };
  if (singleByte_) {
    for (std::size_t i = 0; i < count; ++i) {
      const char32_t c = characters_[static_cast<unsigned char>(bytes[i])];
      if (c == kNoCharacter)
        invalid(i);
      else
        AppendUtf8(c, out);
    }
    return count;
  }
  TConversion decoder("UTF-8", name_.c_str());
  std::size_t done = 0;
  while (done < count) {
    int error = 0;
    done += decoder.Run(bytes + done, count - done, out, error);
    if (error == EINVAL) break;
    if (error == EILSEQ) invalid(done++);
  }
  return done;
}

std::string TCharset::Encode(std::string_view utf8, bool* lossless) const
{
  if (lossless) *lossless = true;
  std::string bytes;
  const auto lost = [&] {
    bytes.push_back('?');
    if (lossless) *lossless = false;
  };
  if (singleByte_) {
    for (std::size_t i = 0; i < utf8.size();) {
      const auto it = bytes_.find(NextUtf8CodePoint(utf8, i));
      if (it == bytes_.end())
        lost();
      else
        bytes.push_back(static_cast<char>(it->second));
    }
    return bytes;
  }
  TConversion encoder(name_.c_str(), "UTF-8");
  std::size_t done = 0;
  while (done < utf8.size()) {
    int error = 0;
    done += encoder.Run(utf8.data() + done, utf8.size() - done, bytes, error);
    if (error == 0) break;
    lost();
    NextUtf8CodePoint(utf8, done);
  }
  return bytes;
}

std::size_t TCharset::ByteCount(std::string_view utf8) const
{
  if (singleByte_) return CodePointCount(utf8);
  return Encode(utf8, nullptr).size();
}
