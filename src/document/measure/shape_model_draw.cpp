// Hint pictures of a shape model: the landmarks, the fitted consensus and the paths of
// the consensus points along one principal component.

#include <climits>
#include <cmath>
#include <stdexcept>

#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "math/geometry/matrix_ops.h"
#include "math/linalg/procrustes.h"
#include "render/draw_color.h"
#include "render/primitives/point_markers.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/plain_drawing.h"

namespace {

constexpr uint32_t kBlue = 0xFF0000;  // 0x00BBGGRR
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kShapeModelDrawGL_LINES = 0x0001;
// The deformation is shown at this many standard deviations.
constexpr double kDrawnDeviations = 3;

// The two colours describe the same marker for two targets: fill is used by the canvas branch of
// DrawMarkers and glColor by the OpenGL branch.
struct TMarkerStyle {
  TOGLMarkerType shape;
  uint32_t fill;  // 0x00BBGGRR
  vector4 glColor;
};
constexpr TMarkerStyle kLandmarkStyle{oglmDiamond, 0xFF7F00, {0, 0.5f, 1, 1}};
constexpr TMarkerStyle kConsensusStyle{oglmCircle, 0x00CC00, {0, 0.8f, 0, 1}};

// One marker per point, black-edged on a canvas, in the style's colour in OpenGL.
void DrawMarkers(TShapeCanvas* aCanvas, const std::vector<TXRPoint*>& pts,
                 const TMarkerStyle& style)
{
  const double size = 5 * MarkerNormalSize;
  if (aCanvas) {
    TMarker marker;
    marker.size = size;
    marker.SetShapeType(style.shape);
    marker.pen = TShapePen{0, 1, false};
    marker.brush = TShapeBrush{style.fill, false};
    for (TXRPoint* p : pts) {
      marker.origin = {p->GetX(), p->GetY()};
      marker.Draw(*aCanvas);
    }
    return;
  }
  SetCurrentColor4f(style.glColor[0], style.glColor[1], style.glColor[2], style.glColor[3]);
  for (TXRPoint* p : pts)
    GLDrawMarker(float(p->GetX()), float(p->GetY()), float(p->GetZ()), float(size), style.shape,
                 nullptr);
}

// The logical point of a drawing-unit position; a position beyond the canvas's integer
// range raises instead of wrapping.
TPlainPoint CanvasPoint(double x, double y)
{
  // Rounding comes before the range test, so the values tested are exactly the ones converted to
  // int32_t below.
  const double lx = std::nearbyint(x * CanvasUnitScale), ly = std::nearbyint(y * CanvasUnitScale);
  // The test is written as a negated "in range" because comparisons with NaN are false; a NaN
  // coordinate therefore raises too instead of reaching the integer conversion.
  if (!(std::fabs(lx) <= INT32_MAX && std::fabs(ly) <= INT32_MAX))
    throw std::out_of_range("Canvas coordinate out of range.");
  return {int32_t(lx), int32_t(ly)};
}

}  // namespace

void TXRPCA::DrawPoints(TShapeCanvas* aCanvas)
{
  // This has to precede AllPointsList, which stores null for an element that is not a point, and
  // DrawMarkers dereferences every entry. AllPointsValid throws for such an element, or has
  // already answered false for an earlier invalid one.
  if (!AllPointsValid()) return;
  std::vector<TXRPoint*> pts;
  AllPointsList(pts);
  DrawMarkers(aCanvas, pts, kLandmarkStyle);
}

void TXRPCA::DrawConsensus(TShapeCanvas* aCanvas)
{
  // The list keeps the fitted points alive while pts lends plain pointers to DrawMarkers, so it
  // must outlive that call. An empty list draws no marker.
  const TPointList fitted = ConsensusPoints();
  std::vector<TXRPoint*> pts;
  for (const auto& p : fitted) pts.push_back(p.get());
  DrawMarkers(aCanvas, pts, kConsensusStyle);
}

void TXRPCA::DrawLines(TShapeCanvas* aCanvas, int thePC)
{
  const size_t n = points.size();
  // SetDataValid(false) clears PCs, which makes K zero, so an emptied model is turned away by the
  // range test on thePC.
  const size_t K = PCs.empty() ? 0 : PCs[0].size();
  if (!AllPointsValid() || thePC < 1 || size_t(thePC) > K || n < 2) return;
  const int d = Dimensions();
  const size_t o = formSpace ? 1 : 0;
  const size_t c = size_t(thePC - 1);
  try {
    T2DRealArray X(n), C(n);
    for (size_t i = 0; i < n; ++i) {
      auto* p = dynamic_cast<TXRPoint*>(points[i]);
      if (!p) return;
      X[i] = {p->GetX(), p->GetY()};
      if (d == 3) X[i].push_back(p->GetZ());
      // The checked access throws when the consensus is shorter than the landmark list, which ends
      // the drawing before the first line.
      for (int k = 0; k < d; ++k) C[i].push_back(Consensus.at(i * size_t(d) + size_t(k)));
    }
    T2DRealArray R;
    double S = 0, sizeC = 0;
    // X is the reference and C is moved onto it, so from here on C holds the fitted positions that
    // the paths start from. R and S, the turn and the landmarks' size, are kept to bring the
    // loadings into the same frame.
    ProcrustesFit(X, C, R, S, sizeC, kProcrustesMoveToReference | kProcrustesKeepReferenceSize);
    TMatrix4d turn = MatrixIdentity4x4D();
    // The turn goes into the upper left 3 by 3 block, row a at 4 * a; a smaller R leaves the
    // identity in place.
    if (R.size() >= 3)
      for (size_t a = 0; a < 3; ++a)
        for (size_t b = 0; b < 3; ++b) turn[4 * a + b] = R[a].at(b);
    const double sigma = std::sqrt(Variances.at(c));
    // ln(centroid size) changes by loading * sigma * 3: a factor of its own, whatever
    // the dataset's size.
    const double s = formSpace ? PCs.at(0).at(c) * sigma * kDrawnDeviations : 0.0;
    // In form space the two ends differ in length: a size loading of 0.1 with sigma 0.2 gives s =
    // 0.06, so ePlus is about 1.062 and eMinus about 0.942. Otherwise both are 1.
    const float ePlus = float(std::exp(float(s))), eMinus = float(std::exp(float(-s)));
    for (size_t i = 0; i < n; ++i) {
      // In form space row 0 is the size variable, so the coordinates start one row later: landmark
      // 4 in 2D begins at row 9.
      const size_t row = i * size_t(d) + o;
      // Loadings apply to unit-size shapes, so S brings them to the dataset's size: a loading of
      // 0.5 with sigma 0.02 and S 100 gives 0.5 * 0.02 * 3 * 100 = 3.
      auto shift = [&](size_t r) { return float(PCs.at(r).at(c) * sigma * kDrawnDeviations * S); };
      // The shift is a direction in the model's orientation and has to be turned as the consensus
      // was; the fitted position is added afterwards.
      const vector3 v = MatrixTransformPoint3S(
          {shift(row), shift(row + 1), d == 3 ? shift(row + 2) : 0.0f}, turn);
      const double x = C[i][0], y = C[i][1], z = d == 3 ? C[i][2] : 0.0;
      const double px = x + v[0] * ePlus, py = y + v[1] * ePlus, pz = z + v[2] * ePlus;
      const double mx = x - v[0] * eMinus, my = y - v[1] * eMinus, mz = z - v[2] * eMinus;
      if (aCanvas) {
        const TPlainPoint centre = CanvasPoint(x, y);
        PlainLine(*aCanvas, TShapePen{kBlue, 0, false}, CanvasPoint(px, py), centre);
        PlainLine(*aCanvas, TShapePen{kRed, 0, false}, centre, CanvasPoint(mx, my));
      } else {
        const vector3 mid{float(x), float(y), float(z)};
        // The midpoint appears twice so that each half is a separate segment in one colour. These
        // bytes run red, green, blue, alpha, unlike kBlue and kRed.
        GLDrawColoredVertices(
            kShapeModelDrawGL_LINES,
            {{float(px), float(py), float(pz)}, mid, mid, {float(mx), float(my), float(mz)}},
            {{0, 0, 255, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}});
      }
    }
  } catch (const std::exception&) {
    // A model inconsistent with its landmarks: what was drawn stays.
  }
}
