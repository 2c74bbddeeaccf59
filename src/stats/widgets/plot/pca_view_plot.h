#pragma once
// The scatter plot on the PCA viewer's page "Plot": its paint box in PlotPanel, reading
// the viewer's active model, table, plotted variables, regressions and keyframes; the
// commands "Save as Vector File...", "Export Plot as Volume..." and "Plot Options...".

#include <functional>

class Bitmap;
class TPCAViewForm;

using TPlotRenderPane =
    std::function<bool(int w, int h, bool picking, const std::function<void()>& draw, Bitmap& picture)>;

// Fills form.PlotPaintBox and connects the plot's commands; renderPane draws with the
// main rendering context (an empty one leaves the plot white).
void InstallPlot(TPCAViewForm& form, TPlotRenderPane renderPane);
