#include "settings_test_support.h"

#include <fstream>
#include <sstream>

#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "app/settings/window_positions.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/movement.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/measure/drawing.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/display_defaults.h"
#include "document/patient/rad_child.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "render/lookup_tables.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"

namespace {

// Values of lower folders' variables that have no reset of their own, taken before any
// test changed them.
struct TLowerValues {
  int32_t glMajor = GLVersionMajor, glMinor = GLVersionMinor;
  bool glCore = GLCoreProfile;
  int32_t morphQuality = MorphQuality, warpFunction = WarpFunction;
  int32_t objectTitle = ObjectTitleMode, objectUndo = ObjectUndoLevels;
  bool locked = LockedDatasetSelectedArea, lifeSize = ShowLifeSize;
  double ppmm = MonitorPixelsPerMM;
  TOGLMarkerType normalShape = MarkerNormalShape, handleShape = MarkerHandleShape,
                 curveShape = MarkerCurveShape;
  uint32_t normalFill = MarkerNormalFill, normalLine = MarkerNormalLine,
           handleFill = MarkerHandleFill, handleLine = MarkerHandleLine,
           curveFill = MarkerCurveFill, curveLine = MarkerCurveLine;
  double normalSize = MarkerNormalSize, handleSize = MarkerHandleSize, curveSize = MarkerCurveSize;
  bool flat = Marker3DFlat, inFront = Marker3DInFront, transparent = Marker3DTransparent;
  bool handleNames = AreaHandleNames, fontTransparent = FontTransparent, fontOutline = FontOutline;
  int32_t fontOutlineColor = FontOutlineColor, sphere = SphereQuality,
          exportSphere = ExportSphereQuality;
  int32_t axesStyle = AxesStyle, axesColorStyle = AxesColorStyle;
  tagRGBTRIPLE axesColor = AxesColor;
  bool targetBox = DrawTargetBox, axesIntegrated = AxesIntegrated;

  void Restore() const
  {
    GLVersionMajor = glMajor, GLVersionMinor = glMinor, GLCoreProfile = glCore;
    MorphQuality = morphQuality, WarpFunction = warpFunction;
    ObjectTitleMode = objectTitle, ObjectUndoLevels = objectUndo;
    LockedDatasetSelectedArea = locked, ShowLifeSize = lifeSize;
    MonitorPixelsPerMM = ppmm;
    MarkerNormalShape = normalShape, MarkerHandleShape = handleShape, MarkerCurveShape = curveShape;
    MarkerNormalFill = normalFill, MarkerNormalLine = normalLine, MarkerHandleFill = handleFill;
    MarkerHandleLine = handleLine, MarkerCurveFill = curveFill, MarkerCurveLine = curveLine;
    MarkerNormalSize = normalSize, MarkerHandleSize = handleSize, MarkerCurveSize = curveSize;
    Marker3DFlat = flat, Marker3DInFront = inFront, Marker3DTransparent = transparent;
    AreaHandleNames = handleNames, FontTransparent = fontTransparent, FontOutline = fontOutline;
    FontOutlineColor = fontOutlineColor, SphereQuality = sphere, ExportSphereQuality = exportSphere;
    AxesStyle = axesStyle, AxesColorStyle = axesColorStyle, AxesColor = axesColor;
    DrawTargetBox = targetBox, AxesIntegrated = axesIntegrated;
  }
};

}  // namespace

void RestoreBuiltInSettings()
{
  static const TLowerValues lower;
  lower.Restore();
  InitProgramFolders("/home/user/Documents", "/usr/share", "/usr/bin/morvane");
  QXRPath.clear();
  ResetDisplayDefaults();
  ResetPositionStyles();
  InitDrawSettings();
  ResetSettingsValues();
  GeneralSettings.languageSetting.clear();
  GeneralSettings.updateCheckDate = EncodeDate(2026, 11, 14);
  RadiographSettings.defaultDOB = "2000-01-01";
  RadiographSettings.defaultDateTaken = "2026-12-14";
  ResetTextStyles();
  ResetWindowPositions();
}

std::string ReadText(const std::string& fileName)
{
  std::ifstream in(fileName, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& fileName, const std::string& text)
{
  std::ofstream(fileName, std::ios::binary) << text;
}

std::string WithoutVersionLine(const std::string& text)
{
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line))
    if (!line.starts_with("Version=")) kept += line + "\n";
  return kept;
}
