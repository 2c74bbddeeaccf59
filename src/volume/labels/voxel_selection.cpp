// Selecting voxels by the cells of a transfer-function widget and by an outline drawn on
// the 3D view. The outline is filled at the view's pixels by the even-odd rule, as a
// stencil buffer inverted by the outline's triangle fan would be, so that every voxel
// then costs one projection and one byte lookup.
#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/matrix_ops.h"
#include "render/gl_projection.h"
#include "volume/record/raw_volume.h"
#include "volume/render/transfer_widget.h"

namespace {

// The w x h pixels (row 0 at the bottom) whose centres the outline encloses an odd
// number of times; the outline spans 0..10000 across the viewport on both axes.
std::vector<uint8_t> FillOutline(const TV3Array& outline, int32_t w, int32_t h)
{
  std::vector<uint8_t> mask(size_t(w) * h, 0);
  std::vector<double> crossings;
  for (int32_t row = 0; row < h; ++row) {
    const double yc = (row + 0.5) * 10000.0 / h;
    crossings.clear();
    for (size_t i = 0; i < outline.size(); ++i) {
      const vector3& a = outline[i];
      const vector3& b = outline[(i + 1) % outline.size()];
      if ((a[1] <= yc) == (b[1] <= yc)) continue;
      crossings.push_back(a[0] + (yc - a[1]) * (double(b[0]) - a[0]) / (double(b[1]) - a[1]));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixels whose centre lies in [x0, x1).
      const auto first = std::max<int32_t>(0, int32_t(std::ceil(crossings[i] * w / 10000.0 - 0.5)));
      const auto last =
          std::min<int32_t>(w, int32_t(std::ceil(crossings[i + 1] * w / 10000.0 - 0.5)));
      for (int32_t col = first; col < last; ++col) mask[size_t(row) * w + col] = 1;
    }
  }
  return mask;
}

}  // namespace

bool TRawVolume::SelectVoxelsByTransferWidget(const TTransferWidget& aWidg, bool setFlag,
                                              TProgressGauge* aGauge)
{
  if (!LabelsUsable(*this)) return true;
  auto cells = std::make_unique<TTransferLUTBoolean>();
  aWidg.FillLUTBoolean(*cells);
  if (aGauge) {
    aGauge->SetPosition(0);
    aGauge->SetMax(znum - 2);
  }
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  auto grey = [&](int32_t x, int32_t y, int32_t z) -> int32_t {
    return Win16bitLUT[theVoxels16[VoxelAddress(x, y, z)]];
  };
  // The labels as they were, put back when the run is stopped.
  const T3D8bitArray before = theLabelVoxels;
  for (int32_t z = 1; z < znum - 1; ++z) {
    for (int32_t y = 1; y < ynum - 1; ++y)
      for (int32_t x = 1; x < xnum - 1; ++x) {
        const int32_t dx = grey(x - 1, y, z) - grey(x + 1, y, z);
        const int32_t dy = grey(x, y - 1, z) - grey(x, y + 1, z);
        const int32_t dz = grey(x, y, z - 1) - grey(x, y, z + 1);
        const auto g = static_cast<int32_t>(
            std::nearbyint(std::sqrt(0.33333 * (dx * dx + dy * dy + dz * dz))));
        if (!(*cells)[grey(x, y, z)][g]) continue;
        uint8_t& b = theLabelVoxels[VoxelAddress(x, y, z)];
        b = setFlag ? uint8_t(b | mask) : uint8_t(b & ~mask);
      }
    if (!LongProcessStep(aGauge, z)) {
      theLabelVoxels = before;
      return false;
    }
  }
  return true;
}

void TRawVolume::SelectVoxelsByPolygon(int32_t screenX, int32_t screenY, const TV3Array& polyPoints,
                                       bool selectFlag, int32_t InOutFlag,
                                       const TMatrix4d& modelView, const TMatrix4d& projection,
                                       const std::array<int32_t, 4>& viewport)
{
  if (!LabelsUsable(*this) || polyPoints.size() < 3) return;
  const int32_t w = viewport[2], h = viewport[3];
  if (w <= 0 || h <= 0) return;
  const std::vector<uint8_t> inside = FillOutline(polyPoints, w, h);
  auto covered = [&](int64_t px, int64_t py) {
    return px >= 0 && py >= 0 && px < w && py < h && inside[size_t(py) * w + px] != 0;
  };
  const bool insideMode = InOutFlag == 1 || (InOutFlag == 0 && covered(screenX, screenY));
  const TMatrix4d model = MatrixMultiply4x4D(theMatrix, modelView);
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  for (int32_t z = 0; z < znum; ++z)
    for (int32_t y = 0; y < ynum; ++y)
      for (int32_t x = 0; x < xnum; ++x) {
        double wx = 0, wy = 0, wz = 0;
        GLProject(x, y, z, model, projection, viewport, wx, wy, wz);
        // Pixel of the viewport, counted from its own origin.
        const double px = std::nearbyint(wx) - viewport[0], py = std::nearbyint(wy) - viewport[1];
        const bool in =
            std::fabs(px) < 1e9 && std::fabs(py) < 1e9 && covered(int64_t(px), int64_t(py));
        if (in != insideMode) continue;
        uint8_t& b = theLabelVoxels[VoxelAddress(x, y, z)];
        b = selectFlag ? uint8_t(b | mask) : uint8_t(b & ~mask);
      }
}
