// Encoding detection, block reading and byte positions of the streaming XML reader.
#include <algorithm>
#include <cstring>
#include <istream>

#include "framework/xml/qx_sax.h"

namespace {

constexpr int64_t kBlockSize = 65536;
constexpr int64_t kDetectionSize = 1024;

// Returns the size in bytes and leaves the stream where it stood. The flags are cleared first
// because tellg gives -1 on a stream in a failed state. A stream that cannot tell its end counts
// as size 0, which StartReading treats as too short to parse.
int64_t StreamSize(std::istream& s)
{
  s.clear();
  const auto here = s.tellg();
  s.seekg(0, std::ios::end);
  const auto size = s.tellg();
  s.seekg(here);
  return size < 0 ? 0 : static_cast<int64_t>(size);
}

// Reads up to `count` bytes at `position`; returns the number read.
std::size_t ReadAt(std::istream& s, int64_t position, char* buffer, std::size_t count)
{
  s.clear();
  s.seekg(position);
  s.read(buffer, static_cast<std::streamsize>(count));
  const auto got = s.gcount();
  // A short read sets eofbit and failbit, so the flags are cleared once the count is taken;
  // otherwise the next tellg would fail.
  s.clear();
  return got < 0 ? 0 : static_cast<std::size_t>(got);
}

// One row of the detection table. The four-byte marks must come before the two-byte ones, since FF
// FE 00 00 also begins with FF FE and would otherwise be taken for UTF-16.
struct Signature {
  const char* bytes;
  std::size_t length;
  TEncodingType encoding;
  // Number of bytes to skip before the text. It is 0 where the matched bytes are themselves text,
  // such as the opening of a declaration.
  int mark;
  const char* name;  // of an encoding that is not read
};

// Leading bytes of a stream, tested in this order.
constexpr Signature kSignatures[] = {{"\x00\x00\xFE\xFF", 4, encOther, 4, "UCS-4"},
                                     {"\xFF\xFE\x00\x00", 4, encOther, 4, "UCS-4"},
                                     {"\x00\x00\xFF\xFE", 4, encOther, 4, "UCS-4"},
                                     {"\xFE\xFF\x00\x00", 4, encOther, 4, "UCS-4"},
                                     {"\xFE\xFF", 2, encUTF16BE, 2, ""},
                                     {"\xFF\xFE", 2, encUTF16, 2, ""},
                                     {"\xEF\xBB\xBF", 3, encUTF8, 3, ""},
                                     {"\x00\x00\x00\x3C", 4, encOther, 0, "UCS-4"},
                                     {"\x3C\x00\x00\x00", 4, encOther, 0, "UCS-4"},
                                     {"\x00\x00\x3C\x00", 4, encOther, 0, "UCS-4"},
                                     {"\x00\x3C\x00\x00", 4, encOther, 0, "UCS-4"},
                                     {"\x00\x3C\x00\x3F", 4, encUTF16BE, 0, ""},
                                     {"\x3C\x00\x3F\x00", 4, encUTF16, 0, ""},
                                     {"\x3C\x3F\x78\x6D", 4, encASCII, 0, ""},
                                     {"\x4C\x6F\xA7\x94", 4, encOther, 0, "EBCDIC"}};

// Only `a` is folded, and only its ASCII letters, so `b` must be given in upper case: "utf-8"
// matches "UTF-8", but nothing with a letter matches a lower-case `b`.
bool EqualsIgnoringCase(const std::string& a, const char* b)
{
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != b[i]) return false;
  }
  return true;
}

// The encoding a declaration names, for text whose leading bytes gave `signature`
// (with a byte-order mark when `marked`); nullptr when the two do not agree or the
// named encoding cannot be read.
const TTextEncoding* DeclaredEncoding(TEncodingType signature, bool marked,
                                      const std::string& declared)
{
  const bool utf16 = EqualsIgnoringCase(declared, "UTF-16");
  // The leading bytes settle the width and byte order of the code units, and the declaration may
  // only refine that. Text that starts 3C 00 3F 00 but declares "windows-1251" therefore gives
  // nullptr.
  switch (signature) {
    case encUTF16:
      return declared.empty() || utf16 || EqualsIgnoringCase(declared, "UTF-16LE")
                 ? &TTextEncoding::UTF16LE()
                 : nullptr;
    case encUTF16BE:
      return declared.empty() || utf16 || EqualsIgnoringCase(declared, "UTF-16BE")
                 ? &TTextEncoding::UTF16BE()
                 : nullptr;
    case encUTF8:
    case encASCII:
      // No declaration, or one without an encoding, means UTF-8 text.
      if (declared.empty() || EqualsIgnoringCase(declared, "UTF-8")) return &TTextEncoding::UTF8();
      // A UTF-8 mark rules out any other name. Without a mark the ASCII-compatible bytes leave the
      // set open, so the declared name decides.
      return marked ? nullptr : TTextEncoding::Named(declared);
    default: return nullptr;
  }
}

// Both the Ansi encoding and every named character set give encASCII, so the result cannot be
// turned back into the exact encoding. That is why FEncoding is kept beside it.
TEncodingType EncodingType(const TTextEncoding& encoding)
{
  switch (encoding.Kind()) {
    case TTextEncoding::TKind::UTF8: return encUTF8;
    case TTextEncoding::TKind::UTF16LE: return encUTF16;
    case TTextEncoding::TKind::UTF16BE: return encUTF16BE;
    default: return encASCII;
  }
}

// For "\r\n<a/>" the result is `from` + 2, at the "<". For "\n\n\n" it stops after one character,
// because two must remain.
std::size_t DropLeadingLineBreaks(const std::string& s, std::size_t from)
{
  // The last two characters are never dropped.
  while (from + 2 < s.size() && (s[from] == '\r' || s[from] == '\n')) ++from;
  return from;
}

}  // namespace

const TTextEncoding* TqxSAX::GetEncoding(TEncodingType anEnc)
{
  switch (anEnc) {
    case encUTF8: return &TTextEncoding::UTF8();
    case encUTF16: return &TTextEncoding::UTF16LE();
    case encUTF16BE: return &TTextEncoding::UTF16BE();
    // This is the single-byte default, not the set a declaration named; Encoding() gives that one.
    case encASCII: return &TTextEncoding::Ansi();
    default: return nullptr;
  }
}

std::string TqxSAX::XMLDeclaration(int codePage)
{
  std::string name;
  // The ISO-8859 part number is the code page less 28590, so 28592 gives "ISO-8859-2".
  if (codePage == 1200 || codePage == 1201)
    name = "UTF-16";
  else if (codePage >= 1250 && codePage <= 1258)
    name = "WINDOWS-" + std::to_string(codePage);
  else if (codePage >= 28591 && codePage <= 28599)
    name = "ISO-8859-" + std::to_string(codePage - 28590);
  else if (codePage == 28603)
    name = "ISO-8859-13";
  else if (codePage == 28605)
    name = "ISO-8859-15";
  else if (codePage == 65001)
    name = "UTF-8";
  else
    return {};
  return "<?xml version=\"1.0\" encoding=\"" + name + "\" ?>";
}

std::string TqxSAX::XMLDeclaration(const TTextEncoding& theEncoding)
{
  // A named set uses its own name, because CodePage() is 0 for sets outside the WINDOWS and
  // ISO-8859 families and would give an empty declaration.
  if (theEncoding.Kind() == TTextEncoding::TKind::Charset)
    return "<?xml version=\"1.0\" encoding=\"" + theEncoding.Name() + "\" ?>";
  return XMLDeclaration(theEncoding.CodePage());
}

// Works by running the tokeniser over the first bytes of the text. It overwrites XML,
// FStringPosition, FScan and Attributes, so it must run before parsing begins, not from an event.
TEncodingType TqxSAX::GetEncodingFromStream(std::istream& Stream, int& BOMLength)
{
  BOMLength = 0;
  FUnreadEncoding.clear();
  Stream.clear();
  const auto saved = Stream.tellg();
  TEncodingType result = encOther;
  try {
    char lead[4];
    if (ReadAt(Stream, 0, lead, 4) == 4) {
      const Signature* signature = nullptr;
      for (const Signature& sig : kSignatures)
        if (std::memcmp(lead, sig.bytes, sig.length) == 0) {
          signature = &sig;
          break;
        }
      // No matching signature means text without a mark or a declaration, for example a file that
      // starts with its root element; it is tried as UTF-8.
      const TEncodingType leading = signature ? signature->encoding : encUTF8;
      const int mark = signature ? signature->mark : 0;
      if (leading == encOther) {
        FUnreadEncoding = signature->name;
      } else {
        // A provisional encoding, good enough to read the declaration, whose markup is ASCII. The
        // declared name may replace it below.
        FEncoding = GetEncoding(leading);
        std::string head(kDetectionSize, '\0');
        head.resize(ReadAt(Stream, mark, head.data(), head.size()));
        XML.clear();
        FEncoding->AppendString(head.data(), head.size(), XML);
        FStringPosition = 0;
        FScan = TScan();
        TqxSAXTag token;
        token.Attributes = &Attributes;
        std::string declared;
        try {
          // Only a processing instruction as first token can declare an encoding. With any other
          // token `declared` stays empty and the leading bytes decide.
          if (ReadNextTag(token) == tagPI) declared = Attributes.Values("encoding");
        } catch (const EqxSAX&) {
          // A malformed first tag declares nothing; the parse reports it, so that a
          // damaged file does not read as an empty one.
        }
        if (const TTextEncoding* encoding = DeclaredEncoding(leading, mark > 0, declared)) {
          FEncoding = encoding;
          result = EncodingType(*encoding);
          BOMLength = mark;
        } else {
          FUnreadEncoding = declared.empty() ? "UTF-8" : declared;
        }
      }
    }
  } catch (const std::exception&) {
    result = encOther;
  }
  Stream.clear();
  // ParseStream takes its start from tellg after detection, so the position has to be put back.
  Stream.seekg(saved);
  return result;
}

bool TqxSAX::StartReading(std::istream* Stream)
{
  FStream = Stream;
  if (!Stream) return false;
  FStreamSize = StreamSize(*Stream);
  // This test must precede detection, which reports encOther for so short a stream and would turn
  // "no events" into an error.
  if (FStreamSize < 4) return false;
  // The returned type serves only to tell readable from unreadable. The encoding used for the
  // parse is the one detection stored in FEncoding.
  if (!GetEncoding(GetEncodingFromStream(*Stream, FBOMlength))) RaiseUnreadableEncoding();
  return true;
}

void TqxSAX::ParseStream(std::istream* Stream)
{
  if (!StartReading(Stream)) return;
  Stream->clear();
  // The byte-order mark is not part of the text.
  FStreamPosition = std::max<int64_t>(FBOMlength, static_cast<int64_t>(Stream->tellg()));
  FStringPosition = 0;
  BeginOfParsing();
  // At the end of the stream ReadNextBlock sets StopParsing and leaves XMLStr empty, so ParseBlock
  // runs once more with empty data before the loop ends. A stream of 100000 bytes gives blocks of
  // 65536 and 34464 bytes, then the empty one.
  while (!StopParsing) {
    ReadNextBlock();
    ParseBlock(XMLStr);
  }
  EndOfParsing();
}

void TqxSAX::ParseStreamFind(std::istream* Stream, TqxSAXTag& findTag)
{
  findTag.Position = -1;
  FStreamPosition = 0;
  if (!StartReading(Stream)) return;
  // Unlike ParseStream, the search ignores where the stream stood and starts right after the mark.
  FStreamPosition = FBOMlength;
  FStringPosition = 0;
  BeginOfParsing();
  while (!StopParsing) {
    ReadNextBlock();
    // Leaving at the match keeps FStringPosition just behind it, which StreamPosition relies on.
    if (ParseBlockFind(XMLStr, findTag)) break;
  }
  EndOfParsing();
}

// Fills XMLStr with the next block as UTF-8. FStreamPosition advances only past bytes that were
// decoded, so a character cut by the block end is read again, whole, at the start of the next
// block.
void TqxSAX::ReadNextBlock()
{
  XMLStr.clear();
  if (StopParsing) return;
  const int64_t n = std::min(FStreamSize - FStreamPosition, kBlockSize);
  if (n <= 0) {
    StopParsing = true;
    return;
  }
  FBlock.resize(static_cast<std::size_t>(n));
  const std::size_t got = ReadAt(*FStream, FStreamPosition, FBlock.data(), FBlock.size());
  if (got == 0) {
    StopParsing = true;
    return;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(FBlock.data());
  std::size_t kept = got;
  switch (FEncoding->Kind()) {
    case TTextEncoding::TKind::UTF8:
      // Keep a UTF-8 sequence cut by the block end for the next block.
      if (b[got - 1] & 0x80) {
        // Steps back over continuation bytes to the lead byte. If the block ends in E2 82, the
        // first two bytes of a three-byte sequence, d is 2, the sequence is incomplete and `kept`
        // drops by 2.
        std::size_t i = got - 1;
        while (i > 0 && (b[i] & 0xC0) == 0x80 && got - i < 4) --i;
        const std::size_t d = got - i;
        const unsigned char lead = b[i];
        const bool two = (lead & 0xE0) == 0xC0, three = (lead & 0xF0) == 0xE0,
                   four = (lead & 0xF8) == 0xF0;
        const bool complete = (two && d == 2) || (three && d == 3) || (four && d == 4);
        if ((two || three || four) && !complete) kept = i;
      }
      break;
    case TTextEncoding::TKind::UTF16LE:
    case TTextEncoding::TKind::UTF16BE: {
      // Whole code units only, and never half of a surrogate pair.
      kept = got & ~std::size_t(1);
      const bool big = FEncoding->Kind() == TTextEncoding::TKind::UTF16BE;
      // A block of a single unit is passed on even if it is half a pair, since holding it back
      // would leave nothing to decode.
      if (kept >= 4) {
        // The high byte of the last unit: D8 to DB marks the first half of a surrogate pair, which
        // waits for its second half.
        const unsigned high = big ? b[kept - 2] : b[kept - 1];
        if (high >= 0xD8 && high < 0xDC) kept -= 2;
      }
      break;
    }
    case TTextEncoding::TKind::Ansi:
    // Ansi characters are one byte each and cannot be cut; for a named set AppendCharacters finds
    // the cut itself.
    case TTextEncoding::TKind::Charset: break;
  }
  // Bytes that cannot be completed (the tail of a damaged stream) are passed on as they
  // are rather than read again forever.
  if (kept == 0) kept = got;
  try {
    kept = FEncoding->AppendCharacters(FBlock.data(), kept, XMLStr);
    // Nothing decoded means the remaining bytes are only the beginning of a character. Raising
    // here keeps the parse loop from reading the same bytes endlessly.
    if (kept == 0) throw ETextDecoding(FEncoding->Name(), 0, static_cast<unsigned char>(FBlock[0]));
  } catch (const ETextDecoding& e) {
    // The offset counts from the block start, so offset 10 in a block read at 65536 is reported as
    // byte 65546.
    RaiseUndecodableByte(e, FStreamPosition + static_cast<int64_t>(e.Offset));
  }
  FNumBytesRead = static_cast<int>(kept);
  FStreamPosition += static_cast<int64_t>(kept);
}

// Counts backwards from FStreamPosition, the end of all text in XML, by measuring that text in the
// stream's encoding. With FStreamPosition at 1000 and 20 unread ASCII characters, the token ends
// at byte 980 in UTF-8 and 960 in UTF-16.
int64_t TqxSAX::StreamPosition(TStreamPositionFlag theFlag) const
{
  const std::string_view rest = std::string_view(XML).substr(std::min(FStringPosition, XML.size()));
  if (theFlag == qxsCurrent) {
    const std::size_t from = DropLeadingLineBreaks(XML, std::min(FStringPosition, XML.size()));
    return FStreamPosition -
           static_cast<int64_t>(FEncoding->ByteCount(std::string_view(XML).substr(from)));
  }
  const int64_t q = FStreamPosition - static_cast<int64_t>(FEncoding->ByteCount(rest));
  // The raw text includes the white space before the token, so its leading line breaks are left
  // out of the length. With the token end at 960 and the raw text "\r\n<b/>" in UTF-8, the result
  // is 956.
  const std::size_t from = DropLeadingLineBreaks(CurrentTag.XML, 0);
  return q -
         static_cast<int64_t>(FEncoding->ByteCount(std::string_view(CurrentTag.XML).substr(from)));
}
