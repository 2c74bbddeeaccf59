#pragma once
// The exports of the viewer's File menu: "Save as Vector File..." (the plot or the 3D
// shape view as EPS) and "Export Plot as Volume..." (the X values over the plot as an 8-bit volume).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;
struct TSpecimenTable;

// The questions of the exports; tests replace them.
struct TPlotExportUI {
  // The file to write ("" when cancelled); filters "Text (*.ext)" apart by ";;".
  std::function<std::string(const std::string& filter, const std::string& defaultExt)> chooseSaveFile;
  std::function<bool(const std::string& title, const std::string& text)> askYesNo;
  // The message's title and, below it, why (the reason the writer gave; may be empty).
  std::function<void(const std::string& title, const std::string& why)> showError;
};

// Message boxes and the save dialog over owner.
TPlotExportUI StandardPlotExportUI(QWidget* owner);

// "Save as Vector File...": asks for an EPS file and has save write the shown view there
// (false: nothing was captured, which the console tells as an error, and no file is
// written); a file that cannot be written is reported and not left half written.
void ActionSaveEPSExecute(const std::function<bool(const std::string&)>& save,
                          const TPlotExportUI& ui);

// Builds the volume of the plotted columns (with progress and Stop) and writes it. An
// existing file (or either file of an Analyze pair) is overwritten only after Yes; a
// failed build or write is reported.
void ActionPlotVolumeExecute(TSpecimenTable& table, const std::array<int32_t, 3>& axes,
                             const TPlotExportUI& ui);
