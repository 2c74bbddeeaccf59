// Local (adaptive) thresholds: points with their own threshold, interpolated through
// the volume by inverse squared distance.
#include "volume/render/local_thresholds.h"

#include <algorithm>

#include "math/geometry/matrix_ops.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/primitives/point_markers.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shapes2d/marker.h"
#include "volume/render/marching_squares.h"

// Gives each place in a volume its own threshold, blended from a list of points in the volume's
// frame. ResetLocalThresholds starts the list with the eight corners, MarkLocalThreshold appends
// to it, and DeleteLastLocalThreshold takes points off again but stops at eight.
// LocalThresholdIsolines evaluates the blend at each voxel of a slice and contours where voxel
// value and threshold meet.
bool ShowAdaptiveMarkers = true;

namespace {

constexpr size_t CornerCount = 8;
// Every point is visited for every voxel of a contoured slice: 1000 points on a 512 x 512 slice
// already mean 262 million distances.
constexpr size_t MaxPoints = 1000;

}  // namespace

float InterpolatedLocalThreshold(const TVolLocalThresholdPtArray& points, double X, double Y,
                                 double Z)
{
  // W sums the weights, S the weighted values. A value of 100 at distance 1 and one of 200 at
  // distance 2 give 150 / 1.25 = 120.
  double W = 0, S = 0;
  for (const TVolLocalThresholdPt& p : points) {
    const double d2 = (p.x - X) * (p.x - X) + (p.y - Y) * (p.y - Y) + (p.z - Z) * (p.z - Z);
    // Avoids dividing by zero; among points at the same place, the first in the list wins.
    if (d2 == 0) {
      W = 1;
      S = p.value;
      break;
    }
    W += 1 / d2;
    S += p.value / d2;
  }
  // An empty list gives 0.
  return W != 0 ? float(S / W) : 0.0f;
}

bool LocalThresholdsUnset(const TRawVolume& volume)
{
  const TVolLocalThresholdPtArray& points = volume.localThresholds;
  if (points.empty()) return true;
  const TVolLocalThresholdPt& p = points[0];
  return points.size() == 1 && p.x == 0 && p.y == 0 && p.z == 0 && p.value == 0;
}

void TRawVolume::ResetLocalThresholds(bool resetFlag)
{
  if (!resetFlag) return;
  // The corners are the first and last voxel indices, so an axis of 10 voxels spans 0 to 9.
  const double X = xnum - 1.0, Y = ynum - 1.0, Z = znum - 1.0;
  const double corners[CornerCount][3] = {{0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0},
                                          {0, 0, Z}, {X, 0, Z}, {X, Y, Z}, {0, Y, Z}};
  localThresholds.clear();
  for (const auto& c : corners)
    localThresholds.push_back({c[0], c[1], c[2], float(volThresholds[0])});
}

void TRawVolume::SetLocalThresholds(int32_t idx)
{
  // Any idx below 0 uses the first threshold, any above 1 the second.
  const auto value = float(volThresholds[size_t(std::clamp(idx, 0, 1))]);
  for (TVolLocalThresholdPt& p : localThresholds) p.value = value;
}

void TRawVolume::DeleteLastLocalThreshold()
{
  if (localThresholds.size() > CornerCount) localThresholds.pop_back();
}

void TRawVolume::MarkLocalThreshold(float x, float y, float z, bool setFlag)
{
  // The mark arrives in scene coordinates and is stored in the volume's frame, so it follows the
  // volume when theMatrix changes.
  const TVector4f p = MatrixProjectVector4S({x, y, z, 1}, MatrixInverse4x4D(theMatrix));
  // A full list ignores the new mark without a report.
  if (localThresholds.size() >= MaxPoints) return;
  localThresholds.push_back({p[0], p[1], p[2], float(volThresholds[setFlag ? 1 : 0])});
}

void TRawVolume::DrawLocalThresholds() const
{
  if (!FVisible || !ShowAdaptiveMarkers) return;
  const tagRGBTRIPLE& c = IsolineColorSettings[2];
  SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255);
  for (const TVolLocalThresholdPt& p : localThresholds) {
    // Takes the stored point back to the scene, the reverse of the step in MarkLocalThreshold.
    const TVector4f w = MatrixProjectVector4S({float(p.x), float(p.y), float(p.z), 1}, theMatrix);
    GLDrawMarker(w[0], w[1], w[2], float(MarkerNormalSize), oglmCircle, nullptr);
  }
}

TV3Array TRawVolume::LocalThresholdIsolines(int32_t slice, uint8_t plane) const
{
  TV3Array vertices;
  const TSliceGridAxes axes = SliceGridAxes(plane);
  const std::array<int32_t, 3> counts{xnum, ynum, znum};
  const struct {
    int32_t columns, rows;
  } g{counts[size_t(axes.columnAxis)], counts[size_t(axes.rowAxis)]};
  const int32_t depth = plane == 0 ? xnum : (plane == 1 ? ynum : znum);
  if (theVoxels16.empty() || slice < 0 || slice >= depth || g.columns < 2 || g.rows < 2)
    return vertices;
  // Both arrays are indexed by column first, c * rows + r; the cell loop below relies on the same
  // layout.
  const size_t cells = size_t(g.columns) * size_t(g.rows);
  std::vector<float> value(cells), threshold(cells);
  for (int32_t c = 0; c < g.columns; ++c)
    for (int32_t r = 0; r < g.rows; ++r) {
      const auto v = SliceGridVoxel(plane, slice, c, r);
      const size_t k = size_t(c) * size_t(g.rows) + size_t(r);
      value[k] = theVoxels16[VoxelAddress(v[0], v[1], v[2])];
      threshold[k] = InterpolatedLocalThreshold(localThresholds, v[0], v[1], v[2]);
    }
  for (int32_t c = 0; c + 1 < g.columns; ++c)
    for (int32_t r = 0; r + 1 < g.rows; ++r) {
      // The corner order must be the one MarchSquareCell expects, going round the cell.
      const int32_t cc[4] = {c, c + 1, c + 1, c}, rr[4] = {r, r, r + 1, r + 1};
      double excess[4];
      for (int k = 0; k < 4; ++k) {
        const size_t at = size_t(cc[k]) * size_t(g.rows) + size_t(rr[k]);
        // The contour is the zero line of value minus threshold. Corners with 10 and -20 put the
        // crossing a third of the way along their edge; a corner at exactly 0 counts as below.
        excess[k] = double(float(value[at] - threshold[at]));
      }
      MarchSquareCell(excess, c, r, [&](double px, double py) {
        const auto p = SliceGridPoint(plane, slice, px, py);
        vertices.push_back({p[0], p[1], p[2]});
      });
    }
  return vertices;
}

void TRawVolume::DrawSliceIsolinesLocalThreshold(int32_t slice, uint8_t plane) const
{
  if (!FVisible) return;
  const TV3Array vertices = LocalThresholdIsolines(slice, plane);
  // The vertices are in the volume's frame, so theMatrix is applied for this draw only.
  ModelViewStack->PushMatrix();
  ModelViewStack->MultMatrix(theMatrix);
  const tagRGBTRIPLE& c = IsolineColorSettings[2];
  SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255);
  if (!vertices.empty()) GLDrawVertices(GL_LINES, vertices, 0, int32_t(vertices.size()));
  ModelViewStack->PopMatrix();
}
