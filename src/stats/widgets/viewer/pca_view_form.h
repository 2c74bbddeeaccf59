#pragma once
// "PCA Viewer": the shape models of one template explored in shape space. The page
// "Graph" shows the consensus deformed along the components in a 2D drawing and a 3D
// view with the component controls, "Text" the results text, "Plot" the scatter plot of
// the specimens' scores (PlotPanel, filled by the plot), "Data", "Statistics" and
// "Misc" the specimen table and its tests. Every change of state ends with DrawDisplay.

#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"
#include "platform/canvas_font.h"
#include "stats/shape/movie_frames.h"
#include "stats/shape/pca_view_state.h"
#include "stats/shape/regressions.h"
#include "stats/shape/specimen_table.h"

class Bitmap;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpacerItem;
class QTimer;
class QTabWidget;
class QWidget;
class TDatasetSizeOptForm;
class TPCADataPage;
class TPCADisplay;
class TPCAKeyframes;
class TPCAMiscPage;
class TPCAStatisticsPage;
class TPCAMovieOptions;
class TPCAShapeOptForm;
class TPCAShapeView;
class TPCAPlotOptionsForm;
class TPlotView;
class TQXPatient;
class TXRPCA;
class TXRay;
class TXRayType;
struct TGLCameraPos;

// What the viewer asks of the main window.
struct TPCAViewHost {
  std::function<TXRay*()> currentDataset;
  std::function<TQXPatient*()> currentPatient;
  // Draws into a w x h target of the main rendering context and reads it into picture
  // (the plot's rendering and picking, TPlotViewHost).
  std::function<bool(int w, int h, bool picking, const std::function<void()>& draw,
                     Bitmap& picture)>
      renderPane;
  // The main window's 3D background: its first colour (red, green, blue 0..1) and its
  // drawing into the current target.
  std::function<vector3()> backgroundColor;
  std::function<void()> drawBackground;
  // The font of the program's 2D drawings at one logical unit per pixel; the canvas's own
  // font when unset.
  std::function<TCanvasFont()> displayFont;
  // Puts a new patient into the first free slot of the open patients; false when none.
  std::function<bool(std::unique_ptr<TQXPatient>)> openPatient;
  // The plot's saved view (the settings' "Default3DPCAView"): the camera and zoom extent
  // the plot opens with, and where the viewer leaves them when it closes. Null keeps the
  // plot's own view.
  TGLCameraPos* plotCamera = nullptr;
  float* plotExtent = nullptr;
};

class TPCAViewForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 206;

  explicit TPCAViewForm(TPCAViewHost host, QWidget* owner = nullptr);
  ~TPCAViewForm() override;

  // The template whose shape models are shown; set before the window is shown.
  TXRayType* theXRType = nullptr;

  // The shape model named by PCACombo, or null.
  TXRPCA* ActivePCA() const;
  // Redraws the visible view.
  void DrawDisplay();
  // (Re)chooses the shape model named by PCACombo.
  void PCAComboChange();
  // The chosen plot axes stored for the active model, its regressions made again, the
  // plot prepared anew; nothing while the window fills its controls.
  void PlotAxesChange();
  void FillMemo(TXRPCA* m);
  // A change of the regional settings shows the model again in the new number format.
  void UpdateRegionFormat();
  // thePC of the drawing: PCNumCB's item index - 1 (-1 the regression direction).
  int32_t ThePC() const;

  // Results file of the active model; false (nothing written) when it cannot be.
  void SavePCAResults(const std::string& fileName);
  void ActionSaveDataExecute();
  void ActionLoadDataExecute();

  // The layers of the 2D shape display on aCanvas, mapped by SetMapping; thePC -1 is
  // the regression direction, below -1 draws nothing.
  void DrawConsensus(QPainter& aCanvas);
  void DrawCurrent(QPainter& aCanvas);
  void DrawAllDatasets(QPainter& aCanvas);
  void DrawLines(QPainter& aCanvas, int32_t thePC);
  void DrawExtreme(QPainter& aCanvas, int32_t thePC);
  void DrawExtremeLabels(QPainter& aCanvas, int32_t thePC);

  // The 2D mapping of a canvas of width x height pixels.
  void SetMapping(QPainter& canvas, int width, int height) const;
  // The 2D view drawn into its off-screen bitmap (pcaBitmap2D) and shown.
  void Draw2DDisplay();
  QImage pcaBitmap2D;
  // The 2D layers onto a mapped canvas; labels when asked (the metafile has none).
  void Draw2DLayers(QPainter& canvas, bool metafileOrder);
  void ZoomPlotBy(double r);

  // State of the viewer (see the window's description).
  int32_t pcaActiveIndex = 0;
  std::vector<TSpecimenTable> pcaDataTables;
  std::vector<std::array<int32_t, 3>> pcaPlotAxes;
  double pcaZoom2D = 0;
  double pcaZoom3D = 0;
  T1DRealVector pcaPCValues;
  double pcaPCValue = 0;
  bool pcaUpdating = false;
  TShapeDisplayOptions options;
  TViewerZooms zooms;
  TMovie movie;
  TMovieSettings movieSettings;
  T1DSingleVector pcaFramePosition;
  TLinearRegressions pcaRegress;
  TGroupRegressions groupRegressions;
  // True until the 3D shape view's and the plot's set-up ran once with OpenGL available.
  bool pcaShapeSetupPending = true;
  bool plotSetupPending = true;
  bool plotDirty = true;
  bool plotAnaglyph = false;  // the plot in red/cyan for 3D glasses
  bool permutationRunning = false;

  // Controls.
  QMenuBar* MainMenu;
  QLabel* PCALbl;
  QComboBox* PCACombo;
  QLabel* InvalidDataLbl;
  QTabWidget* PgCtrl;
  QWidget *TabGraph, *TabText, *TabPlot, *TabData, *TabStatistics, *TabMisc;
  QSlider* TrackBarPC;
  QComboBox* PCNumCB;
  QLineEdit* PCValueEd;
  QPushButton* PCValuesBut;
  QPushButton* CreateFromPCBut;
  QMenu* PopupMenuPCValues;
  QTabWidget* GraphicsPage;
  QWidget *Graphics2D, *Graphics3D;
  QWidget* DisplayPanel;
  TPCADisplay* Display;
  QWidget* OpenGLPanel3D;
  QWidget* OpenGLPaintBox;
  QPlainTextEdit* Memo1;
  QWidget* PanelPlotTop;
  QComboBox *PlotXCB, *PlotYCB, *PlotZCB;
  QLabel* Zoom3DPanel;
  QLineEdit* Zoom3DEd;
  QWidget* PlotPanel;
  QWidget* PanelBottom;
  QPushButton* KeyframesBut;
  QPushButton* HelpBut;
  QComboBox* KeyframesCB;
  QSlider* MovieTrackBar;
  // The keyframe button's menu and the list's choice.
  TPCAKeyframes* KeyframeControls = nullptr;

  QAction *ActionLoadData, *ActionSaveData, *ActionExportImage, *ActionExportMetafile,
      *ActionExportPDF3D, *ActionSaveVectorFile, *ActionPlotVolume, *ActionCreateMovie, *ActionExit,
      *ActionCopyMetafile, *ActionCopy3DImage, *ActionShapeOptions, *ActionPlotOptions,
      *ActionMovieOptions, *ActionPCValHold, *ActionPCValReset, *ActionPCValSet, *ActionAnaglyph,
      *ActionShowHideShapeWin;
  // The shape window of the plot; shown on the page "Plot" while "Shape Window" is checked.
  QWidget* shapeWindow = nullptr;
  TPCAShapeOptForm* ShapeOptForm = nullptr;
  // The scatter plot in PlotPanel and its options window.
  TPlotView* PlotPaintBox = nullptr;
  TPCAPlotOptionsForm* PlotOptionsForm = nullptr;
  // The group regressions of the plotted variables and the linear ones, after a change.
  void CalcAllRegressions();
  TPCAMovieOptions* MovieOptions = nullptr;
  // The 3D shape view in OpenGLPaintBox.
  TPCAShapeView* ShapeView3D = nullptr;
  const TPCAViewHost& Host() const { return host_; }
  // Shows the chosen component's value on the slider and in the edit, and redraws.
  void PCNumCBChange();

  // Replaceable in tests: the file dialogs (empty when cancelled) and the messages.
  std::function<std::string(const std::string& filter, const std::string& defaultExt)> chooseSaveFile;
  std::function<std::string(const std::string& filter)> chooseOpenFile;
  // "Export as Image..." of a shown 3D view, set by the program's export layer; false
  // when no 3D view is shown (the 2D drawing is saved then).
  std::function<bool()> exportImage3D;

  // The pages "Data", "Statistics" and "Misc" (pca_view_pages.cpp).
  TPCADataPage* DataPage = nullptr;
  TPCAStatisticsPage* StatisticsPage = nullptr;
  TPCAMiscPage* MiscPage = nullptr;
  // After a command changed the current table: regressions, grid and views.
  void SpecimenTableChanged();
  // The current table and model shown on the pages after a shape model is chosen.
  void ShowTableOnPages();
  // "Dataset Size", made at first use and kept with its settings.
  TDatasetSizeOptForm& DatasetSizeDialog();
  // A patient made from shapes of the model, handed to the main window.
  void OpenNewPatient(std::unique_ptr<TQXPatient> patient);
  // "Create Datasets" on the page "Graph": the shapes at the PC setting, its opposite
  // and the consensus as a new patient.
  void CreateFromPCButClick();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void done(int result) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The wheel zooms the shown view: the 2D or 3D shape view or the plot.
  bool WheelZooms() const;
  friend class TPCADataPage;
  friend class TPCAStatisticsPage;
  friend class TPCAMiscPage;
  void BuildDataPages();
  void BuildControls();
  void BuildMenus();
  void BuildGraphPage();
  void BuildPlotPage();
  // The zoom factor's panel: as wide as "88888.888" plus 8 design pixels, 24 design
  // pixels right of PlotZCB, both scaled to the screen's resolution.
  void PlaceZoom3DPanel();
  // The saved plot view (host's plotCamera, plotExtent) onto the plot, when there is one.
  void TakeSavedPlotView();
  // Highlights the items whose held value is not zero.
  void RepaintPCNumCB();
  void TrackBarPCChange(int position);
  void PCValueEdChange();
  void ActionPCValHoldExecute();
  void ActionPCValResetExecute();
  void ActionPCValSetExecute();
  void PCValuesButClick();
  void PgCtrlChange();
  void UpdateMenuEnabling();
  TSpecimenTable* ActiveTable();
  // The template drawings of the chosen view on the shape of the current setting.
  void DrawTemplateDrawings(QPainter& aCanvas, TXRPCA& m, const struct TShapePair& shape);
  int Message(const std::string& title, int icon, unsigned buttons, const std::string& text = {});
  void ActionExportImageExecute();
  void ActionMovieOptionsExecute();
  void ActionSaveCopyMetafileExecute(bool toFile);

  TPCAViewHost host_;
  QWidget* graphControls_ = nullptr;
  QSpacerItem* zoomGap_ = nullptr;
  QWidget* zoomPanelHost_ = nullptr;
  int32_t shownPage_ = 0;
  TDatasetSizeOptForm* datasetSizeDlg_ = nullptr;
  // Keeps the click that closes the "PC Values" menu from opening it again.
  QTimer* popupGuard_ = nullptr;
};
