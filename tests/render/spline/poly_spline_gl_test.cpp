// The spline drawn in an OpenGL view: fill in the brush colour, outline in the current
// colour, and the samples recorded for vector export.

#include "../primitives/primitive_test_fixture.h"
#include "math/geometry/matrix_ops.h"
#include "render/draw_color.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/spline/poly_spline.h"

namespace {

using PolySplineGL = PrimitiveTest;

// The closed cyclic spline through the corners of the square 20..100, filled green.
void MakeGreenSquare(TPolySpline& s)
{
  for (auto [x, y] : {std::pair{20, 20}, {100, 20}, {100, 100}, {20, 100}, {20, 20}})
    s.vertices.push_back({double(x), double(y), 0});
  s.endConditions = cbec_cyclic;
  s.closed = true;
  s.brush.clear = false;
  s.grInfo.brushColor = 0xFF00FF00u;
}

TEST_F(PolySplineGL, FillsOutlinesAndRecordsTheClosedCurve)
{
  TPolySpline s;
  MakeGreenSquare(s);
  s.grInfo.penWidth = 2;
  VDrawCanvas recorder;
  recorder.AddObject("spline", MatrixIdentity4x4D());
  {
    TDrawPassScope pass;
    pass->vdCanvas = &recorder;
    pass->vdRecording = true;
    SetCurrentColor4f(1, 0, 0, 1);
    s.Draw(TShapeCanvas{}, vector3{0, 0, 1});
    EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{1, 0, 0, 1}));  // the fill's colour is put back
  }
  Read();
  EXPECT_EQ(Pixel(60, 60), 0x00FF00u);
  EXPECT_EQ(Pixel(100, 99), 0xFF0000u);  // the outline passes the vertex (100, 100)
  EXPECT_EQ(Pixel(5, 5), 0u);
  // One strip through the samples: a segment ends at every vertex but the first.
  T1DIntegerArray noSegments;
  const TSplinePoints samples = s.SplinePointsCombi(2 * SplineStepBase, noSegments);
  const TDrawObject& recorded = *recorder.Current();
  EXPECT_EQ(recorded.lnNPos, int32_t(samples.size()));
  ASSERT_GE(recorded.linesArray.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const vdLine& v = recorded.linesArray[i];
    EXPECT_EQ(v.pt, (vector3{float(samples[i].x), float(samples[i].y), 0.0f})) << i;
    EXPECT_EQ(v.drawLine, i > 0) << i;
  }
}

// The fill by brush kind: solid fills every inside pixel, hatched only the hatch lines,
// and a kind OpenGL has no fill for leaves the inside empty; the outline is drawn alike.
TEST_F(PolySplineGL, FillFollowsTheBrushKind)
{
  const struct {
    BrushType kind;
    int minFilled, maxFilled;
  } cases[] = {{BrushTypeSolidColor, 60 * 60, 60 * 60},
               {BrushTypeHatchFill, 1, 60 * 60 / 2},
               {BrushTypeTextureFill, 0, 0}};
  for (const auto& c : cases) {
    TPolySpline s;
    MakeGreenSquare(s);
    s.grInfo.brushType = c.kind;
    s.grInfo.hatchStyle = HatchStyleHorizontal;
    s.grInfo.penWidth = 1;
    Clear();
    SetCurrentColor4f(1, 0, 0, 1);
    s.Draw(TShapeCanvas{}, vector3{0, 0, 1});
    Read();
    const int filled = Count(30, 30, 89, 89, 0x00FF00u);
    EXPECT_GE(filled, c.minFilled) << int(c.kind);
    EXPECT_LE(filled, c.maxFilled) << int(c.kind);
    EXPECT_EQ(Pixel(100, 99), 0xFF0000u) << int(c.kind);
  }
}

}  // namespace
