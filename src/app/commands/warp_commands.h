#pragma once

class TCommandContext;
class TCommandRegistry;
class TRadiograph;

// "Semilandmarks..." (Tools) shows the warping window and "Thin Plate Spline Grids..."
// (Object) the grids window, each made at its first use and kept, refreshed with the
// other tool windows; the 3D point chooser's "--- &Sliding" modes set the sliding type of
// the clicked point in the warping window's custom group.
void RegisterWarpCommands(TCommandRegistry& commands, TCommandContext& window);

// A move step of the 2D and 3D translate and rotate tools: while the warping window
// warps interactively (TWarpTPSForm::InterWarpActive) the dataset is matched again;
// nothing before that window was made.
void LiveWarpMatch();
// The release of a 2D or 3D translate or rotate drag: while the window warps interactively the
// dataset is matched again, and what the match moved is recorded as an undo step of its
// own, so that undo takes back the match before the drag.
void LiveWarpMatchRecorded(TRadiograph& rad);
// A 2D translate or rotate drag begins: the shapes its matches change are kept as they
// were before its first match.
void LiveWarpDragBegin();
// The drag ends; a cancelled one puts the kept shapes back where they were.
void LiveWarpDragEnd(bool cancelled);
// The warping window's "Repeat" (slide and project the number of times it is set to) on
// the current dataset; the window is shown first when it was not made yet.
void RepeatSlideProject(TCommandRegistry& commands);
