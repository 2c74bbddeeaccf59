#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/colour_conversions.h"
#include "framework/shared_records.h"
#include "framework/text/format_settings.h"
#include "print/report/ext_report_settings.h"
#include "render/opengl_camera.h"

// Settings whose users sit above this folder or do not exist yet. A setting that a lower
// folder's code reads (markers, lights, shadows, mesh and volume drawing, mesh units...)
// is that folder's variable, and the settings file and the options dialog read and write
// it in place: every setting has one value. Each group starts at its built-in value;
// ResetSettingsValues restores them all.

// Section "General", keys other than window layout.
struct TGeneralSettings {
  std::string languageSetting;  // "Language": the language of the next start
  int32_t updatePeriod = 30;  // "Update Period": days between automatic update checks
  std::string updateHost;  // "Update Host": the maker's web server; empty turns the check off
  TDateTime updateCheckDate = 0;  // "Update Check Date": start of the run minus 30 days
  bool multisampleAntialiasing = false;
  bool noSRGBFramebuffer = true;
  std::string digitizeCursor = "Red Circle.ani";
  double morphParam1 = 130;
  double morphParam2 = 130;
  double morphParam3 = 20;  // stored times 10
  double morphParam4 = 500;
  int32_t morphBlockSize = 10;
  int32_t adaptiveSize = 10;
  int32_t levelsCutoff = 5;
  double claheClip = 2;
  int32_t autoEdgeLock = 2;
  bool analysisOn = true;
  int32_t analysisMode = 0;
  int32_t resultsDelimiter = 0;
  int32_t inputDevice = 0;
  bool askPositionalAdjustment = false;
  bool autoDetectResolution = true;
  bool autoCenterDigitizing = true;
  bool showHintGraphic = true;
  bool loadLinkedVolumes = true;  // "Load Linked Volumes": opening a patient reads its volumes
  bool dicomWindowAdjust = true;
  int32_t dicomPatientData = 1;
  int32_t multiscan = 1;  // "Multiscan": scanner passes combined into one image
  double bmpScaleX = 1.693;
  double bmpScaleY = 1.693;
  bool volumeThresholdOnLoadAuto = true;
  int32_t volumeThresholdOnLoadClasses = 3;
  std::string defaultTransferFunction = "warm bone.vtf";
};
extern TGeneralSettings GeneralSettings;

// A font as the settings file stores it.
struct TSettingsFont {
  std::string name;
  int32_t size = 0;
  int32_t charset = 1;
  bool bold = false;
  bool italic = false;
};
// The script editor's font (keys "Script Font ..." of "General").
extern TSettingsFont ScriptFont;

// Marker shape names of the settings file, by shape number ("Cross" ... "Dot").
extern const std::array<const char*, 7> MarkerShapeNames;

// Main-window layout keys of "General", applied by the main window.
struct TMainWindowLayout {
  int32_t displayPage = 0;
  bool tools3DPanelClosed = false;
  int32_t iconAreaWidth = 200;
  int32_t consoleHeight = 40;
  // "Morvane Rect": "Default" leaves the window where the platform put it.
  enum class TPlacement { Default, Maximized, Rect };
  TPlacement placement = TPlacement::Default;
  std::array<int32_t, 4> rect{};  // left, top, width, height
  // How many of them the setting gave: they are applied in that order, the rest kept.
  int32_t rectParts = 0;
};
extern TMainWindowLayout MainWindowLayout;

// Sections "Print" and the printing keys of the extended analysis.
struct TPrintSettings {
  bool useDefaultStyle = false;
  int32_t deviationFromMean = 2;
  int32_t textFormat = 0;
  bool allTracings = true;
  bool allAnalyses = false;
  bool tracingPortrait = false;
  bool textPortrait = true;
  double tracingLeftMargin = 0.5, tracingRightMargin = 0.5, tracingTopMargin = 0.5,
         tracingBottomMargin = 0.5;
  bool tracingRotationPoint = false;
  double leftMargin = 0.4, rightMargin = 0.4, topMargin = 1, bottomMargin = 1;
  double headerMargin = 0.4, footerMargin = 0.4;
  double tracingHeaderMargin = 0.4, tracingFooterMargin = 0.4;
  double tracingWidth = 4, tracingHeight = 4;
  double textTracingZoom = 1, tracingZoom = 1;
  std::array<int32_t, 2> tracingPage{};
  std::array<int32_t, 2> tracingTextPage{};
  int32_t tracingPosition = 0;
  bool tracingShow = false;
  bool tracingOverlap = false;
  std::string pageHeader = "@n - @c - @a";
  std::string pageFooter = "Zelk Software - Morvane   -   Page: @p";
  int32_t pageHeaderPosition = 1, pageFooterPosition = 0;
  std::string tracingHeader = "@n - @c - @a";
  std::string tracingFooter = "Zelk Software - Morvane";
  int32_t tracingHeaderPosition = 1, tracingFooterPosition = 0;
  double header3DMargin = 0.4, footer3DMargin = 0.4;
  double left3DMargin = 0.5, right3DMargin = 0.5, top3DMargin = 0.5, bottom3DMargin = 0.5;
  std::string header3D = "@i - @n";
  std::string footer3D = "Zelk Software - Morvane";
  int32_t header3DPosition = 1, footer3DPosition = 0;
  bool portrait3D = false;
};
extern TPrintSettings PrintSettings;

// Section "ExtAnalysis" (print/report/ext_report_settings.h).
extern TExtAnalysisSettings ExtAnalysisSettings;

// Section "OLE": results sent to spreadsheet, word-processor and presentation files.
struct TOfficeExportSettings {
  int32_t excelStart = 0;
  int32_t excelCol = 1, excelRow = 1;
  bool excelActiveCell = true;
  bool excelTranspose = false;
  bool excelVarNames = true;
  bool excelNormals = true;
  bool excelSkipLabels = true;
  std::string excelFile;
  bool wordVarNames = true, wordNormals = true;
  bool wordSkipLabels = false;
  int32_t pptStart = 0;
  std::string pptFile;
  int32_t pptSlide = 0;
  bool pptAlignMiddle = false;
  bool pptScale = false;
};
extern TOfficeExportSettings OfficeExportSettings;

// Section "View": the 2D view of radiographs.
struct TViewSettings {
  int32_t gridDensity = 20;
  bool snapMovements = false;
  bool viewGrid = false;
  int32_t axisGrid = 0;
  TColor gridColor = 0x808080;
  std::array<bool, 3> viewPage{};
  int32_t rulerSide = 1;
  TColor rulerColor = 0x0000FF;
  bool rulerTicks = true;
  bool variableHints = true;
  TSettingsFont font{"", 28, 1, false, false};
  std::array<tagRGBTRIPLE, 3> backgroundColors{
      ColorToRGBTriple(0xFFFFFF), ColorToRGBTriple(0x3E2211), ColorToRGBTriple(0xC6B7B5)};
  int32_t backgroundStyle = 0, backgroundGradientStyle = 0;
};
extern TViewSettings ViewSettings;

// A camera view as the settings file stores it: the camera position and its zoom extent.
struct TCameraView {
  TGLCameraPos pos;
  float zoomExtent = 1;
};

// One of the eight custom 3D views.
struct TCustomView {
  bool set = false;
  TCameraView view;
  float lightHorizontalAngle = 0, lightVerticalAngle = 0;
};

// Section "3D View", values the render folder does not hold.
struct TView3DSettings {
  TCameraView default3DPCAView;
  bool drawAxes = true;
  bool drawBoundingBox = true;
  bool drawOrientationCube = true;
  std::array<tagRGBTRIPLE, 3> backgroundColors{
      ColorToRGBTriple(0xFFFFFF), ColorToRGBTriple(0x3E2211), ColorToRGBTriple(0xC6B7B5)};
  int32_t backgroundStyle = 0, backgroundGradientStyle = 0;
  std::array<bool, 3> axisPlanes{};
  std::array<TColor, 3> axisPlaneColors{0x808080, 0xC0C0C0, 0x000000};
  std::array<double, 3> axisPlaneSizes{1500, 1500, 1500};
  int32_t multiAxisControllerSpeed = 1;
  TSettingsFont font{"", 48, 1, false, false};
  std::array<TCustomView, 8> customViews{};
};
extern TView3DSettings View3DSettings;

// Section "Radiograph", values the document folders do not hold.
struct TRadiographSettings {
  std::string defaultType = "Lateral ceph";
  std::string defaultID = "id";
  std::string defaultName = "New patient";
  std::string defaultDOB;  // 2000-01-01 in the user's short date format
  std::string defaultDateTaken;  // the start date in the user's short date format
  std::string defaultMagnification = "0";
  std::string defaultComments;
  bool defaultSex = true;
  std::string defaultFile;  // UserDataFolder + "Sample.xml"
  bool defaultRemember = true;
  bool bestFitOnLoading = true;
  bool bestFitOnSelecting = false;
  bool autoOrientate = false;
  int32_t textFormat = 3;
  bool textWordWrap = false;
  std::array<int32_t, 5> textLayout{200, 225, 50, 50, 50};
};
extern TRadiographSettings RadiographSettings;

// A digitizing tablet: its name and the definition the digitizer code interprets.
struct TDigitizerEntry {
  std::string name;
  std::string definition;
  bool operator==(const TDigitizerEntry&) const = default;
};
extern const std::array<TDigitizerEntry, 9> BuiltInDigitizers;
// Sections "Digitizers" and "Digitizer".
extern std::vector<TDigitizerEntry> Digitizers;
extern std::string DigitizerInUse;

// Section "Editor".
extern bool EditorShowSpaceCharacter;

// Section "Startup Scripts": files opened in the script window at the first show.
extern std::vector<std::string> StartupScripts;

// Restores every value declared here, and every value of a lower folder that the settings
// file keeps or the options dialog edits, to its built-in value (the program folders
// aside); folder-dependent defaults (the default patients file, the dates) are taken from
// the program folders and the clock now.
void ResetSettingsValues();
