/*
 * Joins the scatter plot to the viewer form through a TPlotViewHost, a set of callbacks and
 * pointers into the form. The plot asks GatherPlot for its data and shares the dirty flag,
 * anaglyph flag and zoom with the form through those pointers. Menu actions are connected to
 * export and option commands, several of which end in DrawDisplay to show the change. The form's
 * actions, panels and the top panel's box layout must exist before InstallPlot runs.
 */
#include "stats/widgets/plot/pca_view_plot.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/measure/shape_model.h"
#include "framework/widgets/control_helpers.h"
#include "stats/widgets/plot/pca_shape_win.h"
#include "stats/widgets/plot/plot_export_commands.h"
#include "stats/widgets/plot/plot_options_form.h"
#include "stats/widgets/plot/plot_popup_menu.h"
#include "stats/widgets/plot/plot_view.h"
#include "stats/widgets/viewer/pca_shape_view.h"
#include "stats/widgets/viewer/pca_view_3d.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

// Fills d from the active model and its table, or returns false with d untouched when there is no
// model, no component, or no table or axes at the active index. The table and regressions are
// passed as pointers into the form, so d is usable only while those stay in place.
bool GatherPlot(TPCAViewForm& form, TPlotData& d)
{
  const TXRPCA* m = form.ActivePCA();
  const auto index = static_cast<size_t>(form.pcaActiveIndex);
  if (!m || m->NumOfPCs() == 0 || index >= form.pcaDataTables.size() ||
      index >= form.pcaPlotAxes.size())
    return false;
  TSpecimenTable& table = form.pcaDataTables[index];
  // A table changed since the plot last took its specimens is prepared again.
  if (table.PlotDataChanged) {
    // Hands the table's own flag over to the form's plotDirty, which the plot sees through
    // host.plotDirty. Clearing the table's flag keeps the next gathering from marking the plot
    // dirty again.
    form.plotDirty = true;
    table.PlotDataChanged = false;
  }
  d.source.table = &table;
  d.source.axes = form.pcaPlotAxes[index];
  d.source.variances = m->Variances;
  d.source.formSpace = m->formSpace;
  if (!m->PCs.empty()) d.source.sizeLoadings = m->PCs[0];
  d.regressions = &form.groupRegressions.RegressionCoefs;
  d.keyframes = form.movie.Keyframes;
  d.framePosition = form.pcaFramePosition;
  d.titles = {form.PlotXCB->currentText().toStdString(), form.PlotYCB->currentText().toStdString(),
              form.PlotZCB->currentText().toStdString()};
  return true;
}

TPlotExportUI ExportUI(TPCAViewForm& form)
{
  TPlotExportUI ui = StandardPlotExportUI(&form);
  // A chooser set on the form replaces only the file dialog; the overwrite question and error
  // message stay standard.
  if (form.chooseSaveFile) ui.chooseSaveFile = form.chooseSaveFile;
  return ui;
}

}  // namespace

void InstallPlot(TPCAViewForm& form, TPlotRenderPane renderPane)
{
  TPlotViewHost host;
  host.gather = [&form](TPlotData& d) { return GatherPlot(form, d); };
  host.renderPane = std::move(renderPane);
  // Pointers, not copies: a value changed by the form or by the plot is at once seen by both.
  host.plotDirty = &form.plotDirty;
  host.plotAnaglyph = &form.plotAnaglyph;
  host.plotZoom = &form.zooms.plotZoom;
  host.zoomPlotBy = [&form](double r) { form.ZoomPlotBy(r); };
  // Made before the host is handed over, because showHint captures the window's pointer.
  auto* shapeWin = CreateForm<TPCAShapeWin>(form);
  form.shapeWindow = shapeWin;
  host.showHint = [shapeWin](int32_t pick, const std::string& t1, const std::string& t2) {
    shapeWin->DrawPlotHint(pick, t1, t2);
  };
  auto* menu = new TPlotPopupMenu(form);
  host.popupMenu = [menu](const QPoint& global) { menu->popup(global); };
  auto* layout = new QVBoxLayout(form.PlotPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  // The host is moved into the view, so its callbacks must all be set before this line.
  form.PlotPaintBox = new TPlotView(std::move(host), form.PlotPanel);
  layout->addWidget(form.PlotPaintBox);
  // The page's tool buttons, after the axes and the zoom.
  auto* row = static_cast<QBoxLayout*>(form.PanelPlotTop->layout());
  for (const auto& [action, name] : {std::pair{form.ActionShowHideShapeWin, "ToolButtonShapeWin"},
                                     std::pair{form.ActionAnaglyph, "ToolButtonAnaglyph"}}) {
    auto* button = Named(new QToolButton(form.PanelPlotTop), name);
    // The button mirrors its action's checked state, so unchecking the action when the shape
    // window closes also releases the button.
    button->setDefaultAction(action);
    // Inserts before the row's last item, keeping that item last. With five items the first button
    // goes to index 4 and the second to index 5, so they stay in list order.
    row->insertWidget(row->count() - 1, button);
  }
  QObject::connect(form.ActionAnaglyph, &QAction::toggled, &form, [&form](bool on) {
    form.plotAnaglyph = on;
    form.DrawDisplay();
  });

  QObject::connect(form.ActionSaveVectorFile, &QAction::triggered, &form, [&form] {
    // The page shown decides what is saved: the plot or the 3D shape view. On other pages, or
    // without a shape view, the command does nothing.
    if (PlotShown(form)) {
      ActionSaveEPSExecute([&form](const std::string& f) { return form.PlotPaintBox->SaveEPS(f); },
                           ExportUI(form));
    } else if (Is3DExport(form) && form.ShapeView3D) {
      ActionSaveEPSExecute([&form](const std::string& f) { return form.ShapeView3D->SaveEPS(f); },
                           ExportUI(form));
    }
  });
  QObject::connect(form.ActionPlotVolume, &QAction::triggered, &form, [&form] {
    const auto index = static_cast<size_t>(form.pcaActiveIndex);
    if (index >= form.pcaDataTables.size() || index >= form.pcaPlotAxes.size()) return;
    ActionPlotVolumeExecute(form.pcaDataTables[index], form.pcaPlotAxes[index], ExportUI(form));
    form.DrawDisplay();
  });
  QObject::connect(form.ActionPlotOptions, &QAction::triggered, &form, [&form] {
    // Made on first use and kept, so it is centred only once and later openings leave its position
    // alone.
    if (!form.PlotOptionsForm) {
      form.PlotOptionsForm =
          CreateForm<TPCAPlotOptionsForm>(TPlotOptionsHost{[&form](bool prepare, bool regressions) {
                                            // The flag and the regressions must be up to date
                                            // before DrawDisplay, which comes last.
                                            if (prepare) form.plotDirty = true;
                                            if (regressions) form.CalcAllRegressions();
                                            form.DrawDisplay();
                                          }},
                                          &form);
      form.PlotOptionsForm->CenterInOwner();
    }
    // Loaded at every opening, because the form is reused and may hold older values.
    form.PlotOptionsForm->LoadSettings();
    form.PlotOptionsForm->show();
    form.PlotOptionsForm->raise();
  });
}
