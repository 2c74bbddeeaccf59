#pragma once
// The volume windows' commands: the histogram and transfer-function window, the
// segmentation window and "Save Image Stack", and the adaptive threshold's levels.

class TCommandContext;
class TCommandRegistry;
class TSegmentForm;
class TSegmentFormLinks;
class TTransferFunctDlg;

// Keeps the transfer-function window's place and panel height for the next showing and
// the settings file.
void KeepTransferFunctionPlace(const TTransferFunctDlg& dialog);

// "Histogram" shows the window at its kept place, or hides it keeping its place; the
// action's check mark says whether it shows.
void RegisterTransferFunctionCommand(TCommandRegistry& commands, TTransferFunctDlg& dialog);

// "Segmentation..." shows the segmentation window for the selected volume (its labels
// allocated first when it has none; without the memory a message and no window). The
// window is made at its first showing, with links, into segmentation, which the caller
// owns and reads (a null segmentation: never shown). "Save Image Stack..." writes the
// selected volume's slices with its own dialog.
void RegisterVolumeWindowCommands(TCommandRegistry& commands, TCommandContext& window,
                                  TSegmentFormLinks& links, TSegmentForm*& segmentation);

// The adaptive threshold's levels of the selected volume: delete the last or all, set all
// to the primary or the secondary threshold, and the switch that shows their markers.
void RegisterAdaptiveLevelCommands(TCommandRegistry& commands, TCommandContext& window);
