#pragma once
// "Plot Options" (TPCAPlotOptionsForm): a tool window over the viewer that edits the plot
// settings (PlotSettings) and applies every change at once: per group its visibility,
// marker, fill, outline, size, flat look and regression curve; the group statistics; the
// axes, labels and back planes; drop lines, the size axis, colouring by X and the group
// connection.

#include <functional>

#include "framework/widgets/base_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

struct TPlotOptionsHost {
  // After a change: whether the plot must be prepared again and whether the regressions
  // of the groups must be recomputed; then the viewer redraws.
  std::function<void(bool prepare, bool regressions)> changed;
};

class TPCAPlotOptionsForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TPCAPlotOptionsForm(TPlotOptionsHost host, QWidget* owner = nullptr);

  // Copies the settings into every control (plotOptionsLoading while it runs).
  void LoadSettings();

private:
  void BuildGroupsTab(QTabWidget* tabs);
  void BuildAxesTab(QTabWidget* tabs);
  void BuildDrawingTab(QTabWidget* tabs);
  void StoreGroups();
  void StoreSize(int g);
  void StoreAxes();
  void StoreDrawing();
  void Changed(bool prepare, bool regressions = false);

  TPlotOptionsHost host_;
  bool plotOptionsLoading = false;
  QCheckBox* VisibleCB[10];
  QComboBox* MarkerCB[10];
  QCheckBox* GFillCB[10];
  QCheckBox* GLineCB[10];
  QLineEdit* GSize[10];
  QCheckBox* G2dCB[10];
  QComboBox* RegressionCB[10];
  QButtonGroup* ShowGroupDetailsRB;
  QButtonGroup* VariabilityCB;
  QCheckBox* PairedMarkersCB;
  QButtonGroup* AxesOptionsRG;
  QButtonGroup* AxesExtentsRG;
  QButtonGroup* AxesLabelsPosRG;
  QCheckBox *AxesUnitsCB, *AxesTitleCB, *TickmarksCB, *AxesLabelsCB, *TicksAutoPosCB;
  QCheckBox* BackPlaneCB[3];
  QCheckBox* BackPlaneGridCB[3];
  QCheckBox *DropXZ, *DropXY, *DropYZ, *AllometryCB, *ColorByXCB, *ConnectGrCB, *ConnectGrShowNormal;
  QComboBox *ConnectGr0, *ConnectGr1;
};
