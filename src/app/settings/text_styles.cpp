/*
 * Turns text styles into one-line settings texts and back, and holds the twelve styles in
 * TextStyles. StyleToLine writes twelve items in a fixed order, and StyleFromLine reads them by
 * position, so the two functions and the built-in lines must change together. ResetTextStyles
 * sends the built-in lines through the same reader and then adds the captions, which a line does
 * not carry.
 */
#include "app/settings/text_styles.h"

#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"
#include "platform/string_list.h"

std::array<TMyStyles, 12> TextStyles;

namespace {

// Item order: name, size, pitch, style words, colour, alignment, first, left and right indent,
// asterisks, variable colour, charset. The first line thus gives Courier New in size 9 with both
// flags on and charset 0.
constexpr std::array<const char*, 12> kBuiltInStyleLines{
    "\"Courier New\" 9 Default Normal 0 Left 0 0 0 1 1 0",
    "\"Times New Roman\" 12 Default Italic 0 Center 0 0 0 0 0 1",
    "\"Times New Roman\" 18 Default Bold 0 Center 0 0 0 0 0 1",
    "\"Times New Roman\" 20 Default \"Bold Italic\" 0 Center 0 0 0 0 1 1",
    "Arial 11 Default Italic 0 Left 0 0 0 0 1 1",
    "Arial 10 Default Normal 0 Left 0 0 0 0 1 1",
    "Arial 10 Default Normal 0 Left 0 0 0 0 1 1",
    "Arial 10 Default Normal 0 Left 0 0 0 0 1 1",
    "Arial 10 Default Normal 0 Left 0 0 0 0 1 1",
    "Arial 10 Default Normal 0 Left 0 0 0 0 1 1",
    "\"Courier New\" 9 Default Normal 0 Left 0 0 0 0 0 1",
    "Arial 8 Default Italic 0 Left 0 0 0 0 0 1",
};

// Used for writing and reading. Words are written in this order and looked up as substrings, so no
// word may be contained in another.
constexpr std::array<std::pair<TTextStyleBit, const char*>, 4> kStyleWords{
    {{tsBold, "Bold"},
     {tsItalic, "Italic"},
     {tsUnderline, "Underline"},
     {tsStrikeOut, "StrikeOut"}}};

// Quotes an empty item too, because a dropped item would shift all later positions. Inner quotes
// are doubled: a"b becomes "a""b".
std::string QuotedItem(const std::string& item)
{
  if (!item.empty() && item.find_first_of(" \"") == std::string::npos) return item;
  std::string quoted = "\"";
  for (char c : item) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// Thrown by WholeNumber to end the reading of a line.
struct TNotWholeNumber {};

int32_t WholeNumber(const std::string& item)
{
  int32_t value = 0;
  if (!TryStrToInt(item, value)) throw TNotWholeNumber{};
  return value;
}

}  // namespace

std::string BuiltInStyleLine(int styleNumber)
{
  // at() throws std::out_of_range for a number outside 1..12; 0 becomes a huge index and throws as
  // well.
  return kBuiltInStyleLines.at(styleNumber - 1);
}

std::string StyleCaption(int styleNumber)
{
  if (styleNumber == 11) return "Default Printing Style 11";
  if (styleNumber == 12) return "Headers / Footers Style 12";
  return "Style " + IntToStr(styleNumber);
}

void ResetTextStyles()
{
  for (int n = 1; n <= 12; ++n) {
    // Cleared first because StyleFromLine leaves a field alone when its item is absent or not
    // recognised.
    TextStyles[n - 1] = TMyStyles{};
    StyleFromLine(BuiltInStyleLine(n), TextStyles[n - 1]);
    TextStyles[n - 1].Caption = StyleCaption(n);
  }
}

std::string StyleToLine(const TMyStyles& style)
{
  std::string words;
  for (const auto& [bit, word] : kStyleWords)
    if (style.Style & bit) words += std::string(word) + " ";
  // Bold and italic together (1 + 2 = 3) give "Bold Italic" once the trailing blank is trimmed.
  // "Normal" contains none of the style words, so it reads back as 0.
  words = words.empty() ? "Normal" : Trim(words);
  const char* pitch = style.Pitch == fpFixed      ? "Fixed"
                      : style.Pitch == fpVariable ? "Variable"
                                                  : "Default";
  const char* alignment = style.Alignment == saRight    ? "Right"
                          : style.Alignment == saCenter ? "Center"
                                                        : "Left";
  const std::array<std::string, 12> items{style.Name,
                                          IntToStr(style.Size),
                                          pitch,
                                          words,
                                          IntToStr(style.Color),
                                          alignment,
                                          IntToStr(style.FirstIndent),
                                          IntToStr(style.LeftIndent),
                                          IntToStr(style.RightIndent),
                                          style.Asterisks ? "1" : "0",
                                          style.VarColor ? "1" : "0",
                                          IntToStr(style.Charset)};
  std::string line;
  // An empty line marks the first item. This holds because QuotedItem returns at least two quote
  // characters, so the line is never empty after that.
  for (const std::string& item : items) line += (line.empty() ? "" : " ") + QuotedItem(item);
  return line;
}

// Fields are assigned as the items are met, so an early end keeps what was set. With "Arial x
// Bold" the name changes, the size fails, and the rest of the style stays as it was.
void StyleFromLine(std::string_view line, TMyStyles& style)
{
  StringList items;
  items.SetCommaText(line);
  const int count = items.Count();
  try {
    if (count >= 1) style.Name = items[0];
    if (count >= 2) style.Size = WholeNumber(items[1]);
    if (count >= 3) {
      // An unknown word leaves the pitch unchanged; the alignment below works the same way.
      if (items[2] == "Default")
        style.Pitch = fpDefault;
      else if (items[2] == "Fixed")
        style.Pitch = fpFixed;
      else if (items[2] == "Variable")
        style.Pitch = fpVariable;
    }
    if (count >= 4) {
      // Flags are rebuilt from nothing, so an item with no known word clears them all.
      style.Style = 0;
      for (const auto& [bit, word] : kStyleWords)
        if (items[3].find(word) != std::string::npos) style.Style |= bit;
    }
    int32_t color = 0;
    // Unlike the other numbers, a colour that does not convert is skipped and reading goes on with
    // the alignment.
    if (count >= 5 && TryStrToInt(items[4], color)) style.Color = static_cast<TColor>(color);
    if (count >= 6) {
      if (items[5] == "Left")
        style.Alignment = saLeft;
      else if (items[5] == "Right")
        style.Alignment = saRight;
      else if (items[5] == "Center")
        style.Alignment = saCenter;
    }
    if (count >= 7) style.FirstIndent = WholeNumber(items[6]);
    if (count >= 8) style.LeftIndent = WholeNumber(items[7]);
    if (count >= 9) style.RightIndent = WholeNumber(items[8]);
    if (count >= 10) style.Asterisks = items[9] == "1";
    if (count >= 11) style.VarColor = items[10] == "1";
    if (count >= 12) style.Charset = WholeNumber(items[11]);
  } catch (const TNotWholeNumber&) {}
}
