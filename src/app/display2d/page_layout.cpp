/*
 * Turns the print settings and the size of the printer's page into the areas that the printed
 * layouts take on the work area, and keeps the one QPrinter that print jobs share.
 * QueryPrinterPage first has ReadyPrinter aim that printer at a PDF file or a system printer, then
 * measures its paper; its optional result is the input of ComputePrinterLayout.
 */
#include "app/display2d/page_layout.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "app/settings/settings_values.h"

namespace {

// Inches to data units (tenths of a millimetre), rounded.
int32_t Tenths(double inches)
{
  return static_cast<int32_t>(std::nearbyint(inches * 254));
}

}  // namespace

TPrinterLayout ComputePrinterLayout(const std::optional<TPrinterPage>& page)
{
  TPrinterLayout layout;
  const TPrintSettings& p = PrintSettings;
  const TExtAnalysisSettings& e = ExtAnalysisSettings;
  layout.pages[0].x = p.tracingPage[0];
  layout.pages[0].y = p.tracingPage[1];
  layout.pages[1].x = p.tracingTextPage[0];
  layout.pages[1].y = p.tracingTextPage[1];
  layout.pages[2].x = e.tracingExtPage[0];
  layout.pages[2].y = e.tracingExtPage[1];
  // Without a page only the origins are filled in; the sizes stay zero and printerPresent stays
  // false.
  if (!page) return layout;
  layout.printerPresent = true;
  const double pw = page->widthInches, ph = page->heightInches;
  // Paper space is divided by the zoom to get work area size: 8.5 inches less two margins of 0.5
  // at zoom 0.5 gives 15 inches, or 3810 data units.
  layout.pages[0].width = Tenths((pw - p.tracingLeftMargin - p.tracingRightMargin) / p.tracingZoom);
  layout.pages[0].height =
      Tenths((ph - p.tracingTopMargin - p.tracingBottomMargin) / p.tracingZoom);
  layout.pages[1].width = Tenths(p.tracingWidth / p.textTracingZoom);
  layout.pages[1].height = Tenths(p.tracingHeight / p.textTracingZoom);
  layout.pages[2].width = Tenths(e.tracingWidth / e.tracingZoom);
  layout.pages[2].height = Tenths(e.tracingHeight / e.tracingZoom);
  layout.print3DWidth = Tenths(pw - p.left3DMargin - p.right3DMargin);
  layout.print3DHeight = Tenths(ph - p.top3DMargin - p.bottom3DMargin);
  return layout;
}

TPrinterChoice PrinterChoice;

QPrinter& ProgramPrinter()
{
  // Built on the first call and not at program start, since a QPrinter needs the application
  // object.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

bool ReadyPrinter()
{
  QPrinter& printer = ProgramPrinter();
  if (!PrinterChoice.pdfFile.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PrinterChoice.pdfFile));
    return true;
  }
  QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(PrinterChoice.printerName));
  if (info.isNull()) info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) return false;
    info = printers.first();
  }
  printer.setOutputFormat(QPrinter::NativeFormat);
  // The name is set only on a change, so that the page set-up already in the printer is left
  // alone.
  if (printer.printerName() != info.printerName()) printer.setPrinterName(info.printerName());
  return printer.isValid();
}

std::optional<TPrinterPage> QueryPrinterPage()
{
  try {
    if (!ReadyPrinter()) return std::nullopt;
    QPrinter& printer = ProgramPrinter();
    const QPageLayout::Orientation saved = printer.pageLayout().orientation();
    printer.setPageOrientation(PrintSettings.tracingPortrait ? QPageLayout::Portrait
                                                             : QPageLayout::Landscape);
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Inch);
    // The orientation is turned only for the measurement and put back, as the printer is shared.
    printer.setPageOrientation(saved);
    return TPrinterPage{paper.width(), paper.height()};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
