/*
 * Converts text between UTF-8, the form used in memory, and the bytes of a file's encoding. Each
 * operation switches on the kind: UTF-8 is copied, UTF-16 and Ansi go through conversion
 * functions, and a named set is delegated to its TCharset. The four fixed encodings are
 * function-local statics, and Named keeps the others in a table for the life of the program, so
 * pointers and references to them can be held freely.
 */
#include "framework/xml/text_encoding.h"

#include <map>
#include <mutex>

#include "framework/text/ansi_codepage.h"
#include "framework/xml/charset.h"

namespace {

// The high four bits give the first digit and the low four the second: 167 becomes "0xA7".
std::string HexByte(unsigned char b)
{
  const char* digits = "0123456789ABCDEF";
  return {'0', 'x', digits[b >> 4], digits[b & 15]};
}

}  // namespace

ETextDecoding::ETextDecoding(const std::string& encoding, std::size_t offset, unsigned char byte)
    : std::runtime_error("Byte " + HexByte(byte) + " is no character of the encoding \"" +
                         encoding + "\""),
      Encoding(encoding),
      Offset(offset),
      Byte(byte)
{}

TTextEncoding::TTextEncoding(std::shared_ptr<const TCharset> charset)
    : kind_(TKind::Charset), charset_(std::move(charset))
{}

const TTextEncoding& TTextEncoding::UTF8()
{
  static const TTextEncoding e(TKind::UTF8);
  return e;
}

const TTextEncoding& TTextEncoding::UTF16LE()
{
  static const TTextEncoding e(TKind::UTF16LE);
  return e;
}

const TTextEncoding& TTextEncoding::UTF16BE()
{
  static const TTextEncoding e(TKind::UTF16BE);
  return e;
}

const TTextEncoding& TTextEncoding::Ansi()
{
  static const TTextEncoding e(TKind::Ansi);
  return e;
}

const TTextEncoding* TTextEncoding::Named(std::string_view name)
{
  std::string key(name);
  // Folding the name first lets "iso-8859-2" and "ISO-8859-2" share one table entry.
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (key == "UTF-8") return &UTF8();
  if (key == "WINDOWS-1252" || key == "CP1252") return &Ansi();
  // Opened once per name and kept, as the standard encodings are.
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<const TTextEncoding>> opened;
  // The lock also covers opening the set, so two threads asking for the same new name do not open
  // it twice.
  const std::lock_guard<std::mutex> lock(mutex);
  auto it = opened.find(key);
  if (it == opened.end()) {
    std::shared_ptr<const TCharset> charset = TCharset::Open(key);
    // A name that cannot be opened is stored as nullptr, so later requests for it fail without
    // another attempt.
    it = opened.emplace(key, charset ? new TTextEncoding(std::move(charset)) : nullptr).first;
  }
  return it->second.get();
}

int TTextEncoding::CodePage() const
{
  switch (kind_) {
    case TKind::UTF8: return 65001;
    case TKind::UTF16LE: return 1200;
    case TKind::UTF16BE: return 1201;
    case TKind::Ansi: return 1252;
    case TKind::Charset: {
      // The page is worked out from the name: "WINDOWS-1251" and "CP1251" give 1251, "ISO-8859-2"
      // gives 28592.
      const std::string& name = charset_->Name();
      for (int cp = 1250; cp <= 1258; ++cp)
        if (name == "WINDOWS-" + std::to_string(cp) || name == "CP" + std::to_string(cp)) return cp;
      for (int part = 1; part <= 15; ++part)
        if (name == "ISO-8859-" + std::to_string(part)) return 28590 + part;
      return 0;
    }
  }
  return 0;
}

std::string TTextEncoding::Name() const
{
  switch (kind_) {
    case TKind::UTF8: return "UTF-8";
    case TKind::UTF16LE:
    case TKind::UTF16BE: return "UTF-16";
    case TKind::Ansi: return "WINDOWS-1252";
    case TKind::Charset: return charset_->Name();
  }
  return {};
}

std::string TTextEncoding::GetPreamble() const
{
  switch (kind_) {
    case TKind::UTF16LE: return "\xFF\xFE";
    case TKind::UTF16BE: return "\xFE\xFF";
    default: return {};
  }
}

std::string TTextEncoding::GetBytes(std::string_view utf8, bool* lossless) const
{
  // Set beforehand because the Unicode branches do not touch it; only Ansi and named sets can
  // change it.
  if (lossless) *lossless = true;
  switch (kind_) {
    case TKind::UTF16LE: return Utf8ToUtf16(utf8, false);
    case TKind::UTF16BE: return Utf8ToUtf16(utf8, true);
    case TKind::Ansi: return Utf8ToAnsi(utf8, lossless);
    case TKind::Charset: return charset_->Encode(utf8, lossless);
    default: return std::string(utf8);
  }
}

void TTextEncoding::AppendString(const char* bytes, std::size_t count, std::string& out) const
{
  switch (kind_) {
    case TKind::UTF16LE: AppendUtf16AsUtf8(bytes, count, false, out); break;
    case TKind::UTF16BE: AppendUtf16AsUtf8(bytes, count, true, out); break;
    case TKind::Ansi: out += AnsiToUtf8(std::string_view(bytes, count)); break;
    case TKind::Charset: {
      const std::size_t done = charset_->Decode(bytes, count, out, false);
      // Bytes left over at the end, a character cut short, become one U+FFFD together.
      if (done < count) AppendUtf8(0xFFFD, out);
      break;
    }
    default: out.append(bytes, count); break;
  }
}

std::size_t TTextEncoding::AppendCharacters(const char* bytes, std::size_t count,
                                            std::string& out) const
{
  // Only a named set can return less than `count`. For UTF-8 and UTF-16 the caller must cut at a
  // character boundary beforehand, as ReadNextBlock does.
  if (kind_ == TKind::Charset) return charset_->Decode(bytes, count, out, true);
  AppendString(bytes, count, out);
  return count;
}

// Computes the length without converting. An "é", two bytes in UTF-8, counts 1 in Ansi and 2 in
// UTF-16; a character that needs a surrogate pair counts 4 in UTF-16.
std::size_t TTextEncoding::ByteCount(std::string_view utf8) const
{
  switch (kind_) {
    case TKind::UTF16LE:
    case TKind::UTF16BE: return 2 * Utf16UnitCount(utf8);
    case TKind::Ansi: return CodePointCount(utf8);
    case TKind::Charset: return charset_->ByteCount(utf8);
    default: return utf8.size();
  }
}
