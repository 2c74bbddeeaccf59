/*
 * Builds the text report of a record's current analysis as plain lines, taking styles from the
 * installed settings or else the built-in ones. Each line holds its own style and resolved colour,
 * so a finished report no longer reads the settings.
 */
#include "ui/editors/reports/text_report.h"

#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/tracing/radiograph.h"

namespace {

TTextReportSettings defaultSettings;
TTextReportSettings* installed = nullptr;

}  // namespace

TReportTextStyle TTextReportSettings::Style(int)
{
  return {};
}

TTextReportSettings& TextReportSettings()
{
  return installed ? *installed : defaultSettings;
}

void InstallTextReportSettings(TTextReportSettings* settings)
{
  // Only the pointer is kept, so the object must stay alive until another call replaces it.
  installed = settings;
}

TTextReport BuildTextReport(TRadiograph& record, int formatFlags, int everyLineStyle)
{
  TTextReport report;
  auto* analysis = dynamic_cast<TXRAnalysis*>(record.currentAnalysis);
  if (!analysis) {
    report.caption = record.Title() + ": No analysis selected";
    return report;
  }
  for (TXRayElement* element : analysis->points) {
    auto* variable = dynamic_cast<TXRVariable*>(element);
    if (!variable) continue;
    record.TransferTo();
    std::string text = variable->Text(&record, formatFlags);
    if (text.empty()) continue;
    // An everyLineStyle of 3 overrides a variable's style 7; 0 or 13 leaves the 7 in force.
    const int own = everyLineStyle >= 1 && everyLineStyle <= 12 ? everyLineStyle : variable->textStyle;
    const int number = own >= 1 && own <= 12 ? own : 1;
    TReportLine line{std::move(text), TextReportSettings().Style(number), 0};
    line.color = line.style.varColor ? variable->TextDrawColor(&record) : line.style.color;
    report.lines.push_back(std::move(line));
  }
  report.caption = record.Title() + ": " + analysis->name;
  return report;
}
