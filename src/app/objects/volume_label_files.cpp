/*
 * Loads, saves and undoes the segmentation labels of a volume, and connects these operations to
 * their actions. The load and save functions ask for a file name, do the work under a wait cursor
 * and tell failures through the same TFileQuestions. The command handlers look up the selected
 * volume when they are triggered and then refresh what depends on the labels. Undo needs both
 * labels and the volume's undo mode, which is tested for the action's state and again in the
 * handler.
 */
#include "app/objects/volume_label_files.h"

#include <QAction>

#include "app/commands/command_host.h"
#include "app/state/action_rules.h"

#include <filesystem>

#include "app/commands/file_questions.h"
#include "framework/widgets/control_helpers.h"
#include "volume/io/voxel_file.h"
#include "volume/record/raw_volume.h"

namespace fs = std::filesystem;

const char* const SegmentationFileFilter =
    "Nifti-1 file (*.nii)|*.nii|Nifti-1 gzip file (*.nii.gz)|*.nii.gz|Analyze 7.5 file "
    "(*.hdr;*.img)|*.hdr;*.img";

bool LoadVolumeSegmentation(TRawVolume& aVol, TFileQuestions& ask)
{
  const std::string folder = fs::path(aVol.fileName).parent_path().string();
  std::string filter = SegmentationFileFilter;
  // Only loading offers all files; saving uses the bare filter, whose entries are the formats that
  // can be written.
  filter += "|All files (*.*)|*.*";
  const std::string file = ask.OpenFile("Select file", folder, "", filter);
  if (file.empty()) return false;
  std::string reason;
  // Any value from 0 up is a success here, so -1 stands for failure until the read answers.
  int32_t result = -1;
  {
    // The inner block ends the wait cursor before a message box can appear.
    TWaitCursor wait;
    result = aVol.LoadLabelsFromFileAnalyze(file, &reason);
  }
  if (result >= 0) return true;
  ask.Message("Could not load segmentation data", reason, true);
  return false;
}

std::string ProposedSegmentationName(const std::string& volumeFile)
{
  const fs::path path(volumeFile);
  std::string base = path.stem().string();
  // A second extension is removed only when it is ".nii": "/data/head.nii.gz" gives "head.nii",
  // then "head", and so "/data/head_seg". "scan.v2.img" keeps its inner dot and gives
  // "scan.v2_seg".
  if (AsciiLower(fs::path(base).extension().string()) == ".nii")
    base = fs::path(base).stem().string();
  return (path.parent_path() / (base + "_seg")).string();
}

bool SaveVolumeSegmentation(TRawVolume& aVol, TFileQuestions& ask)
{
  if (!aVol.HasLabels) return false;
  std::string chosen = ask.SaveFile(
      "Save Segmentation Data", ProposedSegmentationName(aVol.fileName), SegmentationFileFilter);
  if (chosen.empty()) return false;
  if (fs::path(chosen).extension().empty()) chosen += ".nii";
  const std::string ext = AsciiLower(fs::path(chosen).extension().string());
  // With an error_code, exists answers false on an error instead of throwing.
  std::error_code ec;
  if (ext == ".hdr" || ext == ".img") {
    // Either name of the pair stands for both files, so both are checked before anything is
    // replaced. Choosing "seg.img" looks for "seg.hdr" and "seg.img" and then saves under
    // "seg.hdr".
    const std::string hdr = fs::path(chosen).replace_extension(".hdr").string();
    const std::string img = fs::path(chosen).replace_extension(".img").string();
    if ((fs::exists(hdr, ec) || fs::exists(img, ec)) &&
        !ask.AskYes("Overwrite files?",
                    "One or both of these files:\r\n\r\n" + hdr + "\r\n" + img +
                        "\r\n\r\nexist and will be overwritten. Are you sure?",
                    false))
      return false;
    chosen = hdr;
  } else if (fs::exists(chosen, ec) &&
             !ask.AskYes("Confirm Save As",
                         chosen + " already exists.\r\nDo you want to replace it?", false)) {
    return false;
  }
  int32_t result = 0;
  {
    TWaitCursor wait;
    result = aVol.SaveLabelsToFileAnalyze(chosen);
  }
  // Here only 0 is a success, unlike the load, which also accepts positive results.
  if (result == 0) return true;
  ask.Message("Could not save segmentation data",
              "The segmentation data could not be written to " + chosen + ". " +
                  aVol.lastWriteStatus.Message(),
              true);
  return false;
}

void RegisterVolumeSegmentationCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // Evaluated at each call, so a handler acts on the volume selected at that moment; it is null
  // when the selected record is of another type.
  const auto volume = [&window] { return dynamic_cast<TRawVolume*>(SelectedRecord(window)); };
  commands.AddRuleInputs([volume](TActionInputs& inputs) {
    const TRawVolume* v = volume();
    inputs.selectedVolumeLabelUndo = v && v->HasLabels && v->undoSegMode;
  });
  const auto hint = [&commands](ActionId id, const char* tip, const char* status) {
    QAction& action = commands.Action(id);
    action.setToolTip(QString::fromLatin1(tip));
    action.setStatusTip(QString::fromLatin1(status));
  };
  hint(ActionId::ActionVolSegLoad, "Load Segmentation Data", "Load segmentation data from file.");
  hint(ActionId::ActionVolSegSave, "Save Segmentation Data", "Save segmentation data to file.");
  hint(ActionId::ActionVolSegUndo, "Undo Selection", "Undo the selection.");
  commands.Register(ActionId::ActionVolSegLoad, [&commands, &window, volume] {
    TRawVolume* v = volume();
    if (!v || !LoadVolumeSegmentation(*v, window.FileQuestions())) return;
    // A file of several labels switches the volume to multiple selections.
    commands.Action(ActionId::ActionVolMultiSelToggle).setChecked(!v->undoSegMode);
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionVolSegSave, [&commands, &window, volume] {
    if (TRawVolume* v = volume()) SaveVolumeSegmentation(*v, window.FileQuestions());
  });
  commands.Register(ActionId::ActionVolSegUndo, [&commands, &window, volume] {
    TRawVolume* v = volume();
    // Repeats the rule given to the action's state, so a trigger that comes before the actions are
    // updated does nothing.
    if (!v || !v->HasLabels || !v->undoSegMode) return;
    v->PopLabels();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
}
