#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TRadiograph;

// The text analysis of a dataset as plain data: one line per variable of its current
// analysis, in the report text style the variable names. No window is involved.

// A report text style (the settings' twelve "Styles").
struct TReportTextStyle {
  std::string fontName = "Arial";
  uint8_t styles = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  bool fixedPitch = false;
  int32_t size = 10;  // points
  uint32_t color = 0;  // 0x00BBGGRR
  uint8_t alignment = 0;  // 0 left, 1 right, 2 centre
  int32_t firstIndent = 0;  // points
  int32_t leftIndent = 0;
  int32_t rightIndent = 0;
  bool varColor = false;  // the colour comes from the variable's deviation
};

// The report layout of the settings: the five column widths in points, the shown column
// groups (1 normal values, 2 graph) and word wrap.
struct TReportLayout {
  std::array<int32_t, 5> widths{200, 225, 50, 50, 50};
  int32_t flags = 3;
  bool wordWrap = false;
};

// Where the report's styles and layout come from: the program installs the settings
// file's; the default answers the built-in values and keeps a stored layout in memory.
class TTextReportSettings {
public:
  virtual ~TTextReportSettings() = default;
  virtual TReportLayout Layout() { return layout_; }
  virtual void StoreLayout(const TReportLayout& layout) { layout_ = layout; }
  // Style number 1..12.
  virtual TReportTextStyle Style(int number);

private:
  TReportLayout layout_;
};

TTextReportSettings& TextReportSettings();
// Installs the settings (nullptr restores the default); the caller keeps ownership.
void InstallTextReportSettings(TTextReportSettings* settings);

struct TReportLine {
  std::string text;  // columns separated by tabs
  TReportTextStyle style;
  uint32_t color;  // the style's, or the variable's deviation colour
};

struct TTextReport {
  std::string caption;
  std::vector<TReportLine> lines;
};

// The report of the record's current analysis with the format flags (1 normal values,
// 2 graph). A variable whose line is empty is left out; a text style outside 1..12
// counts as style 1. A style number 1..12 as `everyLineStyle` sets every line in that
// style (the printouts' default style), its colour rule included.
TTextReport BuildTextReport(TRadiograph& record, int formatFlags, int everyLineStyle = 0);
