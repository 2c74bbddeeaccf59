#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/display2d/display_painting.h"

class QPrinter;

// The printer of every printout: the named system printer (empty: the system's default,
// else its first), or, when pdfFile is set, a PDF file written by the same code (a machine
// without printers; tests).
struct TPrinterChoice {
  std::string printerName;
  std::string pdfFile;
};
extern TPrinterChoice PrinterChoice;

// The program's printer, kept between jobs so that the set-up dialog's paper stays.
QPrinter& ProgramPrinter();
// Points ProgramPrinter at the chosen printer; false when there is none (nothing is
// printed, and no message is shown).
bool ReadyPrinter();

// The printable page of the current printer in inches, in the orientation asked for.
struct TPrinterPage {
  double widthInches = 0;
  double heightInches = 0;
};

// Where the three printed layouts fall on the work area (data units), and the 3D print
// area; printerPresent false when there is no printer (no outlines are drawn).
struct TPrinterLayout {
  bool printerPresent = false;
  std::array<TPageArea, 3> pages{};
  int32_t print3DWidth = 0;
  int32_t print3DHeight = 0;
};

// The layouts for a printer page (none: no printer) from the print settings: the tracing
// print (page less its margins, over "Tracing Zoom"), the text print's tracing box and
// the extended analysis' tracing box (their sizes over their zooms), and the 3D area (page
// less the 3D margins). Origins are the stored page origins.
TPrinterLayout ComputePrinterLayout(const std::optional<TPrinterPage>& page);

// The chosen printer's page in the orientation of "Tracing Portrait"; none when there
// is no printer or asking fails.
std::optional<TPrinterPage> QueryPrinterPage();
