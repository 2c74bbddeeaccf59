/*
 * Joins the text analysis windows to the program's settings and to the main window. An adapter
 * copies the report's layout to and from RadiographSettings and reads its styles from TextStyles,
 * while record events are forwarded to the windows through the textAnalysis pointer. Until
 * InstallTextAnalysisCommands has set that pointer, the forwarded calls do nothing.
 */
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_services.h"
#include "app/state/open_patients.h"
#include "document/tracing/radiograph.h"
#include "ui/editors/reports/text_analysis_windows.h"
#include "ui/editors/reports/text_report.h"

namespace {

// The report's styles and layout as the settings file keeps them.
class TSettingsTextReport : public TTextReportSettings {
public:
  TReportLayout Layout() override
  {
    const TRadiographSettings& r = RadiographSettings;
    return {r.textLayout, r.textFormat, r.textWordWrap};
  }
  void StoreLayout(const TReportLayout& layout) override
  {
    RadiographSettings.textLayout = layout.widths;
    RadiographSettings.textFormat = layout.flags;
    RadiographSettings.textWordWrap = layout.wordWrap;
  }
  TReportTextStyle Style(int number) override
  {
    // Style numbers start at 1, so number 1 reads index 0; a 0 would turn into a huge index in the
    // cast.
    const TMyStyles& s = TextStyles.at(static_cast<size_t>(number - 1));
    TReportTextStyle style;
    style.fontName = s.Name;
    style.styles = s.Style;
    style.fixedPitch = s.Pitch == fpFixed;
    style.size = s.Size;
    style.color = static_cast<uint32_t>(s.Color);
    // Right becomes 1 and center 2; any other alignment becomes 0.
    style.alignment = s.Alignment == saRight ? 1 : s.Alignment == saCenter ? 2 : 0;
    style.firstIndent = s.FirstIndent;
    style.leftIndent = s.LeftIndent;
    style.rightIndent = s.RightIndent;
    style.varColor = s.VarColor;
    return style;
  }
};

// Lives as long as the program, since its address is handed to InstallTextReportSettings.
TSettingsTextReport SettingsTextReport;

}  // namespace

void TMainFormTracingWindows::UpdateTextAnalysis(TRadChild& aRecord)
{
  // Records that are not radiographs are ignored here, whereas closing and refreshing pass on any
  // record.
  auto* record = dynamic_cast<TRadiograph*>(&aRecord);
  if (textAnalysis && record) textAnalysis->UpdateTextAnalysis(*record);
}

void TMainFormTracingWindows::CloseTextAnalysis(TRadChild& aRecord)
{
  if (textAnalysis) textAnalysis->Close(aRecord);
}

void TMainFormTracingWindows::RefreshTextAnalysis(TRadChild& aRecord)
{
  if (textAnalysis) textAnalysis->Refresh(aRecord);
}

void TMainForm::InstallTextAnalysisCommands()
{
  InstallTextReportSettings(&SettingsTextReport);
  textAnalysis_ = std::make_unique<TTextAnalysisWindows>();
  // A borrowed pointer: the main window owns the windows, and tracingWindows_ must already exist.
  tracingWindows_->textAnalysis = textAnalysis_.get();
  ActionWinAnalExecute = [this](TRadiograph* record) {
    if (record) textAnalysis_->ShowWindow(*record);
  };
}
