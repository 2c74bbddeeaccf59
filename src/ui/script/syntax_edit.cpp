/*
 * Keeps a script as a list of lines and edits it through a caret and an anchor, the selection
 * being whatever lies between the two. Key presses change the lines directly or by way of the
 * selection, while undo replays recorded steps through InsertText and DeleteSelectedText with
 * recording switched off. After an edit the per-line comment states are brought up to date first,
 * because painting starts the lexer from the state of the top visible line, and then the frame's
 * scroll bars and the widget are refreshed. Code throughout indexes the caret's line without a
 * check, so the list must hold at least one line and the caret must stay on an existing one.
 */
#include "ui/script/syntax_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "framework/files/file_io.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "script/lexer.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_scheme.h"

namespace {

// The captions of the undo steps.
const ResourceString SUndoDelete{"syntaxedit.SUndoDelete", "Undo deleting text \"%s\""};
const ResourceString SUndoLineBreak{"syntaxedit.SUndoLineBreak", "Undo inserting a line break"};
const ResourceString SUndoInsert{"syntaxedit.SUndoInsert", "Undo inserting \"%s\""};
const ResourceString SUndoCaret{"syntaxedit.SUndoCaret", "Undo movement of text cursor"};
const ResourceString SUndoSelect{"syntaxedit.SUndoSelect", "Undo selecting text"};
const ResourceString SUndoTyping{"syntaxedit.SUndoTyping", "Undo typing \"%s\""};
const ResourceString SUndoBackspace{"syntaxedit.SUndoBackspace", "Undo backspace, erasing \"%s\""};

// The furthest column for the Right key and for horizontal scrolling. It equals
// TSyntaxCombo::kColumns, the range of the horizontal bar, so the two have to change together.
constexpr int32_t kMaxCaretColumn = 2000;

// Control characters count as blank too. The cast matters where char is signed: the bytes of a
// multi-byte character would be negative there and pass for blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string TrimRight(const std::string& s)
{
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

// Only ASCII letters, digits and the underscore belong to a word, so an accented letter ends the
// word that a double click selects.
bool IsWordChar(char32_t c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A column is a character: a text's width in columns, and the byte of a line where a
// column starts (the line's end for a column at or beyond it), so that no edit lands
// inside a character.
int32_t Columns(std::string_view text)
{
  return static_cast<int32_t>(CodePointCount(text));
}

// Steps over a lead byte and then its continuation bytes (10xxxxxx). In "aéb", stored as 61 C3 A9
// 62, column 2 gives byte 3, and column 3 or more gives 4, the line's end.
size_t ByteAt(const std::string& line, int32_t column)
{
  size_t at = 0;
  for (int32_t k = 0; k < column && at < line.size(); ++k) {
    ++at;
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// Spaces that widen the line to the column.
void PadTo(std::string& line, int32_t column)
{
  const int32_t width = Columns(line);
  if (width < column) line.append(static_cast<size_t>(column - width), ' ');
}

// The text split at CR LF, CR or LF; a text ending in a break has an empty last part.
std::vector<std::string> SplitParts(const std::string& text)
{
  // Starting with one part means the result is never empty: InsertText can use parts[0] unchecked,
  // and an empty file still loads as one empty line.
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // The LF of a CR LF pair is skipped, or the pair would give two breaks.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      parts.emplace_back();
    } else {
      parts.back() += text[i];
    }
  }
  return parts;
}

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no overlong form,
// no surrogate and nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes)
{
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 1;
    char32_t low = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 are left out because they could only begin overlong forms. For the same kind of
    // reason the four-byte leads stop at F4, as F5 and above lie beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      low = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid, and the test also keeps the loop below
    // within the bytes.
    if (i + length > bytes.size()) return false;
    // Keeps the payload bits of the lead byte: the mask is 1F for two bytes, 0F for three and 07
    // for four.
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // low is the smallest value that needs this length, so E0 80 80, which decodes to 0, fails
    // against 0x800. ED A0 80 decodes to D800 and fails as a surrogate.
    if (c < low || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The text of an undo step as its caption shows it. A CR becomes a pilcrow and an LF is dropped,
// so CR LF gives a single mark. Above 50 characters the text is cut to 45 plus three dots; one of
// exactly 50 stays whole.
std::string UndoShown(const std::string& str)
{
  std::string shown;
  for (char c : str) {
    if (c == '\r') shown += "\xC2\xB6";
    else if (c != '\n') shown += c;
  }
  if (CodePointCount(shown) > 50) {
    // The first 45 characters, cut at a character boundary.
    size_t bytes = 0;
    for (size_t count = 0; bytes < shown.size() && count < 45; ++count) {
      ++bytes;
      while (bytes < shown.size() && (static_cast<unsigned char>(shown[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    shown = shown.substr(0, bytes) + "...";
  }
  return shown;
}

}  // namespace

// The line states are built here for the one empty line the editor starts with, since DrawTextArea
// paints nothing while there are none.
TSyntaxEdit::TSyntaxEdit(TSyntaxCombo* frame) : QWidget(frame), frame_(frame)
{
  setCursor(Qt::IBeamCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not erase the background of such a widget, so paintEvent has to fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled);
  MeasureFont();
  UpdateLineFlags(-1);
}

void TSyntaxEdit::SetTheFont(const QFont& font)
{
  setFont(font);
  MeasureFont();
  // This width lasts until the next paint, where MeasureFont derives it again from the number of
  // lines.
  fGutterWidth = 2 * fAveCharWidth + (fAveCharWidth / 2) * 2;
  update();
}

// Derives the cell size and the gutter width from the font and the line count. With 250 lines and
// digits 8 pixels wide, the gutter is 3 * 8 + 8 = 32 pixels; at least two digits are provided for,
// so that it does not change width at the tenth line.
void TSyntaxEdit::MeasureFont()
{
  const QFontMetrics metrics(font());
  // The extra spacing is rounded down to an even number, so half of it can go above the text, as
  // drawPiece does.
  fTextHeight = metrics.height() + (fExtraLineSpacing / 2) * 2;
  // At least 1, because pixel positions and the number of visible columns are found by dividing by
  // this width.
  fAveCharWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('x')));
  f8Width = fAveCharWidth;
  for (char d = '0'; d <= '9'; ++d) f8Width = std::max(f8Width, metrics.horizontalAdvance(QLatin1Char(d)));
  int32_t digits = 1;
  for (size_t n = fLines.size(); n >= 10; n /= 10) ++digits;
  fGutterWidth = std::max(digits, 2) * f8Width + (f8Width / 2) * 2;
}

// -- files

void TSyntaxEdit::LoadFromFile(const std::string& fileName)
{
  // Old positions may lie beyond the end of the new text, so they return to the start.
  fCaretX = fCaretY = fSelectionX = fSelectionY = fTopLine = fLeftPosition = 0;
  const std::string bytes = ReadWholeFile(fileName);
  std::string text;
  // The marks are tested before the contents. A file of plain ASCII, or an empty one, has no mark
  // and is valid UTF-8, so it is later saved without a mark.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    encoding_ = TScriptEncoding::utf8;
    text = bytes.substr(3);
  } else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
    encoding_ = TScriptEncoding::utf16le;
    text = Utf16ToUtf8(std::string_view(bytes).substr(2), false);
  } else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) {
    encoding_ = TScriptEncoding::utf16be;
    text = Utf16ToUtf8(std::string_view(bytes).substr(2), true);
  } else if (IsValidUtf8(bytes)) {
    encoding_ = TScriptEncoding::utf8NoMark;
    text = bytes;
  } else {
    encoding_ = TScriptEncoding::ansi;
    text = AnsiToUtf8(bytes);
  }
  std::vector<std::string> lines = SplitParts(text);
  // The break that ends the last line leaves an empty part, which is not a line of its own. The
  // size test keeps the single line of an empty file.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  for (std::string& line : lines) line = TrimRight(line);
  fLines = std::move(lines);
  fDirty = false;
  // The recorded steps hold positions in the former text and would edit the wrong places in the
  // new one.
  fUndoArray.clear();
  UpdateLineFlags(-1);
  Changed();
}

// Works on a local copy of the encoding and stores it only after the write, so a failed write
// leaves both the remembered encoding and the dirty flag as they were.
void TSyntaxEdit::SaveToFile(const std::string& fileName)
{
  std::string text;
  for (const std::string& line : fLines) text += line + "\r\n";
  std::string bytes;
  TScriptEncoding encoding = encoding_;
  if (encoding == TScriptEncoding::ansi) {
    bool lossless = true;
    bytes = Utf8ToAnsi(text, &lossless);
    if (!lossless) encoding = TScriptEncoding::utf8;
  }
  switch (encoding) {
    case TScriptEncoding::utf8: bytes = "\xEF\xBB\xBF" + text; break;
    case TScriptEncoding::utf8NoMark: bytes = text; break;
    case TScriptEncoding::utf16le: bytes = "\xFF\xFE" + Utf8ToUtf16(text, false); break;
    case TScriptEncoding::utf16be: bytes = "\xFE\xFF" + Utf8ToUtf16(text, true); break;
    // The bytes were already made by the conversion above.
    case TScriptEncoding::ansi: break;
  }
  WriteFileAtomically(fileName, bytes);
  // After a fallback to UTF-8 the editor stays with UTF-8 for later saves.
  encoding_ = encoding;
  fDirty = false;
}

// -- selection and editing

TSyntaxEdit::TOrdered TSyntaxEdit::OrderedSelection() const
{
  if (fSelectionY < fCaretY || (fSelectionY == fCaretY && fSelectionX < fCaretX))
    return {fSelectionX, fSelectionY, fCaretX, fCaretY};
  return {fCaretX, fCaretY, fSelectionX, fSelectionY};
}

void TSyntaxEdit::SelectAllText()
{
  fSelectionX = fSelectionY = 0;
  fCaretY = static_cast<int32_t>(fLines.size()) - 1;
  fCaretX = Columns(fLines.back());
  update();
}

std::string TSyntaxEdit::SelectedText() const
{
  if (!HasSelection()) return {};
  const TOrdered s = OrderedSelection();
  // Columns beyond the line's end yield no text: columns 5 to 8 of "abc" give an empty string,
  // though HasSelection is true.
  auto part = [this](int32_t line, int32_t from, int32_t to) {
    const std::string& text = fLines[static_cast<size_t>(line)];
    const size_t a = ByteAt(text, from);
    const size_t b = ByteAt(text, std::max(to, from));
    return text.substr(a, b - a);
  };
  if (s.startY == s.endY) return part(s.startY, s.startX, s.endX);
  // A column no line reaches, which ByteAt turns into the line's end.
  std::string result = part(s.startY, s.startX, 1 << 30);
  for (int32_t line = s.startY + 1; line < s.endY; ++line) result += "\r\n" + fLines[static_cast<size_t>(line)];
  result += "\r\n" + part(s.endY, 0, s.endX);
  return result;
}

// Replaces the selection by the text and leaves the caret behind it with nothing selected.
// Inserting "x\ny" at column 2 of "abcd" gives "abx" and "ycd" with the caret at column 1 of the
// second line. An empty text returns before the selection is touched.
void TSyntaxEdit::InsertText(const std::string& text, bool nowUndoing)
{
  if (text.empty()) return;
  // Has to come before the line is looked up: it moves the caret to the start of the selection and
  // may erase lines.
  DeleteSelectedText(nowUndoing);
  std::string& line = fLines[static_cast<size_t>(fCaretY)];
  int32_t startX = fCaretX;
  const int32_t startY = fCaretY;
  std::string padding;
  // Spaces that fill virtual space belong to the undo step. For "ab" with the caret at column 5,
  // inserting "x" records three spaces and "x" from column 2 to 6, so undoing it leaves "ab"
  // again.
  if (const int32_t width = Columns(line); width < fCaretX) {
    padding.assign(static_cast<size_t>(fCaretX - width), ' ');
    startX = width;
    line += padding;
  }
  const size_t cut = ByteAt(line, fCaretX);
  const std::string tail = line.substr(cut);
  line.erase(cut);
  const std::vector<std::string> parts = SplitParts(text);
  line += parts[0];
  for (size_t k = 1; k < parts.size(); ++k) {
    ++fCaretY;
    // Inserting may move the whole list in memory, so the reference line is no longer valid from
    // here on; the caret's line is fetched anew below.
    fLines.insert(fLines.begin() + fCaretY, parts[k]);
  }
  std::string& caretLine = fLines[static_cast<size_t>(fCaretY)];
  // Measured before the tail is put back, which leaves the caret between the inserted text and the
  // tail.
  fCaretX = Columns(caretLine);
  caretLine += tail;
  fSelectionX = fCaretX;
  fSelectionY = fCaretY;
  UpdateLineFlags(startY);
  Changed();
  fDirty = true;
  if (!nowUndoing) AddUndo(uuInsert, padding + text, startX, fCaretX, startY, fCaretY);
}

void TSyntaxEdit::DeleteSelectedText(bool nowUndoing)
{
  if (!HasSelection()) return;
  const TOrdered s = OrderedSelection();
  // Recorded first, while the selected text still exists. The stop position is unused for this
  // kind of step, since undo inserts the text at its start.
  if (!nowUndoing) AddUndo(uuDelete, SelectedText(), s.startX, 0, s.startY, 0);
  const std::string& startLine = fLines[static_cast<size_t>(s.startY)];
  std::string head = startLine.substr(0, ByteAt(startLine, s.startX));
  // A selection may begin in virtual space. Deleting from column 4 of "ab" to column 1 of a next
  // line "xyz" gives "ab  yz".
  PadTo(head, s.startX);
  const std::string& endLine = fLines[static_cast<size_t>(s.endY)];
  const std::string tail = endLine.substr(ByteAt(endLine, s.endX));
  fLines[static_cast<size_t>(s.startY)] = head + tail;
  // Removes the lines after the first up to the last selected one, whose remainder is already
  // joined to the first. For a selection within one line the range is empty.
  fLines.erase(fLines.begin() + s.startY + 1, fLines.begin() + s.endY + 1);
  fCaretX = fSelectionX = s.startX;
  fCaretY = fSelectionY = s.startY;
  UpdateLineFlags(s.startY);
  ScrollToCaret();
  Changed();
  fDirty = true;
}

// Adds a step or merges it into the newest one of the same kind. Caret moves keep the oldest
// position, so one undo takes back a whole run of them. Typing "a" and then "b" becomes "ab" at
// the start of "a". Erasing "b" and then "a" also becomes "ab", but at the newer position, as
// backspacing moves left. Insertions and deletions are not merged.
void TSyntaxEdit::AddUndo(TSynUndoTypes action, const std::string& str, int32_t startX, int32_t stopX,
                          int32_t startY, int32_t stopY)
{
  if (!fUndoArray.empty() && fUndoArray.back().action == action &&
      (action == uuCaret || action == uuChar || action == uuBack)) {
    TSynUndo& last = fUndoArray.back();
    if (action == uuChar) last.str += str;
    if (action == uuBack) last = {uuBack, str + last.str, startX, stopX, startY, stopY};
    return;
  }
  fUndoArray.push_back({action, str, startX, stopX, startY, stopY});
}

void TSyntaxEdit::UndoText(int32_t idx)
{
  if (fUndoArray.empty() || idx < 0 || idx >= static_cast<int32_t>(fUndoArray.size())) return;
  for (int32_t k = 0; k <= idx; ++k) {
    // The step stays on the list while it is undone. The calls below pass true and so add nothing,
    // which means pop_back removes exactly this step.
    const TSynUndo step = fUndoArray.back();
    switch (step.action) {
      case uuDelete:
      // Anchor and caret are set to the same place, so that InsertText finds no selection to
      // delete first.
      case uuBack:
        fCaretX = fSelectionX = step.startX;
        fCaretY = fSelectionY = step.startY;
        InsertText(step.str, true);
        break;
      // The inserted span is selected and then deleted.
      case uuInsert:
        fCaretX = step.startX;
        fCaretY = step.startY;
        fSelectionX = step.stopX;
        fSelectionY = step.stopY;
        DeleteSelectedText(true);
        break;
      // For caret steps start holds the caret and stop the anchor, both as they were before the
      // move.
      case uuCaret:
        fCaretX = step.startX;
        fCaretY = step.startY;
        fSelectionX = step.stopX;
        fSelectionY = step.stopY;
        break;
      case uuChar:
        fCaretX = step.startX;
        fCaretY = step.startY;
        // Typed text lies on one line, so its end follows from its length and no stop position is
        // stored for it.
        fSelectionX = step.startX + Columns(step.str);
        fSelectionY = step.startY;
        DeleteSelectedText(true);
        break;
    }
    fUndoArray.pop_back();
    UpdateLineFlags(fCaretY);
    Changed();
  }
  fDirty = true;
}

std::vector<std::string> TSyntaxEdit::UndoList() const
{
  std::vector<std::string> captions;
  for (auto it = fUndoArray.rbegin(); it != fUndoArray.rend(); ++it) {
    const std::string shown = UndoShown(it->str);
    const auto with = [&shown](const ResourceString& caption) { return Format(caption.str(), {shown}); };
    switch (it->action) {
      case uuDelete: captions.push_back(with(SUndoDelete)); break;
      // Enter records the CR together with the indent of the new line, so this caption appears for
      // a break without indent.
      case uuInsert: captions.push_back(it->str == "\r" ? SUndoLineBreak.str() : with(SUndoInsert)); break;
      case uuCaret:
        // The step holds the state before the move: equal caret and anchor mean that nothing was
        // selected then.
        captions.push_back(it->startX == it->stopX && it->startY == it->stopY ? SUndoCaret.str()
                                                                              : SUndoSelect.str());
        break;
      case uuChar: captions.push_back(with(SUndoTyping)); break;
      case uuBack: captions.push_back(with(SUndoBackspace)); break;
    }
  }
  return captions;
}

// Limits the position to the text, so the caret does not enter virtual space here. There is no
// lower limit: both arguments must be zero or more. Scrolling, repainting and undo are left alone.
void TSyntaxEdit::SetCaretToXY(int32_t x, int32_t y)
{
  fCaretY = std::min(y, static_cast<int32_t>(fLines.size()) - 1);
  fCaretX = std::min(x, Columns(fLines[static_cast<size_t>(fCaretY)]));
  fSelectionX = fCaretX;
  fSelectionY = fCaretY;
}

void TSyntaxEdit::MouseWheel(int32_t delta)
{
  // One notch of an ordinary wheel is a delta of 120, hence three lines; a positive delta scrolls
  // towards the top.
  SetTopLine(fTopLine - delta / 40);
}

void TSyntaxEdit::SetTopLine(int32_t line)
{
  fTopLine = std::clamp(line, 0, static_cast<int32_t>(fLines.size()) - 1);
  Changed();
}

void TSyntaxEdit::SetLeftPosition(int32_t column)
{
  fLeftPosition = std::clamp(column, 0, kMaxCaretColumn);
  Changed();
}

// -- comment-state cache

void TSyntaxEdit::UpdateLineFlags(int32_t startLine)
{
  if (fLines.empty()) return;
  const auto count = fLines.size();
  if (startLine < 0 || fLineFlags.empty()) {
    fLineFlags.assign(count, 255);
    startLine = 0;
  } else {
    const auto at = fLineFlags.begin() + std::min<size_t>(static_cast<size_t>(startLine) + 1, fLineFlags.size());
    if (fLineFlags.size() < count) fLineFlags.insert(at, count - fLineFlags.size(), 255);
    else if (fLineFlags.size() > count) fLineFlags.erase(at, at + static_cast<std::ptrdiff_t>(fLineFlags.size() - count));
    startLine = std::min(startLine, static_cast<int32_t>(count) - 1);
  }
  // Nothing comes before the first line, so its state is fixed, which gives a known place to start
  // from.
  fLineFlags[0] = 0;
  // A line whose own state is unknown cannot be a starting point; parsing then begins at the top.
  if (fLineFlags[static_cast<size_t>(startLine)] > 3) startLine = 0;
  TLexer lexer = TLexer::CreateStrings(fLines);
  lexer.LineFlagParse(startLine, fLineFlags);
}

// -- view

void TSyntaxEdit::Changed()
{
  frame_->UpdateScrollBars();
  update();
}

// Rounds to the nearest boundary between characters. With a gutter of 24 and cells of 8 the text
// begins at 28, so x = 31 gives column 0 and x = 33 gives column 1. The column has no upper limit,
// which lets a click land in virtual space.
void TSyntaxEdit::PixelToTextPos(int32_t x, int32_t y, int32_t& column, int32_t& line) const
{
  column = static_cast<int32_t>(std::nearbyint(double(x - fAveCharWidth / 2 - fGutterWidth) / fAveCharWidth)) +
           fLeftPosition;
  column = std::max(column, 0);
  // floor rather than truncation, so that a drag just above the widget reaches the line above the
  // top one: y = -5 gives -1, not 0.
  line = std::clamp(static_cast<int32_t>(std::floor(double(y) / fTextHeight)) + fTopLine, 0,
                    static_cast<int32_t>(fLines.size()) - 1);
}

void TSyntaxEdit::ScrollToCaret()
{
  const int32_t columns = (width() - fGutterWidth) / fAveCharWidth;
  const int32_t rows = height() / fTextHeight;
  if (fCaretX < fLeftPosition) fLeftPosition = fCaretX;
  else if (fCaretX > fLeftPosition + columns) fLeftPosition = fCaretX - columns;
  if (fCaretY < fTopLine) fTopLine = fCaretY;
  else if (fCaretY >= fTopLine + rows) fTopLine = fCaretY - rows + 1;
}

// Counts bytes, which here equal columns because each blank is a single byte. A tab therefore
// counts as one column.
int32_t TSyntaxEdit::LineIndent(int32_t line) const
{
  const std::string& text = fLines[static_cast<size_t>(line)];
  int32_t n = 0;
  while (n < static_cast<int32_t>(text.size()) && IsBlank(text[static_cast<size_t>(n)])) ++n;
  return n;
}

// The reverse of PixelToTextPos, with the same half-cell margin after the gutter; the two must
// agree or clicks miss the drawn characters.
QPoint TSyntaxEdit::CellOrigin(int32_t column, int32_t line) const
{
  return {fGutterWidth + fAveCharWidth / 2 + (column - fLeftPosition) * fAveCharWidth,
          (line - fTopLine) * fTextHeight};
}

// -- keyboard

void TSyntaxEdit::MoveCaret(int key, bool shift)
{
  // Recorded before anything moves, since undo returns to this state.
  AddUndo(uuCaret, "", fCaretX, fSelectionX, fCaretY, fSelectionY);
  const auto last = static_cast<int32_t>(fLines.size()) - 1;
  switch (key) {
    case Qt::Key_Left: fCaretX = std::max(fCaretX - 1, 0); break;
    // Right does not stop at the line's end, and Up and Down keep the column, so each of them can
    // lead into virtual space.
    case Qt::Key_Right: fCaretX = std::min(fCaretX + 1, kMaxCaretColumn); break;
    case Qt::Key_Up: fCaretY = std::max(fCaretY - 1, 0); break;
    case Qt::Key_Down: fCaretY = std::min(fCaretY + 1, last); break;
    case Qt::Key_Home: fCaretX = 0; break;
    case Qt::Key_End: fCaretX = Columns(TrimRight(fLines[static_cast<size_t>(fCaretY)])); break;
    default: break;
  }
  // With Shift the anchor stays behind, and that is what makes or extends a selection.
  if (!shift) {
    fSelectionX = fCaretX;
    fSelectionY = fCaretY;
  }
  ScrollToCaret();
  Changed();
}

// Without a selection, first selects what the key would remove, so that one path does the deleting
// and records the undo step. At the end of the last line nothing gets selected and nothing
// happens.
void TSyntaxEdit::DeleteKey(bool shift)
{
  if (!HasSelection()) {
    std::string& line = fLines[static_cast<size_t>(fCaretY)];
    // Trailing blanks do not count as text: with "ab   ", the caret at column 2 and "cd" below,
    // the key joins the lines to "abcd" instead of removing one blank.
    if (fCaretX < Columns(TrimRight(line))) {
      fSelectionX = fCaretX + 1;
    } else if (fCaretY + 1 < static_cast<int32_t>(fLines.size())) {
      line = TrimRight(line);
      PadTo(line, fCaretX);
      fSelectionX = 0;
      fSelectionY = fCaretY + 1;
    }
  }
  if (shift) {
    const std::string text = SelectedText();
    // An empty selection text leaves the clipboard's contents in place.
    if (!text.empty()) QApplication::clipboard()->setText(QString::fromStdString(text));
  }
  DeleteSelectedText(false);
}

// Inserts within the caret's line only. As in InsertText, padding becomes part of the undo step,
// which then starts at the old end of the line. The line states, anchor and repaint are left to
// keyPressEvent.
void TSyntaxEdit::TypeCharacters(const std::string& text)
{
  std::string& line = fLines[static_cast<size_t>(fCaretY)];
  const int32_t width = Columns(line);
  const int32_t startX = std::min(fCaretX, width);
  std::string padding;
  if (width < fCaretX) padding.assign(static_cast<size_t>(fCaretX - width), ' ');
  line += padding;
  line.insert(ByteAt(line, fCaretX), text);
  fCaretX += Columns(text);
  AddUndo(uuChar, padding + text, startX, 0, fCaretY, 0);
}

// Splits the line at the caret and gives the new one the same indent. "  foo(bar)" split at column
// 6 becomes "  foo(" and "  bar)" with the caret at column 2; undo deletes from there back to the
// split, indent included.
void TSyntaxEdit::Enter()
{
  std::string& line = fLines[static_cast<size_t>(fCaretY)];
  std::string rest;
  if (fCaretX < Columns(line)) {
    const size_t cut = ByteAt(line, fCaretX);
    rest = line.substr(cut);
    line.erase(cut);
  }
  // Measured after the cut, so a caret standing inside the indent yields only the blanks to its
  // left, and the others move down with the rest.
  const int32_t indent = LineIndent(fCaretY);
  fLines.insert(fLines.begin() + fCaretY + 1, std::string(static_cast<size_t>(indent), ' ') + rest);
  AddUndo(uuInsert, "\r" + std::string(static_cast<size_t>(indent), ' '), fCaretX, indent, fCaretY, fCaretY + 1);
  fCaretX = indent;
  ++fCaretY;
}

// Needs a caret that is not at the very start of the text, as column 0 joins the line to the one
// above; keyPressEvent returns early in that case.
void TSyntaxEdit::Backspace()
{
  std::string& line = fLines[static_cast<size_t>(fCaretY)];
  if (fCaretX == 0) {
    // A copy, because line refers to the element that is erased next.
    const std::string joined = line;
    fLines.erase(fLines.begin() + fCaretY);
    --fCaretY;
    fCaretX = Columns(fLines[static_cast<size_t>(fCaretY)]);
    fLines[static_cast<size_t>(fCaretY)] += joined;
    AddUndo(uuBack, "\r", fCaretX, 0, fCaretY, 0);
  } else if (fCaretX > Columns(line)) {
    --fCaretX;
  } else {
    const size_t from = ByteAt(line, fCaretX - 1);
    const std::string erased = line.substr(from, ByteAt(line, fCaretX) - from);
    line.erase(from, erased.size());
    --fCaretX;
    AddUndo(uuBack, erased, fCaretX, 0, fCaretY, 0);
  }
}

void TSyntaxEdit::keyPressEvent(QKeyEvent* event)
{
  const int key = event->key();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
      MoveCaret(key, shift);
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return;
    case Qt::Key_Delete:
      DeleteKey(shift);
      return;
    default:
      break;
  }
  const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool isBack = key == Qt::Key_Backspace;
  const std::string text = isEnter ? "\r" : isBack ? "\b" : event->text().toStdString();
  // Qt's base handler ignores the event, which passes it on to the parent. Movement keys and
  // Delete were handled above and so work with Ctrl held as well.
  if (text.empty() || (event->modifiers() & Qt::ControlModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (isBack && !HasSelection() && fCaretX == 0 && fCaretY == 0) return;
  const bool hadSelection = HasSelection();
  DeleteSelectedText(false);
  // Read after the selection is gone, as the deletion moves the caret. For Enter this is the line
  // being split; a backspace may join upwards, so it reads the line again afterwards.
  int32_t changedLine = fCaretY;
  if (isEnter) {
    Enter();
  } else if (isBack) {
    // With a selection, deleting it was all the key had to do.
    if (!hadSelection) Backspace();
    changedLine = fCaretY;
  } else {
    TypeCharacters(text);
  }
  ScrollToCaret();
  fSelectionX = fCaretX;
  fSelectionY = fCaretY;
  UpdateLineFlags(changedLine);
  Changed();
  fDirty = true;
}

// -- mouse

void TSyntaxEdit::mousePressEvent(QMouseEvent* event)
{
  setFocus();
  int32_t column = 0, line = 0;
  PixelToTextPos(event->position().x(), event->position().y(), column, line);
  // Set by mouseDoubleClickEvent just before it calls this method: the new word selection must
  // survive the call, which then only starts the drag.
  if (fDoubleClicked) {
    fDoubleClicked = false;
  } else {
    AddUndo(uuCaret, "", fCaretX, fSelectionX, fCaretY, fSelectionY);
    if (!(event->modifiers() & Qt::ShiftModifier)) {
      fSelectionX = column;
      fSelectionY = line;
    }
    fCaretX = column;
    fCaretY = line;
  }
  update();
  mouseSelecting_ = true;
}

void TSyntaxEdit::mouseMoveEvent(QMouseEvent* event)
{
  if (!mouseSelecting_) return;
  // Only the caret follows the mouse; the anchor stays where the press left it.
  PixelToTextPos(event->position().x(), event->position().y(), fCaretX, fCaretY);
  ScrollToCaret();
  Changed();
}

void TSyntaxEdit::mouseReleaseEvent(QMouseEvent*) { mouseSelecting_ = false; }

// Selects the word at the caret, which the first press has placed; failing that the nearest word
// to the left, then one to the right, and else the whole line without trailing blanks. In "foo
// bar" column 4 selects "foo", and in "  bar" column 0 selects "bar".
void TSyntaxEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
  if (event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  // Converted to one element per character, so that indexes are columns.
  const std::u32string s =
      QString::fromStdString(TrimRight(fLines[static_cast<size_t>(fCaretY)])).toStdU32String();
  const auto length = static_cast<int32_t>(s.size());
  const int32_t c = std::min(fCaretX, length);
  auto at = [&s](int32_t i) { return s[static_cast<size_t>(i)]; };
  auto runStart = [&](int32_t i) {
    while (i > 0 && IsWordChar(at(i - 1))) --i;
    return i;
  };
  auto runEnd = [&](int32_t i) {
    while (i < length && IsWordChar(at(i))) ++i;
    return i;
  };
  int32_t before = -1;
  for (int32_t i = c - 1; i >= 0 && before < 0; --i)
    if (IsWordChar(at(i))) before = i;
  int32_t after = -1;
  for (int32_t i = c; i < length && after < 0; ++i)
    if (IsWordChar(at(i))) after = i;
  if (c < length && IsWordChar(at(c))) {
    fSelectionX = runStart(c);
    fCaretX = runEnd(c);
  } else if (c > 0 && before >= 0) {
    // The character after before is no word character, so before + 1 is the word's end. The caret
    // goes to the left end here and the anchor to the right.
    fCaretX = runStart(before);
    fSelectionX = before + 1;
  } else if (after >= 0) {
    fSelectionX = after;
    fCaretX = runEnd(after);
  } else {
    fSelectionX = 0;
    fCaretX = length;
  }
  fSelectionY = fCaretY;
  fDoubleClicked = true;
  update();
  AddUndo(uuCaret, "", fCaretX, fSelectionX, fCaretY, fSelectionY);
  // The second press of a double click arrives as this event and not as a press of its
  // own: it is the press the word selection leaves alone, so that the next real click
  // moves the caret again.
  mousePressEvent(event);
}

void TSyntaxEdit::wheelEvent(QWheelEvent* event)
{
  MouseWheel(event->angleDelta().y());
  event->accept();
}

void TSyntaxEdit::focusInEvent(QFocusEvent* event)
{
  QWidget::focusInEvent(event);
  update();
}

void TSyntaxEdit::focusOutEvent(QFocusEvent* event)
{
  QWidget::focusOutEvent(event);
  update();
}

// -- painting

void TSyntaxEdit::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.fillRect(rect(), SyntaxScheme().background);
  // Repeated at each paint because the gutter grows with the line count; both drawing methods rely
  // on its result.
  MeasureFont();
  DrawGutter(painter);
  DrawTextArea(painter);
}

void TSyntaxEdit::DrawGutter(QPainter& painter)
{
  painter.fillRect(0, 0, fGutterWidth, height(), fGutterColor);
  painter.setPen(fGutterTextColor);
  painter.setFont(font());
  // One row more than fits completely, for a line cut off at the bottom edge.
  const int32_t last = fTopLine + height() / fTextHeight + 1;
  for (int32_t i = fTopLine; i <= last && i < static_cast<int32_t>(fLines.size()); ++i) {
    const int32_t n = i + 1;
    // Every tenth line and the caret's line show their number, every other fifth a dash and the
    // rest a dot.
    const QString mark = n % 10 == 0 || i == fCaretY ? QString::number(n)
                         : n % 5 == 0                ? QStringLiteral("-")
                                                     : QString(QChar(0x00B7));
    painter.drawText(QRect(0, (i - fTopLine) * fTextHeight, fGutterWidth - fAveCharWidth / 2, fTextHeight),
                     Qt::AlignRight | Qt::AlignVCenter, mark);
  }
}

void TSyntaxEdit::DrawTextArea(QPainter& painter)
{
  if (fLineFlags.empty()) return;
  const TSyntaxScheme& scheme = SyntaxScheme();
  const int32_t left = fGutterWidth + fAveCharWidth / 2;
  const int32_t right = width();
  painter.fillRect(QRect(left, (fCaretY - fTopLine) * fTextHeight, right - left, fTextHeight), scheme.currentLine);
  const int32_t lastLine = fTopLine + height() / fTextHeight + 1;
  const int ascent = QFontMetrics(font()).ascent();

  // Paints one piece of a line, cell by cell, over its own background. Pieces outside the visible
  // lines are skipped, so callers may pass all parts of a long comment.
  auto drawPiece = [&](const std::string& text, int32_t column, int32_t line, const QColor& color,
                       bool bold, bool italic, const QColor& back) {
    if (line < fTopLine || line > lastLine) return;
    std::string shown = text;
    if (fShowSpaces) {
      std::string dotted;
      // One dot replaces one space, so the number of cells is unchanged.
      for (char ch : shown) dotted += ch == ' ' ? std::string("\xC2\xB7") : std::string(1, ch);
      shown = dotted;
    }
    QFont f = font();
    f.setBold(bold);
    f.setItalic(italic);
    painter.setFont(f);
    const int32_t y = (line - fTopLine) * fTextHeight;
    const int32_t x = left + (column - fLeftPosition) * fAveCharWidth;
    painter.save();
    // When scrolled sideways a piece may begin left of the text area; without the clip it would
    // cover the gutter.
    painter.setClipRect(QRect(left, y, right - left, fTextHeight));
    painter.fillRect(QRect(x, y, Columns(text) * fAveCharWidth, fTextHeight), back);
    painter.setPen(color);
    // Each character in its own cell, so that the columns stay fixed whatever the font.
    const std::u32string characters = QString::fromStdString(shown).toStdU32String();
    for (size_t k = 0; k < characters.size(); ++k)
      painter.drawText(x + static_cast<int32_t>(k) * fAveCharWidth,
                       y + fExtraLineSpacing / 2 + ascent, QString::fromUcs4(&characters[k], 1));
    painter.restore();
  };
  auto backOf = [&](int32_t line) {
    return line == fCaretY ? scheme.currentLine : scheme.background;
  };

  TLexer lexer = TLexer::CreateStrings(fLines);
  lexer.syntaxHighlightMode = false;
  lexer.setStartLine(fTopLine);
  TToken token;
  // The saved state tells the lexer how the top line begins, so a comment opened above the view is
  // coloured correctly without reading from the start of the script.
  uint8_t state = fLineFlags[static_cast<size_t>(std::min<size_t>(static_cast<size_t>(fTopLine), fLineFlags.size() - 1))];
  if (state > 2) state = 0;
  while (true) {
    lexer.GetNextTokenSyntax(state, token);
    // The state applies to the first token only; from there on the lexer has seen the text itself.
    state = 0;
    if (token.tokenType == ttEOF || token.line > lastLine) break;
    QColor color = scheme.text;
    bool bold = false, italic = false;
    const TTokenType kind = token.tokenType;
    if (IsHighlightKeyword(kind)) {
      color = scheme.keyword;
      bold = true;
    } else if (kind == ttInt || kind == ttFloat) {
      color = scheme.number;
    } else if (kind == ttString) {
      color = scheme.string;
    } else if (kind == ttComment || kind == ttCommentCurl || kind == ttCommentStar) {
      color = scheme.comment;
      italic = true;
    } else if (kind == ttAssign) {
      color = scheme.assign;
    }
    if (kind == ttCommentCurl || kind == ttCommentStar) {
      const std::vector<std::string> parts = SplitParts(token.value);
      for (size_t k = 0; k < parts.size(); ++k) {
        const int32_t line = token.line + static_cast<int32_t>(k);
        // Only the first part begins at the token's column; the following lines of the comment
        // begin at column 0.
        drawPiece(parts[k], k == 0 ? token.col : 0, line, color, bold, italic, backOf(line));
      }
    } else if (token.value != "\r" && token.value != "\n") {
      drawPiece(token.value, token.col, token.line, color, bold, italic, backOf(token.line));
    }
    if (token.endLine > lastLine) break;
  }

  // Drawn over the finished text: the span is filled and its characters painted again in the
  // selection's colours, without bold or italic. On lines before the last the fill runs to the
  // right edge, as the line break is selected too.
  if (HasSelection()) {
    const TOrdered s = OrderedSelection();
    for (int32_t line = std::max(s.startY, fTopLine); line <= std::min(s.endY, lastLine); ++line) {
      const int32_t x0 = line == s.startY ? left + std::max(s.startX - fLeftPosition, 0) * fAveCharWidth : left;
      const int32_t x1 = line == s.endY ? left + std::max(s.endX - fLeftPosition, 0) * fAveCharWidth : right;
      const int32_t y = (line - fTopLine) * fTextHeight;
      painter.fillRect(QRect(x0, y, x1 - x0, fTextHeight), scheme.selection);
      const std::string& text = fLines[static_cast<size_t>(line)];
      const int32_t from = std::max(line == s.startY ? s.startX : 0, fLeftPosition);
      const int32_t width = Columns(text);
      // The fill may extend into virtual space, but only existing characters are drawn again.
      const int32_t to = std::min(line == s.endY ? s.endX : width, width);
      if (to > from) {
        painter.save();
        painter.setClipRect(QRect(x0, y, x1 - x0, fTextHeight));
        const size_t a = ByteAt(text, from);
        drawPiece(text.substr(a, ByteAt(text, to) - a), from, line, scheme.selectedText, false,
                  false, scheme.selection);
        painter.restore();
      }
    }
  }

  // Painted last so that neither text nor selection covers it, and only while its column is not
  // scrolled off to the left.
  if (hasFocus() && fCaretX >= fLeftPosition)
    painter.fillRect(QRect(CellOrigin(fCaretX, fCaretY), QSize(2, fTextHeight)), scheme.text);
}
