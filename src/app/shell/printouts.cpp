#include "app/shell/printouts.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>

#include "app/display2d/display_2d.h"
#include "app/display2d/page_layout.h"
#include "app/display2d/print_bitmap.h"
#include "app/display3d/view3d.h"
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/replacing_write.h"
#include "platform/bitmap.h"
#include "print/head_foot.h"
#include "print/report/ext_report_data.h"
#include "print/widgets/report/ext_report_drawer.h"
#include "ui/editors/reports/text_report.h"

namespace {

// One print job on the program's printer, coordinates in printer pixels from the paper's
// top-left corner. The orientation is set for the job and restored at the end; a job
// left without Finish (an error while drawing) is aborted. A PDF file is spooled to a
// temporary file and replaces its target through the program's one replacing writer on
// Finish, so the target is complete or as it was.
class TPrintJob {
public:
  TPrintJob(bool portrait, const char* title)
      : printer_(ProgramPrinter()), saved_(printer_.pageLayout().orientation())
  {
    if (printer_.outputFormat() == QPrinter::PdfFormat) SpoolPdf();
    printer_.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer_.setFullPage(true);
    printer_.setDocName(QString::fromUtf8(title));
    if (!painter_.begin(&printer_)) {
      Restore();
      throw std::runtime_error("The printer could not start the job.");
    }
  }
  ~TPrintJob()
  {
    if (painter_.isActive()) {
      printer_.abort();
      painter_.end();
    }
    Restore();
  }
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  QPainter& Painter() { return painter_; }
  QPrinter& Printer() { return printer_; }
  double DpiX() const { return printer_.logicalDpiX(); }
  double DpiY() const { return printer_.logicalDpiY(); }
  // The sheet in inches.
  double PaperWidth() const { return printer_.pageLayout().fullRect(QPageLayout::Inch).width(); }
  double PaperHeight() const { return printer_.pageLayout().fullRect(QPageLayout::Inch).height(); }
  int32_t Page() const { return page_; }
  void NewPage()
  {
    if (!printer_.newPage()) throw std::runtime_error("The printer could not start a page.");
    ++page_;
  }
  void Finish()
  {
    if (!painter_.end()) throw std::runtime_error("The printer could not finish the job.");
    if (!spool_) return;
    Restore();
    const QString why = spool_->Commit();
    if (!why.isEmpty()) throw std::runtime_error(why.toStdString());
  }

private:
  void SpoolPdf()
  {
    spool_ = std::make_unique<TPdfSpool>(printer_.outputFileName());
    if (spool_->SpoolName().isEmpty()) throw std::runtime_error(spool_->Commit().toStdString());
    printer_.setOutputFileName(spool_->SpoolName());
  }
  void Restore()
  {
    printer_.setPageOrientation(saved_);
    if (spool_) printer_.setOutputFileName(spool_->Target());
  }

  QPrinter& printer_;
  QPageLayout::Orientation saved_;
  std::unique_ptr<TPdfSpool> spool_;  // for a PDF file; none for a printer
  QPainter painter_;
  int32_t page_ = 1;
};

THeadFootData HeadFootData(const TOpenPatients& patients, int32_t page)
{
  THeadFootData data;
  data.page = page;
  if (TRadiograph* dataset = patients.CurrentRadiograph) {
    data.comments = dataset->DemographicData(7);
    data.dateTaken = dataset->DemographicData(8);
    data.age = dataset->DemographicData(6);
  }
  if (TQXPatient* patient = patients.CurrentPatient) {
    data.id = patient->GetID();
    data.name = patient->GetName();
    data.sex = SexText(patient->Sex);  // the user text, translated
    const TFormatSettings locale = DefaultLocaleFormatSettings();
    data.birthDate = FormatDateTime(locale.ShortDateFormat, patient->DateOfBirth, locale);
  }
  return data;
}

// Text style 12, the font of headers and footers.
QFont HeadFootFont(const TMyStyles& style)
{
  QFont font(QString::fromStdString(style.Name));
  font.setPointSizeF(style.Size > 0 ? style.Size : 10);
  font.setBold(style.Style & tsBold);
  font.setItalic(style.Style & tsItalic);
  font.setUnderline(style.Style & tsUnderline);
  font.setStrikeOut(style.Style & tsStrikeOut);
  return font;
}

QColor StyleColor(uint32_t bgr)
{
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

struct THeadFoot {
  std::string header, footer;
  int32_t headerPosition = 1, footerPosition = 0;
  double headerMargin = 0.4, footerMargin = 0.4;  // inches from the top and bottom edges
  double left = 0.5, right = 0.5;  // the printout's page margins
  // The 2D and 3D printouts draw in the style's colour; the text analysis keeps the
  // page's black.
  bool styleColour = true;
};

// The header and footer of the job's current page in text style 12: one line each between
// the margins, the header's top at its margin, the footer's bottom at its margin.
void DrawHeadFoot(TPrintJob& job, const TOpenPatients& patients, const THeadFoot& hf)
{
  QPainter& p = job.Painter();
  const TMyStyles& style = TextStyles[11];
  p.save();
  p.setFont(HeadFootFont(style));
  p.setPen(hf.styleColour ? StyleColor(static_cast<uint32_t>(style.Color)) : QColor(Qt::black));
  const double lineHeight = 2 * std::nearbyint(p.font().pointSizeF() / 72 * job.DpiY());
  const double left = hf.left * job.DpiX();
  const double right = (job.PaperWidth() - hf.right) * job.DpiX();
  const THeadFootData data = HeadFootData(patients, job.Page());
  auto align = [](int32_t position) {
    return position == 2 ? Qt::AlignRight : position == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
  };
  const double top = hf.headerMargin * job.DpiY();
  p.drawText(QRectF(left, top, right - left, lineHeight),
             int(align(hf.headerPosition) | Qt::AlignTop | Qt::TextSingleLine),
             QString::fromStdString(ParseHeadFoot(hf.header, data)));
  const double bottom = (job.PaperHeight() - hf.footerMargin) * job.DpiY();
  p.drawText(QRectF(left, bottom - lineHeight, right - left, lineHeight),
             int(align(hf.footerPosition) | Qt::AlignBottom | Qt::TextSingleLine),
             QString::fromStdString(ParseHeadFoot(hf.footer, data)));
  p.restore();
}

// The 2D display drawn into the rectangle (mleft, mtop)-(mright, mbottom) of the page, in
// inches from the paper's corner, at scale zoom (1 life size), the data point offset
// (tenths of a millimetre) at the rectangle's top-left corner. The images are composed at
// no more than 300 dots per inch; a bitmap too large for the memory shrinks by 0.8 per try.
void PrintTracingCore(TPrintJob& job, TDisplay2D& display, double mleft, double mtop, double mright,
                      double mbottom, double zoom, bool printAll,
                      const std::array<int32_t, 2>& offset)
{
  const double widthIn = mright - mleft, heightIn = mbottom - mtop;
  if (widthIn <= 0 || heightIn <= 0 || zoom <= 0) return;
  double w = widthIn * std::min(job.DpiX(), 300.0);
  double h = heightIn * std::min(job.DpiY(), 300.0);
  TDisplay2D::TPictureOptions options;
  options.printed = true;
  options.printAll = printAll;
  options.rotationPoint = PrintSettings.tracingRotationPoint;
  const QRectF page(mleft * job.DpiX(), mtop * job.DpiY(), widthIn * job.DpiX(),
                    heightIn * job.DpiY());
  for (;;) {
    try {
      display.DrawPictureOn(job.Painter(), page, offset[0], offset[1], widthIn * 254 / zoom,
                            heightIn * 254 / zoom, std::max(1, int(std::lround(w))),
                            std::max(1, int(std::lround(h))), options);
      return;
    } catch (const std::bad_alloc&) {
      w *= 0.8;
      h *= 0.8;
    }
  }
}

QFont StyleFont(const TReportTextStyle& s)
{
  QFont font(QString::fromStdString(s.fontName));
  font.setPointSize(s.size > 0 ? s.size : 10);
  font.setBold(s.styles & 1);
  font.setItalic(s.styles & 2);
  font.setUnderline(s.styles & 4);
  font.setStrikeOut(s.styles & 8);
  font.setFixedPitch(s.fixedPitch);
  if (s.fixedPitch) font.setStyleHint(QFont::Monospace);
  return font;
}

// The lines of the text analysis: the current analysis, or with "All Analyses" every
// analysis of the dataset's template in order, each followed by an empty line.
std::vector<TReportLine> AnalysisLines(TRadiograph& dataset)
{
  const TPrintSettings& p = PrintSettings;
  const int flags = p.textFormat & 3;
  // "Use Default Style": every line in text style 11, coloured by that style's rule.
  const int everyLineStyle = p.useDefaultStyle ? 11 : 0;
  const bool all = p.allAnalyses && dataset.xRType;
  std::vector<TTextReport> reports;
  if (all) {
    TXRayElement* saved = dataset.currentAnalysis;
    try {
      for (const auto& analysis : dataset.xRType->Analyses) {
        dataset.currentAnalysis = analysis.get();
        reports.push_back(BuildTextReport(dataset, flags, everyLineStyle));
      }
    } catch (...) {
      dataset.currentAnalysis = saved;
      throw;
    }
    dataset.currentAnalysis = saved;
  } else {
    reports.push_back(BuildTextReport(dataset, flags, everyLineStyle));
  }
  // The gauge counts the lines as they go into the text, the empty line after each
  // analysis too.
  size_t count = 0;
  for (const TTextReport& report : reports) count += report.lines.size() + (all ? 1 : 0);
  TProgressGauge* gauge = MainServices().InitializeGauge(" Printing... ", int32_t(count));
  std::vector<TReportLine> lines;
  const auto add = [&lines, gauge](const TReportLine& line) {
    lines.push_back(line);
    if (gauge) gauge->SetPosition(int32_t(lines.size()));
  };
  for (const TTextReport& report : reports) {
    for (const TReportLine& line : report.lines) add(line);
    if (all) add(TReportLine{std::string(), TextReportSettings().Style(1), 0});
  }
  MainServices().CloseGauge();
  return lines;
}

// The lines as rich text for the printer: each in its style's font, colour, alignment and
// indents, with the five tab stops of "Text Layout" (points, cumulative).
void FillDocument(QTextDocument& document, const std::vector<TReportLine>& lines, double dpi)
{
  const double pixelsPerPoint = dpi / 72;
  QList<QTextOption::Tab> tabs;
  double at = 0;
  for (int32_t width : RadiographSettings.textLayout) {
    at += width * pixelsPerPoint;
    tabs << QTextOption::Tab(at, QTextOption::LeftTab);
  }
  QTextCursor cursor(&document);
  bool first = true;
  for (const TReportLine& line : lines) {
    const TReportTextStyle& s = line.style;
    QTextBlockFormat block;
    block.setAlignment(s.alignment == 1   ? Qt::AlignRight
                       : s.alignment == 2 ? Qt::AlignHCenter
                                          : Qt::AlignLeft);
    block.setTextIndent(s.firstIndent * pixelsPerPoint);
    block.setLeftMargin(s.leftIndent * pixelsPerPoint);
    block.setRightMargin(s.rightIndent * pixelsPerPoint);
    block.setTabPositions(tabs);
    QTextCharFormat chars;
    chars.setFont(StyleFont(s));
    chars.setForeground(StyleColor(line.color));
    if (first)
      cursor.setBlockFormat(block);
    else
      cursor.insertBlock(block);
    first = false;
    cursor.insertText(QString::fromStdString(line.text), chars);
  }
}

// A rectangle of the sheet in inches from the paper's top-left corner.
struct TSheetArea {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// The text's area on the first sheet: below a tracing box of the top row, beside one at the
// middle left or right, unless the text may run under the box.
TSheetArea FirstSheetArea(const TPrintSettings& s, int32_t position, TSheetArea area)
{
  if (!s.tracingShow || s.tracingOverlap) return area;
  if (position / 3 == 0) area.top += s.tracingHeight;
  if (position == 3) area.left += s.tracingWidth;
  if (position == 5) area.right -= s.tracingWidth;
  return area;
}

// How many lines a sheet took and the height (inches) they fill from the area's top.
struct TSheetText {
  size_t lines = 0;
  double height = 0;
};

// Prints the whole lines from `from` that fit into the area of the job's current sheet,
// laid out at the area's width. With atLeastOne a line taller than the area is printed
// cut to it, so that every sheet after the first moves the text on.
TSheetText PrintSheetText(TPrintJob& job, const std::vector<TReportLine>& lines, size_t from,
                          const TSheetArea& area, bool atLeastOne)
{
  TSheetText printed;
  if (from >= lines.size()) return printed;
  const double dpiX = job.DpiX(), dpiY = job.DpiY();
  const double width = std::max(1.0, area.Width() * dpiX);
  const double height = std::max(0.0, area.Height() * dpiY);
  auto layOut = [&](QTextDocument& document, size_t count) {
    document.documentLayout()->setPaintDevice(&job.Printer());
    document.setDocumentMargin(0);
    document.setTextWidth(width);
    const auto first = lines.begin() + std::ptrdiff_t(from);
    FillDocument(document, std::vector<TReportLine>(first, first + std::ptrdiff_t(count)), dpiY);
  };
  QTextDocument all;
  layOut(all, lines.size() - from);
  double bottom = 0;
  for (QTextBlock block = all.begin(); block.isValid(); block = block.next()) {
    const double blockBottom = all.documentLayout()->blockBoundingRect(block).bottom();
    if (blockBottom > height && !(atLeastOne && printed.lines == 0)) break;
    bottom = std::min(blockBottom, height);
    ++printed.lines;
  }
  if (printed.lines == 0) return printed;
  // Only the lines that fit are drawn: a clipped line would still be in the document.
  QTextDocument sheet;
  layOut(sheet, printed.lines);
  QPainter& p = job.Painter();
  p.save();
  p.translate(area.left * dpiX, area.top * dpiY);
  sheet.drawContents(&p, QRectF(0, 0, width, bottom));
  p.restore();
  printed.height = bottom / dpiY;
  return printed;
}

// Draws d3Bit into the rectangle (mleft, mtop)-(mright, mbottom) of the job's sheet, in
// inches from the paper's top-left corner: as large as its proportions allow, centred.
void Print3DDisplayCore(TPrintJob& job, double mleft, double mtop, double mright, double mbottom,
                        const Bitmap& d3Bit)
{
  const double aw = (mright - mleft) * job.DpiX();
  const double ah = (mbottom - mtop) * job.DpiY();
  const TPictureFit fit = FitPicture(aw, ah, d3Bit.Width(), d3Bit.Height());
  PrintBitmapAsDIB(job.Painter(),
                   QRectF(mleft * job.DpiX() + fit.offsetX, mtop * job.DpiY() + fit.offsetY,
                          std::round(aw) - 2 * fit.offsetX, std::round(ah) - 2 * fit.offsetY),
                   d3Bit);
}

}  // namespace

// The chosen printer's sheet in an orientation, in its pixels; an A4 sheet at 300 dots
// per inch without a printer.
TPageMetrics PrinterPageMetrics(bool portrait)
{
  if (!ReadyPrinter()) return DefaultPageMetrics(portrait);
  QPageLayout layout = ProgramPrinter().pageLayout();
  layout.setOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  layout.setUnits(QPageLayout::Inch);
  const double res = ProgramPrinter().resolution();
  const QRectF full = layout.fullRect(QPageLayout::Inch);
  const QMarginsF border = layout.minimumMargins();
  TPageMetrics page;
  page.resolutionX = page.resolutionY = res;
  page.pageWidth = std::round(full.width() * res);
  page.pageHeight = std::round(full.height() * res);
  page.offsetX = std::round(border.left() * res);
  page.offsetY = std::round(border.top() * res);
  page.unprintableRight = std::round(border.right() * res);
  page.unprintableBottom = std::round(border.bottom() * res);
  return page;
}


TPrintouts::TPrintouts(TOpenPatients& patients, TDisplay2D& display, TView3D& view3D,
                       std::function<void(const std::string&)> postError)
    : patients_(patients), display_(display), view3D_(view3D), postError_(std::move(postError))
{}

bool TPrintouts::PrinterReady() const
{
  if (ReadyPrinter()) return true;
  postError_("Nothing was printed: there is no printer, and no PDF file was chosen in the Print dialog.");
  return false;
}

void TPrintouts::PrintTracing()
{
  if (!PrinterReady()) return;
  const TPrintSettings& s = PrintSettings;
  {
    TPrintJob job(s.tracingPortrait, "Morvane Tracing");
    DrawHeadFoot(
        job, patients_,
        {s.tracingHeader, s.tracingFooter, s.tracingHeaderPosition, s.tracingFooterPosition,
         s.tracingHeaderMargin, s.tracingFooterMargin, s.tracingLeftMargin, s.tracingRightMargin});
    PrintTracingCore(job, display_, s.tracingLeftMargin, s.tracingTopMargin,
                     job.PaperWidth() - s.tracingRightMargin,
                     job.PaperHeight() - s.tracingBottomMargin, s.tracingZoom, s.allTracings,
                     s.tracingPage);
    job.Finish();
  }
  display_.DrawDisplay();
}

void TPrintouts::PrintTextAnalysis()
{
  if (!PrinterReady()) return;
  const TPrintSettings& s = PrintSettings;
  std::vector<TReportLine> lines;
  if (TRadiograph* dataset = patients_.CurrentRadiograph) lines = AnalysisLines(*dataset);
  {
    TPrintJob job(s.textPortrait, "Morvane Text");
    const THeadFoot headFoot{s.pageHeader,         s.pageFooter,   s.pageHeaderPosition,
                             s.pageFooterPosition, s.headerMargin, s.footerMargin,
                             s.leftMargin,         s.rightMargin,  false};
    const TSheetArea plain{s.leftMargin, s.topMargin, job.PaperWidth() - s.rightMargin,
                           job.PaperHeight() - s.bottomMargin};
    TPageMargins margins;
    margins.left = s.leftMargin;
    margins.right = s.rightMargin;
    margins.top = s.topMargin;
    margins.bottom = s.bottomMargin;
    margins.boxWidth = s.tracingWidth;
    margins.boxHeight = s.tracingHeight;
    const int32_t position = std::clamp(s.tracingPosition, 0, 8);
    const TBoxCorner box =
        TracingBoxCorner(position, job.PaperWidth(), job.PaperHeight(), margins);
    auto printBox = [&](double top) {
      PrintTracingCore(job, display_, box.left, top, box.left + s.tracingWidth,
                       top + s.tracingHeight, s.textTracingZoom, false, s.tracingTextPage);
    };
    const bool boxOnFirstSheet = s.tracingShow && position < 6;

    TSheetArea area = FirstSheetArea(s, position, plain);
    size_t next = 0;
    double textBottom = area.top;  // inches, on the last sheet printed
    for (;;) {
      DrawHeadFoot(job, patients_, headFoot);
      const TSheetText printed =
          PrintSheetText(job, lines, next, area, /*atLeastOne=*/job.Page() > 1);
      next += printed.lines;
      textBottom = area.top + printed.height;
      if (job.Page() == 1 && boxOnFirstSheet) printBox(box.top);
      if (next >= lines.size()) break;
      job.NewPage();
      area = plain;
    }

    // A box of the bottom row rests on the bottom margin, or follows the text and goes to
    // a sheet of its own when it does not fit below it.
    if (s.tracingShow && !boxOnFirstSheet) {
      double top = box.top;
      if (!s.tracingOverlap) {
        top = textBottom;
        if (plain.bottom < top + s.tracingHeight) {
          job.NewPage();
          DrawHeadFoot(job, patients_, headFoot);
          top = s.topMargin;
        }
      }
      printBox(top);
    }
    job.Finish();
  }
  if (s.tracingShow) display_.DrawDisplay();
}

void TPrintouts::Print3DDisplay()
{
  if (!PrinterReady()) return;
  Bitmap picture;
  if (!view3D_.GetOpenGL3D_OffScreen(picture, 0, 0) || picture.Empty()) {
    postError_("Could not print the 3D display");
    return;
  }
  const TPrintSettings& s = PrintSettings;
  TPrintJob job(s.portrait3D, "Morvane Tracing");
  DrawHeadFoot(job, patients_,
               {s.header3D, s.footer3D, s.header3DPosition, s.footer3DPosition, s.header3DMargin,
                s.footer3DMargin, s.left3DMargin, s.right3DMargin});
  Print3DDisplayCore(job, s.left3DMargin, s.top3DMargin, job.PaperWidth() - s.right3DMargin,
                     job.PaperHeight() - s.bottom3DMargin, picture);
  job.Finish();
}

void TPrintouts::PrintExtendedAnalysis(const TExtReportDrawer& drawer,
                                       const TExtReportDatasets& report, bool portrait)
{
  if (report.count == 0 || !PrinterReady()) return;
  TPrintJob job(portrait, "Morvane Extended Analysis");
  TExtAnalInfoExt info;
  TExtAnalInfo& a = info.aInfo;
  a.theCanvas = &job.Painter();
  a.xr = int32_t(std::lround(job.DpiX()));
  a.yr = int32_t(std::lround(job.DpiY()));
  a.pageWidth = int32_t(std::lround(job.PaperWidth() * job.DpiX()));
  a.pageHeight = int32_t(std::lround(job.PaperHeight() * job.DpiY()));
  a.gdMrg = ExtPageMargins(ExtAnalysisSettings.pageMargins, a.xr, a.yr, a.pageWidth, a.pageHeight);
  a.aXRay = report.datasets;
  a.currentY = a.gdMrg[1];
  info.advancePageProc = [&job, &drawer](TExtAnalInfo& page) {
    QPainter& p = *page.theCanvas;
    const QFont font = p.font();
    const QPen pen = p.pen();
    const QBrush brush = p.brush();
    ++page.numPages;
    page.currentY = page.gdMrg[1];
    if (page.numPages > 1) job.NewPage();
    drawer.DrawPageHeadFoot(page);
    p.setFont(font);
    p.setPen(pen);
    p.setBrush(brush);
  };
  drawer.ReportPass(info);
  job.Finish();
}
