/*
 * Runs the two export commands of the plot, with all dialogs going through the callbacks of a
 * TPlotExportUI so that callers can replace them. Each command asks for a file, confirms
 * overwriting, does the work and reports failure. An empty file name or a refused overwrite ends
 * the command before anything is written.
 */
#include "stats/widgets/plot/plot_export_commands.h"

#include <QFileDialog>
#include <QStringList>
#include <filesystem>

#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "math/text/text_helpers.h"
#include "stats/plot/plot_volume.h"
#include "stats/shape/specimen_table.h"

// The callbacks keep the bare owner pointer, so the owner must outlive the returned struct.
TPlotExportUI StandardPlotExportUI(QWidget* owner)
{
  TPlotExportUI ui;
  ui.chooseSaveFile = [owner](const std::string& filter, const std::string& ext) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The commands ask about overwriting themselves; the dialog would know only the chosen name,
    // not the second file of an .hdr and .img pair.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(QString::fromStdString(filter).split(";;"));
    dialog.setDefaultSuffix(QString::fromStdString(ext));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first().toStdString()
               : std::string();
  };
  ui.askYesNo = [owner](const std::string& title, const std::string& text) {
    // No is the default button, and any answer other than Yes counts as a refusal.
    return ShowTaskMessage(owner, QString::fromStdString(title), QString::fromStdString(text),
                           tdiWarning, tcbYes | tcbNo, tcbNo) == mrYes;
  };
  ui.showError = [owner](const std::string& title, const std::string& why) {
    ShowTaskMessage(owner, QString::fromStdString(title), QString::fromStdString(why), tdiError,
                    tcbClose, tcbClose);
  };
  return ui;
}

// A save that returns false is reported on the console, while one that throws is shown in an error
// dialog.
void ActionSaveEPSExecute(const std::function<bool(const std::string&)>& save,
                          const TPlotExportUI& ui)
{
  const std::string file = ui.chooseSaveFile("Encapsulated PostScript file (*.eps)", "eps");
  if (file.empty()) return;
  if (std::filesystem::exists(file) &&
      !ui.askYesNo("Overwrite file?", file + "\r\n\r\nexists and will be overwritten. Are you sure?"))
    return;
  // Set only after the questions, so those appear with the normal cursor.
  const TWaitCursor wait;
  try {
    if (!save(file))
      MainServices().PostToConsole(
          "Too many objects and not enough memory to export. Operation aborted.", 2, -1);
  } catch (const std::exception& e) {
    ui.showError("Error, could not save " + file, TStatus::FromException(e).Message());
  }
}

void ActionPlotVolumeExecute(TSpecimenTable& table, const std::array<int32_t, 3>& axes,
                             const TPlotExportUI& ui)
{
  const std::string chosen = ui.chooseSaveFile(
      "Nifti-1 file (*.nii);;Nifti-1 gzip file (*.nii.gz);;Analyze 7.5 file (*.hdr *.img)",
      "nii");
  if (chosen.empty()) return;
  std::filesystem::path target(chosen);
  // Lower case makes ".HDR" match too. Only the last extension counts: "a.nii.gz" gives ".gz" and
  // is handled as a single file.
  const std::string ext = AsciiLower(target.extension().string());
  if (ext == ".hdr" || ext == ".img") {
    // Both names are derived whichever one was chosen: "brain.img" gives brain.hdr and brain.img.
    // One question covers the pair, and the .hdr name is the one passed on for writing.
    std::filesystem::path hdr = target, img = target;
    hdr.replace_extension(".hdr");
    img.replace_extension(".img");
    if ((std::filesystem::exists(hdr) || std::filesystem::exists(img)) &&
        !ui.askYesNo("Overwrite files?", "One or both of these files:\r\n\r\n" + hdr.string() +
                                             "\r\n" + img.string() +
                                             "\r\n\r\nexist and will be overwritten. Are you sure?"))
      return;
    target = hdr;
  } else if (std::filesystem::exists(target) &&
             !ui.askYesNo("Overwrite file?", target.string() +
                                                 "\r\n\r\nexists and will be overwritten. Are you sure?")) {
    return;
  }
  TPlotVolume volume;
  // Stays Stopped unless the build assigns a result, and then nothing is written.
  TPlotVolumeResult result = TPlotVolumeResult::Stopped;
  RunLongProcess(
      [&](TLongProcessStruct& s) { result = BuildPlotVolume(table, axes, volume, s.gauge); }, {},
      TLongRunOptions{.message = "Export Plot as Volume"});
  TStatus written;
  if (result == TPlotVolumeResult::Written) written = WritePlotVolume(volume, target.string());
  // Unusable axes, a missing extent and a failed write are all reported as WriteFailed; Stopped
  // keeps its own value.
  if (!written || result == TPlotVolumeResult::BadAxes || result == TPlotVolumeResult::NoExtent)
    result = TPlotVolumeResult::WriteFailed;
  // An empty message means there is nothing to report, so no dialog appears.
  if (const std::string message = PlotVolumeMessage(result); !message.empty())
    ui.showError(message, written.Message());
}
