/*
 * Runs the page options, printing and picture commands of the main window. Page options are copied
 * from the settings into a TPageLayoutValues, edited in a dialog and copied back only on
 * acceptance. Each printout goes to a printer or a PDF file according to the global PrinterChoice.
 * Pictures start from a rectangle in tenths of a millimetre or from the 3D view and end in a file
 * or on the clipboard. InstallPrintingCommands comes first and needs the displays, the open
 * patients and the command host.
 */
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>
#include <array>
#include <cmath>
#include <memory>

#include "app/commands/command_host.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/page_layout.h"
#include "app/display3d/view3d.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/printouts.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/files/streams.h"
#include "framework/widgets/replacing_write.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "image/widgets/small_image_dialogs.h"
#include "platform/bitmap.h"
#include "print/head_foot.h"
#include "print/widgets/page_options.h"
#include "print/widgets/print_dialog.h"
#include "ui/export/save3d_image_opt_form.h"

namespace {

// What the Print dialog prints, kept while the program runs: 2D display, text analysis,
// extended report, 3D display. All selected at start.
std::array<bool, 4> PrintKinds{true, true, true, true};

// The side of the whole 2D display area, tenths of a millimetre (30 x 30 cm).
constexpr int32_t DisplayAreaSize = 3000;

// Appended as the last entry of the printer list. Other code recognises it by that position, not
// by this text, so it has to stay last.
const char* const PdfFileEntry = "PDF File";

QStringList PrinterNames()
{
  QStringList names = QPrinterInfo::availablePrinterNames();
  names << QString::fromLatin1(PdfFileEntry);
  return names;
}

// A chosen PDF file wins and gives the last index. Otherwise the stored printer is looked up, or
// the system default when none is stored. An unknown name gives -1 from indexOf, which becomes 0:
// with A, B and the PDF entry listed, a missing C selects A.
int CurrentPrinterIndex()
{
  const QStringList names = PrinterNames();
  if (!PrinterChoice.pdfFile.empty()) return int(names.size() - 1);
  QString name = QString::fromStdString(PrinterChoice.printerName);
  if (name.isEmpty()) name = QPrinterInfo::defaultPrinterName();
  return std::max(0, int(names.indexOf(name)));
}

// A file name from the program's save dialog (asks before replacing a file); empty when
// cancelled.
std::string AskSaveFile(QWidget* parent, const QString& filter, const QString& suffix,
                        const QString& caption = QString())
{
  QFileDialog dialog(parent, caption, QString::fromStdString(ImagePath), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Added by Qt when the typed name has no suffix. This matters because SaveBitmapToFile picks the
  // format by suffix.
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

QString LowerSuffix(const std::string& fileName)
{
  return QFileInfo(QString::fromStdString(fileName)).suffix().toLower();
}

QImage ImageOf(const Bitmap& bitmap, bool alpha)
{
  // A QImage built on foreign memory does not own it, so copy() makes the result independent of
  // the bitmap's lifetime. The rows are read as four bytes per pixel without padding; without
  // alpha the fourth byte is ignored.
  return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                bitmap.Width() * 4, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
      .copy();
}

// Moves one value between a stored setting and the dialog's copy: to the dialog when
// loading, back to the setting when storing.
template <class T>
void Exchange(bool store, T& setting, T& value)
{
  if (store)
    setting = value;
  else
    value = setting;
}

// The page fields every printout stores: orientation, margins, header and footer.
struct TStoredPage {
  // The members are references into the settings, so storing writes straight to them. They are
  // filled by position: swapping two margins in a brace list would still compile and would mix up
  // the stored values.
  bool& portrait;
  double &top, &bottom, &left, &right, &header, &footer;
  std::string &headerText, &footerText;
  int32_t &headerPosition, &footerPosition;
};

// One list serves loading and storing, so a field added here travels both ways.
void ExchangePage(bool store, const TStoredPage& page, TPageLayoutValues& v)
{
  Exchange(store, page.portrait, v.portrait);
  Exchange(store, page.top, v.margins.top);
  Exchange(store, page.bottom, v.margins.bottom);
  Exchange(store, page.left, v.margins.left);
  Exchange(store, page.right, v.margins.right);
  Exchange(store, page.header, v.margins.header);
  Exchange(store, page.footer, v.margins.footer);
  Exchange(store, page.headerText, v.header);
  Exchange(store, page.footerText, v.footer);
  Exchange(store, page.headerPosition, v.headerPosition);
  Exchange(store, page.footerPosition, v.footerPosition);
}

}  // namespace

// Case 0 edits the tracing page, 1 the text page and 3 the 3D page. Any other value does nothing;
// the extended report, number 2 in the print dialog, has a method of its own.
void TMainForm::ShowPrintOptions(int which)
{
  TPrintSettings& s = PrintSettings;
  // The tracing drawn in a preview area at the dialog's zoom and page offset.
  auto drawTracing = [this](bool printAll) {
    // The returned function gets the values at each drawing, so the preview can follow edits that
    // are not stored yet. It captures the form, which owns the dialogs that keep it.
    return [this, printAll](QPainter& painter, const QRectF& area, const TPageLayoutValues& v) {
      // The painter's horizontal scale turns the area into device pixels for the picture: a width
      // of 200 at scale 2 asks for 400 pixels.
      const double scale = painter.transform().m11();
      const TPageMetrics page = PrinterPageMetrics(v.portrait);
      TDisplay2D::TPictureOptions options;
      options.printed = true;
      options.printAll = printAll && v.allTracings;
      options.rotationPoint = v.rotationPoint;
      // The extent drawn is in tenths of a millimetre: 600 units at 300 per inch and zoom 2 give
      // 600 / 300 * 254 / 2 = 254, one inch of data. A larger zoom therefore shows a smaller part
      // of the drawing.
      Display2D->DrawPictureOn(painter, area, v.pageOffset[0], v.pageOffset[1],
                               area.width() / page.resolutionX * 254 / v.zoom,
                               area.height() / page.resolutionY * 254 / v.zoom,
                               std::max(1, int(area.width() * scale)),
                               std::max(1, int(area.height() * scale)), options);
    };
  };
  TPageLayoutValues v;
  if (which == 0) {
    if (!tracPageOptDlg_) {
      tracPageOptDlg_.reset(CreateForm<TTracPageOptDlg>(this));
      tracPageOptDlg_->pageMetrics = PrinterPageMetrics;
      tracPageOptDlg_->drawContent = drawTracing(true);
    }
    // Works on v and the settings by reference, in the direction the flag gives. It must be called
    // with false first: v starts out with its defaults, and storing those would overwrite the
    // settings.
    const auto exchange = [&s, &v](bool store) {
      ExchangePage(
          store,
          {s.tracingPortrait, s.tracingTopMargin, s.tracingBottomMargin, s.tracingLeftMargin,
           s.tracingRightMargin, s.tracingHeaderMargin, s.tracingFooterMargin, s.tracingHeader,
           s.tracingFooter, s.tracingHeaderPosition, s.tracingFooterPosition},
          v);
      Exchange(store, s.tracingZoom, v.zoom);
      Exchange(store, s.tracingPage, v.pageOffset);
      Exchange(store, s.tracingRotationPoint, v.rotationPoint);
      Exchange(store, s.allTracings, v.allTracings);
    };
    exchange(false);
    // Cancelling leaves the settings as they were, because the dialog edits v alone.
    if (tracPageOptDlg_->Execute(v)) exchange(true);
  } else if (which == 1) {
    if (!pageSetupDlg_) {
      pageSetupDlg_.reset(CreateForm<TPageSetupDlg>(this));
      pageSetupDlg_->pageMetrics = PrinterPageMetrics;
      pageSetupDlg_->drawContent = drawTracing(false);
    }
    const auto exchange = [&s, &v](bool store) {
      ExchangePage(
          store,
          {s.textPortrait, s.topMargin, s.bottomMargin, s.leftMargin, s.rightMargin, s.headerMargin,
           s.footerMargin, s.pageHeader, s.pageFooter, s.pageHeaderPosition, s.pageFooterPosition},
          v);
      // On this page the margins also carry the size of the tracing's box, which the shared page
      // fields do not include.
      Exchange(store, s.tracingWidth, v.margins.boxWidth);
      Exchange(store, s.tracingHeight, v.margins.boxHeight);
      Exchange(store, s.textTracingZoom, v.zoom);
      Exchange(store, s.tracingTextPage, v.pageOffset);
      Exchange(store, s.tracingShow, v.showTracing);
      Exchange(store, s.tracingPosition, v.tracingPosition);
      Exchange(store, s.tracingOverlap, v.overlap);
      Exchange(store, s.allAnalyses, v.allAnalyses);
      Exchange(store, s.useDefaultStyle, v.useDefaultStyle);
      Exchange(store, s.textFormat, v.textFormat);
    };
    exchange(false);
    if (pageSetupDlg_->Execute(v)) exchange(true);
  } else if (which == 3) {
    if (!print3DOptForm_) {
      print3DOptForm_.reset(CreateForm<TPrint3DOptForm>(this));
      print3DOptForm_->pageMetrics = PrinterPageMetrics;
    }
    // The 3D view as it is now; a failed rendering leaves the preview's area white.
    auto picture = std::make_shared<Bitmap>();
    if (!View3D().GetOpenGL3D_OffScreen(*picture, 0, 0)) *picture = Bitmap();
    DrawDisplay();
    // The shared pointer is captured by value, so the bitmap lives as long as the dialog holds
    // this function.
    print3DOptForm_->drawContent = [picture](QPainter& painter, const QRectF& area,
                                             const TPageLayoutValues&) {
      if (picture->Empty()) return;
      const TPictureFit fit =
          FitPicture(area.width(), area.height(), picture->Width(), picture->Height());
      // Taking the same offset off both sides centres the picture: 50 off each side of a 200 wide
      // area leaves 100 in the middle.
      painter.drawImage(area.adjusted(fit.offsetX, fit.offsetY, -fit.offsetX, -fit.offsetY),
                        ImageOf(*picture, false));
    };
    const TStoredPage page{s.portrait3D,    s.top3DMargin,      s.bottom3DMargin,  s.left3DMargin,
                           s.right3DMargin, s.header3DMargin,   s.footer3DMargin,  s.header3D,
                           s.footer3D,      s.header3DPosition, s.footer3DPosition};
    ExchangePage(false, page, v);
    if (print3DOptForm_->Execute(v)) ExchangePage(true, page, v);
    // Releases the picture held by the function. The dialog itself is kept, and the next opening
    // renders the view afresh.
    print3DOptForm_->drawContent = nullptr;
  }
}

void TMainForm::InstallPrintingCommands()
{
  // Problems the printouts report through this callback are posted to the console.
  printouts_ =
      std::make_unique<TPrintouts>(*openPatients_, *Display2D, View3D(),
                                   [this](const std::string& text) { PostToConsole(text, 2); });
  TMainFormCommandHost& commands = *commandHost_;
  // A PDF file can always be printed to, with or without a system printer.
  commands.AddRuleInputs([](TActionInputs& inputs) { inputs.printerAvailable = true; });

  for (ActionId id : {ActionId::ActionPrint, ActionId::ActionQuickPrint}) {
    Action(id)->setToolTip(QStringLiteral("Print"));
    Action(id)->setStatusTip(QStringLiteral("Print."));
  }
  // Prints the display that is showing, 3D or 2D, without the print dialog; a file is asked for
  // only when no printer is ready.
  commands.Register(ActionId::ActionQuickPrint, [this] {
    PrintOrAskPdfFile(this, [this] {
      if (Display3DMode())
        Print3DDisplay();
      else
        PrintTracing();
    });
  });

  commands.Register(ActionId::ActionPrint, [this] {
    // Built once, with the callbacks and the starting selection. Later openings show the same
    // dialog again.
    if (!printDialog_) {
      printDialog_.reset(CreateForm<TQXPrintDialog>(this));
      TQXPrintDialog* dialog = printDialog_.get();
      dialog->printerNames = PrinterNames;
      dialog->currentPrinter = CurrentPrinterIndex;
      dialog->choosePrinter = [this, dialog](int index) {
        const QStringList names = PrinterNames();
        // The last index is the PDF entry. Cancelling the file dialog keeps the previous choice.
        if (index == names.size() - 1) {
          const std::string file =
              AskSaveFile(dialog, QStringLiteral("PDF File (*.pdf)"), QStringLiteral("pdf"));
          if (!file.empty()) PrinterChoice = {std::string(), file};
        } else if (index >= 0 && index < names.size()) {
          // Both fields are assigned together, so choosing a printer clears an earlier PDF file,
          // just as choosing a file clears the printer name.
          PrinterChoice = {names[index].toStdString(), std::string()};
        }
        Display2D->UpdatePrinterData();
      };
      dialog->setupPrinter = [dialog] {
        // Without a printer the paper is set up for the PDF file.
        if (!ReadyPrinter()) ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
        QPageSetupDialog setup(&ProgramPrinter(), dialog);
        setup.exec();
      };
      // Index 2, the extended report, is left out because its options are opened by another
      // method, set below. The printer data is updated after each of these dialogs, accepted or
      // not.
      for (int which : {0, 1, 3})
        dialog->showOptions[size_t(which)] = [this, which] {
          ShowPrintOptions(which);
          Display2D->UpdatePrinterData();
        };
      dialog->showOptions[2] = [this] { ShowExtendedReportOptions(); };
      dialog->SetSelection(PrintKinds);
    }
    const bool print = printDialog_->exec() == QDialog::Accepted;
    // Done after a cancel too, since the printer and the page options can already have been
    // changed from inside the dialog.
    Display2D->UpdatePrinterData();
    DrawDisplay();
    if (!print) return;
    // Remembered only once printing was confirmed.
    PrintKinds = printDialog_->Selection();
    // Each printout is a job of its own. A PDF file holds one job, so a printout after the
    // first to the PDF file chosen here asks for a file of its own rather than replace it.
    bool pdfFileTaken = false;
    const auto printOne = [this, &pdfFileTaken](const char* name,
                                                const std::function<void()>& print) {
      const QString caption = QStringLiteral("PDF File for the %1").arg(QString::fromLatin1(name));
      // The caption names the printout, so the user can tell which one a file dialog is about.
      // With a PDF file chosen and three printouts ticked, the first goes to that file and the
      // other two each ask; cancelling one skips that printout alone.
      if (PrinterChoice.pdfFile.empty()) return PrintOrAskPdfFile(this, print, caption);
      if (!pdfFileTaken) {
        // Set before printing, so the file counts as used even if the printout fails.
        pdfFileTaken = true;
        return print();
      }
      const std::string file =
          AskSaveFile(this, QStringLiteral("PDF File (*.pdf)"), QStringLiteral("pdf"), caption);
      if (!file.empty()) PrintToPdfFile(file, print);
    };
    if (PrintKinds[0]) printOne("2D Display", [this] { PrintTracing(); });
    if (PrintKinds[1]) printOne("Text Analysis", [this] { PrintTextAnalysis(); });
    if (PrintKinds[2]) printOne("Extended Report", [this] { PrintExtendedAnalysis(); });
    if (PrintKinds[3]) printOne("3D Display", [this] { Print3DDisplay(); });
  });

  RegisterPictureCommands();
  InstallExtendedReport();
}

// Prints at once when a printer is ready, otherwise into a file the user names. Cancelling the
// file dialog prints nothing, and the caller is not told.
void PrintOrAskPdfFile(QWidget* parent, const std::function<void()>& print, const QString& caption)
{
  if (ReadyPrinter()) {
    print();
    return;
  }
  const std::string file =
      AskSaveFile(parent, QStringLiteral("PDF File (*.pdf)"), QStringLiteral("pdf"), caption);
  if (!file.empty()) PrintToPdfFile(file, print);
}

// Points the global PrinterChoice at the file while print runs, then puts the former choice back,
// also when print throws. The printout therefore has to finish inside the call; one that ran later
// would see the old choice.
void PrintToPdfFile(const std::string& file, const std::function<void()>& print)
{
  const TPrinterChoice chosen = PrinterChoice;
  PrinterChoice.pdfFile = file;
  try {
    print();
  } catch (...) {
    PrinterChoice = chosen;
    throw;
  }
  PrinterChoice = chosen;
}

void TMainForm::PrintTracing()
{
  printouts_->PrintTracing();
}

void TMainForm::PrintTextAnalysis()
{
  printouts_->PrintTextAnalysis();
}

void TMainForm::Print3DDisplay()
{
  printouts_->Print3DDisplay();
}

// Pictures of the displays.

void TMainForm::PictureWriteFailed(const std::string& fileName, const QString& reason)
{
  PostToConsole("Could not write the picture " + fileName + ": " + reason.toStdString(), 2);
  ShowTaskMessage(this, QStringLiteral("The picture could not be written"), reason, tdiError,
                  tcbClose, tcbClose);
}

// The suffix, in any letter case, selects the format. False means that no picture was written:
// write errors and unknown suffixes are reported to the user, while cancelling the JPEG options
// ends silently.
bool TMainForm::SaveBitmapToFile(const Bitmap& picture, const std::string& fileName,
                                 bool transparency)
{
  const QString suffix = LowerSuffix(fileName);
  QImage image = ImageOf(picture, transparency);
  const char* format = nullptr;
  // Minus one is Qt's value for the default quality; JPEG replaces it with the user's choice.
  int quality = -1;
  if (suffix == QLatin1String("bmp")) {
    // The program's own BMP: 32 bits with the alpha for a picture with transparency.
    MemoryStream bytes;
    ImageSaveOptions options;
    options.keepAlpha = transparency;
    picture.SaveToStream(bytes, ImageFileFormat::BMP, options);
    // The result is an error text, empty on success, as with SaveImageReplacing below.
    const QString failed = WriteReplacing(
        QString::fromStdString(fileName),
        QByteArray(bytes.Bytes().data(), qsizetype(bytes.Bytes().size())));
    if (!failed.isEmpty()) PictureWriteFailed(fileName, failed);
    return failed.isEmpty();
  } else if (suffix == QLatin1String("png")) {
    format = "PNG";
  } else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
    const auto choice = AskJPEGOptions(this);
    if (!choice) return false;
    format = "JPEG";
    quality = choice->quality;
    // JPEG has no alpha channel, so the image is reduced to grey or plain RGB first.
    image = image.convertToFormat(choice->grayscale ? QImage::Format_Grayscale8
                                                    : QImage::Format_RGB888);
  } else {
    PictureWriteFailed(fileName, QStringLiteral("The file type is not one of BMP, JPEG and PNG."));
    return false;
  }
  // Drops the unused fourth byte for an opaque PNG. JPEG is left out because its conversion above
  // may have chosen grey. The string_view makes this a comparison of text, not of pointers.
  if (!transparency && format != std::string_view("JPEG"))
    image = image.convertToFormat(QImage::Format_RGB888);
  const QString failed =
      SaveImageReplacing(image, QString::fromStdString(fileName), format, quality);
  if (!failed.isEmpty()) {
    PictureWriteFailed(fileName, failed);
    return false;
  }
  return true;
}

// Joins the bounds of all datasets of the visible patients, then widens the result by the corners
// of their visible images. A dataset counts whether or not it is shown itself, whereas a hidden
// image does not.
TRect TMainForm::BestFitRect() const
{
  TRect r;
  bool set = false;
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i) {
    TQXPatient* patient = openPatients_->Slot(i);
    if (!patient || !patient->Visible) continue;
    for (const auto& child : patient->Children) {
      auto* dataset = dynamic_cast<TRadiograph*>(child.get());
      if (!dataset) continue;
      const TRect b = dataset->DigBoundsRect();
      if (!set) {
        // The first dataset replaces the starting rectangle instead of joining it, so the origin
        // is not drawn into the result.
        r = b;
        set = true;
      } else {
        r = {std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right),
             std::max(r.Bottom, b.Bottom)};
      }
    }
  }
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i) {
    TQXPatient* patient = openPatients_->Slot(i);
    if (!patient || !patient->Visible) continue;
    for (const auto& child : patient->Children) {
      auto* image = dynamic_cast<TRawImage*>(child.get());
      if (!image || !image->visible()) continue;
      T2DSingleArray corners;
      image->CornerCoords(corners);
      for (const auto& c : corners) {
        const auto x = static_cast<int32_t>(std::nearbyint(c[0]));
        const auto y = static_cast<int32_t>(std::nearbyint(c[1]));
        // Compares the exact corner but stores the rounded one: a corner at 120.6 against a right
        // edge of 100 moves the edge to 121. The four tests are independent, since one corner can
        // move two edges.
        if (c[0] < r.Left) r.Left = x;
        if (c[0] > r.Right) r.Right = x;
        if (c[1] < r.Top) r.Top = y;
        if (c[1] > r.Bottom) r.Bottom = y;
      }
    }
  }
  return r;
}

// Maps the display's first and last device corners back to data coordinates and rounds them to
// whole tenths of a millimetre.
TRect TMainForm::VisibleDisplayRect() const
{
  const TDisplayMapping& m = Display2D->Mapping();
  const TFloatPoint a = m.DeviceToData(0, 0), b = m.DeviceToData(m.width, m.height);
  return {static_cast<int32_t>(std::nearbyint(a.x)), static_cast<int32_t>(std::nearbyint(a.y)),
          static_cast<int32_t>(std::nearbyint(b.x)), static_cast<int32_t>(std::nearbyint(b.y))};
}

bool TMainForm::Save2dRect(const std::string& fileName, const TRect& r, double resolution)
{
  const int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  // An empty or inverted rectangle fails without a message.
  if (w <= 0 || h <= 0) return false;
  // At 300 dots per inch a side of 3000 becomes 3000 / 254 * 300 = 3543 pixels; the lower limit of
  // 1 keeps a tiny rectangle from giving an empty bitmap.
  Bitmap picture;
  // Resolution is in dots per inch of 254 tenths of a millimetre; halves round to even.
  picture.SetSize(std::max(1, int(std::nearbyint(w / 254.0 * resolution))),
                  std::max(1, int(std::nearbyint(h / 254.0 * resolution))));
  Display2D->DrawPicture(picture, r.Left, r.Top, w, h, {});
  Display2D->DrawDisplay();
  return SaveBitmapToFile(picture, fileName, false);
}

bool TMainForm::Save2dAsImage(const std::string& fileName, int32_t mode, double resolution)
{
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (Display3DMode() || !(resolution > 0)) return false;
  // Mode 0 takes the best fit, 1 the visible part, and any other value the whole display area.
  const TRect r = mode == 0   ? BestFitRect()
                  : mode == 1 ? VisibleDisplayRect()
                              : TRect{0, 0, DisplayAreaSize, DisplayAreaSize};
  return Save2dRect(fileName, r, resolution);
}

// Draws into memory first and touches the file only after the drawing succeeded, so a failed
// drawing leaves an existing file as it was. A suffix other than pdf gives SVG.
bool TMainForm::WriteVectorPicture(const std::string& fileName)
{
  const bool pdf = LowerSuffix(fileName) == QLatin1String("pdf");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  if (pdf) {
    QPdfWriter writer(&buffer);
    // At 254 dots per inch one unit is a tenth of a millimetre, so the 300 mm page measures 3000
    // units, the same as DisplayAreaSize. Changing one without the others would shift or scale the
    // drawing.
    writer.setResolution(254);
    writer.setPageSize(QPageSize(QSizeF(300, 300), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Morvane"));
    QPainter painter;
    if (painter.begin(&writer)) {
      DrawVectorPicture(painter);
      // The painter is ended explicitly to learn whether it succeeded; when begin fails, drawn
      // stays false.
      drawn = painter.end();
    }
  } else {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(254);
    generator.setSize(QSize(DisplayAreaSize, DisplayAreaSize));
    generator.setViewBox(QRect(0, 0, DisplayAreaSize, DisplayAreaSize));
    generator.setTitle(QStringLiteral("Morvane"));
    QPainter painter;
    if (painter.begin(&generator)) {
      DrawVectorPicture(painter);
      drawn = painter.end();
    }
  }
  if (!drawn) {
    PictureWriteFailed(fileName, QStringLiteral("The picture could not be drawn."));
    return false;
  }
  buffer.close();
  const QString failed = WriteReplacing(QString::fromStdString(fileName), bytes);
  if (!failed.isEmpty()) {
    PictureWriteFailed(fileName, failed);
    return false;
  }
  return true;
}

void TMainForm::DrawVectorPicture(QPainter& painter)
{
  // The whole 30 x 30 cm display area; images at a fifth of a millimetre per pixel, the
  // grid under the tracings.
  TDisplay2D::TPictureOptions options;
  options.gridUnder = true;
  // The area and data extent are both 3000 units, so the drawing is not scaled; the 1500 pixels
  // asked for give images two units per pixel.
  Display2D->DrawPictureOn(painter, QRectF(0, 0, DisplayAreaSize, DisplayAreaSize), 0, 0,
                           DisplayAreaSize, DisplayAreaSize, DisplayAreaSize / 2,
                           DisplayAreaSize / 2, options);
  Display2D->DrawDisplay();
}

void TMainForm::RegisterPictureCommands()
{
  TMainFormCommandHost& commands = *commandHost_;
  const auto hint = [this](ActionId id, const char* text) {
    Action(id)->setStatusTip(QString::fromUtf8(text));
  };
  hint(ActionId::ActionSaveBitmap, "Save display as a bitmap image.");
  Action(ActionId::ActionSaveBitmap)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  hint(ActionId::ActionCopyBitmap3D, "Copy display to clipboard as a bitmap image.");
  hint(ActionId::ActionSaveVector, "Save the drawing as a vector graphics file.");
  hint(ActionId::ActionSaveMetafile, "Save the dataset drawing as a vector graphics file.");
  hint(ActionId::ActionCopyPicture, "Copy the dataset drawing to the Clipboard as a vector image.");

  // Both save the 2D display as a vector picture file.
  const auto saveVector = [this] {
    if (Display3DMode()) return;
    const std::string file = AskSaveFile(
        this, QStringLiteral("SVG picture (*.svg);;PDF document (*.pdf)"), QStringLiteral("svg"));
    if (!file.empty()) WriteVectorPicture(file);
  };
  // Both commands get a copy of the same function, so they cannot drift apart.
  commands.Register(ActionId::ActionSaveVector, saveVector);
  commands.Register(ActionId::ActionSaveMetafile, saveVector);

  commands.Register(ActionId::ActionCopyPicture, [this] { SaveOrCopyPicture(); });

  commands.Register(ActionId::ActionSaveBitmap, [this] {
    if (Display3DMode()) {
      // One options dialog for the program's life, owned by the main window.
      TSave3DImageOptForm* options = &KeptForm<TSave3DImageOptForm>(this);
      // Offers the view's current size as the default.
      options->defX = View3D().PaintBox()->width();
      options->defY = View3D().PaintBox()->height();
      options->CenterInOwner();
      if (options->exec() != QDialog::Accepted) return;
      const bool transparent = options->TransparencyCB->isChecked();
      // JPEG is missing from the transparent list because it cannot store alpha; the same flag
      // then asks the rendering for it.
      const std::string file = AskSaveFile(
          this,
          transparent ? QStringLiteral("PNG files (*.png);;Bitmap files ARGB 32bit format (*.bmp)")
                      : QStringLiteral(
                            "PNG files (*.png);;JPEG files (*.jpg *.jpeg);;Bitmap files (*.bmp)"),
          QStringLiteral("png"));
      if (!file.empty()) Save3dAsBitmap(file, transparent, options->userX, options->userY);
      return;
    }
    if (!saveImageDialog_) saveImageDialog_.reset(CreateForm<TSaveAsImageDlg>(this));
    // Both candidate rectangles are computed before the dialog opens, and the chosen one is read
    // back from it afterwards.
    if (!saveImageDialog_->Execute(BestFitRect(), VisibleDisplayRect())) return;
    const TRect r = saveImageDialog_->SelectedRect();
    const std::string file = AskSaveFile(
        this, QStringLiteral("JPEG files (*.jpg *.jpeg);;Bitmap files (*.bmp);;PNG files (*.png)"),
        QStringLiteral("jpg"));
    if (!file.empty()) Save2dRect(file, r, saveImageDialog_->Resolution);
  });

  // Does nothing when rendering fails or yields an empty picture, so the clipboard keeps its
  // content.
  auto copy3D = [this] {
    const TWaitCursor wait;
    Bitmap picture;
    if (View3D().GetOpenGL3D_OffScreen(picture, 0, 0) && !picture.Empty())
      QApplication::clipboard()->setImage(ImageOf(picture, false));
  };
  commands.Register(ActionId::ActionCopyBitmap3D, [this, copy3D] {
    if (Display3DMode()) copy3D();
  });
  commands.Register(ActionId::ActionCopyImage, [this, copy3D] {
    if (Display3DMode()) return copy3D();
    const TRect r = VisibleDisplayRect();
    // Stops before a picture of zero extent is drawn.
    if (r.Right == r.Left || r.Bottom == r.Top) return;
    Bitmap picture;
    // Uses the display's own pixel size, so the copy has the resolution seen on screen.
    picture.SetSize(Display2D->Mapping().width, Display2D->Mapping().height);
    Display2D->DrawPicture(picture, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, {});
    Display2D->DrawDisplay();
    QApplication::clipboard()->setImage(ImageOf(picture, false));
  });
}

void TMainForm::Save3dAsBitmap(const std::string& fileName, bool transparency, int32_t width,
                               int32_t height)
{
  if (!Display3DMode()) return;
  // A side below one pixel takes the view's own, so that no empty frame buffer is asked for.
  const QWidget* panel = View3D().PaintBox();
  // Each side falls back separately: 800 x 0 keeps the width of 800 and takes the view's height.
  if (width < 1) width = panel->width();
  if (height < 1) height = panel->height();
  Bitmap picture;
  bool rendered = false;
  {
    // The block ends the wait cursor before saving, which may open the JPEG options or an error
    // message.
    const TWaitCursor wait;
    rendered = View3D().GetOpenGL3D_OffScreen(picture, width, height, transparency);
  }
  if (rendered) SaveBitmapToFile(picture, fileName, transparency);
}

void TMainForm::SaveOrCopyPicture()
{
  if (Display3DMode()) return;
  QByteArray svg;
  {
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(254);
    generator.setSize(QSize(DisplayAreaSize, DisplayAreaSize));
    generator.setViewBox(QRect(0, 0, DisplayAreaSize, DisplayAreaSize));
    // The painter is declared last and so destroyed first, while the generator and buffer still
    // exist. The SVG text is complete only after this block, which is why svg is read below it.
    QPainter painter(&generator);
    DrawVectorPicture(painter);
  }
  // The bitmap form at a fifth of a millimetre per pixel.
  Bitmap picture;
  // 3000 / 2 = 1500 pixels a side.
  picture.SetSize(DisplayAreaSize / 2, DisplayAreaSize / 2);
  TDisplay2D::TPictureOptions options;
  options.gridUnder = true;
  Display2D->DrawPicture(picture, 0, 0, DisplayAreaSize, DisplayAreaSize, options);
  Display2D->DrawDisplay();
  // Offers one drawing in two forms, so that a program pasting it can take the SVG or the bitmap.
  // The clipboard takes ownership of the object in setMimeData, so it must not be deleted here.
  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/svg+xml"), svg);
  data->setImageData(ImageOf(picture, false));
  QApplication::clipboard()->setMimeData(data);
}
