/*
 * Builds the General section, which holds the program-wide preferences, the folders, the main
 * window layout and the plot settings of the PCA groups. Local helpers supply the keys whose text
 * needs converting, checking or special defaults, and GeneralSection lists them with the ordinary
 * ones. Some entries work in one direction only: they are written and not read here, or read and
 * left for another function to write. One entry has no text in the file at all and only adjusts
 * values that the keys before it have read, so the order of the list matters.
 */
#include <climits>
#include <cmath>
#include <stdexcept>

#include "app/settings/settings_file.h"
#include "app/settings/settings_sections.h"
#include "app/settings/settings_values.h"
#include "app/settings/window_positions.h"
#include "document/elements/movement.h"
#include "document/measure/drawing.h"
#include "document/patient/display_defaults.h"
#include "document/patient/rad_child.h"
#include "framework/graphics/drawing_defaults.h"
#include "framework/program/program_folders.h"
#include "framework/program/version.h"
#include "framework/text/date_time.h"
#include "image/record/raw_image.h"
#include "math/text/text_helpers.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "render/primitives/draw_settings.h"
#include "stats/plot/plot_settings.h"
#include "render/render_foundation.h"

namespace {

using namespace settings_keys;

const std::string kGeneral = "General";

TSettingsKey WriteOnly(const std::string& key, std::function<std::string()> text)
{
  // The text is asked for when the key is written and not when it is built, so the file gets the
  // value of that moment. Reading does nothing, so what the file says does not reach the program
  // through this key.
  return {[](const IniFile&) {}, [=](IniFile& ini) { ini.WriteString(kGeneral, key, text()); }};
}

TSettingsKey UpdateCheckDateKey()
{
  TDateTime& date = GeneralSettings.updateCheckDate;
  return {[&date](const IniFile& ini) {
            // The date is converted into a local first, so a missing or damaged text leaves the
            // present date as it was.
            TDateTime read = 0;
            if (TryStrToDate(ini.ReadString(kGeneral, "Update Check Date", ""), read)) date = read;
          },
          [&date](IniFile& ini) {
            ini.WriteString(kGeneral, "Update Check Date", FormatDateTime("yyyy-mm-dd", date));
          }};
}

TSettingsKey DigitizeCursorKey()
{
  std::string& name = GeneralSettings.digitizeCursor;
  return {[&name](const IniFile& ini) {
            // The present name is the default, so a missing key still runs the check below on it.
            name = ini.ReadString(kGeneral, "DigitizeCursor", name);
            // Without an installed loader the name is kept unchecked, so a load and save before
            // the main window exists does not lose it.
            if (name.empty() || !DigitizeCursorLoader) return;
            // The exception is caught here and not left to ReadGuarded, because the name must
            // still be cleared after a loader that throws. Left to ReadGuarded, the refused name
            // would remain and be saved again.
            bool loaded = false;
            try {
              loaded = DigitizeCursorLoader(name);
            } catch (const std::exception&) {}
            if (!loaded) name.clear();
          },
          [&name](IniFile& ini) { ini.WriteString(kGeneral, "DigitizeCursor", name); }};
}

// The settings-backed folders; the template folder also feeds the template reader.
void AddFolderKeys(TSettingsKeys& keys)
{
  // Each record points to the program's own folder variable, so reading the key changes that
  // folder directly. The key names come from the records, and a folder added to that list is
  // stored without a change here.
  for (const TSettingsBackedFolder& folder : SettingsBackedFolders())
    keys.push_back(Text(kGeneral, folder.key, *folder.path));
}

TSettingsKey MeshTransparentBrightnessKey()
{
  double& factor = TransparencyFactor;
  // The file holds a hundred times the base-10 logarithm of the factor. A stored 30 gives 10 to
  // the power 0.3, about 1.995, and saving that gives 30 again. A missing key reads as 0 and so
  // sets the factor to 1, whatever it was before.
  return {[&factor](const IniFile& ini) {
            factor =
                std::pow(10.0, ini.ReadInteger(kGeneral, "Mesh Transparent Brightness", 0) / 100.0);
          },
          [&factor](IniFile& ini) {
            // A factor that is not positive has no logarithm: it is stored as 1.
            const double exponent = factor > 0 ? 100 * std::log10(factor) : 0;
            // Rounding to a whole number means steps of about 2.3 %, so a factor set by other
            // means can shift slightly over a save and a load.
            ini.WriteInteger(kGeneral, "Mesh Transparent Brightness",
                             static_cast<int32_t>(std::lround(exponent)));
          }};
}

// Three noise-reduced passes need at least three scans.
TSettingsKey MultiscanRule()
{
  // This entry uses the key list only to run at a certain point of the reading, and it neither
  // reads nor writes the file. With combination 3 and one scan the scan count becomes 3, while
  // five scans stay five.
  return {[](const IniFile&) {
            if (MultiScanCombination == 3 && GeneralSettings.multiscan < 3)
              GeneralSettings.multiscan = 3;
          },
          [](IniFile&) {}};
}

TSettingsKey MainWindowRectKey()
{
  return {[](const IniFile& ini) {
            TMainWindowLayout& layout = MainWindowLayout;
            // A missing key counts as "Default" and so resets the placement. The stored rectangle
            // numbers in memory are not cleared.
            const std::string text = ini.ReadString(kGeneral, "Morvane Rect", "Default");
            if (text == "Default") {
              layout.placement = TMainWindowLayout::TPlacement::Default;
              return;
            }
            const auto parts = SplitQuoted(text, ' ');
            // Only the first word is compared, so anything after "Maximized" is ignored.
            if (!parts.empty() && parts[0] == "Maximized") {
              layout.placement = TMainWindowLayout::TPlacement::Maximized;
              return;
            }
            const int converted = ConvertWholeNumbers(
                parts, 4, [&](int i, int32_t n) { layout.rect[static_cast<size_t>(i)] = n; });
            // The count is kept along with the numbers so that users of the layout can tell a full
            // rectangle from a partial one. If nothing converted, the placement stays as it was.
            layout.rectParts = converted;
            if (converted > 0) layout.placement = TMainWindowLayout::TPlacement::Rect;
          },
          [](IniFile& ini) {
            const TMainWindowLayout& layout = MainWindowLayout;
            // "Default" stands unless the placement is one of the two below. A rectangle is
            // written as four numbers with blanks between them, the form the reader splits.
            std::string text = "Default";
            if (layout.placement == TMainWindowLayout::TPlacement::Maximized) text = "Maximized";
            if (layout.placement == TMainWindowLayout::TPlacement::Rect)
              text = IntToStr(layout.rect[0]) + " " + IntToStr(layout.rect[1]) + " " +
                     IntToStr(layout.rect[2]) + " " + IntToStr(layout.rect[3]);
            ini.WriteString(kGeneral, "Morvane Rect", text);
          }};
}

// The seven per-group settings of the PCA viewer's plot, kept by the plot itself.
void AddPCAGroupKeys(TSettingsKeys& keys)
{
  TPlotSettings& plot = PlotSettings();
  // The length of groupMarker sets the number of groups, and the same index goes into the other
  // six arrays, so they must be at least as long.
  for (size_t n = 0; n < plot.groupMarker.size(); ++n) {
    const std::string index = IntToStr(static_cast<int64_t>(n));
    const std::string shapeKey = "PCAView Group Shape " + index;
    // The closures keep this reference, so they work on the plot's own array element; the index
    // and the key text are copied because they end with each pass.
    uint8_t& shape = plot.groupMarker[n];
    // The shape is stored by name, and the position in MarkerTypeNames is its number, so a
    // reordered table would change the numbers behind stored names. An unknown name keeps the
    // present shape. A shape beyond the table makes at() throw on writing, and the save then fails
    // as a whole.
    keys.push_back({[shapeKey, &shape](const IniFile& ini) {
                      const std::string name = ini.ReadString(kGeneral, shapeKey, "");
                      for (size_t s = 0; s < MarkerTypeNames.size(); ++s)
                        if (name == MarkerTypeNames[s]) shape = static_cast<uint8_t>(s);
                    },
                    [shapeKey, &shape](IniFile& ini) {
                      ini.WriteString(kGeneral, shapeKey, MarkerTypeNames.at(shape));
                    }});
    keys.push_back(Color(kGeneral, "PCAView Group Color " + index, plot.groupColor[n]));
    keys.push_back(Color(kGeneral, "PCAView Group Line Color " + index, plot.groupLineColor[n]));
    keys.push_back(Int(kGeneral, "PCAView Group Size " + index, plot.groupSize[n]));
    keys.push_back(Bool(kGeneral, "PCAView Group Fill " + index, plot.groupFill[n]));
    keys.push_back(Bool(kGeneral, "PCAView Group Line " + index, plot.groupOutline[n]));
    keys.push_back(Bool(kGeneral, "PCAView Group 2D " + index, plot.groupFlat[n]));
  }
}

}  // namespace

TSettingsSection GeneralSection()
{
  // These short names refer to globals. The keys built from them stay usable after this function
  // returns, because they are bound to the globals and not to anything local.
  TGeneralSettings& g = GeneralSettings;
  TMainWindowLayout& layout = MainWindowLayout;
  TSettingsKeys keys;
  // SettingsVersionDiffers compares this text with the running program's version, so the first
  // full save after a program change is what makes the two agree again.
  keys.push_back(WriteOnly("Version", [] { return ProgramFileVersion(); }));
  // The language goes into the file for others to read; a load through this list does not change
  // languageSetting.
  keys.push_back(WriteOnly("Language", [] { return GeneralSettings.languageSetting; }));
  keys.push_back(UpdateCheckDateKey());
  keys.push_back(Int(kGeneral, "Update Period", g.updatePeriod));
  keys.push_back(Text(kGeneral, "Update Host", g.updateHost));
  // Every save turns the log off: only the first start, or one after "Log" was set by
  // hand, writes a log.
  keys.push_back(WriteOnly("Log", [] { return std::string("0"); }));
  keys.push_back(Int(kGeneral, "OpenGL Version Major", GLVersionMajor));
  keys.push_back(Int(kGeneral, "OpenGL Version Minor", GLVersionMinor));
  keys.push_back(Bool(kGeneral, "OpenGL Mode Core", GLCoreProfile));
  // The limits are the whole range of the type, so no stored page number is cut off here.
  keys.push_back(FixedInt(kGeneral, "DisplayPage", layout.displayPage, 0, INT32_MIN, INT32_MAX));
  keys.push_back(Bool(kGeneral, "MultisampleAntialiasing", g.multisampleAntialiasing));
  keys.push_back(Bool(kGeneral, "NoSRGBFramebuffer", g.noSRGBFramebuffer));
  keys.push_back(DigitizeCursorKey());
  // Values beyond the lists would run a warp that the Morphing dialog cannot name.
  keys.push_back(ClampedInt(kGeneral, "Morph Quality", MorphQuality, 0, 2));
  keys.push_back(ClampedInt(kGeneral, "Warp Function", WarpFunction, 0, 3));
  keys.push_back(RoundedInt(kGeneral, "Morph Param 1", g.morphParam1));
  keys.push_back(RoundedInt(kGeneral, "Morph Param 2", g.morphParam2));
  keys.push_back(Scaled(kGeneral, "Morph Param 3", g.morphParam3, 10));
  keys.push_back(RoundedInt(kGeneral, "Morph Param 4", g.morphParam4));
  keys.push_back(Int(kGeneral, "Morph Block Size", g.morphBlockSize));
  // Held to the options dialog's track bars: a tile below 2 % of the image would need a
  // histogram per pixel, a cut-off above 10 % could cross the two limits.
  keys.push_back(ClampedInt(kGeneral, "Adaptive Size", g.adaptiveSize, 2, 50));
  keys.push_back(ClampedInt(kGeneral, "Levels Cutoff", g.levelsCutoff, 0, 10));
  keys.push_back(Number(kGeneral, "CLAHE clip", g.claheClip, "0.##"));
  keys.push_back(Bool(kGeneral, "Auto VTO", AutoVTO));
  keys.push_back(ClampedInt(kGeneral, "Auto Edge Lock", g.autoEdgeLock, 0, 2));
  keys.push_back(Bool(kGeneral, "Analysis On", g.analysisOn));
  keys.push_back(ClampedInt(kGeneral, "Analysis Mode", g.analysisMode, 0, 2));
  keys.push_back(FixedBool(kGeneral, "Tools3DPanelClosed", layout.tools3DPanelClosed, false));
  // The folder keys stand at this place in the section, and their number depends on
  // SettingsBackedFolders.
  AddFolderKeys(keys);
  keys.push_back(ClampedInt(kGeneral, "Results Delimiter", g.resultsDelimiter, 0, 3));
  // Choice-valued keys are held to the lists the options dialog offers: a value beyond them
  // would start no input source, title every object blank or never take DICOM data.
  keys.push_back(ClampedInt(kGeneral, "Input Device", g.inputDevice, 0, 7));
  keys.push_back(Bool(kGeneral, "Ask Positional Adjustment", g.askPositionalAdjustment));
  keys.push_back(Bool(kGeneral, "Auto Detect Resolution", g.autoDetectResolution));
  keys.push_back(Bool(kGeneral, "Auto Center Digitizing", g.autoCenterDigitizing));
  keys.push_back(Bool(kGeneral, "Show Hint Graphic", g.showHintGraphic));
  keys.push_back(Text(kGeneral, "Not Available", InvalidValueText));
  keys.push_back(Bool(kGeneral, "Load Linked Volumes", g.loadLinkedVolumes));
  keys.push_back(ClampedInt(kGeneral, "Object Title", ObjectTitleMode, 0, 3));
  keys.push_back(ClampedInt(kGeneral, "Patient Title", PatientTitleMode, 0, 6));
  keys.push_back(Int(kGeneral, "TPS Density", TPSGridDensity));
  keys.push_back(Int(kGeneral, "TPS Smoothness", TPSGridSmoothness));
  keys.push_back(Scaled(kGeneral, "TPS Margin", TPSGridMargin, 100));
  keys.push_back(Color(kGeneral, "TPS Color", TPSGridColor));
  keys.push_back(Int(kGeneral, "Mesh Default Units", MeshDefaultUnits));
  keys.push_back(Int(kGeneral, "Mesh Ambient Bake Views", AmbientOcclusionViews));
  keys.push_back(Bool(kGeneral, "Auto Correct Mesh Topology", AutoCorrectMeshTopology));
  keys.push_back(Int(kGeneral, "Mesh Back Style", MeshBackStyle));
  keys.push_back(Color(kGeneral, "Mesh Back Color", MeshBackColor));
  keys.push_back(MeshTransparentBrightnessKey());
  keys.push_back(Bool(kGeneral, "Dataset Locked Move Selected", LockedDatasetSelectedArea));
  keys.push_back(Bool(kGeneral, "DICOM Window Adjust", g.dicomWindowAdjust));
  keys.push_back(ClampedInt(kGeneral, "DICOM Patient Data", g.dicomPatientData, 0, 2));
  keys.push_back(Int(kGeneral, "Multiscan", g.multiscan));
  // The value 3 of this key is the one that MultiscanRule looks for.
  keys.push_back(Int(kGeneral, "Noise Reduction", MultiScanCombination));
  TShadowSettings& shadows = ShadowSettings;
  keys.push_back(Int(kGeneral, "ShadowMethod", shadows.shadowMethod));
  keys.push_back(Bool(kGeneral, "ShowShadows", shadows.showShadows));
  // Both shadow sizes are held to limits: a stored 8192 becomes 4096, and a filter size of 0
  // becomes 1.
  keys.push_back(ClampedInt(kGeneral, "ShadowMapSize", shadows.shadowMapSize, 512, 4096));
  keys.push_back(ClampedInt(kGeneral, "ShadowPCFfilterSize", shadows.shadowPCFfilterSize, 1, 5));
  // Must come after "Multiscan" and "Noise Reduction": any earlier, it would test the old values
  // and the number of scans just read could fall below three again.
  keys.push_back(MultiscanRule());
  keys.push_back(Number(kGeneral, "BMP Scale X", g.bmpScaleX, "0.###"));
  keys.push_back(Number(kGeneral, "BMP Scale Y", g.bmpScaleY, "0.###"));
  keys.push_back(FixedInt(kGeneral, "IconArea Width", layout.iconAreaWidth, 200, 1, 500));
  keys.push_back(FixedInt(kGeneral, "Console Height", layout.consoleHeight, 40, 40, 200));
  keys.push_back(MainWindowRectKey());
  // Below zero would keep one step while the commands take it as no undo.
  keys.push_back(ClampedInt(kGeneral, "Object Undo Levels", ObjectUndoLevels, 0, INT32_MAX));
  keys.push_back(Bool(kGeneral, "Volume Threshold OnLoad Auto", g.volumeThresholdOnLoadAuto));
  keys.push_back(Int(kGeneral, "Volume Threshold OnLoad Classes", g.volumeThresholdOnLoadClasses));
  // The lower limit keeps the scale above zero. A screen of 96 dots per inch has 96 / 25.4, about
  // 3.7795 pixels per millimetre, which four decimals can hold.
  keys.push_back(ClampedNumber(kGeneral, "ppmm", MonitorPixelsPerMM, "0.####", 0.01, 100.0));
  // The prefix keeps these names apart from other keys of the section, as in "Script Font Size".
  AddFontKeys(keys, kGeneral, "Script Font ", ScriptFont);
  AddPCAGroupKeys(keys);
  // Read here but left out of a full save, which so keeps the text already in the file.
  // WriteTransferFunctIniSettings stores the value on its own.
  keys.push_back({[](const IniFile& ini) {
                    GeneralSettings.defaultTransferFunction =
                        ini.ReadString(kGeneral, "Default Transfer Function",
                                       GeneralSettings.defaultTransferFunction);
                  },
                  [](IniFile&) {}});
  // The window positions are written along with this section, but a load through this list does
  // not bring them back.
  keys.push_back({[](const IniFile&) {}, [](IniFile& ini) { WriteWindowPositions(ini); }});
  return {kGeneral, std::move(keys)};
}
