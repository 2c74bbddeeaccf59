#include "app/settings/settings_values.h"

#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "framework/translation/translation.h"
#include "image/record/raw_image.h"
#include "volume/render/volume_render_settings.h"

TGeneralSettings GeneralSettings;
TSettingsFont ScriptFont;
std::array<TPCAGroupMarker, 10> PCAGroupMarkers;
TMainWindowLayout MainWindowLayout;
TPrintSettings PrintSettings;
TExtAnalysisSettings ExtAnalysisSettings;
TOfficeExportSettings OfficeExportSettings;
TViewSettings ViewSettings;
TView3DSettings View3DSettings;
TPdfExportSettings PdfExportSettings;
TRadiographSettings RadiographSettings;
std::vector<TDigitizerEntry> Digitizers;
std::string DigitizerInUse;
bool EditorShowSpaceCharacter = false;
std::vector<std::string> StartupScripts;

const std::array<const char*, 7> MarkerShapeNames{"Cross",    "Square",      "Circle", "Diamond",
                                                  "Triangle", "InvTriangle", "Dot"};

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

// Group markers of the shape-statistics views: shapes by name order of the groups,
// colours from the start of the label colour list.
void ResetPCAGroupMarkers()
{
  constexpr std::array<int32_t, 10> shapes{2, 2, 6, 1, 1, 4, 4, 3, 3, 5};
  constexpr std::array<TColor, 10> colors{0xE3CEA6, 0xB4781F, 0x8ADFB2, 0x2CA033, 0x999AFB,
                                          0x1C1AE3, 0x6FBFFD, 0x007FFF, 0xD6B2CA, 0x9A3D6A};
  for (size_t i = 0; i < PCAGroupMarkers.size(); ++i) {
    PCAGroupMarkers[i] = TPCAGroupMarker{};
    PCAGroupMarkers[i].shape = shapes[i];
    PCAGroupMarkers[i].color = ColorToRGBTriple(colors[i]);
    PCAGroupMarkers[i].lineColor = ColorToRGBTriple(0x000000);
  }
}

}  // namespace

void ResetSettingsValues()
{
  GeneralSettings = TGeneralSettings{};
  GeneralSettings.languageSetting = LanguageCode;
  GeneralSettings.updateCheckDate = Now() - 30;
  ScriptFont = TSettingsFont{"Courier New", 11, 1, false, false};
  ResetPCAGroupMarkers();
  MainWindowLayout = TMainWindowLayout{};
  PrintSettings = TPrintSettings{};
  ExtAnalysisSettings = TExtAnalysisSettings{};
  OfficeExportSettings = TOfficeExportSettings{};
  ViewSettings = TViewSettings{};
  InterpolatePixels = false;
  View3DSettings = TView3DSettings{};
  IsolinesShow = true;
  SliceGradientsShow = false;
  PdfExportSettings = TPdfExportSettings{};

  const TFormatSettings userFormat = DefaultLocaleFormatSettings();
  RadiographSettings = TRadiographSettings{};
  RadiographSettings.defaultDOB = DateToStr(EncodeDate(2000, 1, 1), userFormat);
  RadiographSettings.defaultDateTaken = DateToStr(Date(), userFormat);
  RadiographSettings.defaultFile = UserDataFolder + "Sample.xml";

  Digitizers.assign(BuiltInDigitizers.begin(), BuiltInDigitizers.end());
  DigitizerInUse = BuiltInDigitizers[0].name;
  EditorShowSpaceCharacter = false;
  StartupScripts.clear();
}
