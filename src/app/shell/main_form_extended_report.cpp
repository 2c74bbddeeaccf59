// The extended analysis report: its window, options, printing and the tracing section's
// drawing through the 2D display.

#include <QAction>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "app/commands/command_host.h"
#include "app/commands/tool_window_place.h"
#include "app/display2d/display_2d.h"
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "app/shell/exception_barrier.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/printouts.h"
#include "app/state/open_patients.h"
#include "print/report/ext_report_data.h"
#include "print/widgets/report/ext_report_drawer.h"
#include "print/widgets/report/gr_detail_options_form.h"
#include "print/widgets/report/graph_detail_form.h"

namespace {

// Reads the global text styles anew at each call, so the window, the options form and the printout
// use the styles as they are at that moment. The conversion runs by index, so both lists share one
// order.
std::array<TExtTextStyle, 12> ExtTextStyles()
{
  std::array<TExtTextStyle, 12> styles;
  for (size_t i = 0; i < 12; ++i) {
    const TMyStyles& s = TextStyles[i];
    // A size of 0 or less becomes 10, so text never gets an empty or negative size.
    styles[i] = {s.Name, s.Style, s.Size > 0 ? s.Size : 10, static_cast<uint32_t>(s.Color),
                 int32_t(s.Alignment)};
  }
  return styles;
}

TExtSheet ExtSheet(bool portrait)
{
  // The page metrics are fractional while the sheet takes whole numbers, so each is rounded to the
  // nearest instead of cut off.
  const TPageMetrics page = PrinterPageMetrics(portrait);
  return {int32_t(std::lround(page.resolutionX)), int32_t(std::lround(page.resolutionY)),
          int32_t(std::lround(page.pageWidth)), int32_t(std::lround(page.pageHeight))};
}

// The tracing section through the 2D display's page picture: the report's datasets and
// their patients' images, the images composed at no more than 300 dots per inch and
// shrunk when memory runs short.
TExtTracingDrawer ExtTracingDrawer(TDisplay2D& display)
{
  // The returned drawer keeps a reference to the display, which must therefore outlive it.
  return [&display](QPainter& painter, const QRectF& box, const std::array<TRadiograph*, 4>& report,
                    double left, double top, double width, double height, int32_t xr) {
    std::vector<TRadiograph*> datasets;
    // Unused places in the report are null and are dropped; with none filled nothing is drawn.
    for (TRadiograph* d : report)
      if (d) datasets.push_back(d);
    if (datasets.empty()) return;
    TDisplay2D::TPictureOptions options;
    options.printed = true;
    options.rotationPoint = false;
    // The options hold only a pointer to this local list, which is valid because the drawing
    // finishes inside this call.
    options.datasets = &datasets;
    // Device pixels per painter unit; the absolute value keeps the size positive under a mirrored
    // transform.
    const double device = std::abs(painter.deviceTransform().m11());
    // The width is the smaller of the device's pixels and 300 per inch. A box of 1200 by 900 units
    // at xr 600 and a device scale of 1 gives min(1200, 1200 / 600 * 300) = 600, and the height
    // follows in proportion as 450. The lower bounds of 1 prevent a division by zero.
    double w = std::min(box.width() * device, box.width() / std::max(1, xr) * 300);
    double h = w * box.height() / std::max(1.0, box.width());
    for (;;) {
      try {
        display.DrawPictureOn(painter, box, left, top, width, height,
                              std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))),
                              options);
        return;
      } catch (const std::bad_alloc&) {
        // Both sides shrink alike, so the proportions stay: 600 by 450 becomes 480 by 360, which
        // needs 64 percent of the pixels. Only the composed image gets coarser; the box on the
        // page is unchanged.
        w *= 0.8;
        h *= 0.8;
      }
    }
  };
}

}  // namespace

void TMainForm::InstallExtendedReport()
{
  TMainFormCommandHost& commands = *commandHost_;
  commands.Register(ActionId::ActionShowExtended, [this] {
    // The form and its callbacks are made at the first showing; later ones only show, raise and
    // update it.
    if (!graphDetailForm_) {
      graphDetailForm_.reset(CreateForm<TGraphDetailForm>(this, ExtAnalysisSettings));
      TGraphDetailForm& form = *graphDetailForm_;
      KeepToolWindowPlace(form, ToolWindowPositions.extendedAnalysis);
      // The datasets are chosen at each call from the patients then open, so the window follows a
      // change of patient or current dataset.
      form.chooseDatasets = [this](int32_t viewOption) {
        const TOpenPatients& open = OpenPatients();
        return GetXRaysForExt(open.CurrentPatient, open.CurrentRadiograph,
                              OpenPatientsInOrder(open), viewOption);
      };
      form.textStyles = ExtTextStyles;
      form.drawTracing = ExtTracingDrawer(*Display2D);
      form.sheet = ExtSheet;
      form.printReport = [this] {
        RunGuarded([this] { PrintOrAskPdfFile(this, [this] { PrintExtendedAnalysis(); }); });
      };
      form.showOptions = [this] { return ShowExtendedReportOptions(); };
    }
    graphDetailForm_->show();
    graphDetailForm_->raise();
    graphDetailForm_->MyUpdate();
  });
  // Registered once at installation, before the window exists, hence the test: until the first
  // showing there is nothing to refresh.
  OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::extendedReport, [this] {
    if (graphDetailForm_) graphDetailForm_->MyUpdate();
  });
}

// Returns whether the options were accepted. The form is kept between calls, while the settings
// and text styles are passed anew each time.
bool TMainForm::ShowExtendedReportOptions()
{
  if (!grDetailOptionsForm_) {
    grDetailOptionsForm_.reset(CreateForm<TGrDetailOptionsForm>(this));
    grDetailOptionsForm_->pageMetrics = PrinterPageMetrics;
    // The preview draws the current patient's visible datasets as a printout does: the
    // grid under the images and tracings, the other open patients left out.
    grDetailOptionsForm_->drawContent = [this](QPainter& painter, const QRectF& area,
                                               const TPageLayoutValues& v) {
      const double scale = painter.transform().m11();
      // The orientation comes from the values being previewed, not from the stored settings, so
      // the preview follows edits before they are accepted.
      const TPageMetrics page = PrinterPageMetrics(v.portrait);
      TDisplay2D::TPictureOptions options;
      options.printed = true;
      options.printAll = false;
      options.gridUnder = true;
      // The extent shown shrinks as the zoom grows: a width of 4800 at a resolution of 600 and a
      // zoom of 2 gives 4800 / 600 * 254 / 2 = 1016. The last two sizes are pixels on the
      // preview's device, at least 1 each.
      Display2D->DrawPictureOn(painter, area, v.pageOffset[0], v.pageOffset[1],
                               area.width() / page.resolutionX * 254 / v.zoom,
                               area.height() / page.resolutionY * 254 / v.zoom,
                               std::max(1, int(area.width() * scale)),
                               std::max(1, int(area.height() * scale)), options);
    };
  }
  const bool accepted = grDetailOptionsForm_->Execute(ExtAnalysisSettings, ExtTextStyles());
  // The display's outline of the report's tracing box takes the new box, zoom and place.
  if (accepted) Display2D->UpdatePrinterData();
  // The redraw also follows a cancel, because the preview has been drawing through this same
  // display.
  Display2D->DrawDisplay();
  return accepted;
}

// Chooses the datasets with the same function and view option as the report window, then lays them
// out and prints them.
void TMainForm::PrintExtendedAnalysis()
{
  const TOpenPatients& open = OpenPatients();
  const TExtReportDatasets report = GetXRaysForExt(
      open.CurrentPatient, open.CurrentRadiograph, OpenPatientsInOrder(open),
      ExtAnalysisSettings.viewOption);
  // With no dataset to report, the method returns before anything is sent to the printer.
  if (report.count == 0) return;
  const TExtAnalData data = GetExtAnalData(report);
  // The styles and data are locals that live until the print call has returned, so the drawer can
  // use them throughout.
  const std::array<TExtTextStyle, 12> styles = ExtTextStyles();
  const TExtReportDrawer drawer(ExtAnalysisSettings, styles, data, ExtTracingDrawer(*Display2D));
  printouts_->PrintExtendedAnalysis(drawer, report, ExtAnalysisSettings.pageOrientation);
  Display2D->DrawDisplay();
}
