/*
 * Splits XML that arrives in blocks into tokens and reports them to handlers or to a searching
 * caller. Each block is appended to XML, and ReadNextTag, a state machine, reads one token at
 * FStringPosition, keeping its progress in FScan when the text runs out. ParseBlock passes every
 * finished token to the handlers; ParseBlockFind compares tokens with a wanted tag instead. Both
 * keep the open elements in XMLStack, which checks that end tags match and limits the depth.
 */
#include "framework/xml/qx_sax.h"

#include <algorithm>
#include <utility>

#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"

namespace {

const ResourceString SBadXML{"qx_sax.SBadXML", "Bad XML: "};
const ResourceString SMismatchedTagEnd{"qx_sax.SMismatchedTagEnd", "Mismatched tag end: \"%s\""};
const ResourceString SAttributeWithoutValue{"qx_sax.SAttributeWithoutValue",
                                            "Attribute \"%s\" of tag \"%s\" has no value"};
const ResourceString SUnreadableEncoding{"qx_sax.SUnreadableEncoding",
                                         "The text encoding \"%s\" cannot be read"};
const ResourceString SUndecodableByte{
    "qx_sax.SUndecodableByte", "Byte %s at position %s is no character of the encoding \"%s\""};
const ResourceString SValueWithoutQuotes{
    "qx_sax.SValueWithoutQuotes", "The value of attribute \"%s\" of tag \"%s\" is not in quotes"};

const ResourceString SNestedTooDeep{"qx_sax.SNestedTooDeep",
                                    "Elements nested deeper than %s levels"};

// Readers look at the element path for every tag: a bound on its depth keeps reading
// a file linear in its size however it nests.
constexpr std::size_t kMaxDepth = 1024;

inline bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// "=" is not among these; the scan of attribute names tests for it separately.
inline bool EndsName(char c)
{
  return IsBlank(c) || c == '/' || c == '>' || c == '?';
}

}  // namespace

TqxSAX::TqxSAX(TSAXStartElementMethod onStartElement, TSAXEndElementMethod onEndElement,
               TSAXTextMethod onText, TSAXCommentMethod onComment, TSAXTagReadMethod onTagRead)
    : OnStartElement(std::move(onStartElement)),
      OnEndElement(std::move(onEndElement)),
      OnText(std::move(onText)),
      OnComment(std::move(onComment)),
      OnTagRead(std::move(onTagRead)),
      FEncoding(&TTextEncoding::UTF8())
{
  // Both tags share the parser's one attribute list, which the next tag read overwrites.
  // Attributes needed for longer have to be copied.
  CurrentTag.Attributes = &Attributes;
  FToken.Attributes = &Attributes;
}

void TqxSAX::BeginOfParsing()
{
  XML.clear();
  FStringPosition = 0;
  FScan = TScan();
}

// This and the four methods after it pass an event to its handler; an event whose handler is not
// set is dropped.
void TqxSAX::StartElement(const std::string& Name, const TAttributes& Attrs)
{
  if (OnStartElement) OnStartElement(Name, Attrs);
}

void TqxSAX::EndElement(const std::string& Name)
{
  if (OnEndElement) OnEndElement(Name);
}

void TqxSAX::Text(const std::string& Text)
{
  if (OnText) OnText(Text);
}

void TqxSAX::Comment(const std::string& Comment)
{
  if (OnComment) OnComment(Comment);
}

void TqxSAX::TagRead(TqxSAX& theSAX, const TqxSAXTag& Tag)
{
  if (OnTagRead) OnTagRead(theSAX, Tag);
}

void TqxSAX::RaiseBadTagEnd(std::size_t position) const
{
  // The context is the 100 characters before the error and the character at it.
  std::size_t start = position;
  // Stepping back over UTF-8 continuation bytes (10xxxxxx) counts characters, not bytes, and keeps
  // the excerpt from starting inside one.
  for (int chars = 0; chars < 100 && start > 0; ++chars) {
    --start;
    while (start > 0 && (static_cast<unsigned char>(XML[start]) & 0xC0) == 0x80) --start;
  }
  std::size_t end = position + 1;
  while (end < XML.size() && (static_cast<unsigned char>(XML[end]) & 0xC0) == 0x80) ++end;
  throw EqxSAX(SBadXML.str() + "\r\n" + XML.substr(start, end - start));
}

void TqxSAX::RaiseUnreadableEncoding() const
{
  throw EqxSAX(SBadXML.str() + Format(SUnreadableEncoding.str(), {FUnreadEncoding}));
}

void TqxSAX::RaiseUndecodableByte(const ETextDecoding& error, int64_t position) const
{
  static const char* digits = "0123456789ABCDEF";
  // The high and low four bits each pick a digit: 233 gives 14 and 9, so "0xE9".
  const std::string byte = {'0', 'x', digits[error.Byte >> 4], digits[error.Byte & 15]};
  throw EqxSAX(SBadXML.str() +
               Format(SUndecodableByte.str(), {byte, std::to_string(position), error.Encoding}));
}

void TqxSAX::PushStartTag(const std::string& name)
{
  // The test comes before the push, so 1024 elements may be open at once and the next one raises.
  if (XMLStack.Count() >= kMaxDepth)
    throw EqxSAX(SBadXML.str() + Format(SNestedTooDeep.str(), {std::to_string(kMaxDepth)}));
  XMLStack.Push(name);
}

void TqxSAX::PopEndTag(const std::string& name)
{
  // The count is tested first because an end tag may come with no element open; that is reported
  // as a mismatch too.
  if (XMLStack.Count() == 0 || XMLStack.Top() != name)
    throw EqxSAX(SBadXML.str() + Format(SMismatchedTagEnd.str(), {name}));
  XMLStack.Pop();
}

TqxSAXTagType TqxSAX::FinishToken(TqxSAXTag& tag, TqxSAXTagType kind, std::size_t end)
{
  tag.TagType = kind;
  // The copy starts at FStringPosition, so it includes the blanks skipped before the token. It has
  // to be taken before the position moves on.
  tag.XML.assign(XML, FStringPosition, end - FStringPosition);
  FStringPosition = end;
  FScan = TScan();
  return kind;
}

void TqxSAX::RaiseBadAttribute(const ResourceString& message) const
{
  const std::size_t b = FStringPosition;
  // The offsets in FScan count from FStringPosition, so this works only while the tag is still
  // being read and after attributeEnd has been set.
  const std::string tagName = XML.substr(b + FScan.nameStart, FScan.nameEnd - FScan.nameStart);
  const std::string attribute = XML.substr(b + FScan.start, FScan.attributeEnd - FScan.start);
  throw EqxSAX(SBadXML.str() + Format(message.str(), {attribute, tagName}));
}

namespace {

constexpr std::string_view kCData = "<![CDATA[";

// True when the text at p is a prefix of `what` cut by the end of the buffer.
bool CutPrefixOf(const char* s, std::size_t p, std::size_t L, std::string_view what)
{
  // With "<!-" left in the buffer and "<!--" wanted this is true: the next block decides. When all
  // of the wanted text is there it is false, and the caller tests for it separately.
  return L - p < what.size() && std::string_view(s + p, L - p) == what.substr(0, L - p);
}

// Character data from the file: CDATA sections give their content escaped, so that
// readers, which unescape every text, get it back as it was written.
std::string TextWithCData(std::string_view raw)
{
  std::string text;
  for (;;) {
    const std::size_t open = raw.find(kCData);
    if (open == std::string_view::npos) return text.append(raw);
    text.append(raw.substr(0, open));
    raw.remove_prefix(open + kCData.size());
    // ReadNextTag passes text on only after it has found the "]]>" of each section, so the search
    // succeeds. Without that, close + 3 would wrap round.
    const std::size_t close = raw.find("]]>");
    text += XMLEscape(std::string(raw.substr(0, close)));
    raw.remove_prefix(close + 3);
  }
}

}  // namespace

// Reads one token at FStringPosition. An incomplete token gives tagUnknown and leaves
// FStringPosition where it was; FScan keeps how far the token was read, so that the
// next block goes on from there and a long token is scanned once whatever its length.
// Processing instructions other than the XML declaration, and document type
// declarations, are skipped.
TqxSAXTagType TqxSAX::ReadNextTag(TqxSAXTag& tag)
{
  tag.TagType = tagUnknown;
  const char* s = XML.data();
  const std::size_t L = XML.size();
  TScan& k = FScan;
  std::size_t b = FStringPosition;
  // Scan offsets are kept relative to the token's start, so they stay valid when ParseBlock erases
  // the text before it.
  std::size_t p = b + k.at;
  const auto suspend = [&](std::size_t resume) {
    k.at = resume - b;
    return tagUnknown;
  };
  // The scans, which count the characters they look at.
  const auto scanWhile = [&](auto goesOn) {
    const std::size_t from = p;
    while (p < L && goesOn(s[p])) ++p;
    FScanned += p - from + (p < L);
    return p < L;
  };
  const auto skipBlanks = [&] { return scanWhile(IsBlank); };
  const auto find = [&](std::string_view what) {
    const std::size_t at = what.size() == 1 ? XML.find(what[0], p) : XML.find(what, p);
    FScanned += (at == std::string::npos ? L : at + what.size()) - p;
    return at;
  };
  for (;;) {
    switch (k.phase) {
      case TScan::Blanks:
        if (!skipBlanks()) return suspend(p);
        k.start = p - b;
        if (s[p] != '<') {
          // Leading blanks are not part of the text, trailing ones are: "  hi <b>" gives "hi ".
          // Blanks alone between two tags give no text token.
          k.phase = TScan::Text;
        } else if (p + 1 >= L || CutPrefixOf(s, p, L, "<!--") || CutPrefixOf(s, p, L, kCData)) {
          // A "<" at the very end, or a cut "<!--" or "<![CDATA[", cannot be classified yet. The
          // phase stays at Blanks, so the same "<" is looked at again with the next block.
          return suspend(p);
        } else if (s[p + 1] == '?' || s[p + 1] == '/') {
          k.isPI = s[p + 1] == '?';
          k.isEnd = s[p + 1] == '/';
          p += 2;
          k.phase = TScan::Name;
        } else if (std::string_view(s + p, L - p).starts_with("<!--")) {
          p += 4;
          k.phase = TScan::Comment;
        } else if (std::string_view(s + p, L - p).starts_with(kCData)) {
          // The position stays on the "<", so that the Text phase finds the section itself and
          // sets hasCData.
          k.phase = TScan::Text;
        } else {
          ++p;
          k.phase = TScan::Name;
        }
        // For a comment this is where its content starts; for a tag it is the name, after "<",
        // "</" or "<?".
        k.nameStart = p - b;
        break;
      case TScan::Text: {
        const std::size_t lt = find("<");
        // Text is complete only when the next "<" is seen, so text at the end of the buffer waits
        // for more.
        if (lt == std::string::npos) return suspend(L);
        p = lt;
        if (CutPrefixOf(s, p, L, kCData)) return suspend(p);
        if (!std::string_view(s + p, L - p).starts_with(kCData)) {
          const std::string_view raw(s + b + k.start, p - (b + k.start));
          if (k.hasCData)
            tag.Name = TextWithCData(raw);
          else
            tag.Name.assign(raw);
          return FinishToken(tag, tagText, p);
        }
        // The section stays part of the current text token: "a<![CDATA[b]]>c" is reported as one
        // text, not three.
        k.hasCData = true;
        p += kCData.size();
        k.phase = TScan::CData;
        break;
      }
      case TScan::CData: {
        const std::size_t close = find("]]>");
        if (close == std::string::npos) return suspend(std::max(p, L - 2));
        p = close + 3;
        k.phase = TScan::Text;
        break;
      }
      case TScan::Comment: {
        const std::size_t close = find("-->");
        // The last two characters may be the start of a cut "-->", so they are searched again. The
        // lower limit p keeps the dashes of "<!--" from counting as part of the end: "<!--"
        // followed by "->" in the next block is not a closed comment.
        if (close == std::string::npos) return suspend(std::max(p, L - 2));
        tag.Name.assign(s + b + k.nameStart, close - (b + k.nameStart));
        return FinishToken(tag, tagComment, close + 3);
      }
      case TScan::Name: {
        if (!scanWhile([](char c) { return !EndsName(c); })) return suspend(p);
        k.nameEnd = p - b;
        const std::string_view name(s + b + k.nameStart, k.nameEnd - k.nameStart);
        if (k.isPI && name != "xml") {
          k.phase = TScan::SkippedPI;
          break;
        }
        if (!k.isPI && !k.isEnd && name == "!DOCTYPE") {
          k.phase = TScan::SkippedDoctype;
          break;
        }
        // Cleared once per tag, when its name is complete. A tag resumed in a later block
        // continues from its saved phase and so keeps the attributes already read.
        Attributes.Clear();
        k.phase = TScan::BeforeAttribute;
        break;
      }
      case TScan::SkippedPI: {
        const std::size_t close = find("?>");
        if (close == std::string::npos) return suspend(std::max(p, L - 1));
        // The start b has to move along with FStringPosition, since later offsets count from it.
        // The skipped instruction is therefore not in the XML of the next token either.
        FStringPosition = b = p = close + 2;
        k = TScan();
        break;
      }
      case TScan::SkippedDoctype:
        // The declaration ends at the first ">" outside its bracketed internal subset.
        if (k.inSubset) {
          if (!scanWhile([](char c) { return c != ']'; })) return suspend(p);
          k.inSubset = false;
          ++p;
          break;
        }
        if (!scanWhile([](char c) { return c != '[' && c != '>'; })) return suspend(p);
        if (s[p] == '[') {
          k.inSubset = true;
          ++p;
          break;
        }
        FStringPosition = b = p = p + 1;
        k = TScan();
        break;
      case TScan::BeforeAttribute:
        if (!skipBlanks()) return suspend(p);
        if (s[p] == '/' || s[p] == '>' || s[p] == '?') {
          k.phase = TScan::TagEnd;
        } else {
          k.start = p - b;
          k.phase = TScan::AttributeName;
        }
        break;
      case TScan::AttributeName:
        // A name ends at its "="; a tag's attributes end at its ">".
        if (!scanWhile([](char c) { return c != '=' && !EndsName(c); })) return suspend(p);
        k.attributeEnd = p - b;
        // A name followed directly by "/", ">" or "?" has no value, as in <a b>. After a blank the
        // "=" may still come, which the next phase checks.
        if (s[p] != '=' && !IsBlank(s[p])) RaiseBadAttribute(SAttributeWithoutValue);
        k.phase = TScan::BeforeEquals;
        break;
      case TScan::BeforeEquals:
        if (!skipBlanks()) return suspend(p);
        if (s[p] != '=') RaiseBadAttribute(SAttributeWithoutValue);
        ++p;
        k.phase = TScan::BeforeValue;
        break;
      case TScan::BeforeValue:
        if (!skipBlanks()) return suspend(p);
        if (s[p] != '"' && s[p] != '\'') RaiseBadAttribute(SValueWithoutQuotes);
        k.closing = s[p];
        k.valueStart = ++p - b;
        k.phase = TScan::Value;
        break;
      case TScan::Value: {
        // Only the kind of quote that opened the value closes it, so the other kind and ">" may
        // stand inside.
        const std::size_t q = find(std::string_view(&k.closing, 1));
        if (q == std::string::npos) return suspend(L);
        Attributes.Add(std::string_view(s + b + k.start, k.attributeEnd - k.start),
                       std::string_view(s + b + k.valueStart, q - (b + k.valueStart)));
        p = q + 1;
        k.phase = TScan::BeforeAttribute;
        break;
      }
      case TScan::TagEnd:
        if (!skipBlanks()) return suspend(p);
        // "/" and "?" need the character after them to be understood; if the block ends here, the
        // scan waits for it.
        if (s[p] != '>' && p + 1 >= L) return suspend(p);
        // The question mark stays in the name, so the declaration is reported as "?xml" and
        // differs from an element named "xml".
        if (k.isPI)
          tag.Name.assign(1, '?');
        else
          tag.Name.clear();
        tag.Name.append(s + b + k.nameStart, k.nameEnd - k.nameStart);
        if (s[p] == '>') return FinishToken(tag, k.isEnd ? tagEnd : tagStart, p + 1);
        if (s[p + 1] == '>') {
          if (s[p] == '?') return FinishToken(tag, tagPI, p + 2);
          if (s[p] == '/') return FinishToken(tag, tagFull, p + 2);
        }
        // Reached when "/" or "?" is not followed directly by ">", as in "<a / >"; the error
        // excerpt ends at the character after it.
        RaiseBadTagEnd(p + 1);
    }
  }
}

// True when the token just read ends the text read so far, or the line breaks after it
// run to within two characters of its end, while more of the stream is still to come.
bool TqxSAX::LineBreakCutByBlockEnd() const
{
  // At the end of the stream no further block would complete the line break, so the last token
  // must not be held back.
  if (FStreamPosition >= FStreamSize) return false;
  std::size_t i = FStringPosition;
  while (i < XML.size() && (XML[i] == '\r' || XML[i] == '\n')) ++i;
  return i == XML.size() || (i > FStringPosition && i + 2 > XML.size());
}

void TqxSAX::ParseBlock(const std::string& Data)
{
  if (StopParsing) return;
  // An empty block marks the end of the input; later calls then return at once.
  if (Data.empty()) {
    StopParsing = true;
    return;
  }
  // Text already read is dropped, so the buffer keeps just the unfinished or held-back token and
  // what follows it.
  XML.erase(0, FStringPosition);
  FStringPosition = 0;
  XML.append(Data);
  for (;;) {
    // FinishToken moves FStringPosition past the token, so the start is saved here for reading it
    // again.
    const std::size_t start = FStringPosition;
    if (ReadNextTag(CurrentTag) == tagUnknown) break;
    if (LineBreakCutByBlockEnd()) {
      // Read the token again with the next block, so that StreamPosition(qxsCurrent)
      // sees the whole line break after it.
      FStringPosition = start;
      FScan = TScan();
      break;
    }
    const std::string& name = CurrentTag.Name;
    switch (CurrentTag.TagType) {
      case tagPI:
      case tagFull:
        // An element closed in its own tag gets both events but never enters XMLStack, so during
        // them the top of the stack is its parent.
        StartElement(name, Attributes);
        EndElement(name);
        break;
      case tagStart:
        // Pushed before the event and, for an end tag, popped before it: a start handler finds the
        // element on the stack, an end handler finds it already gone. A mismatched end tag raises
        // before its handler runs.
        PushStartTag(name);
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
    // A handler may set StopParsing; the tokens after the current one then stay unread.
    if (StopParsing) break;
  }
}

namespace {

bool AttributesMatch(const TAttributes& pattern, const TAttributes& token)
{
  // With equal counts, the order of the attributes does not matter: a="1" b="2" matches b="2"
  // a="1".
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

bool TqxSAX::ParseBlockFind(const std::string& Data, TqxSAXTag& findTag)
{
  if (StopParsing) return false;
  if (Data.empty()) {
    StopParsing = true;
    return false;
  }
  XML.append(Data);
  for (;;) {
    const TqxSAXTagType kind = ReadNextTag(FToken);
    // The stack follows every token read, including those that do not match, so that nesting stays
    // right during a search.
    if (kind == tagStart) PushStartTag(FToken.Name);
    if (kind == tagEnd) PopEndTag(FToken.Name);
    if (findTag.TagType == tagNext) {
      // FToken still holds the previous token here, so its name and XML are cleared. For tagNext
      // the answer is true even without a complete token; the type tagUnknown tells the caller so.
      if (kind == tagUnknown) FToken.Name.clear(), FToken.XML.clear();
      // This overwrites tagNext, so the caller has to set it again before asking for another
      // token.
      findTag.TagType = kind;
      findTag.Name = FToken.Name;
      findTag.XML = FToken.XML;
      if (findTag.Attributes) {
        // The caller's list has to be separate from the parser's own, which this would otherwise
        // empty before the copy.
        findTag.Attributes->Clear();
        for (std::size_t i = 0; i < Attributes.Count(); ++i)
          findTag.Attributes->Add(Attributes.Strings(i));
      }
      return true;
    }
    if (kind == tagUnknown) return false;
    if (findTag.TagType != tagAny && findTag.TagType != kind) continue;
    if (findTag.Name != FToken.Name) continue;
    // A null or empty attribute list accepts a token with whatever attributes it has. The name has
    // to match even for tagAny.
    if (findTag.Attributes && !findTag.Attributes->Empty() &&
        !AttributesMatch(*findTag.Attributes, Attributes))
      continue;
    findTag.XML = FToken.XML;
    return true;
  }
}
