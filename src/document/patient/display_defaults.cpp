/*
 * Holds the display settings as plain globals and gives them their start values through
 * ResetDisplayDefaults. The last definition calls that function during static initialisation. It
 * has to stay below the variables and the resource strings, because objects within one source file
 * are initialised in order of definition and the reset uses them all.
 */
#include "document/patient/display_defaults.h"

#include "framework/translation/resource_string.h"

std::string InvalidValueText;
bool AreaHandlesShown;
int32_t DatasetTitleMode;
int32_t PatientTitleMode;
int32_t AgeFormatMode;
int32_t DeviationDisplayMode;
bool AutoVTO;
std::array<std::string, 4> DeviationSchemeNames;
std::array<std::array<TColor, 8>, 4> DeviationColors;
int32_t DeviationColorScheme;
bool TPSGridsShown;
int32_t TPSGridDensity;
int32_t TPSGridSmoothness;
double TPSGridMargin;
TColor TPSGridColor;
float TPSGridAmount;
int32_t TPSGridSource;
bool AnalysisAlwaysFront;

namespace {
const ResourceString SSchemeCustom{"display_defaults.SSchemeCustom", "Custom"};
const ResourceString SSchemeGreenMagenta{"display_defaults.SSchemeGreenMagenta", "Green - Magenta"};
const ResourceString SSchemeBlueRed{"display_defaults.SSchemeBlueRed", "Blue - Red"};
const ResourceString SSchemeGreenRed{"display_defaults.SSchemeGreenRed", "Green - Red"};
}  // namespace

void ResetDisplayDefaults()
{
  // Classes -3, -2, -1, 0, 1, 2, 3 and 4 (no normative data).
  constexpr std::array<TColor, 8> greenMagenta = {0xC000C0, 0xFF00FF, 0x00CC00, 0x008000,
                                                  0x00CC00, 0xFF00FF, 0xC000C0, 0x000000};
  // Colours hold blue in the high byte and red in the low one: 0x1C19D7 at both ends is a red,
  // 0xB67B2C for class 0 a blue.
  constexpr std::array<TColor, 8> blueRed = {0x1C19D7, 0x61AEFD, 0xDFD0A4, 0xB67B2C,
                                             0xDFD0A4, 0x61AEFD, 0x1C19D7, 0x000000};
  constexpr std::array<TColor, 8> greenRed = {0x0000FF, 0xFF00FF, 0xFF0000, 0x008000,
                                              0xFF0000, 0xFF00FF, 0x0000FF, 0x000000};
  InvalidValueText = "N/A";
  AreaHandlesShown = false;
  DatasetTitleMode = 2;
  PatientTitleMode = 2;
  AgeFormatMode = 0;
  DeviationDisplayMode = 2;
  AutoVTO = false;
  // The texts are fetched at the moment of the reset and stored as plain strings. Their order must
  // match DeviationColors below, since both are indexed by the scheme number.
  DeviationSchemeNames = {SSchemeCustom.str(), SSchemeGreenMagenta.str(), SSchemeBlueRed.str(),
                          SSchemeGreenRed.str()};
  // The custom scheme starts as a copy of green and magenta.
  DeviationColors = {greenMagenta, greenMagenta, blueRed, greenRed};
  DeviationColorScheme = 2;
  TPSGridsShown = false;
  TPSGridDensity = 10;
  TPSGridSmoothness = 2;
  TPSGridMargin = 0.2;
  TPSGridColor = 0x800000;
  TPSGridAmount = 1.0f;
  TPSGridSource = 0;
  AnalysisAlwaysFront = true;
}

namespace {
// Start values are in place before any window or settings code runs.
const bool displayDefaultsInitialised = (ResetDisplayDefaults(), true);
}  // namespace
