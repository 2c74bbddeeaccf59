/*
 * Builds the key lists for the text styles, printing, the extended analysis and the office export.
 * Each section function binds keys to the members of a global settings record and returns them
 * under the section's name; reading or writing happens later, when the closures run. Plain values
 * use the shared factories, while the helpers at the top handle values that pack several numbers
 * or texts into one line. The keys refer to the global records themselves, so assigning a whole
 * new record leaves existing keys valid. The key names are the file format: renaming one makes
 * values already saved under the old name unreachable.
 */
#include "app/settings/settings_sections.h"
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"
#include "platform/string_list.h"

namespace {

using namespace settings_keys;

// These names are built during static initialisation, and the closures below use kExt directly
// without capturing it. Call the section functions only once that has finished, not from another
// file's static initialiser.
const std::string kPrint = "Print";
const std::string kExt = "ExtAnalysis";
const std::string kOle = "OLE";

// Two blank-separated whole numbers (x then y); an empty value leaves both.
TSettingsKey PairKey(const std::string& section, const std::string& key,
                     std::array<int32_t, 2>& pair)
{
  // Each number is stored as soon as it converts, so a partly readable value changes part of the
  // pair: "3" sets only the first, "3 x" does the same, and "x 4" changes neither because
  // conversion stops at the first bad part.
  return {[=, &pair](const IniFile& ini) {
            const auto parts = SplitQuoted(ini.ReadString(section, key, ""), ' ');
            // The limit of 2 keeps the index inside the pair when the line holds more parts: "3 4
            // 5" gives 3 and 4.
            ConvertWholeNumbers(parts, std::min<int>(2, static_cast<int>(parts.size())),
                                [&](int i, int32_t n) { pair[static_cast<size_t>(i)] = n; });
          },
          [=, &pair](IniFile& ini) {
            ini.WriteString(section, key, IntToStr(pair[0]) + " " + IntToStr(pair[1]));
          }};
}

// Whole numbers joined by commas, read by the comma-text rule.
std::string CommaNumbers(const int32_t* values, size_t count)
{
  std::string text;
  // The comma goes before every number but the first, so 1, 2, 3 gives "1,2,3" with none left at
  // the end. A count of zero gives an empty text and never touches the pointer.
  for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + IntToStr(values[i]);
  return text;
}

std::vector<std::string> CommaItems(const std::string& text)
{
  StringList list;
  // Parsing is left to StringList, so quoted items and plain number lists go through the same
  // rule.
  list.SetCommaText(text);
  return list.Items();
}

TSettingsKey HeaderDataKey()
{
  auto& data = ExtAnalysisSettings.headerData;
  return {[&data](const IniFile& ini) {
            // The current numbers are turned into text to serve as the default, so a missing key
            // parses back to what is already there.
            const std::string current = CommaNumbers(data.data(), data.size());
            // The callback may write any index from 0 to 7, so headerData must have at least 8
            // elements. A shorter list in the file leaves the remaining elements as they were.
            ConvertWholeNumbers(CommaItems(ini.ReadString(kExt, "Header Data", current)), 8,
                                [&](int i, int32_t n) { data[static_cast<size_t>(i)] = n; });
          },
          [&data](IniFile& ini) {
            ini.WriteString(kExt, "Header Data", CommaNumbers(data.data(), data.size()));
          }};
}

// Texts each quoted and followed by a blank, trimmed; a value without a leading quote is
// taken as one quoted text.
template <size_t N>
TSettingsKey QuotedTextsKey(const std::string& key, std::array<std::string, N>& texts)
{
  return {[=, &texts](const IniFile& ini) {
            // A missing key must leave the texts alone. Without this test the default would go
            // through the quoting below and could overwrite the first text.
            if (!ini.ValueExists(kExt, key)) return;
            std::string value = ini.ReadString(kExt, key, "");
            // Without the added quotes, a plain value such as Upper, lower would be split at the
            // comma and spread over two texts; with them it all goes to the first.
            if (!value.starts_with('"')) value = '"' + value + '"';
            const auto items = CommaItems(value);
            // Both bounds matter: surplus items in the file are dropped, and texts beyond the last
            // item keep their current value.
            for (size_t i = 0; i < N && i < items.size(); ++i) texts[i] = items[i];
          },
          [=, &texts](IniFile& ini) {
            std::string value;
            for (const std::string& text : texts) {
              std::string quoted = "\"";
              // A quote inside a text is doubled so that it does not end the item early when read
              // back. The texts A and 5" wide are written as "A" "5"" wide".
              for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
              value += quoted + "\" ";
            }
            // Trim removes only the separator after the last item. Blanks at the ends of a text
            // survive, since they lie inside its quotes.
            ini.WriteString(kExt, key, Trim(value));
          }};
}

TSettingsKey SectionsKey()
{
  // The key refers to the vector and not to its elements, so the list may grow, shrink or be
  // replaced between calls without leaving the closures with dangling references.
  auto& sections = ExtAnalysisSettings.sections;
  return {[&sections](const IniFile& ini) {
            if (!ini.ValueExists(kExt, "Sections")) return;
            const auto items = CommaItems(ini.ReadString(kExt, "Sections", ""));
            // The list takes its length from the file, unlike the fixed arrays above. It must be
            // resized before the conversion, because the callback stores by index and does not
            // append.
            sections.resize(items.size());
            ConvertWholeNumbers(items, static_cast<int>(items.size()),
                                [&](int i, int32_t n) { sections[static_cast<size_t>(i)] = n; });
          },
          [&sections](IniFile& ini) {
            ini.WriteString(kExt, "Sections", CommaNumbers(sections.data(), sections.size()));
          }};
}

// Adds one key per array element, numbered from 0: the prefix "Ceph Color " gives "Ceph Color 0",
// "Ceph Color 1" and so on. The prefix must bring its own trailing blank. The keys refer to the
// elements, so the array has to outlive the list.
template <typename T, size_t N>
void AddIndexed(TSettingsKeys& keys, const std::string& section, const std::string& prefix,
                std::array<T, N>& values)
{
  for (size_t i = 0; i < N; ++i) {
    const std::string key = prefix + IntToStr(static_cast<int64_t>(i));
    // The choice is made at compile time because Color and Int bind to different reference types,
    // and only the branch that fits the element type is compiled. An element type other than
    // TColor or int32_t does not build.
    if constexpr (std::is_same_v<T, TColor>)
      keys.push_back(Color(section, key, values[i]));
    else
      keys.push_back(Int(section, key, values[i]));
  }
}

}  // namespace

TSettingsSection StylesSection()
{
  TSettingsKeys keys;
  // The file counts styles from 1 and the array from 0, so "Style 3" belongs to TextStyles[2]. The
  // array needs at least 12 entries.
  for (int n = 1; n <= 12; ++n) {
    const std::string key = "Style " + IntToStr(n);
    // This reference names an element of the global array, so the closures can go on using it
    // after the loop step ends. The key text is local to the step and is therefore captured by
    // copy.
    TMyStyles& style = TextStyles[static_cast<size_t>(n - 1)];
    keys.push_back(
        {[key, &style](const IniFile& ini) {
           // A style without a key keeps its current settings; StyleFromLine is not run on the
           // placeholder default.
           if (ini.ValueExists("Styles", key))
             StyleFromLine(ini.ReadString("Styles", key, ""), style);
         },
         [key, &style](IniFile& ini) { ini.WriteString("Styles", key, StyleToLine(style)); }});
  }
  return {"Styles", std::move(keys)};
}

TSettingsSection PrintSection()
{
  // Only a shorthand for the global: the keys bind to the members of PrintSettings itself, not to
  // this local name.
  TPrintSettings& p = PrintSettings;
  // At most two decimals are written, so 12.5 stays 12.5 while 1.256 comes back as 1.26 after a
  // save and a load. Number copies the picture, so the local pointer need not last.
  const char* pattern = "0.##";
  TSettingsKeys keys{
      Bool(kPrint, "Use Default Style", p.useDefaultStyle),
      ClampedInt(kPrint, "Deviation from Mean", p.deviationFromMean, 0, 2),
      Int(kPrint, "Text Format", p.textFormat),
      Bool(kPrint, "All Tracings", p.allTracings),
      Bool(kPrint, "All Analyses", p.allAnalyses),
      Bool(kPrint, "Tracing Portrait", p.tracingPortrait),
      Bool(kPrint, "Text Portrait", p.textPortrait),
      Number(kPrint, "Tracing Left Margin", p.tracingLeftMargin, pattern),
      Number(kPrint, "Tracing Right Margin", p.tracingRightMargin, pattern),
      Number(kPrint, "Tracing Top Margin", p.tracingTopMargin, pattern),
      Number(kPrint, "Tracing Bottom Margin", p.tracingBottomMargin, pattern),
      Bool(kPrint, "Tracing Rotation Point", p.tracingRotationPoint),
      Number(kPrint, "Left Margin", p.leftMargin, pattern),
      Number(kPrint, "Right Margin", p.rightMargin, pattern),
      Number(kPrint, "Top Margin", p.topMargin, pattern),
      Number(kPrint, "Bottom Margin", p.bottomMargin, pattern),
      Number(kPrint, "Header Margin", p.headerMargin, pattern),
      Number(kPrint, "Footer Margin", p.footerMargin, pattern),
      Number(kPrint, "Tracing Header Margin", p.tracingHeaderMargin, pattern),
      Number(kPrint, "Tracing Footer Margin", p.tracingFooterMargin, pattern),
      Number(kPrint, "Tracing Width", p.tracingWidth, pattern),
      Number(kPrint, "Tracing Height", p.tracingHeight, pattern),
      Number(kPrint, "Text Tracing Zoom", p.textTracingZoom, pattern),
      Number(kPrint, "Tracing Zoom", p.tracingZoom, pattern),
      PairKey(kPrint, "Tracing Page", p.tracingPage),
      PairKey(kPrint, "Tracing Text Page", p.tracingTextPage),
      Int(kPrint, "Tracing Position", p.tracingPosition),
      Bool(kPrint, "Tracing Show", p.tracingShow),
      Bool(kPrint, "Tracing Overlap", p.tracingOverlap),
      Text(kPrint, "Page Header", p.pageHeader),
      Text(kPrint, "Page Footer", p.pageFooter),
      Int(kPrint, "Page Header Position", p.pageHeaderPosition),
      Int(kPrint, "Page Footer Position", p.pageFooterPosition),
      Text(kPrint, "Tracing Header", p.tracingHeader),
      Text(kPrint, "Tracing Footer", p.tracingFooter),
      Int(kPrint, "Tracing Header Position", p.tracingHeaderPosition),
      Int(kPrint, "Tracing Footer Position", p.tracingFooterPosition),
      Number(kPrint, "3D Header Margin", p.header3DMargin, pattern),
      Number(kPrint, "3D Footer Margin", p.footer3DMargin, pattern),
      Number(kPrint, "3D Left Margin", p.left3DMargin, pattern),
      Number(kPrint, "3D Right Margin", p.right3DMargin, pattern),
      Number(kPrint, "3D Top Margin", p.top3DMargin, pattern),
      Number(kPrint, "3D Bottom Margin", p.bottom3DMargin, pattern),
      Text(kPrint, "3D Header", p.header3D),
      Text(kPrint, "3D Footer", p.footer3D),
      Int(kPrint, "3D Header Position", p.header3DPosition),
      Int(kPrint, "3D Footer Position", p.footer3DPosition),
      Bool(kPrint, "3D Portrait", p.portrait3D),
  };
  return {kPrint, std::move(keys)};
}

TSettingsSection ExtAnalysisSection()
{
  TExtAnalysisSettings& e = ExtAnalysisSettings;
  const char* pattern = "0.##";
  // The list is built in several steps because the numbered keys come from loops. The order of the
  // steps is the order of the keys, so a new key belongs at the place where it should appear in
  // the section.
  TSettingsKeys keys{
      PairKey(kExt, "Tracing Ext Page", e.tracingExtPage),
      HeaderDataKey(),
      QuotedTextsKey("Header Captions", e.headerCaptions),
      Text(kExt, "Comparison Caption", e.comparisonCaption),
      Int(kExt, "Intervals", e.intervals),
      Int(kExt, "Arrange Headers", e.arrangeHeaders),
      Bool(kExt, "Group Headers", e.groupHeaders),
      Bool(kExt, "Page Orientation", e.pageOrientation),
      Text(kExt, "Page Header", e.pageHeader),
      Text(kExt, "Page Footer", e.pageFooter),
      Int(kExt, "Page Header Pos", e.pageHeaderPos),
      Int(kExt, "Page Footer Pos", e.pageFooterPos),
      // A view option beyond the three would show no radiograph at all.
      ClampedInt(kExt, "View Option", e.viewOption, 0, 2),
      QuotedTextsKey("Section Headings", e.sectionHeadings),
      Int(kExt, "Tracing Pos", e.tracingPos),
      Bool(kExt, "Tracing Box", e.tracingBox),
  };
  // The array sizes alone decide how many numbered keys there are; enlarging an array adds keys at
  // the end of its group and leaves the existing names unchanged.
  AddIndexed(keys, kExt, "Ceph Color ", e.cephColors);
  AddIndexed(keys, kExt, "Measurements Back Color ", e.measurementsBackColors);
  AddIndexed(keys, kExt, "Variables Back Color ", e.variablesBackColors);
  AddIndexed(keys, kExt, "XRays Back Color ", e.xraysBackColors);
  // These names also occur in the "Styles" section, but the section name keeps them apart. There
  // they hold a whole style line, here a plain integer.
  AddIndexed(keys, kExt, "Style ", e.styles);
  AddIndexed(keys, kExt, "Header Style ", e.headerStyles);
  // The graph sizes are held to the ranges of the report options' up-downs: bars of 1..10 mm,
  // 1..6 standard deviations, spacings of 0..100 %.
  keys.insert(keys.end(),
              {
                  Bool(kExt, "Measurements Alter", e.measurementsAlter),
                  Bool(kExt, "Variables Alter", e.variablesAlter),
                  Bool(kExt, "XRays Alter", e.xraysAlter),
                  Bool(kExt, "Variables Show Value", e.variablesShowValue),
                  Bool(kExt, "XRays Show Value", e.xraysShowValue),
                  Bool(kExt, "Variables Break", e.variablesBreak),
                  Bool(kExt, "Variables Keep Space", e.variablesKeepSpace),
                  Bool(kExt, "XRays Break", e.xraysBreak),
                  Int(kExt, "Measurements Grid", e.measurementsGrid),
                  Int(kExt, "Variables Grid", e.variablesGrid),
                  ClampedInt(kExt, "Variables Bar Height", e.variablesBarHeight, 1, 10),
                  ClampedInt(kExt, "Variables StDev", e.variablesStDev, 1, 6),
                  ClampedInt(kExt, "Variables Spacing", e.variablesSpacing, 0, 100),
                  ClampedInt(kExt, "Variables Line Spacing", e.variablesLineSpacing, 0, 100),
                  Int(kExt, "XRays Grid", e.xraysGrid),
                  ClampedInt(kExt, "XRays Bar Height", e.xraysBarHeight, 1, 10),
                  ClampedInt(kExt, "XRays StDev", e.xraysStDev, 1, 6),
                  ClampedInt(kExt, "XRays Line Spacing", e.xraysLineSpacing, 0, 100),
              });
  keys.push_back(SectionsKey());
  // AddIndexed does not serve here, since the margins are doubles and need the Number factory with
  // its picture. Names again count from 0.
  for (size_t i = 0; i < e.pageMargins.size(); ++i)
    keys.push_back(Number(kExt, "Page Margin " + IntToStr(static_cast<int64_t>(i)),
                          e.pageMargins[i], pattern));
  keys.push_back(Number(kExt, "Tracing Width", e.tracingWidth, pattern));
  keys.push_back(Number(kExt, "Tracing Height", e.tracingHeight, pattern));
  // The zoom gets a third decimal, so 0.125 survives a save that the two-decimal picture would
  // round.
  keys.push_back(Number(kExt, "Tracing Zoom", e.tracingZoom, "0.###"));
  return {kExt, std::move(keys)};
}

TSettingsSection OfficeExportSection()
{
  // The limits below act on reading only. An Excel column of 0 in the file becomes 1 and 300
  // becomes 256, whereas "PPT Slide" accepts 0 as a value of its own.
  TOfficeExportSettings& o = OfficeExportSettings;
  TSettingsKeys keys{
      // Held to the options dialog's choices and ranges: a start beyond them would make the
      // export do nothing, a cell before the first make it fail.
      ClampedInt(kOle, "Excel Start", o.excelStart, 0, 2),
      ClampedInt(kOle, "Excel Col", o.excelCol, 1, 256),
      ClampedInt(kOle, "Excel Row", o.excelRow, 1, 32767),
      Bool(kOle, "Excel ActiveCell", o.excelActiveCell),
      Bool(kOle, "Excel Transpose", o.excelTranspose),
      Bool(kOle, "Excel Var Names", o.excelVarNames),
      Bool(kOle, "Excel Normals", o.excelNormals),
      Bool(kOle, "Excel Skip Labels", o.excelSkipLabels),
      Text(kOle, "Excel File", o.excelFile),
      Bool(kOle, "Word Var Names", o.wordVarNames),
      Bool(kOle, "Word Normals", o.wordNormals),
      Bool(kOle, "Word Skip Labels", o.wordSkipLabels),
      ClampedInt(kOle, "PPT Start", o.pptStart, 0, 2),
      Text(kOle, "PPT File", o.pptFile),
      ClampedInt(kOle, "PPT Slide", o.pptSlide, 0, 256),
      Bool(kOle, "PPT Align Middle", o.pptAlignMiddle),
      Bool(kOle, "PPT Scale", o.pptScale),
  };
  return {kOle, std::move(keys)};
}
