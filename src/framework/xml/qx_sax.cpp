#include "framework/xml/qx_sax.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"

namespace {

const ResourceString SBadXML{"qx_sax.SBadXML", "Bad XML: "};
const ResourceString SMismatchedTagEnd{"qx_sax.SMismatchedTagEnd", "Mismatched tag end: \"%s\""};

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline bool EndsName(char c) { return IsBlank(c) || c == '/' || c == '>' || c == '?'; }

}  // namespace

TqxSAX::TqxSAX(TSAXStartElementMethod onStartElement, TSAXEndElementMethod onEndElement,
               TSAXTextMethod onText, TSAXCommentMethod onComment, TSAXTagReadMethod onTagRead)
    : OnStartElement(std::move(onStartElement)),
      OnEndElement(std::move(onEndElement)),
      OnText(std::move(onText)),
      OnComment(std::move(onComment)),
      OnTagRead(std::move(onTagRead)),
      FEncoding(&TTextEncoding::UTF8()) {
  CurrentTag.Attributes = &Attributes;
  FToken.Attributes = &Attributes;
}

void TqxSAX::BeginOfParsing() {
  XML.clear();
  FStringPosition = 0;
  FBlankRun = FTextScanned = 0;
}

void TqxSAX::StartElement(const std::string& Name, const TAttributes& Attrs) {
  if (OnStartElement) OnStartElement(Name, Attrs);
}

void TqxSAX::EndElement(const std::string& Name) {
  if (OnEndElement) OnEndElement(Name);
}

void TqxSAX::Text(const std::string& Text) {
  if (OnText) OnText(Text);
}

void TqxSAX::Comment(const std::string& Comment) {
  if (OnComment) OnComment(Comment);
}

void TqxSAX::TagRead(TqxSAX& theSAX, const TqxSAXTag& Tag) {
  if (OnTagRead) OnTagRead(theSAX, Tag);
}

void TqxSAX::RaiseBadTagEnd(std::size_t position) const {
  // The context is the 100 characters before the error and the character at it.
  std::size_t start = position;
  for (int chars = 0; chars < 100 && start > 0; ++chars) {
    --start;
    while (start > 0 && (static_cast<unsigned char>(XML[start]) & 0xC0) == 0x80) --start;
  }
  std::size_t end = position + 1;
  while (end < XML.size() && (static_cast<unsigned char>(XML[end]) & 0xC0) == 0x80) ++end;
  throw EqxSAX(SBadXML.str() + "\r\n" + XML.substr(start, end - start));
}

void TqxSAX::PopEndTag(const std::string& name) {
  if (XMLStack.Count() == 0 || XMLStack.Top() != name)
    throw EqxSAX(SBadXML.str() + Format(SMismatchedTagEnd.str(), {name}));
  XMLStack.Pop();
}

TqxSAXTagType TqxSAX::FinishToken(TqxSAXTag& tag, TqxSAXTagType kind, std::size_t end) {
  tag.TagType = kind;
  tag.XML.assign(XML, FStringPosition, end - FStringPosition);
  FStringPosition = end;
  FBlankRun = FTextScanned = 0;
  return kind;
}

// Reads one token at FStringPosition. An incomplete token gives tagUnknown and leaves
// FStringPosition where it was, so the token is read again once the next block is in.
TqxSAXTagType TqxSAX::ReadNextTag(TqxSAXTag& tag) {
  const char* s = XML.data();
  const std::size_t L = XML.size();
  tag.TagType = tagUnknown;

  // A token left incomplete is read again from its start with the next block; the
  // white space and text already scanned are not scanned again, so long runs of either
  // cost linear time.
  std::size_t p = FStringPosition + FBlankRun;
  while (p < L && IsBlank(s[p])) ++p;
  FBlankRun = p - FStringPosition;
  if (p >= L) return tagUnknown;

  if (s[p] != '<') {
    const std::size_t from = std::max(p, FStringPosition + FTextScanned);
    const auto* lt = static_cast<const char*>(std::memchr(s + from, '<', L - from));
    if (!lt) {
      FTextScanned = L - FStringPosition;
      return tagUnknown;
    }
    const std::size_t e = lt - s;
    tag.Name.assign(s + p, e - p);
    return FinishToken(tag, tagText, e);
  }

  ++p;
  if (p >= L) return tagUnknown;
  bool isPI = false, isEnd = false;
  if (s[p] == '?') {
    isPI = true;
    ++p;
  } else if (s[p] == '/') {
    isEnd = true;
    ++p;
  } else if (s[p] == '!') {
    if (L - p < 3) {
      if (std::memcmp(s + p, "!--", L - p) == 0) return tagUnknown;
    } else if (s[p + 1] == '-' && s[p + 2] == '-') {
      const std::size_t close = XML.find("-->", p + 3);
      if (close == std::string::npos) return tagUnknown;
      tag.Name.assign(s + p + 3, close - (p + 3));
      return FinishToken(tag, tagComment, close + 3);
    }
  }

  const std::size_t nameStart = p;
  while (p < L && !EndsName(s[p])) ++p;
  if (p >= L) return tagUnknown;
  if (isPI) {
    tag.Name.assign(1, '?');
    tag.Name.append(s + nameStart, p - nameStart);
  } else {
    tag.Name.assign(s + nameStart, p - nameStart);
  }

  Attributes.Clear();
  for (;;) {
    while (p < L && IsBlank(s[p])) ++p;
    if (p >= L) return tagUnknown;
    const char c = s[p];
    if (c == '/' || c == '>' || c == '?') break;
    const auto* eq = static_cast<const char*>(std::memchr(s + p, '=', L - p));
    if (!eq) return tagUnknown;
    std::size_t nameEnd = eq - s;
    const std::size_t attrStart = p;
    while (nameEnd > attrStart && IsBlank(s[nameEnd - 1])) --nameEnd;
    p = (eq - s) + 1;
    while (p < L && IsBlank(s[p])) ++p;
    if (p >= L) return tagUnknown;
    // A value opened by a single quote ends at the next single quote; any other opening
    // character (a double quote or not) is closed by a double quote.
    const char closing = s[p] == '\'' ? '\'' : '"';
    ++p;
    if (p >= L) return tagUnknown;
    const auto* q = static_cast<const char*>(std::memchr(s + p, closing, L - p));
    if (!q) return tagUnknown;
    Attributes.Add(std::string_view(s + attrStart, nameEnd - attrStart),
                   std::string_view(s + p, q - (s + p)));
    p = (q - s) + 1;
  }

  while (p < L && IsBlank(s[p])) ++p;
  if (p >= L) return tagUnknown;
  if (s[p] == '>') return FinishToken(tag, isEnd ? tagEnd : tagStart, p + 1);
  if (p + 1 >= L) return tagUnknown;
  if (s[p + 1] == '>') {
    if (s[p] == '?') return FinishToken(tag, tagPI, p + 2);
    if (s[p] == '/') return FinishToken(tag, tagFull, p + 2);
  }
  RaiseBadTagEnd(p + 1);
}

// True when the token just read ends the text read so far, or the line breaks after it
// run to within two characters of its end, while more of the stream is still to come.
bool TqxSAX::LineBreakCutByBlockEnd() const {
  if (FStreamPosition >= FStreamSize) return false;
  std::size_t i = FStringPosition;
  while (i < XML.size() && (XML[i] == '\r' || XML[i] == '\n')) ++i;
  return i == XML.size() || (i > FStringPosition && i + 2 > XML.size());
}

void TqxSAX::ParseBlock(const std::string& Data) {
  if (StopParsing) return;
  if (Data.empty()) {
    StopParsing = true;
    return;
  }
  XML.erase(0, FStringPosition);
  FStringPosition = 0;
  XML.append(Data);
  for (;;) {
    const std::size_t start = FStringPosition;
    if (ReadNextTag(CurrentTag) == tagUnknown) break;
    if (LineBreakCutByBlockEnd()) {
      // Read the token again with the next block, so that StreamPosition(qxsCurrent)
      // sees the whole line break after it.
      FStringPosition = start;
      FBlankRun = FTextScanned = 0;
      break;
    }
    const std::string& name = CurrentTag.Name;
    switch (CurrentTag.TagType) {
      case tagPI:
      case tagFull:
        StartElement(name, Attributes);
        EndElement(name);
        break;
      case tagStart:
        XMLStack.Push(name);
        StartElement(name, Attributes);
        break;
      case tagEnd:
        PopEndTag(name);
        EndElement(name);
        break;
      case tagComment: Comment(name); break;
      case tagText: Text(name); break;
      default: break;
    }
    TagRead(*this, CurrentTag);
    if (StopParsing) break;
  }
}

namespace {

bool AttributesMatch(const TAttributes& pattern, const TAttributes& token) {
  if (pattern.Count() != token.Count()) return false;
  for (std::size_t i = 0; i < pattern.Count(); ++i) {
    bool found = false;
    for (std::size_t j = 0; j < token.Count() && !found; ++j)
      found = pattern.Strings(i) == token.Strings(j);
    if (!found) return false;
  }
  return true;
}

}  // namespace

bool TqxSAX::ParseBlockFind(const std::string& Data, TqxSAXTag& findTag) {
  if (StopParsing) return false;
  if (Data.empty()) {
    StopParsing = true;
    return false;
  }
  XML.append(Data);
  for (;;) {
    const TqxSAXTagType kind = ReadNextTag(FToken);
    if (kind == tagStart) XMLStack.Push(FToken.Name);
    if (kind == tagEnd) PopEndTag(FToken.Name);
    if (findTag.TagType == tagNext) {
      if (kind == tagUnknown) FToken.Name.clear(), FToken.XML.clear();
      findTag.TagType = kind;
      findTag.Name = FToken.Name;
      findTag.XML = FToken.XML;
      if (findTag.Attributes) {
        findTag.Attributes->Clear();
        for (std::size_t i = 0; i < Attributes.Count(); ++i)
          findTag.Attributes->Add(Attributes.Strings(i));
      }
      return true;
    }
    if (kind == tagUnknown) return false;
    if (findTag.TagType != tagAny && findTag.TagType != kind) continue;
    if (findTag.Name != FToken.Name) continue;
    if (findTag.Attributes && !findTag.Attributes->Empty() &&
        !AttributesMatch(*findTag.Attributes, Attributes))
      continue;
    findTag.XML = FToken.XML;
    return true;
  }
}
