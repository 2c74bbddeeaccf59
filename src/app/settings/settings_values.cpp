/*
 * Defines the global settings records and returns them, with many settings owned by other modules,
 * to their built-in state. Values from other modules are copied while the program is being
 * initialised, before anything can change them, and ResetSettingsValues later plays those copies
 * back. The records defined here are replaced by freshly constructed ones, after which the
 * defaults that depend on the language, the date or the user's folder are filled in. A reset
 * discards whatever was loaded, so it has to come before the settings file is read.
 */
#include "app/settings/settings_values.h"

#include <functional>

#include "document/elements/element_view_settings.h"
#include "document/elements/movement.h"
#include "export/pdf_views.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/measure/drawing.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/display_defaults.h"
#include "document/patient/rad_child.h"
#include "stats/plot/plot_settings.h"
#include "document/tracing/xray.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "framework/translation/translation.h"
#include "image/record/raw_image.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "render/lookup_tables.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

TGeneralSettings GeneralSettings;
// Until ResetSettingsValues runs, this holds only the record's own defaults; the script font's
// name and size are set there.
TSettingsFont ScriptFont;
TMainWindowLayout MainWindowLayout;
TPrintSettings PrintSettings;
TExtAnalysisSettings ExtAnalysisSettings;
TOfficeExportSettings OfficeExportSettings;
TViewSettings ViewSettings;

namespace {

// The built-in 3D view values: the PCA viewer's plot view ("Default3DPCAView") starts
// with the plot's own extent, 800.
TView3DSettings BuiltInView3DSettings()
{
  // Used for both the initial value and the reset, so the two cannot drift apart. Changing the
  // extent at only one of those places would make a reset differ from a fresh start.
  TView3DSettings v;
  v.default3DPCAView.zoomExtent = 800;
  return v;
}

}  // namespace

TView3DSettings View3DSettings = BuiltInView3DSettings();
TRadiographSettings RadiographSettings;
// Empty at start; the built-in list is copied in by ResetSettingsValues.
std::vector<TDigitizerEntry> Digitizers;
std::string DigitizerInUse;
bool EditorShowSpaceCharacter = false;
std::vector<std::string> StartupScripts;

// The array size is fixed at 7: a name too many does not compile, but one too few leaves a null
// pointer at the end.
const std::array<const char*, 7> MarkerShapeNames{"Cross",    "Square",      "Circle", "Diamond",
                                                  "Triangle", "InvTriangle", "Dot"};

// The first entry doubles as the default choice, because a reset takes DigitizerInUse from index
// 0. Reordering the list changes that default.
const std::array<TDigitizerEntry, 9> BuiltInDigitizers{{
    {"Hipad 114", "FxxxxxxyyyyyyCL, COM2, 4800, None, 8, 2, 10.0, 3000.0"},
    {"Numonics 2200", "FxxxxxxSyyyyyyCL, COM2, 9600, Even, 8, 2, 10.0, 3000.0"},
    {"Numonics JOE", "FXXYY, COM2, 9600, Odd, 8, 2, 20.0, 3000.0, B, f"},
    {"Genius (Summagraphics MM)", "FXXYY, COM2, 9600, Odd, 8, 1, 40.0, 3000.0, B, F, q"},
    {"Genius (GTCO Digipad 5)",
     "WinTAB, FxxxxxxyyyyyyCL, COM2, 9600, Odd, 8, 1, 40.0, 3000.0, <, B, F, q"},
    {"Summagraphics Bit Pad", "xxxxKyyyyKFCL, COM1, 4800, None, 8, 2, 10.0, 0.0"},
    {"Summasketch III", "xxxxCyyyyCFCP, COM1, 9600, Odd, 8, 1, 10.0, 3000.0, f, za, B"},
    {"OmniPen", "FXXYY, COM2, 9600, Odd, 8, 1, 80.0, 0.0, B, q"},
    {"Genius NewSketch", "FXXYY, COM2, 9600, Odd, 8, 1, 80.0, 3000.0, zb, B, F, q, c"},
}};

namespace {

// Puts a variable back to the value it has now.
template <class T>
std::function<void()> Keep(T& variable)
{
  // The variable is held by reference and its present value by copy. Calling the closure leaves
  // the copy untouched, so it can restore the same value any number of times. The variable must
  // live as long as the closure, which suits globals only.
  return [&variable, value = variable] { variable = value; };
}

// The lower folders' settings as the program loads them. They are constant-initialised,
// so these copies, made before main runs, hold their built-in values.
const std::vector<std::function<void()>> LoadTimeValues{
    Keep(GLVersionMajor), Keep(GLVersionMinor), Keep(GLCoreProfile), Keep(MorphQuality),
    Keep(WarpFunction), Keep(ObjectTitleMode), Keep(ObjectUndoLevels),
    Keep(LockedDatasetSelectedArea), Keep(ShowLifeSize), Keep(MonitorPixelsPerMM),
    Keep(MarkerNormalShape), Keep(MarkerNormalFill), Keep(MarkerNormalLine),
    Keep(MarkerNormalSize), Keep(MarkerHandleShape), Keep(MarkerHandleFill),
    Keep(MarkerHandleLine), Keep(MarkerHandleSize), Keep(MarkerCurveShape),
    Keep(MarkerCurveFill), Keep(MarkerCurveLine), Keep(MarkerCurveSize), Keep(Marker3DFlat),
    Keep(Marker3DInFront), Keep(Marker3DTransparent), Keep(AreaHandleNames),
    Keep(FontTransparent), Keep(FontOutline2D), Keep(FontOutlineColor2D),
    Keep(Default3DViewScale), Keep(FontOutline), Keep(FontOutlineColor), Keep(SphereQuality),
    Keep(ExportSphereQuality), Keep(AxesStyle), Keep(AxesColorStyle), Keep(AxesColor),
    Keep(DrawTargetBox), Keep(AxesIntegrated), Keep(SpecularLight), Keep(ShadowSettings),
    Keep(PrinterBoxSettings), Keep(PrinterBoxColor), Keep(MultiScanCombination),
    Keep(MeshDefaultUnits), Keep(AmbientOcclusionViews), Keep(AutoCorrectMeshTopology),
    Keep(MCSplitsHighVoxels), Keep(MeshBackStyle), Keep(MeshBackColor),
    Keep(AmbientOcclusionGamma), Keep(TransparencyFactor), Keep(MeshFlatBrushThreshold),
    Keep(VoxelSampling), Keep(RenderSteps), Keep(RayJitter), Keep(AdaptiveRayStep),
    Keep(DraftRenderVolume), Keep(IsolineColorSettings), Keep(DynamicsCentreOfGravityMethod),
    Keep(DynamicsShowContacts), Keep(DynamicsShowContactNormals), Keep(DynamicsShowCentre),
    Keep(DynamicsCollisionResolution), Keep(DynamicsPenetration),
    Keep(DynamicsVelocityDamping), Keep(DynamicsMode), Keep(DynamicsPlane), Keep(DynamicsLockTranslation),
    Keep(DynamicsLockRotation)};

// The plot's per-group settings that the settings file keeps, back at their start values.
void ResetPlotGroupSettings()
{
  // A freshly constructed record supplies the start values. Only the group members are copied
  // over, so the plot's other settings survive a reset.
  const TPlotSettings start;
  TPlotSettings& plot = PlotSettings();
  plot.groupMarker = start.groupMarker;
  plot.groupColor = start.groupColor;
  plot.groupLineColor = start.groupLineColor;
  plot.groupSize = start.groupSize;
  plot.groupFill = start.groupFill;
  plot.groupOutline = start.groupOutline;
  plot.groupFlat = start.groupFlat;
}

}  // namespace

void ResetSettingsValues()
{
  // A setting from another module is reset only if it is in this list or handled by a line below;
  // a new one has to be added to one of the two.
  for (const auto& restore : LoadTimeValues) restore();
  LightSettings = DefaultLightSettings;
  ResetDisplayDefaults();
  ResetPositionStyles();
  GeneralSettings = TGeneralSettings{};
  // This and the next line must follow the assignment of the whole record, which would otherwise
  // wipe them out.
  GeneralSettings.languageSetting = LanguageCode;
  // Date values count in days, so this puts the last check thirty days before the reset.
  GeneralSettings.updateCheckDate = Now() - 30;
  ScriptFont = TSettingsFont{"Courier New", 11, 1, false, false};
  ResetPlotGroupSettings();
  MainWindowLayout = TMainWindowLayout{};
  PrintSettings = TPrintSettings{};
  ExtAnalysisSettings = TExtAnalysisSettings{};
  OfficeExportSettings = TOfficeExportSettings{};
  ViewSettings = TViewSettings{};
  // Not among the remembered values, so the built-in state is spelled out here; the same goes for
  // the two switches below.
  InterpolatePixels = false;
  View3DSettings = BuiltInView3DSettings();
  IsolinesShow = true;
  SliceGradientsShow = false;
  ResetPDFSettings();

  // The default dates are kept as text, so they are written in the user's own date format.
  const TFormatSettings userFormat = DefaultLocaleFormatSettings();
  RadiographSettings = TRadiographSettings{};
  RadiographSettings.defaultDOB = DateToStr(EncodeDate(2000, 1, 1), userFormat);
  // The date is fixed as text at the moment of the reset and does not move on if the program runs
  // past midnight.
  RadiographSettings.defaultDateTaken = DateToStr(Date(), userFormat);
  // The name is appended directly, so UserDataFolder must already be set and end with a path
  // separator.
  RadiographSettings.defaultFile = UserDataFolder + "Sample.xml";

  // Replaces the whole list, including entries added since, and invalidates references to its old
  // elements.
  Digitizers.assign(BuiltInDigitizers.begin(), BuiltInDigitizers.end());
  // Set together with the list, so that the chosen name is one the list contains.
  DigitizerInUse = BuiltInDigitizers[0].name;
  EditorShowSpaceCharacter = false;
  StartupScripts.clear();
}
