#include "framework/xml/text_encoding.h"

#include "framework/text/ansi_codepage.h"

const TTextEncoding& TTextEncoding::UTF8() {
  static const TTextEncoding e(TKind::UTF8);
  return e;
}

const TTextEncoding& TTextEncoding::UTF16LE() {
  static const TTextEncoding e(TKind::UTF16LE);
  return e;
}

const TTextEncoding& TTextEncoding::UTF16BE() {
  static const TTextEncoding e(TKind::UTF16BE);
  return e;
}

const TTextEncoding& TTextEncoding::Ansi() {
  static const TTextEncoding e(TKind::Ansi);
  return e;
}

int TTextEncoding::CodePage() const {
  switch (kind_) {
    case TKind::UTF8: return 65001;
    case TKind::UTF16LE: return 1200;
    case TKind::UTF16BE: return 1201;
    case TKind::Ansi: return 1252;
  }
  return 0;
}

std::string TTextEncoding::GetPreamble() const {
  switch (kind_) {
    case TKind::UTF16LE: return "\xFF\xFE";
    case TKind::UTF16BE: return "\xFE\xFF";
    default: return {};
  }
}

std::string TTextEncoding::GetBytes(std::string_view utf8, bool* lossless) const {
  if (lossless) *lossless = true;
  switch (kind_) {
    case TKind::UTF16LE: return Utf8ToUtf16(utf8, false);
    case TKind::UTF16BE: return Utf8ToUtf16(utf8, true);
    case TKind::Ansi: return Utf8ToAnsi(utf8, lossless);
    default: return std::string(utf8);
  }
}

void TTextEncoding::AppendString(const char* bytes, std::size_t count, std::string& out) const {
  switch (kind_) {
    case TKind::UTF16LE: AppendUtf16AsUtf8(bytes, count, false, out); break;
    case TKind::UTF16BE: AppendUtf16AsUtf8(bytes, count, true, out); break;
    case TKind::Ansi: out += AnsiToUtf8(std::string_view(bytes, count)); break;
    default: out.append(bytes, count); break;
  }
}

std::size_t TTextEncoding::ByteCount(std::string_view utf8) const {
  switch (kind_) {
    case TKind::UTF16LE:
    case TKind::UTF16BE: return 2 * Utf16UnitCount(utf8);
    case TKind::Ansi: return CodePointCount(utf8);
    default: return utf8.size();
  }
}
