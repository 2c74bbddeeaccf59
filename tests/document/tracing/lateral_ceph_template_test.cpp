// The shipped "Lateral ceph" template, read as the program reads it, measured on a dataset
// whose every value was worked out by hand.

#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "document/analysis/xr_analysis.h"
#include "document/elements/area_protocol.h"
#include "document/measure/drawing.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/files/streams.h"

namespace {

const std::string kFile = std::string(MORVANE_SHIPPED_DATA) + "/Templates/Lateral ceph.qxrx";

const std::vector<std::string> kLandmarks = {
    "S",      "N",       "Or", "Po",  "ANS", "PNS", "A",  "U1 tip",   "U1 apex",
    "L1 tip", "L1 apex", "B",  "Pog", "Gn",  "Me",  "Go", "OP molar", "OP premolar"};
const std::vector<std::string> kMeasurements = {"SNA",  "SNB",   "ANB",          "SN-MP", "FMA",
                                                "IMPA", "U1-SN", "Interincisal", "Wits"};

std::vector<std::string> Names(const TElementOwnList& list)
{
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e->name);
  return names;
}

TXRVariable& Measurement(TXRayType& t, const std::string& name)
{
  auto* v = dynamic_cast<TXRVariable*>(t.FindElement(name, xrVariable));
  if (!v) throw std::runtime_error("no measurement " + name);
  return *v;
}

class LateralCeph : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(type.ReadFromQXRXFile(kFile)); }
  TXRayType type;
};

TEST_F(LateralCeph, HoldsTheLandmarksProfileMeasurementsAnalysisProtocolAndDrawing)
{
  EXPECT_EQ(ReadName(kFile), "Lateral ceph");
  EXPECT_EQ(type.name, "Lateral ceph");
  EXPECT_EQ(type.skippedElementBlocks, 0);
  EXPECT_EQ(Names(type.DigPoints), kLandmarks);
  EXPECT_EQ(Names(type.DigSnakes), std::vector<std::string>{"Soft tissue profile"});
  EXPECT_GE(type.DigSnakeAt(0)->activePoints.size(), 10u);
  EXPECT_EQ(Names(type.Variables), kMeasurements);
  for (const auto& e : type.Variables) {
    auto& v = static_cast<TXRVariable&>(*e);
    for (int i = 0; i < v.NumberOfPoints(); ++i)
      EXPECT_NE(v.points[static_cast<size_t>(i)], nullptr) << v.name << " slot " << i;
  }

  ASSERT_EQ(type.Analyses.size(), 1u);
  auto& analysis = static_cast<TXRAnalysis&>(*type.Analyses[0]);
  EXPECT_EQ(analysis.name, "Lateral ceph");
  std::vector<TXRayElement*> variables;
  for (const auto& v : type.Variables) variables.push_back(v.get());
  EXPECT_EQ(analysis.points, variables);
  std::vector<TXRayElement*> drawings;
  for (const auto& d : type.Xgraphics) drawings.push_back(d.get());
  EXPECT_EQ(analysis.anGraphics, drawings);
  EXPECT_GE(drawings.size(), 10u);
  // Each drawing is complete on the template's own tracing.
  for (const auto& d : type.Xgraphics) {
    auto& drawing = static_cast<TXRGraphic&>(*d);
    EXPECT_TRUE(drawing.AllPointsValidEx()) << drawing.name;
  }

  // The protocol digitizes every landmark once and then the profile.
  ASSERT_EQ(type.Protocols.size(), 1u);
  auto& protocol = static_cast<TXRProtocol&>(*type.Protocols[0]);
  std::map<TXRayElement*, int> asked;
  for (TXRayElement* e : protocol.points) ++asked[e];
  EXPECT_EQ(protocol.points.size(), kLandmarks.size() + 1);
  for (const auto& p : type.DigPoints) EXPECT_EQ(asked[p.get()], 1) << p->name;
  EXPECT_EQ(protocol.points.back(), type.DigSnakeAt(0));
}

// Written back by the program, the template section is the file's own, byte for byte: the
// file holds nothing the program would not read or would write otherwise.
TEST_F(LateralCeph, IsInTheProgramsOwnFormat)
{
  const std::string file = ReadWholeFile(kFile);
  const size_t start = file.find("\t<template ");
  const size_t end = file.find("\t</template>\n");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  MemoryStream written;
  type.SaveToQXRXFile(written, 1);
  EXPECT_EQ(written.Bytes(), file.substr(start, end + 13 - start));
}

// The published norms (sources in the template's comments): Steiner 1953 for SNA, SNB,
// ANB, SN-MP and the interincisal angle; Tweed 1946 and 1954 for FMA and IMPA; Riolo et
// al. 1974 for U1-SN; Jacobson 1975 for Wits (0 mm in women, -1 mm in men).
TEST_F(LateralCeph, NormsAreThePublishedOnesForBothSexesAndEveryAge)
{
  struct TNorm {
    const char* name;
    double female, male, sd;
  };
  const TNorm norms[] = {
      {"SNA", 82, 82, 2},     {"SNB", 80, 80, 2},
      {"ANB", 2, 2, 2},       {"SN-MP", 32, 32, 5},
      {"FMA", 25, 25, 5},     {"IMPA", 90, 90, 5},
      {"U1-SN", 103, 103, 6}, {"Interincisal", 130, 130, 6},
      {"Wits", 0, -1, 1.8},
  };
  for (const TNorm& n : norms) {
    TXRVariable& v = Measurement(type, n.name);
    for (const auto& [list, mean] :
         {std::pair{&v.femaleNormals, n.female}, std::pair{&v.maleNormals, n.male}}) {
      ASSERT_EQ(list->size(), 1u) << n.name;
      const TNormalValue& norm = *list->front();
      EXPECT_DOUBLE_EQ(norm.Mean, mean) << n.name;
      EXPECT_DOUBLE_EQ(norm.StDev, n.sd) << n.name;
      EXPECT_EQ(norm.StartAge, 0) << n.name;
      EXPECT_GE(norm.EndAge, 100) << n.name;
    }
  }
}

// A tracing at simple coordinates (tenths of a millimetre, x forward, y down, the patient
// facing right), each value worked out by hand:
//   S (0, 0), N (700, 0): S-N runs straight forward.
//   A (620, 560): N->A = (-80, 560) leans atan(80/560) = atan(1/7) = 8.1301 deg back from
//     straight down, so SNA = 90 - 8.1301 = 81.8699.
//   B (500, 1000): N->B = (-200, 1000) leans atan(1/5) = 11.3099 back, SNB = 78.6901.
//   ANB = SNA - SNB = 3.1798.
//   Go (0, 900), Gn (750, 1150): Go->Gn = (750, 250) falls atan(1/3) = 18.4349 below the
//     forward direction of S-N, so SN-MP = 18.4349.
//   Po (-100, 300), Or (600, 200): Po->Or = (700, -100) rises atan(1/7) = 8.1301; Me (600,
//     1200): Go->Me = (600, 300) falls atan(1/2) = 26.5651; FMA = 8.1301 + 26.5651 =
//     34.6952.
//   L1 apex (580, 1110), tip (680, 810): the axis rises atan(3) = 71.5651 above forward;
//     Me->Go points back and up at 180 - 26.5651 = 153.4349; IMPA, the angle behind the
//     incisor, = 153.4349 - 71.5651 = 81.8699.
//   U1 apex (600, 500), tip (700, 800): the axis leans atan(1/3) = 18.4349 forward of
//     straight down; the angle between it and the backward S-N ray, behind and below the
//     incisor, U1-SN = 90 + 18.4349 = 108.4349.
//   The lower axis leans atan(1/3) forward of straight up, the upper one as much forward
//     of straight down, so the angle behind the crowns is 180 - 2 x 18.4349 = 143.1301.
//   OP molar (300, 780), OP premolar (500, 830): the occlusal plane runs along (200, 50),
//     length sqrt(42500) = 206.1553. A - B = (120, -440); its part along the plane is
//     (120 x 200 - 440 x 50) / 206.1553 = 2000 / 206.1553 = 9.7014 tenths: AO lies
//     0.9701 mm ahead of BO, Wits = 0.9701.
TEST_F(LateralCeph, MeasuresAHandWorkedTracing)
{
  const std::map<std::string, std::array<double, 2>> at = {
      {"S", {0, 0}},          {"N", {700, 0}},          {"Or", {600, 200}},
      {"Po", {-100, 300}},    {"ANS", {730, 420}},      {"PNS", {200, 430}},
      {"A", {620, 560}},      {"U1 tip", {700, 800}},   {"U1 apex", {600, 500}},
      {"L1 tip", {680, 810}}, {"L1 apex", {580, 1110}}, {"B", {500, 1000}},
      {"Pog", {640, 1080}},   {"Gn", {750, 1150}},      {"Me", {600, 1200}},
      {"Go", {0, 900}},       {"OP molar", {300, 780}}, {"OP premolar", {500, 830}}};
  TXRay dataset;
  dataset.xRType = &type;
  dataset.InitializeType();
  ASSERT_EQ(dataset.Points.size(), kLandmarks.size());
  for (size_t i = 0; i < kLandmarks.size(); ++i) {
    const auto& [x, y] = at.at(kLandmarks[i]);
    dataset.Points[i]->SetXYZ(x, y, 0);
  }
  dataset.TransferTo();

  const std::pair<const char*, double> expected[] = {
      {"SNA", 81.8699},    {"SNB", 78.6901},           {"ANB", 3.1798},
      {"SN-MP", 18.4349},  {"FMA", 34.6952},           {"IMPA", 81.8699},
      {"U1-SN", 108.4349}, {"Interincisal", 143.1301}, {"Wits", 0.9701},
  };
  for (const auto& [name, value] : expected) {
    TXRVariable& v = Measurement(type, name);
    v.MakeDirty();
    v.calcValue(&dataset);
    ASSERT_TRUE(v.GetValid()) << name;
    EXPECT_NEAR(std::stod(v.GetValue()), value, 1e-4) << name;
  }
}

}  // namespace
