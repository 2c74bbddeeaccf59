#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/commands/image_analysis_commands.h"
#include "app/shell/display_control.h"
#include "app/shell/main_form_movement_window.h"
#include "app/shell/main_form_tools2d_links.h"
#include "app/shell/main_form_tools2d_window.h"
#include "app/shell/main_form_view3d_links.h"
#include "app/shell/main_form_zoom_box.h"
#include "app/state/action_catalogue.h"
#include "framework/vector_types.h"
#include "platform/gl/gl_platform.h"
#include "volume/render/draw_change.h"

class QAction;
class QActionGroup;
class QBoxLayout;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TObjectTree;
class TToolsPanel;
class TDeviationLegend;
class TOrbitStrip;
class TDisplay2D;
class TPrintouts;
class TQXPrintDialog;
class TGraphDetailForm;
class TGrDetailOptionsForm;
class TTracPageOptDlg;
class TPageSetupDlg;
class TPrint3DOptForm;
class TSaveAsImageDlg;
class QPainter;
struct TRect;
class TDisplayToolHost;
class TMovement;
class TRadChild;
class TRadObjPropDlg;
class TThresholdPropDlg;
class TSegmentForm;
class TTransferFunctDlg;
class TRawVolume;
class TRulerCoordsDlg;
class TMeshSurface;
class TVolSlice;
class TView3D;
class TMainMovieChannels;
class TMainFormTimeline;
class TTimeLineForm;
class TMainFormCustomViews;
class TMovieChannelWindows;
class TVolSlice;
class TVolSliceFrm;
class Bitmap;
class TZoom3DField;
class TActionRules;
class TConsoleLines;
class TConsoleListBox;
class TImageList;
class TFileDialogs;
class TFileQuestions;
class TMovementForm;
class TPanelDown;
class TProgressGauge;
class TRadChild;
class TRadiograph;
class TStatusPanels;
struct TActionInputs;
struct TVolumeQuestions;
enum class TTreePopup;
enum class TViewsCommand;
class TOpenPatients;
class TPatientDialogs;
class TPatientQuestions;
class TScriptForm;
class TMainFormScriptProgram;
class TMainFormServices;
class TMainFormAutomation;
class TMainFormProperties;
struct TNewPatientFields;
class TMainFormTracingWindows;
class TCommandContext;
class TMainFormCommandHost;
class TMainFormObjectRendering;
class TMainFormSliceWindows;
class TMainFormShellLinks;
class TMainFormOptionsHost;
class TMainFormTreeHost;
class TDigitizeWindows;
class TMainFormDigitizeLinks;
class TMainFormSegmentLinks;
class TMainFormTransferFunctLinks;
class TMainFormPageLinks;
class TTabletDigitizing;
class QPrinter;
class QSocketNotifier;
class TMultiaxisDevice;
struct TMultiaxisReport;
class TTextAnalysisWindows;
class TTracingQuestions;
class TMainFormIdleWork;
class TMainFormUpdateMessages;
class TUpdateChecker;
class TOptionsWindows;

// The main window: menus, tool bars, the 2D and 3D display pages, the property pages,
// the console and the status bar. Creation reads the settings; the first show sets up
// OpenGL (or falls back to the 2D display), finishes the start-up and runs the command
// line; closing asks about unsaved work and writes the settings. It owns the open
// patients and the console lines; the rest of its state lives in the shell's globals.
// Each concern's handlers live in that concern's files.
class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  // programArgs: the program's arguments without its own name, processed at the first
  // show.
  explicit TMainForm(std::vector<std::string> programArgs = {});
  ~TMainForm() override;

  // Console, hints, status bar and gauge (main_form_console.cpp).
  // Appends console lines (0 message, 1 warning in blue, 2 error in red, 3 note; one
  // line per CR LF-separated part) and schedules the last as a tip at the console
  // pane; the console keeps the last 1000 lines.
  void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx = -1);
  // Shows the pending console tip (posted by PostToConsole to the event loop).
  void ShowConsoleTip();
  // The status bar's progress gauge: InitializeGauge hides the status panels and shows
  // aStr and a bar of aMax steps until CloseGauge (showCancel has no effect).
  void InitializeGauge(const std::string& aStr, int32_t aMax, bool showCancel = false);
  void SetGauge(int32_t aPos);
  void UpGauge(int32_t aInc);
  void CloseGauge();
  // The gauge's bar as long operations step it.
  TProgressGauge* MainGauge();

  // The program's working set: the ten patient slots, current and reference objects.
  TOpenPatients& OpenPatients() { return *openPatients_; }
  // The patient commands' questions, answered by message boxes and the save prompt.
  TPatientQuestions& PatientQuestions();

  // The window as the concerns' commands see it (main_form_command_host.*).
  TCommandContext& CommandContext();
  // Installs the window's answers to the shell's document link (the close query and the
  // command line reach the patient commands there) and script link; the program does it
  // at start. The script link is the window's from its creation, the action rules
  // reading it.
  void InstallShellLinks();
  // A console line naming the current patient (or saying that none is open).
  void PostCurrentPatient();


  // The tracing's display selectors: curve icons, the analysis shown, and the dataset tool
  // bar's analysis and superimposition lists (main_form_tracing.cpp).
  void InstallTracingSelectors();
  // The dialogs of those commands: the window's own until a test installs others.
  std::unique_ptr<TTracingQuestions> TracingQuestions;
  TTracingQuestions& TracingAsk();
  // The tablet of the datasets digitized from it; closed with the window.
  TTabletDigitizing& Tablet() { return *tablet_; }
  // The dataset panel's analysis list: the chosen analysis becomes the current dataset's
  // and is shown. The open list shows the item under the mouse for one redraw (analyses
  // shown for it) and at close-up goes back to the list's own analysis.
  void AnalysisCBChange();
  void AnalysisCBPreview(int index);
  void AnalysisCBCloseUp();
  // The superimposition list: "Superimpose on Current" uses its superimposition, and runs
  // when one is chosen. The open list highlights the item under the mouse on the display.
  void ListCBChange();
  void SupimpCBPreview(int index);
  void SupimpCBCloseUp();
  // Ends digitizing on the window's side once the dataset's digitize window closed: the
  // tablet stops, the current dataset is made current again, the Digitizer tool is put
  // down and, unless a tablet was used, the console reminds of the magnification.
  void EndDigitize();

  // The zoom box of the 2D tool bar, the 2D display's link to it (main_form_zoom_box.h).
  TMainFormZoomBox& ZoomBox() { return *zoomBox_; }
  // The zoom box's "Best Fit": the current dataset framed when it is shown.
  void ZoomBestFit();
  // Patients were opened: "Best Fit on Loading" fits the view, else it is redrawn.
  void FitAfterLoading();

  // Saves a linked object to a file the user chooses (images through
  // SaveImageToChosenFile of commands/linked_object_commands.h); null and kinds without a
  // writer are ignored.
  void SaveLinkedObject(TRadChild* record);

  // The 2D mouse tools on the display and the window's side of their links; the tool
  // buttons' menus (main_form_tools2d.cpp).
  void CreateTools2D();
  void BuildTools2DMenus();
  // The digitize windows of the datasets being digitized (main_form_digitize.cpp).
  void InstallDigitizeCommands();
  TDigitizeWindows& DigitizeWindows() { return *digitizeWindows_; }
  // The display links the keys, wheel and status bar use, to the 2D display and its tools.
  TDisplayToolHost& Tools2D();
  // Chooses the tool of a tool action (its Tag) as its command does; choosing the current
  // one again gives Orbit.
  void SelectTool(QAction* sender);
  // Gives the tool bar button of a tool action a menu dropped from its arrow.
  void SetToolButtonMenu(ActionId action, QMenu& menu);
  // The program-wide commit of a movement: applied and recorded for undo (with the
  // soft-tissue movements of the current dataset), windows updated; no redraw.
  void DoTheMovement(TMovement& aM, TRadChild& aChild);
  // Meshes, volumes and point clouds as kinds of the object tree, the action rules and
  // reference objects (main_form_object_commands.cpp).
  void InstallObjectKinds();
  // The mesh page's "Vertex Attributes" menu and the places of its ambient occlusion
  // commands (main_form_mesh_appearance.cpp).
  void InstallMeshAppearanceMenu();
  // The threshold properties of the Volume page (main_form_volume_windows.cpp).
  void InstallVolumeWindows();
  // The modal threshold properties of threshold index of volume, shown live in the views;
  // true on OK. The dialog is made at the first use and kept.
  bool EditThreshold(TRawVolume& volume, int32_t index);
  // "Segmentation...": the labels of the selected volume, made at its first showing
  // (objects/volume_window_commands.cpp) with the window's links.
  TSegmentForm* SegmentForm = nullptr;
  // A tool was chosen: the label tools on a selected volume allocate its labels and show
  // it in the segmentation window; false when its labels could not be allocated.
  bool SegmentationForTool(int32_t tool);
  // "Histogram": the histogram and transfer-function window, made at start with the
  // window's links and kept (main_form_transfer_funct.cpp); the default transfer function
  // is loaded into it when the window is first shown.
  void InstallTransferFunctionWindow();
  void LoadDefaultTransferFunction();
  // At the end, before the 3D view's context and the windows' links go: the segmentation
  // and histogram windows are deleted and the transfer function is freed.
  void ReleaseVolumeWindows();
  TTransferFunctDlg* TransferFunctDlg = nullptr;
  // Volume slices (main_form_slice_commands.cpp): "Create Slice" of the Object menu and
  // the Create page, the "Sections" menu of the slice page, the slices' own windows
  // (made with each slice, drawn with the 3D view's context) and the Create page's images.
  void InstallSliceCommands();
  void InstallSliceSectionMenu();
  // The Create page's picture size and resolution fields.
  void InstallImageSizeFields();
  // The Create page's picture size and resolution fields follow the changed one (tag 0
  // resolution, 1 width, 2 height) for the 3D view's present size and world extent.
  void ImageCreateResolutionEdChange(int32_t tag);
  // Repaints the shown window of every slice of every visible patient.
  void RepaintSliceWindows();
  // The current patient's selected record when it is a slice; null otherwise.
  TVolSlice* SelectedSlice() const;
  // The menus of the mesh page's "Crop", "Repair" and "Normals" buttons
  // (main_form_popups.cpp).
  void InstallMeshEditingMenus();
  // "Load Segmentation Data", "Save Segmentation Data" and "Undo" of the selected volume's
  // labels (main_form_volume_segmentation.cpp).
  void InstallVolumeSegmentationCommands();
  // The Volume page's labels panel: its buttons and check boxes run the segmentation
  // actions; the list chooses the current label.
  void InstallVolumeLabelsPanel();
  // "Render:" of the Volume page, and its "Show Isolines" and "Show Gradient".
  void InstallVolumeDisplaySwitches();
  // Volume rendering of aVol on or off, then the actions and the views follow.
  void VolumeRenderToggle(TRawVolume& aVol, bool flag);
  // The volume's rendering mode, clamped to iso..x-ray; the window follows only a change
  // (true).
  bool VolumeRenderMode(TRawVolume& aVol, int32_t mode);
  // The adaptive threshold's levels' menu (PopupMenuVolAdapLevels, the right button of
  // button).
  void InstallAdaptiveLevelMenu(class QToolButton& button);
  // The "Properties" dialog of an image, volume or mesh, applied on OK.
  void ShowObjectProperties(TRadChild& record);
  TRadObjPropDlg* RadObjPropDlg = nullptr;
  // Switches all datasets between life size and image size; the status bar says "LIFE"
  // or "XRAY".
  void SetAutoLifeSize(bool flag);
  // "Ruler Coordinates", owned by the 2D tools' commands once they are registered.
  TRulerCoordsDlg* RulerCoordsDlg = nullptr;

  // The image analysis windows (the interactive morph, the image alignment), made by their
  // commands (commands/image_analysis_commands.*).
  TImageAnalysisWindows& ImageAnalysisWindows() { return imageAnalysisWindows_; }
  // The file commands' message boxes and file dialogs: the program's dialogs unless a test
  // replaces them.
  TFileQuestions& FileQuestions();
  void SetFileQuestions(TFileQuestions* questions) { fileQuestions_ = questions; }
  // The movements window, made at the first use.
  TMovementForm& MovementWindow();
  // The movements window, while shown, follows the selected record.
  void RefreshMovementWindow();

  // Serves the automation object model on the session bus (main_form_automation.cpp).
  void StartAutomation();
  // Ends the program as a close in a standalone start does (even in an automation
  // start, where closing the window only hides it); false when the user cancelled.
  bool EndProgram();
  // Asks the fields of a new patient (with withDataset, also of a first dataset) in the
  // patient properties dialog; false when the user cancelled.
  std::function<bool(TNewPatientFields& fields, bool withDataset)> AskNewPatient;

  // The text analysis windows of the datasets, opened from the Windows menu
  // (main_form_text_analysis.cpp).
  void InstallTextAnalysisCommands();
  // The printouts, the Print dialog and the pictures of the displays
  // (main_form_printing.cpp). Each printout prints nothing without a printer (a console
  // line says so); the commands ask for a PDF file first (PrintOrAskPdfFile).
  void InstallPrintingCommands();
  void PrintTracing();
  void PrintTextAnalysis();
  void Print3DDisplay();
  // The extended report of the datasets GetXRaysForExt chooses, on the printer; nothing
  // without a printer or a dataset (main_form_extended_report.cpp).
  void PrintExtendedAnalysis();
  // The options dialog of printout `which` (0 2D display, 1 text analysis, 3 3D display)
  // on the print settings.
  void ShowPrintOptions(int which);
  // The extended report's options dialog; true when closed with OK.
  bool ShowExtendedReportOptions();
  // The "Extended Report" window and its command (main_form_extended_report.cpp).
  void InstallExtendedReport();
  TGraphDetailForm* ExtendedReportWindow() const { return graphDetailForm_.get(); }
  // Pictures of the displays. Every failed write is reported (console and message box)
  // and leaves no file; the writers return whether the file was written.
  void RegisterPictureCommands();
  // Writes picture by the file's extension (BMP, JPEG after its options dialog, PNG).
  bool SaveBitmapToFile(const Bitmap& picture, const std::string& fileName, bool transparency);
  // The 2D picture of r (tenths of a millimetre) at resolution dots per inch.
  bool Save2dRect(const std::string& fileName, const TRect& r, double resolution);
  // The 2D picture of the best-fit rectangle (mode 0), the visible display (1) or the whole
  // display area (2) at resolution dots per inch; false on the 3D page, for a resolution
  // not above 0, an empty rectangle or a failed write.
  bool Save2dAsImage(const std::string& fileName, int32_t mode, double resolution);
  // The 3D view at width x height pixels (a side below 1: the view's); nothing on the 2D page.
  void Save3dAsBitmap(const std::string& fileName, bool transparency, int32_t width,
                      int32_t height);
  // The whole 2D display area as an SVG picture, or a PDF page for a ".pdf" name.
  bool WriteVectorPicture(const std::string& fileName);
  void DrawVectorPicture(QPainter& painter);
  // The whole 2D display area on the clipboard as SVG and as a bitmap.
  void SaveOrCopyPicture();
  void PictureWriteFailed(const std::string& fileName, const QString& reason);
  // The union of the visible datasets' tracings and images; the visible display.
  TRect BestFitRect() const;
  TRect VisibleDisplayRect() const;

  // The options dialog, the language dialog and the light window, each made at its first
  // use and kept.
  TOptionsWindows& OptionsWindows() { return *optionsWindows_; }

  // The 3D mouse (main_form_multiaxis.cpp). Creation registers the first multi-axis
  // controller found (null: none) and logs whether one was registered; its reports are
  // then read as they arrive.
  void RegisterRawInputDevice(std::unique_ptr<TMultiaxisDevice> device);
  // Reads the 3D mouse's reports and hands each to MultiaxisReport, in order; while none
  // is installed they are dropped. A device that went away is let go.
  void WMInput();
  // What the 3D view does with a report; installed by the 3D view.
  std::function<void(const TMultiaxisReport&)> MultiaxisReport;

  // The 3D view (main_form_display3d.cpp): made with the window, its commands connected
  // there.
  void Install3DCommands();
  // The Select / Move tool's right-click menu with its fixed items.
  void InstallChooser3DMenu();
  // The mesh paintbrush's size menu "PopupMenuBrushSize" (main_form_mesh_brush.cpp).
  void InstallMeshBrushSizeMenu();
  // The Cut Line tool's button with its menu "PopupMeshCutLine" (same file).
  void InstallMeshCutLineMenu();
  void InstallAreaSelectMenu();
  TView3D& View3D() { return *view3D_; }
  // Draws the 3D page: a new series of scene passes; the zoom field follows.
  void DrawDisplay3D();

  // Preset, aimed and captured views of the 3D view and the window's movie channels
  // (main_form_views3d.cpp).
  void InstallViews3DCommands();
  // The lock button and the orbit strips of the 3D page's tool bar.
  void InstallOrbitStrips(QToolBar& bar);
  // A deviation-colour legend under `column`'s stretch; a click opens the options at the
  // colour coding.
  TDeviationLegend* AddDeviationLegend(QBoxLayout& column, QWidget& page, const char* name);
  // Repaints both legends from the current scheme.
  void UpdateBitmapsForDevColors();
  // The check marks and down states that show switches of the settings file; set after
  // each reading of it.
  void ShowSettingSwitches();
  // The light-direction image of the 3D page's tool bar with its menu (main_form_light.cpp).
  void InstallLightDirImage(QToolBar& bar);
  // A thumbnail of the 3D view into aBit (see TView3D::CaptureViewGetBitmap).
  bool CaptureViewGetBitmap(Bitmap& aBit);
  // Captures the view into slot Idx: the camera, zoom, light and model-view matrix, and
  // every record's own state for that slot. std::out_of_range outside 1..8.
  void CaptureView(int32_t Idx);
  // Restores captured view Idx: opt 0 the view only, 1 the records' states only, 2 both.
  // std::out_of_range outside 1..8, before anything changes.
  void RestoreCapturedView(int32_t Idx, int32_t opt);
  void InitializeFrameData();
  // After MovieLength changed: the window's frame arrays and every record's.
  void ResizeFrameData();
  void RecordFrame(int32_t channel, int32_t frame, bool recFlag);
  void SetToFrame(int32_t frame);
  // Sets the whole scene to a frame: the window's channels, then every record's; the
  // patients keep their modified marks.
  void SetToMovieFrames(int32_t frame);
  TMainMovieChannels& MovieChannels() { return *movieChannels_; }
  // The Timeline window; null before its first use.
  TTimeLineForm* TimelineWindow() const;

  // The Object menu's "Slice" submenu and the slice page's commands (main_form_slices.cpp).
  void InstallSlicePageCommands();

  // Property dialogs and the side panel's pages (main_form_properties.cpp).
  void InstallPropertyDialogs();
  // Shows the page of the current patient's selected record and fills it; run last by
  // UpdateActionsAndMenus.
  void UpdateRadAuxPages();
  // The dataset dialog for a new dataset of the current patient: on OK the chosen
  // template, date taken, magnification and comments go into fields (for "New
  // Dataset..."); false when cancelled or no patient is current.
  bool AskNewDataset(TNewPatientFields& fields);
  TMainFormProperties& Properties() { return *properties_; }
  void DrawDisplay();
  // DrawDisplay when the change of a volume setting shows in the 3D view
  // (main_form_display3d.cpp).
  void DrawDisplayConditional(TDrawChangeParam change, int32_t extra);
  // Rebuilds the object tree from the open patients.
  void UpdateIconArea();
  // Brings every action, the Windows and Run menus, the dataset lists and the status
  // bar's selection panel into line with the state (main_form_actions.cpp).
  void UpdateActionsAndMenus();
  // Adds what a part of the program knows to the rules' inputs (the movement texts,
  // the image undo state...), asked on every UpdateActionsAndMenus.
  void AddActionInputs(std::function<void(TActionInputs&)> fill);
  // The 3D page of the display is shown.
  bool Display3DMode() const;
  // The "Code Editor" window, made with the main window and owned by it.
  TScriptForm& ScriptWindow() const { return *scriptForm_; }
  // The script font and show-spaces setting given to the Code Editor window.
  void UpdateScriptEditor();
  // The active page of the display changed (main_form_keys.cpp).
  void DisplayPageCtrlChange();
  // The window's own key and wheel handling (main_form_keys.cpp), run before its
  // controls see the event. key: set to 0 when a keyboard move consumed it.
  void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
  void FormKeyUp(int key, Qt::KeyboardModifiers shift);
  // True when the wheel event was handled.
  bool FormMouseWheel(Qt::KeyboardModifiers shift, int32_t wheelDelta);
  // A tool tip is about to show: "##" breaks lines, 6 s time-out, the display's hint
  // beside the mouse. True when the tip was shown here.
  bool OnShowHint(QWidget* control, const QPoint& globalPos);
  // The displays as the window's keys, wheel, page switch and status bar reach them; a
  // test may put a recording one in their place.
  TDisplayControl& DisplayControl() { return *displayControl_; }
  void SetDisplayControl(std::unique_ptr<TDisplayControl> control)
  {
    displayControl_ = std::move(control);
  }
  // Opens the text analysis window of a dataset (the Windows menu's dataset entries).
  std::function<void(TRadiograph*)> ActionWinAnalExecute;
  // The object tree's pop-up menus (main_form_popups.cpp): the menu of the clicked
  // patient, template, dataset or object at the mouse, after a refresh of the actions.
  void OpenTreePopup(TTreePopup which, TRadChild* record);
  // The template's menu opens: its editor items are checked while their window is
  // open and disabled while the template is being aligned.
  void PopupMenuTypePopup();
  // The views menu of a record: "Hide All Others", "Show All", or a view made current.
  void ViewsCommand(TViewsCommand which, TRadChild* record, const std::string& view);
  QMenu* PopupMenuPatient;
  QMenu* PopupMenuType;
  QMenu* PopupMenuDataset;
  QMenu* PopupMenuObject;
  // The image page's "Mirror / Rotate / Flip" menu.
  QMenu* PopupMenuImageRot;
  // The image page's menus of the selected image's pixel selection and of the paintbrush
  // size (main_form_image_selection.cpp).
  void InstallImageSelectionCommands();
  QMenu* PopupMenuImageSelect = nullptr;
  QMenu* PopupMenuImBrushSize = nullptr;
  // Drops a button's menu under its lower left corner unless TimerPopup runs, and starts
  // TimerPopup (again when the menu closes), so that the click closing a menu does not
  // open it again.
  void PopupButtonMenu(QMenu& menu, QWidget& button);
  // The pop-up guard of every menu button of the main window: 500 ms, one shot.
  QTimer* TimerPopup;
  // The dataset's view list: its current view becomes the list's text.
  void ViewCBChange();

  // Runs the commands of a parameter text. fromSecondStart: handed over by a second
  // start, whose "/exit" and "/forcecloseall" still ask before unsaved work is lost.
  void ProcessParameters(const std::string& theParam, bool fromSecondStart);
  // A second start handed over its arguments: restore, raise and process them.
  void AppOnMessage();
  // From now until the window goes, each hand-over of a later start reaches
  // AppOnMessage on the user-interface thread.
  void ReceiveLaterStarts();
  // Runs the close query; unless it is refused, starts the program again with
  // "/pid:" and this process's id and ends the message loop.
  void RestartApplication();

  // The main-window keys of the settings: applied after reading, taken from the
  // window before writing.
  void ApplyMainWindowLayout();
  void StoreMainWindowLayout();

  // Opens a local help page ("Help Contents", the dialogs' help buttons); by default
  // ShowHelpPageInBrowser.
  std::function<void(const std::string& path)> OpenHelpPage;
  // Shows the page in the desktop's browser; tells the user when the page is not
  // installed or no program can show it.
  void ShowHelpPageInBrowser(const std::string& path);

  // The window's action of that id: ActList holds one per declared action, in id order.
  QAction* Action(ActionId id) const { return ActList[ActionPosition(id)]; }
  // Runs run when the action is triggered and records that its command exists: every
  // command of the window is connected here. An action without its command stays
  // disabled, and so does an action waiting for a later part of the program (the
  // waiting actions' table), which says in its hints what it waits for. A command
  // connected after the window's creation enables its action as a fresh one; the next
  // UpdateActionsAndMenus applies its rule.
  // An exception escaping run is reported (ReportException) and ends only that command.
  void OnAction(ActionId id, std::function<void()> run);
  void OnAction(QAction* action, std::function<void()> run);
  bool HasCommand(ActionId id) const;
  bool HasCommand(const QAction* action) const;
  // Every action of the window, for enabling and shortcuts.
  std::vector<QAction*> ActList;
  QAction* ActionExit;
  QAction* ActionNewPatient;
  QAction* ActionOpenPatient;
  QAction* ActionSave;
  QAction* ActionClose;
  QAction* ActionCloseAll;
  std::array<QAction*, 10> ActionRunScript;
  QAction* ActionRulerView;

  QMenu* MenuFile;
  QMenu* MenuView;
  QMenu* MenuDataset;
  QMenu* MenuTemplate;
  QMenu* MenuImage;
  QMenu* MenuObject;
  QMenu* MenuTools;
  QMenu* MenuOptions;
  QMenu* MenuWindows;
  QMenu* MenuScriptsRun;
  QMenu* MenuHelp;
  QAction* MenuSepWinAnalysisStart;
  QAction* MenuSepWinAnalysisEnd;
  QToolBar* ToolBarMainFixed;
  // "Acquire..." on the main tool bar; its arrow drops PopupMenuTWAIN ("Select Source...").
  QToolButton* ToolButtonImageAcquire;
  QMenu* PopupMenuTWAIN;
  // The arrow of the grid button on the 2D view's tool bar: "Grid Options".
  QMenu* PopupMenuGrid;
  // "Create Morph" on the main tool bar; its arrow drops PopupMenuImMorph: the warping
  // functions, "Morph Quality" and "Morph Options..." (main_form_morph_menu.cpp).
  QToolButton* ToolButtonImageMorph;
  QMenu* PopupMenuImMorph;
  // Checks the warping function in use (WarpFunction) as the menu opens.
  void PopupMenuImMorphPopup();
  QToolBar* ToolBarTools;
  QToolBar* ToolBar2DMarginR;
  QToolBar* ToolBarMarginR;
  // The deviation-colour legends at the right of the 2D and the 3D view.
  TDeviationLegend* VarColorsImage2D = nullptr;
  TDeviationLegend* VarColorsImage = nullptr;
  // The 3D tool bar's lock image and its wheel images (left-right, up-down, zoom).
  QToolButton* Orbit3DImage = nullptr;
  TOrbitStrip* WheelImages[3] = {};
  // The software volume renderer's progress through a series, hidden outside one by its
  // tool-bar action.
  QLabel* VolumeRenderProgressIm = nullptr;
  QAction* VolumeRenderProgressAct = nullptr;
  QToolBar* ToolBarDataset;
  // "Analysis" (show or hide the analysis) on the dataset tool bar; its arrow drops
  // PopupMenuAnalysis, the analysis modes.
  QToolButton* ToolButtonAnalysis;
  QMenu* PopupMenuAnalysis;
  QComboBox* ZoomCB;
  // The dataset's analysis, superimposition and view lists.
  QComboBox* AnalysisCB;
  QComboBox* SupimpCB;
  QComboBox* ViewCB;
  QTabWidget* DisplayPageCtrl;
  QWidget* TabSheet2D;
  TDisplay2D* Display2D;
  QWidget* TabSheet3D;
  QWidget* OpenGLPanel3D;
  // The tools panel: its drawer, the side pages' control and their scroll bar.
  TToolsPanel* PanelTools;
  QTabWidget* ToolsPg;
  TConsoleListBox* ConsoleListBox;
  // The main window's pictures named by index (console lines carry one).
  TImageList* ImageListMain;
  QDockWidget* ToolsDock;
  QDockWidget* ConsoleDock;
  QDockWidget* IconAreaDock;
  TObjectTree* IconListBox;
  TPanelDown* PanelDown = nullptr;
  TStatusPanels* TheStatusBar = nullptr;
  QLabel* SplashImage;

protected:
  // The creation steps; run by the constructor.
  void FormCreate();
  // The program's wiring (main_form_wiring.cpp): the window's parts, interfaces and
  // commands made before the settings are read, those that start from the settings, and
  // the last ones.
  void WireWindowParts();
  void WireSettingsDependentParts();
  void WireLateParts();
  // The tool buttons of the main bars and the property pages mark the menus they carry.
  void MarkPopupButtons();
  // The first-show steps; run once, just after the first show.
  void FormShow();
  void FormActivate();
  // Sets up OpenGL through the 3D view (its context serves the 2D display too). Sets
  // OpenGLReady and the context's numeric version.
  virtual void SetupOpenGL();
  // Releases what the window created; run by the destructor.
  void FormDestroy();

  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  // The window previews keys and the wheel over all its controls (main_form_keys.cpp).
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A change of the system's regional formats: the window's texts and drawing again.
  void RegionalFormatsChanged();
  void closeEvent(QCloseEvent* event) override;

  int32_t OpenGLNumVersion = 0;  // 330 for 3.3

private:
  TScriptForm* scriptForm_ = nullptr;
  void CreateActions();
  void CreatePatientActions();
  void CreateMenus();
  void CreateToolBars();
  void InstallImageMorphMenu();
  void PlaceConcernActions();
  // Disables the actions that have no command and shows what the waiting ones wait for.
  void DisableActionsWithoutCommands();
  void CreatePopupMenus();
  // The dataset menu's "Drawing Style" submenu (main_form_drawing_style.cpp).
  void InstallDrawingStyleMenu();
  void WatchClipboard();
  // The object tree's hint: the title of the row under the mouse, over the row, when it
  // does not fit or the record carries a caution. True when the tree shows no other hint.
  bool ShowTreeRowHint(const QPoint& globalPos);
  void CreatePanels();
  void CreateConsoleAndStatus();
  // The rules' inputs from the window's state and the parts that add to them.
  TActionInputs CollectActionInputs() const;
  void RebuildWindowsMenu(const std::vector<struct TDatasetMenuEntry>& entries);
  void RebuildRunMenu(const std::vector<struct TScriptMenuEntry>& entries);
  void RefillDatasetLists(const struct TDatasetPanel& panel);
  void RunIdle();
  // The last steps before the program ends: a running update check is stopped.
  void FinishClosing();

  std::vector<std::string> programArgs_;
  std::unordered_set<const QAction*> commands_;
  std::unique_ptr<TOpenPatients> openPatients_;
  std::unique_ptr<TConsoleLines> console_;
  std::unique_ptr<TActionRules> actionRules_;
  std::vector<std::function<void(TActionInputs&)>> actionInputs_;
  std::unordered_map<int32_t, QActionGroup*> actionGroups_;
  std::vector<QAction*> windowsMenuItems_;
  bool ctrlKeyHeld_ = false;
  bool clipboardPicture_ = false;  // the clipboard offers a picture
  bool clipboardUnread_ = true;    // clipboardPicture_ not read since the clipboard changed
  bool consoleTipQueued_ = false;
  std::unique_ptr<TPatientDialogs> patientDialogs_;
  std::unique_ptr<TFileDialogs> fileDialogs_;
  TFileQuestions* fileQuestions_ = nullptr;
  TMovementForm* movementForm_ = nullptr;
  TThresholdPropDlg* thresholdPropDlg_ = nullptr;
  TImageAnalysisWindows imageAnalysisWindows_;
  std::unique_ptr<TMainFormServices> services_;
  std::unique_ptr<TMainFormCommandHost> commandHost_;
  std::unique_ptr<TMainFormObjectRendering> objectRendering_;
  std::unique_ptr<TMainFormSliceWindows> sliceWindows_;
  std::unique_ptr<TMainFormTracingWindows> tracingWindows_;
  std::unique_ptr<TMainFormShellLinks> shellLinks_;
  std::unique_ptr<TMainFormScriptProgram> scriptProgram_;
  std::unique_ptr<TMainFormOptionsHost> optionsHost_;
  std::unique_ptr<TOptionsWindows> optionsWindows_;
  std::unique_ptr<TMainFormTreeHost> treeHost_;
  std::unique_ptr<TMainFormDigitizeLinks> digitizeLinks_;
  std::unique_ptr<TDigitizeWindows> digitizeWindows_;
  std::unique_ptr<TTabletDigitizing> tablet_;
  std::unique_ptr<TMainFormIdleWork> idleWork_;
  std::unique_ptr<TMainFormView3DLinks> view3DLinks_;
  std::unique_ptr<TMainFormSegmentLinks> segmentLinks_;
  std::unique_ptr<TMainFormTransferFunctLinks> transferFunctLinks_;
  std::unique_ptr<TView3D> view3D_;
  std::unique_ptr<TMovieChannelWindows> movieWindows_;
  std::unique_ptr<TMainMovieChannels> movieChannels_;
  std::unique_ptr<TMainFormTimeline> timeline_;
  std::unique_ptr<TMainFormCustomViews> customViews_;
  TZoom3DField* zoom3DField_ = nullptr;
  std::unique_ptr<TMainFormUpdateMessages> updateMessages_;
  std::unique_ptr<TUpdateChecker> updateChecker_;
  std::unique_ptr<TMainFormAutomation> automation_;
  std::unique_ptr<TMainFormPageLinks> pageLinks_;  // goes after the pages that call it
  std::unique_ptr<TMainFormProperties> properties_;
  std::unique_ptr<TMainFormZoomBox> zoomBox_;
  std::unique_ptr<TMainFormTools2DLinks> tools2DLinks_;
  std::unique_ptr<TDisplayToolHost> tools2D_;
  std::unique_ptr<TDisplayControl> displayControl_;
  std::unique_ptr<TMainFormTools2DWindow> tools2DWindow_;
  std::unique_ptr<TMainFormMovementWindow> movementWindow_;
  std::unique_ptr<TTools2DCommands> tools2DCommands_;
  std::unique_ptr<TTextAnalysisWindows> textAnalysis_;
  std::unique_ptr<TPrintouts> printouts_;
  std::unique_ptr<TQXPrintDialog> printDialog_;
  std::unique_ptr<TSaveAsImageDlg> saveImageDialog_;
  std::unique_ptr<TTracPageOptDlg> tracPageOptDlg_;
  std::unique_ptr<TPageSetupDlg> pageSetupDlg_;
  std::unique_ptr<TPrint3DOptForm> print3DOptForm_;
  std::unique_ptr<TGraphDetailForm> graphDetailForm_;
  std::unique_ptr<TGrDetailOptionsForm> grDetailOptionsForm_;
  std::unique_ptr<TMultiaxisDevice> multiaxis_;
  std::unique_ptr<QSocketNotifier> multiaxisNotifier_;  // goes before the device it watches
  bool firstShowQueued_ = false;
  bool idleInstalled_ = false;
  bool idleWakePending_ = false;
  bool drawHeld_ = false;  // a redraw asked during a long run, made when it ends
  bool restarting_ = false;
  bool receivesLaterStarts_ = false;  // hand-overs of later starts reach AppOnMessage
  bool ending_ = false;
};

// The main window while it exists.
extern TMainForm* MainForm;
