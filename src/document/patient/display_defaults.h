#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/graphics/colour_conversions.h"

// Program-wide display settings of the document model. They hold their start values
// until the settings reader overwrites them; the options dialog and a few view
// commands change them while the program runs.

extern std::string InvalidValueText;  // "N/A": a measurement that cannot be calculated
extern bool AreaHandlesShown;  // False
extern int32_t DatasetTitleMode;  // 2: age at dataset
extern int32_t PatientTitleMode;  // 2: "ID - Name"
extern int32_t AgeFormatMode;  // 0: years:months
extern int32_t DeviationDisplayMode;  // 2: colours and asterisks
extern bool AutoVTO;  // False
extern std::array<std::string, 4> DeviationSchemeNames;
// Colour of each deviation class -3..4 (index class + 3) for each scheme.
extern std::array<std::array<TColor, 8>, 4> DeviationColors;
extern int32_t DeviationColorScheme;  // 2: "Blue - Red"
extern bool TPSGridsShown;  // False
extern int32_t TPSGridDensity;  // 10
extern int32_t TPSGridSmoothness;  // 2
extern double TPSGridMargin;  // 0.2
extern TColor TPSGridColor;  // 0x800000 (navy)
extern float TPSGridAmount;  // 1.0
extern int32_t TPSGridSource;  // 0: consensus shape of the template
extern bool AnalysisAlwaysFront;  // True

// Restores every variable above to its start value.
void ResetDisplayDefaults();
