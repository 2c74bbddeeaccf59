// The extended report's datasets, measurement table and page geometry, checked against
// figures worked by hand from the report's layout rules.

// clang-format off
// Before anything that may pull Qt, whose keyword macros clash with the kinds table.
#include "document/measure/variable_kinds.h"
// clang-format on

#include <gtest/gtest.h>

#include <memory>

#include "document/analysis/xr_analysis.h"
#include "document/elements/tracing_windows.h"
#include "document/elements/value_text.h"
#include "document/measure/variable.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "print/report/ext_report_data.h"
#include "print/report/ext_report_geometry.h"

namespace {

// Two templates "A" and "B", each with one landmark, and a patient whose datasets use
// them in a given order.
class ExtReportDataTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetDisplayDefaults();
    savedFormat_ = ValueFormatSettings;
    ValueFormatSettings = TFormatSettings{};
    InstallTracingWindows({});
    for (const char* name : {"A", "B"}) {
      auto type = std::make_unique<TXRayType>();
      type->name = name;
      type->AddElement("P", xrDigPoint);
      type->RebuildWorkingCopies();
      types_.push_back(std::move(type));
    }
    patient_.Sex = true;
    patient_.DateOfBirth = 30000;
  }
  void TearDown() override
  {
    while (patient_.ChildCount() > 0) patient_.DeleteChildbyRef(patient_.Child(0));
    while (other_.ChildCount() > 0) other_.DeleteChildbyRef(other_.Child(0));
    types_.clear();
    InstallTracingWindows({});
    ValueFormatSettings = savedFormat_;
  }
  TXRay* Add(TQXPatient& patient, size_t type, double x = 0)
  {
    auto* dataset = static_cast<TXRay*>(patient.AddChild(&NewRecord<TXRay>));
    dataset->xRType = types_[type].get();
    dataset->InitializeType();
    dataset->DateTaken = 30000 + 10 * 365.2425;
    dataset->Points.at(0)->SetXYZ(x, 0, 0);
    return dataset;
  }
  // An analysis of template A: "Label" (a label), "X" (x of the landmark, norm 10 +- 2),
  // "Free" (the same without norm) and "Hidden" (not in the text analysis).
  TXRAnalysis* Analysis()
  {
    TXRayType& t = *types_[0];
    auto variable = [&t](const char* name, const char* kind) {
      t.AddElement(name, xrVariable);
      auto* v = static_cast<TXRVariable*>(t.FindElement(name, xrVariable));
      v->SetKind(VarKindOfName(kind));
      if (std::string(kind) != "Label") v->SetRef(0, t.DigPointAt(0));
      v->numFormat = "0.0";
      return v;
    };
    TXRVariable* label = variable("Label", "Label");
    TXRVariable* x = variable("X", "X Coordinate");
    x->femaleNormals.push_back(std::make_unique<TNormalValue>(TNormalValue{0, 100, 10, 2}));
    TXRVariable* free = variable("Free", "X Coordinate");
    TXRVariable* hidden = variable("Hidden", "X Coordinate");
    hidden->displayMode = 3;
    t.AddElement("Main", xrAnalysis);
    auto* a = static_cast<TXRAnalysis*>(t.FindElement("Main", xrAnalysis));
    a->points = {label, x, free, hidden};
    return a;
  }

  TQXPatient patient_, other_;
  std::vector<std::unique_ptr<TXRayType>> types_;
  TFormatSettings savedFormat_;
};

TEST_F(ExtReportDataTest, DatasetsFollowTheViewOptionAndTheFirstTemplate)
{
  TXRay* a1 = Add(patient_, 0);
  Add(patient_, 1);
  TXRay* a2 = Add(patient_, 0);
  Add(patient_, 1);
  TXRay* a3 = Add(patient_, 0);
  TXRay* hidden = Add(patient_, 0);
  hidden->SetVisible(false);
  TXRay* o1 = Add(other_, 0);
  TXRay* o2 = Add(other_, 0);
  const std::vector<TQXPatient*> open{&patient_, &other_};

  const TExtReportDatasets first4 = GetXRaysForExt(&patient_, a2, open, 1);
  EXPECT_EQ(first4.count, 3);
  EXPECT_EQ(first4.datasets, (std::array<TRadiograph*, 4>{a1, a2, a3, nullptr}));

  const TExtReportDatasets others = GetXRaysForExt(&patient_, a2, open, 2);
  EXPECT_EQ(others.count, 4);
  EXPECT_EQ(others.datasets, (std::array<TRadiograph*, 4>{a1, a2, a3, o1}));
  (void)o2;

  EXPECT_EQ(GetXRaysForExt(&patient_, a2, open, 0).datasets[0], a2);
  EXPECT_EQ(GetXRaysForExt(&patient_, hidden, open, 0).count, 0);
  EXPECT_EQ(GetXRaysForExt(nullptr, a2, open, 1).count, 0);
  patient_.isTemplate = true;
  EXPECT_EQ(GetXRaysForExt(&patient_, a2, open, 1).count, 0);
}

// Two datasets, x = 5.5 and 11.9: the first lies two deviations and a bit below the norm
// (10 +- 2, z = -2.25: marks "-**"), the second within one deviation (z = 0.95: none).
TEST_F(ExtReportDataTest, TheTableHoldsNamesValuesNormsAndMarksPerDataset)
{
  TXRAnalysis* analysis = Analysis();
  TXRay* d1 = Add(patient_, 0, 5.5);
  TXRay* d2 = Add(patient_, 0, 11.9);
  d1->currentAnalysis = analysis;
  TExtReportDatasets report;
  report.datasets = {d1, d2, nullptr, nullptr};
  report.count = 2;
  const TExtAnalData data = GetExtAnalData(report);
  ASSERT_EQ(data.size(), 13u);
  for (const auto& row : data) ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(data[0], (std::vector<std::string>{"Label", "X", "Free"}));
  EXPECT_EQ(data[11], (std::vector<std::string>{"Label", "X Coordinate", "X Coordinate"}));
  EXPECT_EQ(data[12], (std::vector<std::string>{"1", "1", "1"}));
  // Dataset 1: plain value, shown value, mean, deviation, marks.
  EXPECT_EQ(data[1][1], "5.5");
  EXPECT_EQ(data[2][1], "5.5");
  EXPECT_EQ(data[3][1], "10.0");
  EXPECT_EQ(data[4][1], "2.0");
  EXPECT_EQ(data[5][1], "-**");
  // Without a norm only the value.
  EXPECT_EQ(data[2][2], "5.5");
  EXPECT_EQ(data[3][2], "");
  EXPECT_EQ(data[5][2], "");
  // Dataset 2 within the norm: no marks.
  EXPECT_EQ(data[6][1], "11.9");
  EXPECT_EQ(data[7][1], "11.9");
  EXPECT_EQ(data[8][1], "10.0");
  EXPECT_EQ(data[10][1], "");

  d1->currentAnalysis = nullptr;
  EXPECT_TRUE(GetExtAnalData(report).empty());
  EXPECT_TRUE(GetExtAnalData(TExtReportDatasets{}).empty());
}

TEST(ExtReportText, HeadingsSplitAtMarkersAndFootersTakeThePage)
{
  EXPECT_EQ(ExtAnalParseHeading("First@#@#Last"), (std::vector<std::string>{"First", "", "Last"}));
  EXPECT_EQ(ExtAnalParseHeading(""), (std::vector<std::string>{""}));
  EXPECT_EQ(ExtAnalParseHeading("Dr. Doe@#Orthodontic Office"),
            (std::vector<std::string>{"Dr. Doe", "Orthodontic Office"}));
  EXPECT_EQ(ExtPageText("@p/@p", 3), "3/3");
  EXPECT_EQ(ExtPageText("Your Name   -   Page: @p", 12), "Your Name   -   Page: 12");
  EXPECT_EQ(ExtPageText("@P @", 2), "@P @");
}

// At 254 pixels per inch a pixel is a tenth of a millimetre, so the rows' heights read
// directly in millimetres: the variable graph with two datasets and the defaults (4 mm
// bars, 50 % spacing) is 14 mm high, with room for four bars 26 mm; the dataset graph
// (5 mm bars) 10 mm.
TEST(ExtReportGeometry, GraphRowsMeasureAsTheLayoutGives)
{
  const TExtVarGraph two = ExtVarGraphGeometry(0, 1300, 2, 3, 4, 50, 50, false, 254);
  EXPECT_EQ(two.barH, 40);
  EXPECT_EQ(two.gap, 20);
  EXPECT_EQ(two.pad, 20);
  EXPECT_EQ(two.rowH, 140);
  EXPECT_EQ(ExtVarGraphGeometry(0, 1300, 1, 3, 4, 50, 50, true, 254).rowH, 260);
  // 1300 / 13 = 100 a unit: names 500 wide, the scale 800 wide over 7 deviations.
  EXPECT_EQ(two.unit, 100);
  EXPECT_EQ(two.xG, 500);
  EXPECT_EQ(two.xMid, 900);
  EXPECT_EQ(two.sdW, 114);

  const TExtXRayGraph xr = ExtXRayGraphGeometry(0, 1300, 1, 2, 5, 50, 254);
  EXPECT_EQ(xr.rowH, 100);
  EXPECT_EQ(xr.groupW, 400);
  EXPECT_EQ(xr.xG, 500);  // one dataset: groups for two, the right one empty
  EXPECT_EQ(xr.Centre(0), 700);
  EXPECT_EQ(xr.sdW, 80);

  EXPECT_DOUBLE_EQ(ExtGraphZ(20, 10, 2, 3), 3.5);
  EXPECT_DOUBLE_EQ(ExtGraphZ(10, 10, 2, 3), 0);
  EXPECT_DOUBLE_EQ(ExtGraphZ(7, 10, 2, 3), -1.5);
  EXPECT_DOUBLE_EQ(ExtGraphZ(12, 10, 0, 2), -2.5);
}

TEST(ExtReportGeometry, PagesTablesAndHeaderBlocks)
{
  // A4 at 300 pixels per inch with the default margins.
  EXPECT_EQ(ExtPageMargins({0.39, 0.79, 0.39, 0.79, 0.2, 0.2}, 300, 300, 2480, 3508),
            (TExtMargins{117, 237, 2363, 3271, 60, 3448}));
  // One dataset takes the units of two and leaves a third of the width empty.
  const TExtTableColumns one = ExtMeasColumns(0, 1200, 1);
  EXPECT_EQ(one.unit, 100);
  EXPECT_EQ(one.x0, 400);
  EXPECT_EQ(one.xEnd, 800);
  EXPECT_EQ(ExtMeasColumns(0, 2000, 4).xEnd, 2000);

  const TExtHeaderLayout rows = ExtHeaderBlocks(1, 3, 0, 1000, 60, 20);
  EXPECT_EQ(rows.rows, 2);
  EXPECT_EQ(rows.blocks[2].row, 1);
  EXPECT_EQ(rows.blocks[2].boxLeft, 0);
  EXPECT_EQ(rows.blocks[1].boxLeft, 500);
  EXPECT_EQ(rows.blocks[1].textLeft, 560);
  EXPECT_EQ(rows.blocks[1].textRight, 980);
  const TExtHeaderLayout single = ExtHeaderBlocks(0, 1, 0, 1000, 60, 20);
  EXPECT_EQ(single.blocks[0].textLeft, 0);
  EXPECT_EQ(single.blocks[0].textRight, 980);
}

// The report window: a page and half an inch round it fit a 600 x 800 display; the
// scroll bar spans four pages with their quarter-inch gaps in percent of a page.
TEST(ExtReportGeometry, PreviewShowsWholePagesAndScrollsByPercent)
{
  const TExtPreviewMapping whole = ExtPreviewMapping(false, 2480, 3508, 300, 300, 600, 800);
  EXPECT_DOUBLE_EQ(whole.scale, 800.0 / 3808);
  EXPECT_EQ(whole.px, 188);
  EXPECT_EQ(whole.py, 150);
  const TExtPreviewMapping width = ExtPreviewMapping(true, 2480, 3508, 300, 300, 600, 800);
  EXPECT_DOUBLE_EQ(width.scale, 600.0 / 2480);
  EXPECT_EQ(width.px, 0);
  const TExtScrollRange range = ExtScrollRange(4, 3508, 300, 150, 3808);
  EXPECT_EQ(range.maximum, 304);
  EXPECT_EQ(range.large, 109);
  EXPECT_EQ(range.small, 10);
}

}  // namespace
