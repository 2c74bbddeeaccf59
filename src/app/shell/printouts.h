#pragma once

#include <functional>
#include <string>

#include "print/page_setup.h"

class TDisplay2D;
class TExtReportDrawer;
struct TExtReportDatasets;
class TOpenPatients;
class TView3D;
class QString;
class QWidget;

// The chosen printer's sheet in an orientation, in its pixels; an A4 sheet at 300 dots
// per inch without a printer.
TPageMetrics PrinterPageMetrics(bool portrait);

// Runs one printout on the chosen printer. With neither a system printer nor a chosen
// PDF file the user names, in a dialog over parent titled caption, the PDF file that this
// printout alone writes; Cancel prints nothing.
void PrintOrAskPdfFile(QWidget* parent, const std::function<void()>& print,
                       const QString& caption = QString());
// Runs one printout into the PDF file, whatever printer is chosen, which stays chosen.
void PrintToPdfFile(const std::string& file, const std::function<void()>& print);

// The printouts of the main window, each one job on the chosen printer (PrinterChoice);
// without one nothing is printed and the console says so: the 2D display at its scale, the text analysis of the
// current dataset, paginated in whole lines around its optional tracing box, and the 3D
// view. Every page carries the printout's header
// and footer. The printer's orientation is set for the job and restored afterwards; a
// failure while drawing abandons the job (no partial document) and is passed on.
class TPrintouts {
public:
  TPrintouts(TOpenPatients& patients, TDisplay2D& display, TView3D& view3D,
             std::function<void(const std::string&)> postError);

  void PrintTracing();
  void PrintTextAnalysis();
  void Print3DDisplay();
  // The extended report of report's datasets, each page with its header and footer;
  // nothing without a dataset.
  void PrintExtendedAnalysis(const TExtReportDrawer& drawer, const TExtReportDatasets& report,
                             bool portrait);

private:
  // ReadyPrinter, or a console line that nothing is printed.
  bool PrinterReady() const;

  TOpenPatients& patients_;
  TDisplay2D& display_;
  TView3D& view3D_;
  std::function<void(const std::string&)> postError_;
};
