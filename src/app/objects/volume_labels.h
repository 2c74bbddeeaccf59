#pragma once

#include "app/objects/volume_processing.h"

class TCommandContext;
class TCommandRegistry;
class TRawVolume;

// "Delete Segmentation Data": after the user agrees, the labels are freed and the whole
// volume is rendered again. True when deleted.
bool DeleteVolumeLabels(TRawVolume& aVol, const TVolumeQuestions& ask);

// "Multiple Selection": with label undo on, after the user agrees, undo is switched off
// so that several labels may be selected; with it off, after the user agrees, the labels
// but the current one are dropped and undo is switched on. True when switched.
bool ToggleVolumeMultiSelection(TRawVolume& aVol, const TVolumeQuestions& ask);

// "Delete Segmentation Data", "Show Selection" and "Multiple Selection" of the selected
// volume, asking through questions.
void RegisterVolumeLabelCommands(TCommandRegistry& commands, TCommandContext& window,
                                 const TVolumeQuestions& questions);
