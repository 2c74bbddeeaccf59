/*
 * Checks key by key how text in a settings file becomes a global variable and how the variable is
 * written back. A reading check puts a short file through ReadIniSettings and looks at the
 * variables; a writing check sets variables, saves them all and reads back one stored key. The
 * variables outlive each read, and a key that the file lacks can leave its variable alone, so the
 * starting state matters. It is restored before each test and each table entry, while the later
 * tests build on what an earlier read left.
 */
#include <functional>

#include <gtest/gtest.h>

#include "app/settings/settings_file.h"
#include "app/settings/settings_values.h"
#include "document/elements/element_view_settings.h"
#include "document/measure/drawing.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/display_defaults.h"
#include "document/patient/rad_child.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/text/date_time.h"
#include "mesh/model/mesh_settings.h"
#include "platform/ini_file.h"
#include "render/lookup_tables.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/shapes2d/marker.h"
#include "settings_test_support.h"
#include "support/temp_folder.h"
#include "volume/render/volume_render_settings.h"

namespace {

// Holds the helpers for both directions. Input goes to s.ini and output to w.ini, so a save does
// not alter the text a test has read.
class SettingsKeysTest : public ::testing::Test {
protected:
  void SetUp() override { RestoreBuiltInSettings(); }
  // Reads a settings file holding the text.
  void Read(const std::string& text)
  {
    WriteText(folder.File("s.ini"), text);
    ReadIniSettings(folder.File("s.ini"));
  }
  // Writes the settings and gives the stored value of a key.
  std::string Written(const std::string& section, const std::string& key)
  {
    // Saves all settings, not just the wanted key, so the variables must hold their final values
    // before the call.
    EXPECT_EQ(WriteIniSettings(folder.File("w.ini"), true), 0);
    // The text returned for an absent key differs from the empty string of a key stored without a
    // value.
    return IniFile(folder.File("w.ini")).ReadString(section, key, "<missing>");
  }
  TempFolder folder;
};

// One entry of the table: name identifies it in failure messages, text is the whole settings file,
// and check looks at the variables after the read. The checks need no captures, since the settings
// are global.
struct TReadCase {
  const char* name;
  const char* text;
  std::function<void()> check;
};

// Out-of-range input is handled in different ways, and the table fixes which one a key uses. Some
// keys move to the nearest limit: ShadowMapSize 100 becomes 512 and 9000 becomes 4096. Others
// refuse the value: Mesh Flat Brush Threshold 180 and -0.1 both give 2, while 179.9 is accepted.
TEST_F(SettingsKeysTest, ReadingConvertsLimitsAndFallsBack)
{
  // Some keys are stored in another unit than their variable: TPS Margin 35 is read as 0.35, and
  // 155 for Morph Param 3 as 15.5. Keys can also depend on each other: Noise Reduction 3 raises
  // Multiscan from 1 to 3 but leaves a 5 as it is.
  const std::vector<TReadCase> cases{
      {"map size below range", "[General]\nShadowMapSize=100",
       [] { EXPECT_EQ(ShadowSettings.shadowMapSize, 512); }},
      {"map size above range", "[General]\nShadowMapSize=9000",
       [] { EXPECT_EQ(ShadowSettings.shadowMapSize, 4096); }},
      {"filter size", "[General]\nShadowPCFfilterSize=0",
       [] { EXPECT_EQ(ShadowSettings.shadowPCFfilterSize, 1); }},
      {"ppmm zero", "[General]\nppmm=0", [] { EXPECT_DOUBLE_EQ(MonitorPixelsPerMM, 0.01); }},
      {"clip not a number", "[General]\nCLAHE clip=high",
       [] { EXPECT_EQ(GeneralSettings.claheClip, 2); }},
      {"clip number", "[General]\nCLAHE clip=3.25",
       [] { EXPECT_EQ(GeneralSettings.claheClip, 3.25); }},
      {"TPS margin", "[General]\nTPS Margin=35", [] { EXPECT_DOUBLE_EQ(TPSGridMargin, 0.35); }},
      {"morph parameter 3", "[General]\nMorph Param 3=155",
       [] { EXPECT_DOUBLE_EQ(GeneralSettings.morphParam3, 15.5); }},
      {"warp function and quality above range", "[General]\nWarp Function=7\nMorph Quality=5",
       [] {
         EXPECT_EQ(WarpFunction, 3);
         EXPECT_EQ(MorphQuality, 2);
       }},
      {"warp function and quality below range", "[General]\nWarp Function=-1\nMorph Quality=-2",
       [] {
         EXPECT_EQ(WarpFunction, 0);
         EXPECT_EQ(MorphQuality, 0);
       }},
      {"brightness", "[General]\nMesh Transparent Brightness=100",
       [] { EXPECT_DOUBLE_EQ(TransparencyFactor, 10); }},
      {"three noise passes need three scans", "[General]\nMultiscan=1\nNoise Reduction=3",
       [] { EXPECT_EQ(GeneralSettings.multiscan, 3); }},
      {"more scans stay", "[General]\nMultiscan=5\nNoise Reduction=3",
       [] { EXPECT_EQ(GeneralSettings.multiscan, 5); }},
      {"word True is not a number", "[General]\nShowShadows=True\nAuto Correct Mesh Topology=0",
       [] {
         EXPECT_TRUE(ShadowSettings.showShadows);
         EXPECT_FALSE(AutoCorrectMeshTopology);
       }},
      {"boolean any non-zero", "[General]\nLoad Linked Volumes=0\nMultisampleAntialiasing=-4",
       [] {
         EXPECT_FALSE(GeneralSettings.loadLinkedVolumes);
         // Negative numbers count as true as well, so -4 turns antialiasing on.
         EXPECT_TRUE(GeneralSettings.multisampleAntialiasing);
       }},
      {"icon area", "[General]\nIconArea Width=0\nConsole Height=10",
       [] {
         EXPECT_EQ(MainWindowLayout.iconAreaWidth, 1);
         // Each size has its own lower limit: width 0 becomes 1, height 10 becomes 40.
         EXPECT_EQ(MainWindowLayout.consoleHeight, 40);
       }},
      {"icon area above", "[General]\nIconArea Width=900",
       [] { EXPECT_EQ(MainWindowLayout.iconAreaWidth, 500); }},
      {"maximized ignores numbers", "[General]\nMorvane Rect=Maximized 1 2 3",
       [] { EXPECT_EQ(MainWindowLayout.placement, TMainWindowLayout::TPlacement::Maximized); }},
      {"rect applied in order until a failure", "[General]\nMorvane Rect=120 80 x 900",
       [] {
         EXPECT_EQ(MainWindowLayout.placement, TMainWindowLayout::TPlacement::Rect);
         // The numbers are taken from left to right until one cannot be read. The x stops this
         // after 120 and 80, so the valid 900 behind it is not used and the last two places are 0.
         // rectParts tells how many were taken.
         EXPECT_EQ(MainWindowLayout.rect, (std::array<int32_t, 4>{120, 80, 0, 0}));
         EXPECT_EQ(MainWindowLayout.rectParts, 2);
       }},
      {"bad date keeps the date", "[General]\nUpdate Check Date=yesterday",
       [] { EXPECT_EQ(GeneralSettings.updateCheckDate, EncodeDate(2026, 11, 14)); }},
      {"date", "[General]\nUpdate Check Date=2025-03-07",
       [] { EXPECT_EQ(GeneralSettings.updateCheckDate, EncodeDate(2025, 3, 7)); }},
      {"charset out of range keeps the font's",
       "[General]\nScript Font Charset=300\nScript Font Bold=1",
       [] {
         // 300 is refused and the font keeps 1. That costs only this key: Bold is still read.
         EXPECT_EQ(ScriptFont.charset, 1);
         EXPECT_TRUE(ScriptFont.bold);
       }},
      {"edge lock above range", "[General]\nAuto Edge Lock=7",
       [] { EXPECT_EQ(GeneralSettings.autoEdgeLock, 2); }},
      {"edge lock below range", "[General]\nAuto Edge Lock=-3",
       [] { EXPECT_EQ(GeneralSettings.autoEdgeLock, 0); }},
      {"analysis mode above range", "[General]\nAnalysis Mode=5",
       [] { EXPECT_EQ(GeneralSettings.analysisMode, 2); }},
      {"analysis mode below range", "[General]\nAnalysis Mode=-1",
       [] { EXPECT_EQ(GeneralSettings.analysisMode, 0); }},
      {"results delimiter above range", "[General]\nResults Delimiter=9",
       [] { EXPECT_EQ(GeneralSettings.resultsDelimiter, 3); }},
      {"results delimiter below range", "[General]\nResults Delimiter=-1",
       [] { EXPECT_EQ(GeneralSettings.resultsDelimiter, 0); }},
      {"choices above their lists",
       "[General]\nInput Device=9\nObject Title=4\nPatient Title=12\nDICOM Patient Data=3",
       [] {
         // Each value is cut to the last index of its list, so 9, 4, 12 and 3 become 7, 3, 6 and
         // 2.
         EXPECT_EQ(GeneralSettings.inputDevice, 7);
         EXPECT_EQ(ObjectTitleMode, 3);
         EXPECT_EQ(PatientTitleMode, 6);
         EXPECT_EQ(GeneralSettings.dicomPatientData, 2);
       }},
      {"choices below their lists",
       "[General]\nInput Device=-1\nObject Title=-2\nPatient Title=-1\nDICOM Patient Data=-4",
       [] {
         EXPECT_EQ(GeneralSettings.inputDevice, 0);
         EXPECT_EQ(ObjectTitleMode, 0);
         EXPECT_EQ(PatientTitleMode, 0);
         EXPECT_EQ(GeneralSettings.dicomPatientData, 0);
       }},
      {"adaptive contrast above the track bars", "[General]\nAdaptive Size=80\nLevels Cutoff=60",
       [] {
         // Adaptive Size is held between 2 and 50 and Levels Cutoff between 0 and 10; this entry
         // shows the upper ends, the next one the lower.
         EXPECT_EQ(GeneralSettings.adaptiveSize, 50);
         EXPECT_EQ(GeneralSettings.levelsCutoff, 10);
       }},
      {"adaptive contrast below the track bars", "[General]\nAdaptive Size=0\nLevels Cutoff=-3",
       [] {
         EXPECT_EQ(GeneralSettings.adaptiveSize, 2);
         EXPECT_EQ(GeneralSettings.levelsCutoff, 0);
       }},
      {"undo levels below zero mean none", "[General]\nObject Undo Levels=-4",
       [] { EXPECT_EQ(ObjectUndoLevels, 0); }},
      {"undo levels", "[General]\nObject Undo Levels=5", [] { EXPECT_EQ(ObjectUndoLevels, 5); }},
      {"extended view option", "[ExtAnalysis]\nView Option=3",
       [] { EXPECT_EQ(ExtAnalysisSettings.viewOption, 2); }},
      {"extended view option below", "[ExtAnalysis]\nView Option=-1",
       [] { EXPECT_EQ(ExtAnalysisSettings.viewOption, 0); }},
      {"extended graph sizes above their ranges",
       "[ExtAnalysis]\nVariables Bar Height=40\nVariables StDev=9\nVariables Spacing=300\n"
       "Variables Line Spacing=101\nXRays Bar Height=11\nXRays StDev=7\nXRays Line Spacing=500",
       [] {
         // The variables and the X-ray keys share their ranges: bar heights 1 to 10, StDev values
         // 1 to 6 and spacings 0 to 100.
         const TExtAnalysisSettings& e = ExtAnalysisSettings;
         EXPECT_EQ(e.variablesBarHeight, 10);
         EXPECT_EQ(e.variablesStDev, 6);
         EXPECT_EQ(e.variablesSpacing, 100);
         EXPECT_EQ(e.variablesLineSpacing, 100);
         EXPECT_EQ(e.xraysBarHeight, 10);
         EXPECT_EQ(e.xraysStDev, 6);
         EXPECT_EQ(e.xraysLineSpacing, 100);
       }},
      {"extended graph sizes below their ranges",
       "[ExtAnalysis]\nVariables Bar Height=0\nVariables StDev=0\nVariables Spacing=-1\n"
       "Variables Line Spacing=-20\nXRays Bar Height=-3\nXRays StDev=-1\nXRays Line Spacing=-1",
       [] {
         const TExtAnalysisSettings& e = ExtAnalysisSettings;
         EXPECT_EQ(e.variablesBarHeight, 1);
         EXPECT_EQ(e.variablesStDev, 1);
         EXPECT_EQ(e.variablesSpacing, 0);
         EXPECT_EQ(e.variablesLineSpacing, 0);
         EXPECT_EQ(e.xraysBarHeight, 1);
         EXPECT_EQ(e.xraysStDev, 1);
         EXPECT_EQ(e.xraysLineSpacing, 0);
       }},
      {"office export above its choices and ranges",
       "[OLE]\nExcel Start=3\nPPT Start=7\nExcel Col=300\nExcel Row=40000\nPPT Slide=999",
       [] {
         // Both starts are choices from 0 to 2. The column is held between 1 and 256, the row
         // between 1 and 32767, the largest signed 16-bit number, and the slide between 0 and 256.
         const TOfficeExportSettings& o = OfficeExportSettings;
         EXPECT_EQ(o.excelStart, 2);
         EXPECT_EQ(o.pptStart, 2);
         EXPECT_EQ(o.excelCol, 256);
         EXPECT_EQ(o.excelRow, 32767);
         EXPECT_EQ(o.pptSlide, 256);
       }},
      {"office export below its choices and ranges",
       "[OLE]\nExcel Start=-1\nPPT Start=-2\nExcel Col=0\nExcel Row=-5\nPPT Slide=-1",
       [] {
         const TOfficeExportSettings& o = OfficeExportSettings;
         EXPECT_EQ(o.excelStart, 0);
         EXPECT_EQ(o.pptStart, 0);
         EXPECT_EQ(o.excelCol, 1);
         EXPECT_EQ(o.excelRow, 1);
         EXPECT_EQ(o.pptSlide, 0);
       }},
      {"office export within range", "[OLE]\nExcel Col=12\nExcel Row=34\nPPT Slide=5",
       [] {
         // Shows that values inside the limits pass unchanged, which the two entries above cannot.
         EXPECT_EQ(OfficeExportSettings.excelCol, 12);
         EXPECT_EQ(OfficeExportSettings.excelRow, 34);
         EXPECT_EQ(OfficeExportSettings.pptSlide, 5);
       }},
      {"deviation display above range", "[View]\nDeviation from Mean=5",
       [] { EXPECT_EQ(DeviationDisplayMode, 2); }},
      {"deviation display below range", "[View]\nDeviation from Mean=-1",
       [] { EXPECT_EQ(DeviationDisplayMode, 0); }},
      {"scheme out of range", "[View]\nDeviation Color Scheme=7",
       [] { EXPECT_EQ(DeviationColorScheme, 2); }},
      {"unknown shape", "[View]\nMarker Normal Shape=Star",
       [] { EXPECT_EQ(MarkerNormalShape, oglmSquare); }},
      {"dot shape", "[View]\nMarker Normal Shape=Dot",
       [] { EXPECT_EQ(static_cast<int>(MarkerNormalShape), 6); }},
      {"ruler colour has a literal default", "[View]\nRuler Color=abc",
       [] { EXPECT_EQ(ViewSettings.rulerColor, 255u); }},
      {"deviation colour -3", "[View]\nDeviation Color -3=255",
       [] { EXPECT_EQ(DeviationColors[0][0], 255u); }},
      {"render steps", "[3D View]\nRender Steps=9", [] { EXPECT_EQ(RenderSteps, 3); }},
      {"light intensities kept in percent",
       "[3D View]\nLight Intensity=150\nFill Light Intensity=-5\nSkylight Intensity=100\n"
       "Groundlight Intensity=0",
       [] {
         // 150 and -5 move to the nearer end, while 100 and 0 are themselves accepted.
         EXPECT_EQ(LightSettings.lightIntensity, 100);
         EXPECT_EQ(LightSettings.fillLightIntensity, 0);
         EXPECT_EQ(LightSettings.skylightIntensity, 100);
         EXPECT_EQ(LightSettings.groundlightIntensity, 0);
       }},
      {"slice display of volumes", "[3D View]\nIsolines Show=0\nSlice Gradients Show=1",
       [] {
         EXPECT_FALSE(IsolinesShow);
         EXPECT_TRUE(SliceGradientsShow);
       }},
      {"printer box partly", "[3D View]\nPrinter Box Size=10 20 z",
       [] {
         // Numbers before the bad one count: 10 and 20 replace the first two sides, and the z
         // leaves the third at its built-in 200.
         EXPECT_EQ(PrinterBoxSettings.size, (vectord3{10, 20, 200}));
       }},
      {"printer box within its edits", "[3D View]\nPrinter Box Size=0 1500 -3",
       [] {
         // Each side is limited on its own to 1 to 1000, so one line can be cut at both ends.
         EXPECT_EQ(PrinterBoxSettings.size, (vectord3{1, 1000, 1}));
       }},
      {"grid density of no width", "[View]\nGrid Density=0",
       [] { EXPECT_EQ(ViewSettings.gridDensity, 1); }},
      {"grid density coarser than the offered choices", "[View]\nGrid Density=500",
       [] { EXPECT_EQ(ViewSettings.gridDensity, 500); }},
      {"print pair empty", "[Print]\nTracing Page=",
       [] {
         EXPECT_EQ(PrintSettings.tracingPage, (std::array<int32_t, 2>{0, 0}));
       }},
      {"print pair one number", "[Print]\nTracing Page=5",
       [] {
         EXPECT_EQ(PrintSettings.tracingPage, (std::array<int32_t, 2>{5, 0}));
       }},
      {"one caption without quotes", "[ExtAnalysis]\nHeader Captions=Patient: ",
       [] {
         // Without quotes the space after the colon is lost. Captions that the line does not
         // supply keep their built-in text, here with its space.
         EXPECT_EQ(ExtAnalysisSettings.headerCaptions[0], "Patient:");
         EXPECT_EQ(ExtAnalysisSettings.headerCaptions[1], "Name: ");
       }},
      {"sections shrink", "[ExtAnalysis]\nSections=4,2,0",
       [] {
         // The length of the list follows the file: three numbers leave exactly three sections,
         // and a zero is kept as an entry.
         EXPECT_EQ(ExtAnalysisSettings.sections, (std::vector<int32_t>{4, 2, 0}));
       }},
      {"header data stops at a failure", "[ExtAnalysis]\nHeader Data=8,7,x,1",
       [] {
         // This array always has eight places, unlike Sections. 8 and 7 replace the first two, x
         // ends the reading and the 1 after it is dropped, so the other places keep 3 to 8.
         EXPECT_EQ(ExtAnalysisSettings.headerData,
                   (std::array<int32_t, 8>{8, 7, 3, 4, 5, 6, 7, 8}));
       }},
      {"position style above 5 keeps the colour read", "[Radiograph]\nPosition Style 4=255 7 3",
       [] {
         // The parts are colour, dash style and width. Style 7 is refused after the colour has
         // been stored, and the width 3 behind it is not applied either.
         EXPECT_EQ(PositionStyles[4].color, 255u);
         EXPECT_EQ(PositionStyles[4].dashStyle, DashStyleSolid);
         EXPECT_EQ(PositionStyles[4].width, 0);
       }},
      {"icon label and age format above their lists", "[Radiograph]\nTitle=6\nAge Format=9",
       [] {
         EXPECT_EQ(DatasetTitleMode, 5);
         EXPECT_EQ(AgeFormatMode, 4);
       }},
      {"icon label and age format below their lists", "[Radiograph]\nTitle=-1\nAge Format=-3",
       [] {
         EXPECT_EQ(DatasetTitleMode, 0);
         EXPECT_EQ(AgeFormatMode, 0);
       }},
      {"display choices above their lists",
       "[View]\nRuler Side=9\nBackground Gradient Style=8\n[3D View]\n"
       "Background Gradient Style=12\nSphere Quality=7\nMulti-axis Controller Speed=3\n"
       "[3D PDF]\nSphere Quality=4",
       [] {
         // Ruler Side runs from 1 to 4, the other choices start at 0. Background Gradient Style
         // and Sphere Quality each occur in two sections and set separate variables, so both are
         // checked.
         EXPECT_EQ(ViewSettings.rulerSide, 4);
         EXPECT_EQ(ViewSettings.backgroundGradientStyle, 7);
         EXPECT_EQ(View3DSettings.backgroundGradientStyle, 7);
         EXPECT_EQ(SphereQuality, 3);
         EXPECT_EQ(View3DSettings.multiAxisControllerSpeed, 2);
         EXPECT_EQ(ExportSphereQuality, 3);
       }},
      {"display choices below their lists",
       "[View]\nRuler Side=0\nBackground Gradient Style=-1\n[3D View]\n"
       "Background Gradient Style=-2\nSphere Quality=-1\nMulti-axis Controller Speed=-1\n"
       "[3D PDF]\nSphere Quality=-5",
       [] {
         EXPECT_EQ(ViewSettings.rulerSide, 1);
         EXPECT_EQ(ViewSettings.backgroundGradientStyle, 0);
         EXPECT_EQ(View3DSettings.backgroundGradientStyle, 0);
         EXPECT_EQ(SphereQuality, 0);
         EXPECT_EQ(View3DSettings.multiAxisControllerSpeed, 0);
         EXPECT_EQ(ExportSphereQuality, 0);
       }},
      {"marker sizes kept within their edits",
       "[View]\nMarker Normal Size=25\nMarker Handle Size=0\nMarker Curve Size=10",
       [] {
         EXPECT_EQ(MarkerNormalSize, 10);
         // The lower limit is 0.01, so a size of 0 from the file does not reach the variable.
         EXPECT_EQ(MarkerHandleSize, 0.01);
         EXPECT_EQ(MarkerCurveSize, 10);
       }},
      {"flat brush angle of 180 refused", "[3D View]\nMesh Flat Brush Threshold=180",
       [] { EXPECT_EQ(MeshFlatBrushThreshold, 2); }},
      {"flat brush angle below 0 refused", "[3D View]\nMesh Flat Brush Threshold=-0.1",
       [] { EXPECT_EQ(MeshFlatBrushThreshold, 2); }},
      {"flat brush angle just below 180", "[3D View]\nMesh Flat Brush Threshold=179.9",
       [] { EXPECT_EQ(MeshFlatBrushThreshold, 179.9); }},
      {"text layout", "[Radiograph]\nText Layout=1 2 3",
       [] {
         // Only three of the five numbers are given, so the last two places keep 50.
         EXPECT_EQ(RadiographSettings.textLayout, (std::array<int32_t, 5>{1, 2, 3, 50, 50}));
       }},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, not once per entry. Without this reset, values from one
    // entry would still be there for the next, and entries that expect a built-in value could fail
    // or pass by accident.
    RestoreBuiltInSettings();
    Read(c.text);
    c.check();
  }
}

TEST_F(SettingsKeysTest, WritingEncodesScaledValues)
{
  // The stored brightness fits 100 times the base-10 logarithm of the factor: 1 gives 0 and 0.1
  // gives -100, just as reading 100 gives 10 in the table above.
  TransparencyFactor = 1;
  EXPECT_EQ(Written("General", "Mesh Transparent Brightness"), "0");
  TransparencyFactor = 0.1;
  GeneralSettings.morphParam3 = 15.5;
  TPSGridMargin = 0.35;
  GeneralSettings.claheClip = 2.345;
  EXPECT_EQ(Written("General", "Mesh Transparent Brightness"), "-100");
  // The next two lines undo the scaling of the read: 15.5 times 10 is 155, and 0.35 times 100 is
  // 35.
  EXPECT_EQ(Written("General", "Morph Param 3"), "155");
  EXPECT_EQ(Written("General", "TPS Margin"), "35");
  // Stored with two decimals, so 2.345 is rounded to 2.35.
  EXPECT_EQ(Written("General", "CLAHE clip"), "2.35");
  // Colours are stored as decimal numbers: 8388608 is 0x800000.
  EXPECT_EQ(Written("General", "TPS Color"), "8388608");
  EXPECT_EQ(Written("General", "Update Check Date"), "2026-11-14");
  MainWindowLayout.placement = TMainWindowLayout::TPlacement::Rect;
  MainWindowLayout.rect = {120, 80, 1400, 900};
  EXPECT_EQ(Written("General", "Morvane Rect"), "120 80 1400 900");
}

TEST_F(SettingsKeysTest, CameraViews)
{
  // Ten numbers change the first ten fields of the main camera and leave the rest.
  Read("[3D View]\nDefault3DView=1 2 3 4 5 6 7 8 9 10");
  // A reference into the live camera, so it shows what the read above left. The tenth number
  // reaches only the first part of origin; its 0 and 5000, like dist, were there before.
  const TGLCameraPos& pos = MainCamera->cameraPos;
  EXPECT_EQ(pos.eye, (vector3{1, 2, 3}));
  EXPECT_EQ(pos.side, (vector3{7, 8, 9}));
  EXPECT_EQ(pos.origin, (vector3{10, 0, 5000}));
  EXPECT_EQ(pos.dist, 5000.0f);

  // A custom view is set by a non-zero eye direction and takes the main-light angles;
  // one whose eye is zero is not set and disappears at the next save.
  LightSettings.lightHorizontalAngle = 33;
  Read(
      "[3D View]\nCustom View 2=0 0 1 0 1 0 1 0 0 0 0 500 0 0 0 500 2.5\n"
      "Custom View 3=0 0 0 0 1 0 1 0 0 0 0 500 0 0 0 500 1\n");
  // View numbers start at 1 and the array at 0, so Custom View 2 is customViews[1]. Its line holds
  // seventeen numbers: sixteen for the camera, beginning with the eye 0 0 1, then 2.5 for
  // zoomExtent.
  const TCustomView& two = View3DSettings.customViews[1];
  EXPECT_TRUE(two.set);
  EXPECT_EQ(two.view.zoomExtent, 2.5f);
  // The angle is not in the file but comes from the live light at the time of the read, which is
  // why 33 is set beforehand.
  EXPECT_EQ(two.lightHorizontalAngle, 33);
  EXPECT_FALSE(View3DSettings.customViews[2].set);
  EXPECT_EQ(Written("3D View", "Custom View 3"), "<missing>");
  EXPECT_EQ(Written("3D View", "Custom View 2"), "0 0 1 0 1 0 1 0 0 0 0 500 0 0 0 500 2.5");

  // Fewer than sixteen camera numbers leave a custom view as it was.
  Read("[3D View]\nCustom View 2=1 1 1");
  // Nothing is reset between the reads, so this eye comes from the earlier line. The three ones
  // are not applied even in part, whereas the main camera took its ten numbers.
  EXPECT_EQ(View3DSettings.customViews[1].view.pos.eye, (vector3{0, 0, 1}));
}

TEST_F(SettingsKeysTest, DigitizersAndStartupScripts)
{
  const std::string builtInName = BuiltInDigitizers[0].name;
  Read("[Digitizers]\n[Digitizer]\nDigitizer=Other\n");
  // An empty Digitizers section gives the nine built-in entries. Other is not among them, so the
  // first built-in one comes into use.
  EXPECT_EQ(Digitizers.size(), 9u);
  EXPECT_EQ(DigitizerInUse, builtInName);

  Read("[Digitizers]\nMy Pad=FXXYY, COM1\nBare=\n[Digitizer]\nDigitizer=\n");
  ASSERT_EQ(Digitizers.size(), 2u);
  // With an empty Digitizer key the first entry of the list is used.
  EXPECT_EQ(DigitizerInUse, "My Pad");
  // An entry without a definition gets its name in both fields.
  EXPECT_EQ(Digitizers[1], (TDigitizerEntry{"Bare", "Bare"}));

  Digitizers.clear();
  // An empty list is saved as the built-in one. My Pad is not in that list, so the first built-in
  // name is stored in its place.
  EXPECT_EQ(Written("Digitizer", "Digitizer"), builtInName);
  EXPECT_EQ(Written("Digitizers", "OmniPen"), "FXXYY, COM2, 9600, Odd, 8, 1, 80.0, 0.0, B, q");

  Read("[Startup Scripts]\nzeta=b.mvs\nalpha=a.mvs\n");
  // The order in the file decides, not the key names, so zeta stays before alpha. The names
  // themselves are not kept: a save numbers the scripts from Script 0.
  EXPECT_EQ(StartupScripts, (std::vector<std::string>{"b.mvs", "a.mvs"}));
  EXPECT_EQ(Written("Startup Scripts", "Script 0"), "b.mvs");
  EXPECT_EQ(Written("Startup Scripts", "zeta"), "<missing>");
  Read("[General]\nLog=0\n");
  // A file without the section empties the list instead of leaving the scripts of the earlier
  // read.
  EXPECT_TRUE(StartupScripts.empty());
}

}  // namespace
