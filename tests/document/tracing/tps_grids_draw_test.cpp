// Deformation grids drawn by the current dataset on a 2D canvas, checked by pixels, and
// in an OpenGL view while the scene recorder records.

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../../render/primitives/primitive_test_fixture.h"
#include "document/elements/tracing_windows.h"
#include "document/measure/shape_model.h"
#include "document/patient/display_defaults.h"
#include "document/support/canvas_test.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "render/recorder/vdraw_canvas.h"
#include "support/fixed_tracing_context.h"

namespace {

// Grid ink: full green, red and blue at most a quarter of white (anti-aliased edges).
bool Grid(uint32_t px)
{
  return (px & 0xFF00u) == 0xFF00u && ((px >> 16) & 0xFFu) <= 0x40u && (px & 0xFFu) <= 0x40u;
}

// A template of four landmarks; datasets with them at the corners of [20, 80] x [20, 60]
// moved by dx.
std::unique_ptr<TXRayType> Template(const std::string& name)
{
  auto t = std::make_unique<TXRayType>();
  t->name = name;
  for (size_t i = 0; i < 4; ++i) t->AddElement("L" + std::to_string(i), xrDigPoint);
  t->RebuildWorkingCopies();
  return t;
}
std::unique_ptr<TXRay> Dataset(TXRayType& t, double dx)
{
  auto d = std::make_unique<TXRay>();
  d->xRType = &t;
  d->InitializeType();
  const double corners[4][2] = {{20, 20}, {80, 20}, {20, 60}, {80, 60}};
  for (size_t i = 0; i < 4; ++i) {
    d->Points[i]->is3D = false;
    d->Points[i]->SetXYZ(corners[i][0] + dx, corners[i][1], 0);
  }
  return d;
}

// Makes d the current record with one 2 x 2 grid of thickness 2 and its landmarks selected.
void AddGrid(TXRay& d)
{
  TTPSGridRec g;
  g.squareLines = false;
  g.numOfLinesX = 2;
  g.numOfLinesY = 2;
  g.numOfPoints = 3;
  g.color = 0x00FF00;
  g.thickness = 2;
  d.arrayTPSGrids = {g};
  d.SetCurrent(true);
  d.SelectAll();
}

class GridCanvas : public CanvasTest {
protected:
  void SetUp() override
  {
    CanvasUnitScale = 1;
    InstallTracingWindows({.context = &context_});
    NewPicture(120, 100);
    TPSGridsShown = true;
    TPSGridSource = 1;
    TPSGridMargin = 0;
    TPSGridAmount = 1;
  }
  void TearDown() override
  {
    InstallTracingWindows({});
    ResetDisplayDefaults();
  }

  void Draw(TXRay& d)
  {
    AddGrid(d);
    d.Draw(&canvas_, -1, {0, 0, 1});
  }

  TFixedTracingContext context_;
};

TEST_F(GridCanvas, GridFollowsTheSplineByTheAmount)
{
  struct Case {
    double amount;
    int left;  // x of the lines of constant x
  };
  for (const Case c : {Case{1.0, 30}, Case{0.0, 20}, Case{0.5, 25}, Case{2.0, 40}}) {
    SCOPED_TRACE(c.amount);
    NewPicture(120, 100);
    TPSGridAmount = float(c.amount);
    auto t = Template("Shape");
    auto ref = Dataset(*t, 0);
    auto d = Dataset(*t, 10);
    context_.reference = ref.get();
    Draw(*d);
    EXPECT_TRUE(Grid(Px(c.left, 40)));
    EXPECT_TRUE(Grid(Px(c.left + 60, 40)));
    EXPECT_TRUE(Grid(Px(c.left + 30, 20)));
    EXPECT_TRUE(Grid(Px(c.left + 30, 60)));
    EXPECT_FALSE(Grid(Px(c.left + 30, 40)));
    EXPECT_FALSE(Grid(Px(c.left - 5, 40)));
  }
}

TEST_F(GridCanvas, NothingWithoutAMatchingReferenceOrWhileNotShown)
{
  auto t = Template("Shape");
  auto other = Template("Other");
  auto d = Dataset(*t, 10);
  auto sameName = Dataset(*t, 0);
  auto otherName = Dataset(*other, 0);
  struct Case {
    const char* what;
    TRadChild* reference;
    bool shown;
    int32_t source;
  };
  for (const Case& c : {Case{"no reference", nullptr, true, 1}, Case{"itself", d.get(), true, 1},
                        Case{"another template", otherName.get(), true, 1},
                        Case{"grids not shown", sameName.get(), false, 1},
                        Case{"consensus without shape model", sameName.get(), true, 0}}) {
    SCOPED_TRACE(c.what);
    NewPicture(120, 100);
    context_.reference = c.reference;
    TPSGridsShown = c.shown;
    TPSGridSource = c.source;
    Draw(*d);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x) ASSERT_FALSE(Grid(Px(x, y))) << x << " " << y;
  }
}

// An undigitized reference landmark pairs with nothing: the other three still give the
// translation by 10 over the same box.
TEST_F(GridCanvas, UndigitizedReferenceLandmarksAreLeftOut)
{
  auto t = Template("Shape");
  auto ref = Dataset(*t, 0);
  ref->Points[3]->SetXYZ(500, 500, 0);
  ref->Points[3]->SetValid(false);
  auto d = Dataset(*t, 10);
  context_.reference = ref.get();
  Draw(*d);
  EXPECT_TRUE(Grid(Px(30, 40)));
  EXPECT_TRUE(Grid(Px(90, 40)));
  EXPECT_TRUE(Grid(Px(60, 20)));
  EXPECT_TRUE(Grid(Px(60, 60)));
}

TEST_F(GridCanvas, CoincidentReferenceLandmarksDrawTheGridUnwarped)
{
  auto t = Template("Shape");
  auto ref = Dataset(*t, 0);
  ref->Points[3]->SetXYZ(20, 20, 0);  // on landmark 0: no spline
  auto d = Dataset(*t, 10);
  context_.reference = ref.get();
  Draw(*d);
  EXPECT_TRUE(Grid(Px(20, 40)));
  EXPECT_TRUE(Grid(Px(80, 40)));
}

// Landmarks of the shape model on its square consensus: the grid lies on the square.
TEST_F(GridCanvas, ConsensusSourceUsesTheShapeModel)
{
  TPSGridSource = 0;
  TXRPCA model;
  std::vector<std::unique_ptr<TXRPoint>> landmarks;
  for (auto [x, y] : {std::pair{20, 20}, {80, 20}, {80, 80}, {20, 80}}) {
    landmarks.push_back(TXRPoint::Build3D(x, y, 0));
    model.points.push_back(landmarks.back().get());
  }
  model.Samples = 5;
  model.Consensus = {-0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5};
  model.Variances.assign(8, 1.0);
  for (size_t r = 0; r < 8; ++r) {
    model.PCs.emplace_back(8, 0.0);
    model.PCs.back()[r] = 1;
  }
  model.SetDataValid(true);
  auto t = Template("Shape");
  auto d = Dataset(*t, 10);
  d->theTPSSource = &model;
  Draw(*d);
  EXPECT_TRUE(Grid(Px(20, 50)));
  EXPECT_TRUE(Grid(Px(80, 50)));
  EXPECT_TRUE(Grid(Px(50, 20)));
  EXPECT_TRUE(Grid(Px(50, 80)));
  EXPECT_FALSE(Grid(Px(50, 50)));
}

class GridRecorder : public PrimitiveTest {};

// The grid of a dataset moved by 10 in x from its reference: one object "Grid 0" of the
// grid colour with a line strip per line, its vertices moved by the spline.
TEST_F(GridRecorder, EachGridIsRecordedAsAnObjectOfLineStrips)
{
  TFixedTracingContext context;
  InstallTracingWindows({.context = &context});
  TPSGridsShown = true;
  TPSGridSource = 1;
  TPSGridMargin = 0;
  auto t = Template("Shape");
  auto ref = Dataset(*t, 0);
  auto d = Dataset(*t, 10);
  context.reference = ref.get();
  AddGrid(*d);
  VDrawCanvas recorder;
  pass_->vdCanvas = &recorder;
  pass_->vdRecording = true;
  d->Draw(nullptr, -1, {0, 0, 1000});
  pass_->vdRecording = false;
  pass_->vdCanvas = nullptr;
  InstallTracingWindows({});
  ResetDisplayDefaults();

  const TDrawObject* grid = nullptr;
  for (const auto& o : recorder.DrawObjects)
    if (o->name == "Grid 0") grid = o.get();
  ASSERT_NE(grid, nullptr);
  // Four lines of 2 cells split in 4: 4 x 5 vertices, each strip starting afresh.
  ASSERT_EQ(grid->linesArray.size(), 20u);
  int starts = 0;
  float minX = 1e9f, maxX = -1e9f;
  for (const vdLine& v : grid->linesArray) {
    starts += !v.drawLine;
    minX = std::min(minX, v.pt[0]);
    maxX = std::max(maxX, v.pt[0]);
  }
  EXPECT_EQ(starts, 4);
  EXPECT_NEAR(minX, 30, 1e-4);
  EXPECT_NEAR(maxX, 90, 1e-4);
  ASSERT_FALSE(grid->colorsArray.empty());
  EXPECT_EQ(grid->colorsArray.back(), (vector4{0, 1, 0, 1}));
}

}  // namespace
