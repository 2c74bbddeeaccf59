#pragma once

#include "stats/widgets/plot/pca_view_plot.h"

class TCommandContext;
class TCommandRegistry;

// "Procrustes and PCA...", "Average...", "Sort by Shape..." and "Random Datasets..." show
// their dialogs, each made at its first use and kept; their datasets are chosen in the
// patient-file browser (or, for the average, taken from the open patients). "Shape from
// Numbers..." reshapes the current dataset in its dialog. The warping and grids windows come with them
// (RegisterWarpCommands).
// The PCA viewer's plot renders through renderPane (the main rendering context's).
void RegisterMorphometricCommands(TCommandRegistry& commands, TCommandContext& window,
                                  TPlotRenderPane renderPane);
