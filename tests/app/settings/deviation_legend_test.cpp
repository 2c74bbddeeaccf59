/*
 * Checks the seven legend colours: display modes 0 and 2 give the same row, mirrored around its
 * middle entry, while mode 1 gives only zeros. The display variables are global, so they are reset
 * before and after.
 */
#include "app/settings/deviation_legend.h"

#include <gtest/gtest.h>

#include "document/patient/display_defaults.h"

namespace {

TEST(DeviationLegend, GradedColoursUnlessDeviationsAreNotGraded)
{
  ResetDisplayDefaults();
  DeviationColorScheme = 3;
  const std::array<TColor, 7> graded{0x0000FF, 0xFF00FF, 0xFF0000, 0x008000,
                                     0xFF0000, 0xFF00FF, 0x0000FF};
  for (int mode : {0, 2}) {
    DeviationDisplayMode = mode;
    EXPECT_EQ(DeviationLegendColors(), graded) << mode;
  }
  DeviationDisplayMode = 1;
  EXPECT_EQ(DeviationLegendColors(), (std::array<TColor, 7>{}));  // seven times black
  EXPECT_EQ(DeviationLegendSquareTop(2, 16), 34);
  ResetDisplayDefaults();
}

}  // namespace
