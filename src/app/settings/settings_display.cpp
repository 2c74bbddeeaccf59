/*
 * Builds the settings sections for the 2D view, the 3D view and 3D PDF export, and the font keys
 * that other sections share. Small helpers make keys for the values that need their own text form,
 * such as number lists, cameras and marker shapes, and the section functions line them up with the
 * general key helpers. Every key reads into and writes from global variables, so the sections can
 * be built afresh for each load or save. The keys of a section run in list order, and the custom
 * views depend on that because they copy light angles that earlier keys have read.
 */
#include <algorithm>
#include <cmath>

#include "app/settings/settings_sections.h"
#include "app/settings/settings_values.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/patient/display_defaults.h"
#include "export/pdf_views.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"
#include "math/text/text_helpers.h"
#include "mesh/model/mesh_settings.h"
#include "render/lookup_tables.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/shapes2d/marker.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

namespace {

using namespace settings_keys;

// These texts also stand in kReadOrder, by which ReadIniSettings finds its sections. A name
// changed only here would still be written but no longer read.
const std::string kView = "View";
const std::string k3D = "3D View";
const std::string kPdf = "3D PDF";

// Each number is stored as soon as it converts, limited to lo..hi; the first part that is
// missing or no number ends the reading.
template <typename T>
TSettingsKey NumberList(const std::string& section, const std::string& key, std::vector<T*> values,
                        double lo = -HUGE_VAL, double hi = HUGE_VAL)
{
  // The closures copy the section, the key and the pointers, but not the numbers behind them. The
  // variables must outlive the key, or the key must be used at once, as the camera keys do with
  // their local views.
  return {[=](const IniFile& ini) {
            const std::string text = ini.ReadString(section, key, "");
            if (text.empty()) return;
            const auto parts = SplitQuoted(text, ' ');
            // With the limits 1 and 1000, the text "10 5000 x" stores 10, then 1000, and leaves
            // the third value as it was. Parts beyond the number of values are ignored.
            for (size_t i = 0; i < values.size(); ++i) {
              double number = 0;
              if (i >= parts.size() || !TryStrToFloat(parts[i], number)) return;
              *values[i] = static_cast<T>(std::clamp(number, lo, hi));
            }
          },
          [=](IniFile& ini) {
            std::string text;
            // "%g" gives six significant digits, so 123.45678 is stored as 123.457 and a value can
            // change slightly over a save and a load.
            for (const T* value : values)
              text += (text.empty() ? "" : " ") + Format("%g", {static_cast<double>(*value)});
            ini.WriteString(section, key, text);
          }};
}

std::vector<float*> CameraFields(TCameraView& view)
{
  // The order of these pointers is the order of the numbers in the file: five vectors of three
  // make indexes 0 to 14, the distance is 15 and the zoom extent 16. A changed order would misread
  // stored cameras. The pointers lead into the caller's view and are good only as long as it
  // lives.
  std::vector<float*> fields;
  for (vector3* v : {&view.pos.eye, &view.pos.up, &view.pos.side, &view.pos.origin, &view.pos.pos})
    for (float& f : *v) fields.push_back(&f);
  fields.push_back(&view.pos.dist);
  fields.push_back(&view.zoomExtent);
  return fields;
}

// A custom view takes its camera only when all sixteen camera numbers convert; it is
// set when its eye direction is not zero, and then keeps the current main-light angles.
TSettingsKey CustomViewKey(int number, TCustomView& custom)
{
  const std::string key = "Custom View " + IntToStr(number);
  return {[key, &custom](const IniFile& ini) {
            const std::string text = ini.ReadString(k3D, key, "");
            if (text.empty()) return;
            const auto parts = SplitQuoted(text, ' ');
            // The numbers go into a copy, so a text that breaks off within the camera leaves the
            // custom view's camera unchanged.
            TCameraView read = custom.view;
            const std::vector<float*> fields = CameraFields(read);
            for (size_t i = 0; i < fields.size(); ++i) {
              double value = 0;
              if (i >= parts.size() || !TryStrToFloat(parts[i], value)) {
                // At index 16 the fifteen vector numbers and the distance have already converted
                // and only the zoom extent is lacking, so the camera is taken and the present zoom
                // stays.
                if (i == 16) custom.view.pos = read.pos;
                return;
              }
              *fields[i] = static_cast<float>(value);
            }
            custom.view = read;
            custom.set = custom.view.pos.eye != vector3{0, 0, 0};
            // The light angles are not part of the stored text. They come from LightSettings,
            // whose keys View3DSection places before the custom views, so they are the angles just
            // read from the same file.
            if (custom.set) {
              custom.lightHorizontalAngle = LightSettings.lightHorizontalAngle;
              custom.lightVerticalAngle = LightSettings.lightVerticalAngle;
            }
          },
          [key, &custom](IniFile& ini) {
            // The key of an unset view is deleted, since a camera left from an earlier save would
            // bring the view back at the next load.
            if (!custom.set) {
              ini.DeleteKey(k3D, key);
              return;
            }
            // The list key is built, used once and dropped, so the file gets the same seventeen
            // numbers in the order that the reader expects.
            NumberList(k3D, key, CameraFields(custom.view)).write(ini);
          }};
}

// "Default3DView": the main 3D camera and, seventeenth, Default3DViewScale. Without the
// camera (before the 3D view exists) its numbers are read past and the stored text is
// kept on writing.
TSettingsKey Default3DViewKey()
{
  return {
      [](const IniFile& ini) {
        // The camera is looked up when the key runs and not when the section is built, because it
        // may come into being in between. The local view starts from the present values, so
        // numbers the text lacks keep them.
        TCameraView view{MainCamera ? MainCamera->cameraPos : TGLCameraPos{}, Default3DViewScale};
        NumberList(k3D, "Default3DView", CameraFields(view)).read(ini);
        if (MainCamera) MainCamera->cameraPos = view.pos;
        // Taken over with or without a camera, so the scale is already right when the 3D view is
        // created later.
        Default3DViewScale = view.zoomExtent;
      },
      [](IniFile& ini) {
        if (!MainCamera) return;
        TCameraView view{MainCamera->cameraPos, Default3DViewScale};
        NumberList(k3D, "Default3DView", CameraFields(view)).write(ini);
      }};
}

// The flat-brush angle as its edit takes it: 0 <= degrees < 180, other values are refused.
TSettingsKey FlatBrushThresholdKey()
{
  TSettingsKey key = Number(k3D, "Mesh Flat Brush Threshold", MeshFlatBrushThreshold, "0.####");
  // The plain reader must be copied out before key.read is replaced, as the new closure calls it.
  auto read = key.read;
  key.read = [read](const IniFile& ini) {
    // The plain reader stores into the variable first and the range is tested afterwards, so the
    // old value has to be remembered. If the angle is 30 and the file says 200, the variable is
    // briefly set from 200 and then goes back to 30.
    const double kept = MeshFlatBrushThreshold;
    read(ini);
    // Written as a negated range so that a value that is not a number, for which every comparison
    // is false, is refused too.
    if (!(MeshFlatBrushThreshold >= 0 && MeshFlatBrushThreshold < 180))
      MeshFlatBrushThreshold = kept;
  };
  return key;
}

TSettingsKey ShapeKey(const std::string& key, TOGLMarkerType& shape)
{
  // The position of a name in MarkerShapeNames is the enum value, so the table must follow the
  // order of TOGLMarkerType. Names must match exactly, and an unknown or missing one leaves the
  // shape alone. On writing, at() throws for a shape outside the table, which makes
  // WriteIniSettings give up the whole save.
  return {[key, &shape](const IniFile& ini) {
            const std::string name = ini.ReadString(kView, key, "");
            for (size_t s = 0; s < MarkerShapeNames.size(); ++s)
              if (name == MarkerShapeNames[s]) shape = static_cast<TOGLMarkerType>(s);
          },
          [key, &shape](IniFile& ini) { ini.WriteString(kView, key, MarkerShapeNames.at(shape)); }};
}

void AddMarkerKeys(TSettingsKeys& keys, const std::string& kind, uint32_t& line, uint32_t& fill,
                   double& size, TOGLMarkerType& shape)
{
  // The kind becomes part of the key names: "Curve" gives "Marker Curve Line" and so on. Renaming
  // a kind would orphan the values already stored.
  keys.push_back(Color(kView, "Marker " + kind + " Line", line));
  keys.push_back(Color(kView, "Marker " + kind + " Fill", fill));
  keys.push_back(
      ClampedNumber(kView, "Marker " + kind + " Size", size, "", MinMarkerSize, MaxMarkerSize));
  keys.push_back(ShapeKey("Marker " + kind + " Shape", shape));
}

void AddBackgroundKeys(TSettingsKeys& keys, const std::string& section,
                       std::array<tagRGBTRIPLE, 3>& colors, int32_t& style, int32_t& gradientStyle)
{
  // The 2D and 3D views use the same key names and are told apart by the section alone. The
  // gradient style is held to 0..7.
  keys.push_back(Color(section, "Background Color", colors[0]));
  keys.push_back(Color(section, "Background Color Gradient 1", colors[1]));
  keys.push_back(Color(section, "Background Color Gradient 2", colors[2]));
  keys.push_back(Int(section, "Background Style", style));
  keys.push_back(ClampedInt(section, "Background Gradient Style", gradientStyle, 0, 7));
}

}  // namespace

void AddFontKeys(TSettingsKeys& keys, const std::string& section, const std::string& prefix,
                 TSettingsFont& font)
{
  // The prefix brings its own blank at the end: "Script Font " gives "Script Font Name". That lets
  // one section hold several fonts without a clash.
  keys.push_back(Text(section, prefix + "Name", font.name));
  keys.push_back(Int(section, prefix + "Size", font.size));
  const std::string charsetKey = prefix + "Charset";
  keys.push_back(
      {[=, &font](const IniFile& ini) {
         // A charset outside 0..255 is ignored and not moved to the nearest limit: 300 leaves the
         // present charset, where clamping would have picked 255.
         const int32_t charset = ini.ReadInteger(section, charsetKey, font.charset);
         if (charset >= 0 && charset <= 255) font.charset = charset;
       },
       [=, &font](IniFile& ini) { ini.WriteInteger(section, charsetKey, font.charset); }});
  keys.push_back(FixedBool(section, prefix + "Bold", font.bold, false));
  keys.push_back(FixedBool(section, prefix + "Italic", font.italic, false));
}

TSettingsSection ViewSection()
{
  TViewSettings& v = ViewSettings;
  TSettingsKeys keys{
      // A grid of no width could not be drawn; a coarser one than the offered choices can.
      ClampedInt(kView, "Grid Density", v.gridDensity, 1, INT32_MAX),
      Bool(kView, "Snap Movements", v.snapMovements),
      Bool(kView, "View Grid", v.viewGrid),
      Int(kView, "Axis Grid", v.axisGrid),
      Color(kView, "Grid Color", v.gridColor),
  };
  // One key for each element of viewPage, numbered from "View Page 0".
  for (size_t n = 0; n < v.viewPage.size(); ++n)
    keys.push_back(Bool(kView, "View Page " + IntToStr(static_cast<int64_t>(n)), v.viewPage[n]));
  keys.push_back(ClampedInt(kView, "Ruler Side", v.rulerSide, 1, 4));
  // A missing key sets the ruler colour to 255 and does not keep the present colour, so this key
  // is spelled out by hand. It is stored as a signed whole number and cast back on reading.
  keys.push_back({[&v](const IniFile& ini) {
                    v.rulerColor = static_cast<TColor>(ini.ReadInteger(kView, "Ruler Color", 255));
                  },
                  [&v](IniFile& ini) {
                    ini.WriteInteger(kView, "Ruler Color", static_cast<int32_t>(v.rulerColor));
                  }});
  keys.push_back(Bool(kView, "Ruler Ticks", v.rulerTicks));
  AddMarkerKeys(keys, "Normal", MarkerNormalLine, MarkerNormalFill, MarkerNormalSize,
                MarkerNormalShape);
  AddMarkerKeys(keys, "Handle", MarkerHandleLine, MarkerHandleFill, MarkerHandleSize,
                MarkerHandleShape);
  AddMarkerKeys(keys, "Curve", MarkerCurveLine, MarkerCurveFill, MarkerCurveSize, MarkerCurveShape);
  keys.push_back(Bool(kView, "3D Marker Flat", Marker3DFlat));
  keys.push_back(Bool(kView, "3D Marker In Front", Marker3DInFront));
  keys.push_back(Bool(kView, "3D Marker Transparent", Marker3DTransparent));
  keys.push_back(Bool(kView, "Handle Names", AreaHandleNames));
  keys.push_back(Bool(kView, "Variable Hints", v.variableHints));
  keys.push_back(ClampedInt(kView, "Deviation from Mean", DeviationDisplayMode, 0, 2));
  keys.push_back(Bool(kView, "Font Transparent", FontTransparent));
  keys.push_back(Bool(kView, "Font Outline", FontOutline2D));
  keys.push_back(Color(kView, "Font Outline Color", FontOutlineColor2D));
  // The key names carry the deviation from -3 to 4 and the array counts from zero: "Deviation
  // Color -3" is element 0 and "Deviation Color 4" is element 7. Only the first row of
  // DeviationColors is stored.
  for (int n = -3; n <= 4; ++n)
    keys.push_back(Color(kView, "Deviation Color " + IntToStr(n),
                         DeviationColors[0][static_cast<size_t>(n + 3)]));
  // A scheme outside 0..3 is dropped and the present one stays, whereas ClampedInt would turn 9
  // into 3.
  keys.push_back({[](const IniFile& ini) {
                    const int32_t scheme =
                        ini.ReadInteger(kView, "Deviation Color Scheme", DeviationColorScheme);
                    if (scheme >= 0 && scheme <= 3) DeviationColorScheme = scheme;
                  },
                  [](IniFile& ini) {
                    ini.WriteInteger(kView, "Deviation Color Scheme", DeviationColorScheme);
                  }});
  AddFontKeys(keys, kView, "Font ", v.font);
  keys.push_back(Bool(kView, "Interpolate Pixels", InterpolatePixels));
  AddBackgroundKeys(keys, kView, v.backgroundColors, v.backgroundStyle, v.backgroundGradientStyle);
  return {kView, std::move(keys)};
}

TSettingsSection View3DSection()
{
  TView3DSettings& v = View3DSettings;
  // The PCA view is part of a global, so its list key can hold pointers into it for good, while
  // the main camera may not exist yet and needs its own key. Each side of the printer box is
  // limited to 1..1000; its origin has no limits.
  TSettingsKeys keys{
      Default3DViewKey(),
      NumberList(k3D, "Default3DPCAView", CameraFields(v.default3DPCAView)),
      Bool(k3D, "Draw Axes", v.drawAxes),
      Bool(k3D, "Draw Bounding Box", v.drawBoundingBox),
      Bool(k3D, "Draw Orientation Cube", v.drawOrientationCube),
      Bool(k3D, "Analysis Always Front", AnalysisAlwaysFront),
      Bool(k3D, "Draw Printer Box", PrinterBoxSettings.drawPrinterBox),
      NumberList<double>(
          k3D, "Printer Box Size",
          {&PrinterBoxSettings.size[0], &PrinterBoxSettings.size[1], &PrinterBoxSettings.size[2]},
          1, 1000),
      NumberList<double>(k3D, "Printer Box Origin",
                         {&PrinterBoxSettings.origin[0], &PrinterBoxSettings.origin[1],
                          &PrinterBoxSettings.origin[2]}),
  };
  AddBackgroundKeys(keys, k3D, v.backgroundColors, v.backgroundStyle, v.backgroundGradientStyle);
  keys.push_back(Int(k3D, "Axes Style", AxesStyle));
  keys.push_back(Int(k3D, "Axes Color Style", AxesColorStyle));
  keys.push_back(Color(k3D, "Axes Color", AxesColor));
  keys.push_back(Bool(k3D, "Draw Target Box", DrawTargetBox));
  keys.push_back(Bool(k3D, "Axes Integrated", AxesIntegrated));
  // The three loops number planes, colours and sizes from 0 to 2, and the same index means the
  // same plane in all of them.
  for (size_t n = 0; n < 3; ++n)
    keys.push_back(Bool(k3D, "Axis Plane " + IntToStr(static_cast<int64_t>(n)), v.axisPlanes[n]));
  for (size_t n = 0; n < 3; ++n)
    keys.push_back(
        Color(k3D, "Axis Plane Color " + IntToStr(static_cast<int64_t>(n)), v.axisPlaneColors[n]));
  for (size_t n = 0; n < 3; ++n)
    keys.push_back(RoundedInt(k3D, "Axis Plane Size " + IntToStr(static_cast<int64_t>(n)),
                              v.axisPlaneSizes[n]));
  keys.push_back(Bool(k3D, "Isolines Show", IsolinesShow));
  keys.push_back(Bool(k3D, "Slice Gradients Show", SliceGradientsShow));
  for (size_t n = 0; n < 3; ++n)
    keys.push_back(Color(k3D, "Isolines Colors " + IntToStr(static_cast<int64_t>(n)),
                         IsolineColorSettings[n]));
  keys.push_back(Bool(k3D, "Specular", SpecularLight));
  // The main light's angles must stay ahead of the custom views in this list, which copy them
  // while being read.
  TLightSettings& light = LightSettings;
  keys.push_back(ClampedInt(k3D, "Light Intensity", light.lightIntensity, 0, 100));
  keys.push_back(ClampedInt(k3D, "Fill Light Intensity", light.fillLightIntensity, 0, 100));
  keys.push_back(ClampedInt(k3D, "Skylight Intensity", light.skylightIntensity, 0, 100));
  keys.push_back(ClampedInt(k3D, "Groundlight Intensity", light.groundlightIntensity, 0, 100));
  keys.push_back(RoundedInt(k3D, "Light Horizontal Angle", light.lightHorizontalAngle));
  keys.push_back(RoundedInt(k3D, "Light Vertical Angle", light.lightVerticalAngle));
  keys.push_back(RoundedInt(k3D, "Fill Light Horizontal Angle", light.fillLightHorizontalAngle));
  keys.push_back(RoundedInt(k3D, "Fill Light Vertical Angle", light.fillLightVerticalAngle));
  keys.push_back(ClampedInt(k3D, "Ambient Occlusion Gamma", AmbientOcclusionGamma, -50, 50));
  keys.push_back(ClampedInt(k3D, "Voxel Sampling", VoxelSampling, 0, 6));
  keys.push_back(ClampedInt(k3D, "Multi-axis Controller Speed", v.multiAxisControllerSpeed, 0, 2));
  keys.push_back(Bool(k3D, "Draft Render Volume", DraftRenderVolume));
  keys.push_back(Bool(k3D, "Ray Jitter", RayJitter));
  keys.push_back(Bool(k3D, "Adaptive Ray Step", AdaptiveRayStep));
  keys.push_back(ClampedInt(k3D, "Render Steps", RenderSteps, 0, 3));
  keys.push_back(FlatBrushThresholdKey());
  AddFontKeys(keys, k3D, "Font ", v.font);
  keys.push_back(Bool(k3D, "Font Outline", FontOutline));
  keys.push_back(Int(k3D, "Font Outline Color", FontOutlineColor));
  keys.push_back(ClampedInt(k3D, "Sphere Quality", SphereQuality, 0, 3));
  // The file counts the views from 1 to 8 and the array from 0 to 7, so "Custom View 1" is
  // customViews[0].
  for (int n = 1; n <= 8; ++n)
    keys.push_back(CustomViewKey(n, v.customViews[static_cast<size_t>(n - 1)]));
  return {k3D, std::move(keys)};
}

TSettingsSection PdfExportSection()
{
  // "Sphere Quality" also exists in the 3D View section, where it sets the quality on screen. This
  // one goes to ExportSphereQuality, so the two can differ.
  TSettingsKeys keys{
      Number(kPdf, "Page Size X", PDFPageWidth, ""),
      Number(kPdf, "Page Size Y", PDFPageHeight, ""),
      Number(kPdf, "Page Margin", PDFPageMargin, ""),
      Bool(kPdf, "Page Rotation", PDFLandscape),
      Bool(kPdf, "Save U3D", PDFSaveU3D),
      ClampedInt(kPdf, "Sphere Quality", ExportSphereQuality, 0, 3),
  };
  return {kPdf, std::move(keys)};
}
