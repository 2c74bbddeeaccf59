#pragma once
// The volume windows' commands: the histogram and transfer-function window, the
// segmentation window and "Save Image Stack", and the adaptive threshold's levels.

#include <cstdint>

class TCommandContext;
class TCommandRegistry;
class TSegmentForm;
class TSegmentFormLinks;
class TTransferFunctDlg;

// Makes sure the selected volume has labels: true when it has them or they could be
// allocated (then the console says so and the action rules and the object tree are
// refreshed); false after the error message when the memory is lacking, and false
// without a selected volume. The labels of the tools, "Segmentation..." and the
// histogram's voxel selection are allocated only here.
bool AddVolSegmentation(TCommandContext& window);

// The segmentation window for a tool just chosen: for the paintbrush, the five
// region-growing seeds and Area Select (tools 14 to 20) with a volume selected, the
// volume's labels are made sure of and the window shows the volume, on the tool's page for
// tools 14 to 19 (made at its first showing, like "Segmentation..."). False when the labels
// could not be allocated: the caller then chooses Orbit instead. True for other tools and
// records, which it leaves alone.
bool ShowSegmentationForTool(TCommandContext& window, TSegmentFormLinks& links,
                             TSegmentForm*& segmentation, int32_t tool);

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
