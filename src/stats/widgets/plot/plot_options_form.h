#pragma once
// "Plot Options" (TPCAPlotOptionsForm): a tool window over the viewer that edits the plot
// settings (PlotSettings) and applies every change at once: per group its visibility,
// marker and its colours, fill, outline, size, flat look and regression curve; the group
// statistics; the markers of the movie's keyframes; the axes, labels and back planes; drop
// lines, the size axis, colouring by X with its colour map, the group connection, and the
// colours and widths of the lines.

#include <functional>

#include "framework/widgets/base_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class TColorMapList;
class TColorPanel;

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
  void BuildKeyframesTab(QTabWidget* tabs);
  // A named colour panel (every panel shares ColorPanelClick) and a named line-width list.
  TColorPanel* NewColorPanel(const QString& name, const QString& hint, QWidget* parent);
  QComboBox* NewWidthCombo(const QString& name, QWidget* parent);
  void ColorPanelClick(TColorPanel* panel);
  // The marker lists show each shape in its row's colour, without text.
  void DrawMarkerItems();
  void LoadPanelsAndWidths();
  void StoreColors();
  void StoreWidths();
  void StoreFrames();
  void TakeSizes();
  void FillColorMaps();
  void ColorMapChange();
  void FlipColorMap();
  void SaveColorMap();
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

  TColorPanel* Panel[10];
  TColorPanel* PanelLine[10];
  QScrollBar* GSizeUD[10];
  QComboBox *KeyframeShapeCB, *CurrentShapeCB;
  TColorPanel *KeyframeColorP, *CurrentColorP;
  QCheckBox *KeyframeVisibleCB, *CurrentVisibleCB, *MarkerOutlineCB;
  QButtonGroup* Markers2D3DRG;
  QSlider* MarkerSizeTB;
  QComboBox *AxesLineWidthCB, *GridLineWidthCB, *DropLineWidthCB, *RegLineWidthCB, *LineWidthCB,
      *ConnectGrLineWidthCB;
  TColorPanel *AxesLineColorP, *PanelDropLineColor, *PanelCSLineColor, *ConnectGrLineColor;
  TColorPanel* PanelBackPlaneColor[3];
  TColorPanel* PanelBackPlaneOutlineColor[3];
  TColorMapList* LUTComboBox;
  QPushButton *FlipBut, *SaveLUTBut;
};
