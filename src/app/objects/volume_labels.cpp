#include "app/objects/volume_labels.h"

#include "framework/program/services.h"
#include "volume/record/raw_volume.h"

bool DeleteVolumeLabels(TRawVolume& aVol, const TVolumeQuestions& ask)
{
  if (!ask.ask ||
      !ask.ask("This will delete all Segmentation information.\r\n\r\nNo Undo is available. Are "
               "you sure?"))
    return false;
  aVol.DeleteLabels();
  aVol.renderingObject = 0;
  MainServices().PostToConsole("Segmentation data deleted.", 0, -1);
  return true;
}

bool ToggleVolumeMultiSelection(TRawVolume& aVol, const TVolumeQuestions& ask)
{
  const bool undoOn = aVol.undoSegMode;
  const char* const question =
      undoOn ? "Disable Undo during volume segmentation?\r\n\r\nThis will allow multiple "
               "selections but the undo function will not be available"
             : "Delete other segmentation selections?\r\n\r\nThis will delete all other "
               "selections except the active one and will enable the undo function";
  if (!ask.ask || !ask.ask(question)) return false;
  aVol.SetUndoMode(!undoOn);
  return true;
}
