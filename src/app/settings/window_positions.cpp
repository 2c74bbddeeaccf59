/*
 * Moves the tool-window positions between ToolWindowPositions and section "General" of an ini
 * file. Reading parses each text into local numbers first and applies it only when complete, so a
 * damaged entry never leaves half a position. The sized windows share one table for reading and
 * writing.
 */
#include "app/settings/window_positions.h"

#include <algorithm>

#include "app/settings/settings_keys.h"
#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"
#include "platform/ini_file.h"

TToolWindowPositions ToolWindowPositions;

namespace {

constexpr const char* kWindowPositionsGeneral = "General";

// Joins a key to the rectangle it stores through a member pointer, so one new row adds a window to
// both the reading and the writing loop.
struct TSizedWindow {
  const char* key;
  TWindowRect TToolWindowPositions::*rect;
};
constexpr std::array<TSizedWindow, 4> kSizedWindows{{
    {"Window Interactive Morph", &TToolWindowPositions::interactiveMorph},
    {"Window Extended Analysis", &TToolWindowPositions::extendedAnalysis},
    {"Window Movement", &TToolWindowPositions::movement},
    {"Window Transfer Function", &TToolWindowPositions::transferFunction},
}};

std::string RectText(const TWindowRect& r)
{
  return IntToStr(r.left) + " " + IntToStr(r.top) + " " + IntToStr(r.width) + " " +
         IntToStr(r.height);
}

// Both numbers of a "left top" text, or false.
bool ReadPair(const IniFile& ini, const char* key, int32_t& left, int32_t& top)
{
  // Collected here first, so left and top keep their old values when fewer than two numbers
  // convert.
  std::array<int32_t, 2> pair{};
  const auto parts = SplitQuoted(ini.ReadString(kWindowPositionsGeneral, key, ""), ' ');
  if (ConvertWholeNumbers(parts, 2, [&](int i, int32_t n) { pair[static_cast<size_t>(i)] = n; }) <
      2)
    return false;
  left = pair[0];
  top = pair[1];
  return true;
}

}  // namespace

void ResetWindowPositions()
{
  ToolWindowPositions = TToolWindowPositions{};
}

void ReadWindowPositions(const IniFile& ini)
{
  TToolWindowPositions& p = ToolWindowPositions;
  int32_t left = 0, top = 0;
  // A failed read leaves the flag and the place as they were, while digitizeRemembered below takes
  // the result either way.
  if (ReadPair(ini, "Window 3D Custom Views", left, top)) {
    p.custom3DViewsSet = true;
    p.custom3DViews.left = left;
    p.custom3DViews.top = top;
  }
  for (const TSizedWindow& window : kSizedWindows) {
    TWindowRect& rect = p.*window.rect;
    // The default comes from a fresh object, not from the current state: a missing key brings back
    // the built-in rectangle, such as "0 0 400 350", while a malformed text keeps the current one.
    const TWindowRect defaults = TToolWindowPositions{}.*window.rect;
    const auto parts = SplitQuoted(ini.ReadString(kWindowPositionsGeneral, window.key, RectText(defaults)), ' ');
    std::array<int32_t, 4> numbers{};
    if (ConvertWholeNumbers(parts, 4,
                            [&](int i, int32_t n) { numbers[static_cast<size_t>(i)] = n; }) == 4)
      rect = {numbers[0], numbers[1], numbers[2], numbers[3]};
    // Applied whether or not the text was accepted. A stored "10 20 100 500" becomes 300 wide and
    // stays 500 high; left and top are not limited.
    rect.width = std::max(rect.width, ToolWindowMinimumSize);
    rect.height = std::max(rect.height, ToolWindowMinimumSize);
  }
  // Must follow the loop, since the default is a fifth of the height just read and limited: 600
  // gives 120, 300 gives 60.
  p.transferFunctionSplit =
      ini.ReadInteger(kWindowPositionsGeneral, "Window Transfer Function Split", p.transferFunction.height / 5);
  p.digitizeRemembered = ReadPair(ini, "Window Digitize", p.digitizeLeft, p.digitizeTop);
}

void ReadWindowPositions(const std::string& fileName)
{
  try {
    ReadWindowPositions(IniFile(fileName));
  } catch (const EStreamError&) {
    // Runs the whole reading again. An EStreamError from this second pass is not caught here and
    // reaches the caller.
    ReadWindowPositions(IniFile(""));
  }
}

void WriteWindowPositions(IniFile& ini)
{
  const TToolWindowPositions& p = ToolWindowPositions;
  ini.WriteString(kWindowPositionsGeneral, "Window 3D Custom Views",
                  p.custom3DViewsSet
                      ? IntToStr(p.custom3DViews.left) + " " + IntToStr(p.custom3DViews.top)
                      : "");
  // Must stay in the form that ReadWindowPositions parses: four numbers separated by single
  // blanks.
  for (const TSizedWindow& window : kSizedWindows)
    ini.WriteString(kWindowPositionsGeneral, window.key, RectText(p.*window.rect));
  ini.WriteInteger(kWindowPositionsGeneral, "Window Transfer Function Split", p.transferFunctionSplit);
  ini.WriteString(
      kWindowPositionsGeneral, "Window Digitize",
      p.digitizeRemembered ? IntToStr(p.digitizeLeft) + " " + IntToStr(p.digitizeTop) : "");
}
