/*
 * Checks how a measurement is compared with its norms and turned into text: choice of the norm by
 * age and sex, deviation class and colour, placeholders, display modes and the hint. Nearly all
 * tests share the variable sna, whose value is set directly through Measure, so the expected
 * deviation is simply (value - mean) / standard deviation. Norms are added per test, and patient
 * and dataset dates are changed to move the age.
 */
#include <memory>

#include <gtest/gtest.h>

#include "calc_fixture.h"
#include "document/patient/display_defaults.h"

namespace {

// A measurement "SNA" whose value is the x of landmark A in coordinate units, for a
// girl aged 10 years at the record date.
class VariableTexts : public ::testing::Test, public CalcFixture {
protected:
  VariableTexts()
  {
    patient.Sex = true;
    patient.DateOfBirth = 30000;
    set->DateTaken = 30000 + 10 * 365.2425;
    sna = Var("SNA", "X Coordinate", {L(0)});
  }

  // The value set on the dataset; the variable recomputes at the next request.
  void Measure(double value)
  {
    Set(0, value, 0);
    // Set alone changes just the dataset; the transfer carries the x over to the landmark that sna
    // reads.
    set->TransferTo();
  }
  static void AddNorm(std::vector<std::unique_ptr<TNormalValue>>& list, double from, double to,
                      double mean, double sd)
  {
    list.push_back(std::make_unique<TNormalValue>(TNormalValue{from, to, mean, sd}));
  }
  // The bar with "X" at 1-based position pos.
  static std::string Bar(size_t pos)
  {
    // The bar has 31 characters with the mean at position 16 and five characters per standard
    // deviation, so z = 1 falls on 21. pos must lie between 1 and 31.
    std::string bar = ".    :    :    |    :    :    .";
    bar[pos - 1] = 'X';
    return bar;
  }

  TXRVariable* sna = nullptr;
};

TEST_F(VariableTexts, NormsByAgeAndSex)
{
  AddNorm(sna->femaleNormals, 0, 10, 1, 1);
  AddNorm(sna->femaleNormals, 10, 20, 2, 1);
  AddNorm(sna->femaleNormals, 5, 30, 3, 1);
  AddNorm(sna->maleNormals, 0, 100, 4, 1);
  // Born on day 0, so that whole ages in days divide back exactly.
  patient.DateOfBirth = 0;
  set->DateTaken = 10 * 365.2425;
  Measure(2);
  sna->calcValue(set.get());
  // The next check stands on the boundary between two norms, so it needs an age of exactly 10. A
  // rounding error just below 10 would select a different norm.
  ASSERT_EQ((set->DateTaken - patient.DateOfBirth) / 365.2425, 10.0);
  EXPECT_EQ(sna->normalValue(set.get())->Mean, 2);  // start inclusive, first of overlaps
  set->DateTaken = patient.DateOfBirth + 20 * 365.2425;
  // At 20 the norm for 10 to 20 has ended, and the one for 5 to 30 takes over with mean 3.
  EXPECT_EQ(sna->normalValue(set.get())->Mean, 3);
  set->DateTaken = patient.DateOfBirth + 30 * 365.2425;
  EXPECT_EQ(sna->normalValue(set.get()), nullptr);  // end exclusive
  // Class 4 stands for "no usable deviation". It is also returned for a standard deviation of 0
  // and for a deviation too large for an integer.
  EXPECT_EQ(sna->zDeviate(set.get()), 4);
  EXPECT_EQ(sna->zDeviateFloatStr(set.get()), "");
  patient.Sex = false;
  EXPECT_EQ(sna->normalValue(set.get())->Mean, 4);
  set->parent = nullptr;
  EXPECT_EQ(sna->normalValue(set.get()), nullptr);
  EXPECT_EQ(sna->zDeviate(set.get()), 4);
  EXPECT_EQ(sna->TextDrawColor(set.get()), 0x000000u);
}

TEST_F(VariableTexts, DeviationClassesAndColours)
{
  AddNorm(sna->femaleNormals, 0, 100, 80, 2);
  struct Case {
    double value;
    int z;
    const char* zText;
    uint32_t colour;  // scheme "Blue - Red"
  };
  // The class is the deviation cut off towards zero: 3.7 gives 3, -0.9 gives 0 and -2.5 gives -2.
  // Values on both sides of the mean within one deviation thus share a class and a colour.
  const Case cases[] = {
      {87.4, 3, "3.7", 0x1C19D7}, {78.2, 0, "-0.9", 0xB67B2C},
      {75, -2, "-2.5", 0x61AEFD}, {82, 1, "1", 0xDFD0A4},
      {80, 0, "0", 0xB67B2C},     {2e12, 4, "999999999960", 0x000000},  // beyond the Integer range
  };
  for (const Case& c : cases) {
    Measure(c.value);
    EXPECT_EQ(sna->zDeviate(set.get()), c.z) << c.value;
    double z;
    // The text is read back and compared as a number, because a value such as 87.4 has no exact
    // binary form and may leave a tiny remainder in the digits.
    ASSERT_TRUE(TryTextToValue(sna->zDeviateFloatStr(set.get()), z));
    EXPECT_NEAR(z, std::stod(c.zText), 1e-9) << c.value;
    EXPECT_EQ(sna->TextDrawColor(set.get()), c.colour) << c.value;
  }
  sna->femaleNormals[0]->StDev = 0;
  Measure(81);
  EXPECT_EQ(sna->zDeviate(set.get()), 4);
  // (81 - 80) / 0 is infinite. The text shows that, while the class falls back to 4.
  EXPECT_EQ(sna->zDeviateFloatStr(set.get()), "INF");
}

TEST_F(VariableTexts, Placeholders)
{
  sna->textAfter = "mm (@m \xC2\xB1 @s) @z";
  Measure(83.5);
  sna->calcValue(set.get());
  // Without a norm the placeholders are replaced by nothing and the surrounding text stays.
  EXPECT_EQ(sna->expandText(false, set.get()), "mm ( \xC2\xB1 ) ");
  AddNorm(sna->femaleNormals, 0, 100, 80, 3.5);
  EXPECT_EQ(sna->expandText(false, set.get()), "mm (80 \xC2\xB1 3.5) 1");
  EXPECT_EQ(sna->Text(set.get(), -3), "83.5mm (80 \xC2\xB1 3.5) 1");
  // Mode 0 adds the name in front and the stars behind; 83.5 is exactly one deviation above 80 and
  // earns one star.
  EXPECT_EQ(sna->Text(set.get(), 0), "SNA:\t83.5mm (80 \xC2\xB1 3.5) 1\t*");

  sna->textBefore = "@g|@g";
  Measure(83.5);
  sna->calcValue(set.get());
  EXPECT_EQ(sna->expandText(true, set.get()), Bar(21) + "|@g");  // first only
  // Five deviations below the mean would land at 16 - 25 = -9, so the mark is held at the first
  // position.
  Measure(80 - 5 * 3.5);
  sna->calcValue(set.get());
  EXPECT_EQ(sna->expandText(true, set.get()), Bar(1) + "|@g");
  sna->textBefore = "no placeholders @";
  EXPECT_EQ(sna->expandText(true, set.get()), "no placeholders @");
}

TEST_F(VariableTexts, DisplayTextsAndTabulatedLines)
{
  AddNorm(sna->femaleNormals, 0, 100, 82, 3.5);
  Measure(84.2);
  // z = 0.63: "X" at 19, no stars.
  EXPECT_EQ(sna->Text(set.get(), 3), "SNA:\t" + Bar(19) + "\t84.2\t82\t3.5");
  EXPECT_EQ(sna->Text(set.get(), 1), "SNA:\t84.2\t82\t3.5");
  EXPECT_EQ(sna->Text(set.get(), 2), "SNA:\t" + Bar(19) + "\t84.2");
  Measure(74.5);
  // (74.5 - 82) / 3.5 is about -2.14, shown as a minus sign and two stars. The deviation of 0.63
  // above adds no star column at all.
  EXPECT_EQ(sna->Text(set.get(), 1), "SNA:\t74.5\t82\t3.5\t-**");
  Measure(84.26);
  EXPECT_EQ(sna->Text(set.get(), -1), "84.3");
  EXPECT_EQ(sna->Text(set.get(), -2), "84.26");
  EXPECT_EQ(sna->TextPlain(set.get(), -1), "84.3");
  EXPECT_EQ(sna->TextPlain(set.get(), 5), "84.26");
  sna->textBefore = "SNA = ";
  sna->textAfter = " deg";
  EXPECT_EQ(sna->Text(set.get(), -5), "SNA = 84.3 deg");

  Invalidate(0);
  set->TransferTo();
  // The bar keeps its empty column in front of "N/A", while the columns for mean and deviation are
  // dropped.
  EXPECT_EQ(sna->Text(set.get(), 3), "SNA:\t\tN/A");  // no value, so no norm
  EXPECT_EQ(sna->TextPlain(set.get(), -1), "N/A");
  sna->displayMode = 3;
  EXPECT_EQ(sna->Text(set.get(), -1), "");

  TXRVariable* label = Var("Skeletal", "Label");
  EXPECT_EQ(label->Text(set.get(), 3), "Skeletal");
  patient.SetID("00123");
  TXRVariable* id = Var("ID", "Patient ID");
  // The identifier is text and is not reformatted as a number, so its leading zeros survive each
  // display mode tried here.
  EXPECT_EQ(id->TextPlain(set.get(), -2), "00123");
  EXPECT_EQ(id->Text(set.get(), -3), "00123");
  EXPECT_EQ(id->Text(set.get(), 1), "ID:\t00123");
}

TEST_F(VariableTexts, Hint)
{
  TXRVariable* d = Var("A|B", "Distance1", {L(0), L(1)});
  d->pointFlags[0] = 1;
  AddNorm(d->femaleNormals, 0, 100, 80, 3.5);
  Set(0, 0, 0);
  Set(1, 835, 0);
  Calc(d);
  // The closing "|" ends the hint, so one inside the name is replaced by a backslash. The flag set
  // on the first reference appears as "[R]", and 835 units are 83.5, one deviation above the mean.
  EXPECT_EQ(d->HintText(set.get()),
            "Name: A\\B\r\n   z: 1\r\n   (Mean: 80 \xC2\xB1 3.5)\r\nType: Distance1"
            "\r\n   Point: [R] A\r\n   Point: B|");

  TXRVariable* pc = Var("pc", "Principal Component");
  pc->aux1 = 2.5;
  // The hint shows aux1 as entered, without the rounding used to pick the component. It is also
  // available before the variable has a value.
  EXPECT_EQ(pc->HintText(set.get()), "Name: pc\r\nType: Principal Component\r\n   PC: 2.5|");
}

}  // namespace
