#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "framework/xml/text_encoding.h"
#include "framework/xml/xml_escape.h"
#include "framework/xml/xml_lists.h"

// The program's streaming XML reader: every XML file goes through it.
//
// The stream is read in blocks of at most 64 KiB, decoded to UTF-8 and cut into tokens
// (declarations and processing instructions, start, end and empty-element tags,
// comments, character data). For each token the parser calls its owner's event methods;
// the stack of open elements gives the element path. Text and attribute values are
// delivered raw: readers unescape them with XMLUnescape; a CDATA section is read as text
// and delivered escaped, so that unescaping gives its characters back. Processing
// instructions other than the XML declaration are skipped. The byte-order mark is not
// text. Malformed tags, an encoding that cannot be read and bytes that are no characters
// of the encoding raise EqxSAX; a stream shorter than 4 bytes gives no events.

enum TEncodingType { encUnknown, encOther, encUTF8, encUTF16, encUTF16BE, encASCII };

// tagUnknown: no complete token (end of the buffer reached). tagAny and tagNext are used
// only in search patterns: a token of any kind, and the next token whatever it is.
enum TqxSAXTagType {
  tagPI,
  tagStart,
  tagEnd,
  tagFull,
  tagComment,
  tagText,
  tagUnknown,
  tagAny,
  tagNext
};

// qxsCurrent: the position after the current token; qxsPrevious: at its start.
enum TStreamPositionFlag { qxsCurrent, qxsPrevious };

struct TqxSAXTag {
  TqxSAXTagType TagType = tagUnknown;
  // Element name; "?" + target for a processing instruction ("?xml" for the
  // declaration); the text of a comment or of character data.
  std::string Name;
  // Not owned. In tokens from the parser: the parser's own list, refilled for every tag.
  TAttributes* Attributes = nullptr;
  // Raw text of the token, with the white space that preceded it.
  std::string XML;
  // Set to -1 when a search starts; otherwise not filled by the parser.
  int64_t Position = 0;
};

// Malformed XML. Messages begin with "Bad XML: ".
class EqxSAX : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TqxSAX;
class ResourceString;
using TSAXStartElementMethod =
    std::function<void(const std::string& Name, const TAttributes& Attributes)>;
using TSAXEndElementMethod = std::function<void(const std::string& Name)>;
using TSAXTextMethod = std::function<void(const std::string& Text)>;
using TSAXCommentMethod = std::function<void(const std::string& Comment)>;
using TSAXTagReadMethod = std::function<void(TqxSAX& theSAX, const TqxSAXTag& Tag)>;

// One parser object serves one ParseStream or ParseStreamFind; once StopParsing is set
// it stays set. Used by the thread that created it.
class TqxSAX {
public:
  TqxSAX(TSAXStartElementMethod onStartElement, TSAXEndElementMethod onEndElement,
         TSAXTextMethod onText, TSAXCommentMethod onComment, TSAXTagReadMethod onTagRead);

  // Parses the stream from its current position (after the byte-order mark) to its end,
  // or until an event sets StopParsing, calling the events. Elements left open and an
  // incomplete last token are dropped without error. Raises EqxSAX on a malformed tag, an
  // attribute without a quoted value, a mismatched end tag, elements nested deeper than
  // 1024 levels, an encoding it cannot read or a byte that is no character of the
  // encoding (events already called stay called).
  // The stream is not owned; afterwards it stands after the last block read.
  void ParseStream(std::istream* Stream);
  // Reads the stream from its first byte until a token matches findTag (kind unless
  // tagAny, exact name, and when findTag.Attributes is given and not empty the same set
  // of attribute items); on a match findTag.XML holds the token's raw text. With
  // tagNext the first token matches and its kind, name, raw text and attributes (into
  // findTag.Attributes, which the caller supplies) are copied. Calls no events; raises
  // EqxSAX as ParseStream does.
  void ParseStreamFind(std::istream* Stream, TqxSAXTag& findTag);

  // Detects the encoding from the leading bytes and the declaration; BOMLength gets the
  // length of the byte-order mark. A missing declaration, or one without an encoding
  // attribute, means UTF-8; any other character set the declaration names that the
  // system reads (TTextEncoding::Named) gives encASCII, and Encoding() tells which. encOther for an
  // encoding that cannot be read, one that contradicts the byte-order mark, or a stream shorter
  // than 4 bytes. Restores the stream position; never raises.
  TEncodingType GetEncodingFromStream(std::istream& Stream, int& BOMLength);

  // The per-block steps of the two parse methods; an empty Data sets StopParsing.
  void ParseBlock(const std::string& Data);
  bool ParseBlockFind(const std::string& Data, TqxSAXTag& findTag);

  // Byte position in the stream after (qxsCurrent) or at the start of (qxsPrevious) the
  // current token, skipping the line break after it or before it, so that in a file with
  // one tag per line these are the starts of the next and of the current line. Called
  // from OnTagRead or after ParseStreamFind (then qxsPrevious is just after the match).
  int64_t StreamPosition(TStreamPositionFlag theFlag) const;

  void BeginOfParsing();
  void EndOfParsing() {}

  void StartElement(const std::string& Name, const TAttributes& Attrs);
  void EndElement(const std::string& Name);
  void Text(const std::string& Text);
  void Comment(const std::string& Comment);
  void TagRead(TqxSAX& theSAX, const TqxSAXTag& Tag);

  // Characters the tokeniser's scans have looked at. As a token cut by block ends is read
  // on from where the last block ended, this stays about the length of the text however
  // long its tokens.
  uint64_t ScannedCharacters() const { return FScanned; }

  // The encoding the stream is read in, once GetEncodingFromStream has found it.
  const TTextEncoding& Encoding() const { return *FEncoding; }

  // The shared encoding object of a kind; nullptr for encUnknown and encOther.
  static const TTextEncoding* GetEncoding(TEncodingType anEnc);
  // The declaration "<?xml version="1.0" encoding="NAME" ?>" for a code page: UTF-16,
  // WINDOWS-1250..1258, ISO-8859-1..9, -13, -15, UTF-8; empty for any other. For an
  // encoding of a named character set, NAME is its name.
  static std::string XMLDeclaration(int codePage);
  static std::string XMLDeclaration(const TTextEncoding& theEncoding);

  // The text being tokenised: the unconsumed rest of earlier blocks and the newest block.
  std::string XML;
  // The attributes of the latest tag.
  TAttributes Attributes;
  // Set by an event to end the parse; set by the parser at the end of the stream.
  bool StopParsing = false;
  // Names of the open elements; DelimitedText() is the element path.
  TStringStack XMLStack;
  // The token being reported.
  TqxSAXTag CurrentTag;

  TSAXStartElementMethod OnStartElement;
  TSAXEndElementMethod OnEndElement;
  TSAXTextMethod OnText;
  TSAXCommentMethod OnComment;
  TSAXTagReadMethod OnTagRead;

private:
  TqxSAXTagType ReadNextTag(TqxSAXTag& tag);
  TqxSAXTagType FinishToken(TqxSAXTag& tag, TqxSAXTagType kind, std::size_t end);
  [[noreturn]] void RaiseBadTagEnd(std::size_t position) const;
  [[noreturn]] void RaiseBadAttribute(const ResourceString& message) const;
  [[noreturn]] void RaiseUnreadableEncoding() const;
  [[noreturn]] void RaiseUndecodableByte(const ETextDecoding& error, int64_t position) const;
  void PushStartTag(const std::string& name);
  void PopEndTag(const std::string& name);
  bool LineBreakCutByBlockEnd() const;
  void ReadNextBlock();
  bool StartReading(std::istream* Stream);

  const TTextEncoding* FEncoding;
  int FBOMlength = 0;
  // The encoding the detection could not read, for the error of the parse.
  std::string FUnreadEncoding;
  int64_t FStreamSize = 0;
  int64_t FStreamPosition = 0;
  int FNumBytesRead = 0;
  // 0-based index in XML of the first character not yet consumed.
  std::size_t FStringPosition = 0;
  // How far the token at FStringPosition has been read, so that reading goes on there
  // when the next block comes in. Offsets count from FStringPosition.
  struct TScan {
    enum TPhase {
      Blanks,
      Text,
      CData,
      Comment,
      Name,
      SkippedPI,
      SkippedDoctype,
      BeforeAttribute,
      AttributeName,
      BeforeEquals,
      BeforeValue,
      Value,
      TagEnd
    };
    TPhase phase = Blanks;
    std::size_t at = 0;  // where reading goes on
    std::size_t start = 0;  // start of the text, or of the attribute being read
    std::size_t nameStart = 0, nameEnd = 0;  // the tag's name, or the comment's text
    std::size_t attributeEnd = 0, valueStart = 0;
    bool isPI = false, isEnd = false, hasCData = false, inSubset = false;
    char closing = '"';
  };
  TScan FScan;
  uint64_t FScanned = 0;
  std::istream* FStream = nullptr;
  std::string XMLStr;
  std::string FBlock;
  TqxSAXTag FToken;
};
