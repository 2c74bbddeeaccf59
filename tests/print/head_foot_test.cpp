#include "print/head_foot.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

THeadFootData Patient()
{
  THeadFootData d;
  d.id = "P7";
  d.name = "Ann Lee";
  d.comments = "before";
  d.dateTaken = "03/02/2024";
  d.birthDate = "01/05/2010";
  d.age = "13y 9m";
  d.sex = "Female";
  d.page = 3;
  return d;
}

TEST(HeadFoot, CodesEscapesAndPlainText)
{
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Page @p of the report", "Page 3 of the report"},
      {"@i@n", "P7Ann Lee"},
      {"@n - @c - @a", "Ann Lee - before - 13y 9m"},
      {"@d / @b / @s", "03/02/2024 / 01/05/2010 / Female"},
      {"\\@p", "@p"},
      {"a\\@b", "a@b"},
      {"50 \\@ 2", "50 @ 2"},
      {"\\\\@n", "\\@n"},
      {"@x", "@x"},
      {"@P", "@P"},
      {"ends in @", "ends in @"},
      {"@@p", "@3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHeadFoot(c.in, Patient()), c.out) << c.in;
}

TEST(HeadFoot, MissingDataLeavesEmptyFieldsAndOnlyThePageDiffers)
{
  THeadFootData none;
  none.name = "Ann Lee";
  EXPECT_EQ(ParseHeadFoot("@n - @c", none), "Ann Lee - ");
  none.page = 12;
  EXPECT_EQ(ParseHeadFoot("[@i@s@a] @p", none), "[] 12");

  THeadFootData one = Patient(), two = Patient();
  one.page = 1;
  two.page = 2;
  EXPECT_EQ(ParseHeadFoot("@n p@p", one), "Ann Lee p1");
  EXPECT_EQ(ParseHeadFoot("@n p@p", two), "Ann Lee p2");
}

// An 800 x 600 view on an A4 landscape sheet less half-inch margins at 300 dots per inch:
// the area is 3208 x 2181 pixels; the height limits (scale 2181 / 600 = 3.635), the picture
// is 2908 wide and sits round((3208 - 2908) / 2) = 150 from the left. A wide view on a
// portrait area spans the width and is centred vertically.
TEST(HeadFoot, PictureFitsTheAreaCentred)
{
  const TPictureFit landscape = FitPicture(3208, 2181, 800, 600);
  EXPECT_DOUBLE_EQ(landscape.offsetX, 150);
  EXPECT_DOUBLE_EQ(landscape.offsetY, 0);
  const TPictureFit portrait = FitPicture(2181, 3208, 1000, 100);
  EXPECT_DOUBLE_EQ(portrait.offsetX, 0);
  EXPECT_DOUBLE_EQ(portrait.offsetY, std::nearbyint((3208 - 218.1) / 2));
  const TPictureFit empty = FitPicture(100, 100, 0, 0);
  EXPECT_DOUBLE_EQ(empty.offsetX + empty.offsetY, 0);
}

}  // namespace
