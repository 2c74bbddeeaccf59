#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/graphics/colour_conversions.h"

// The twelve text styles of the analysis report (section "Styles"), used by printing
// and edited by the options dialog.

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
enum TStyleAlignment : uint8_t { saLeft, saRight, saCenter };
// Bits of TMyStyles::Style.
enum TTextStyleBit : uint8_t { tsBold = 1, tsItalic = 2, tsUnderline = 4, tsStrikeOut = 8 };

struct TMyStyles {
  std::string Name;
  uint8_t Style = 0;  // TTextStyleBit flags
  TFontPitch Pitch = fpDefault;
  int32_t Size = 0;
  int32_t Charset = 0;
  TColor Color = 0;
  TStyleAlignment Alignment = saLeft;
  int32_t FirstIndent = 0;
  int32_t LeftIndent = 0;
  int32_t RightIndent = 0;
  bool VarColor = false;
  bool Asterisks = false;
  std::string Caption;  // display name, not stored
  bool operator==(const TMyStyles&) const = default;
};

// Style N (1..12) is entry N - 1.
extern std::array<TMyStyles, 12> TextStyles;

// The built-in text of key "Style " + N, N = 1..12.
std::string BuiltInStyleLine(int styleNumber);
// The name style N (1..12) shows in lists: "Style N", "Default Printing Style 11",
// "Headers / Footers Style 12".
std::string StyleCaption(int styleNumber);
// Restores the built-in styles, captions included.
void ResetTextStyles();

// The stored line: twelve blank-separated items, quoted where they hold a blank or quote.
std::string StyleToLine(const TMyStyles& style);
// Applies the items of a stored line in order, each only when present; an item that
// should be a whole number and is not ends the reading with the earlier fields kept.
void StyleFromLine(std::string_view line, TMyStyles& style);
