// Samples a 512 x 512 panoramic image along a 60 mm curved path through a 512 x 512 x 400
// volume of 0.3 mm voxels, and writes the voxel coordinates of its samples (row after
// row, x y z as float32) to the file named by its argument, so that slices_vs_scipy.sh
// times scipy's map_coordinates on the very same grid.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "document/elements/xray_point.h"
#include "math/geometry/matrix_ops.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

int main(int argc, char** argv)
{
  const uint16_t nx = 512, ny = 512, nz = 400;
  auto v = std::make_unique<TRawVolume>();
  v->xnum = nx;
  v->ynum = ny;
  v->znum = nz;
  std::string stream(size_t(nx) * ny * nz * 2, '\0');
  size_t i = 0;
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x, i += 2) {
        const auto w = static_cast<uint16_t>((x * 7 + y * 13 + z * 29) % 3000);
        stream[i] = static_cast<char>(w & 0xFF);
        stream[i + 1] = static_cast<char>(w >> 8);
      }
  if (v->RestructureToBricksMetaBricks(stream, 0, 2, nullptr) != EC_NoError) return 1;
  stream.clear();
  stream.shrink_to_fit();
  v->theMatrix[0] = v->theMatrix[5] = v->theMatrix[10] = 3;  // 0.3 mm voxels

  // A dental-arch-like path of 60 mm (600 units) in the middle of the volume.
  TVolSlice s;
  s.SetPoint(0, 500, 600, 600);
  s.SetPoint(1, 768, 860, 600);
  s.pathPts.push_back(std::make_unique<TXRPoint>());
  s.pathPts.back()->SetXYZ(1036, 600, 600);
  s.pathUps.push_back(0);
  s.CalcPointsFrames();
  const double scale = 600.0 / s.pathLength;
  for (auto& p : s.pathPts)
    p->SetXYZ(768 + (p->GetX() - 768) * scale, 768 + (p->GetY() - 768) * scale, 600);
  s.CalcPointsFrames();
  s.height = 512;
  s.SetPixelDims(2.5f, 2.0f, static_cast<float>(s.pathLength / 512));
  if (s.PanoramicColumns() != 512) return 2;

  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    s.GetBitsFromVolume(v.get(), 3, 0);
    best = std::min(
        best,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::printf("ours: panoramic %d x %d along %.1f mm: %.1f ms\n", s.image.width, s.image.height,
              s.pathLength / 10, best);

  if (argc > 1) {
    std::ofstream out(argv[1], std::ios::binary);
    const TMatrix4d M = MatrixMultiply4x4D(s.theMatrix, MatrixInverse4x4D(v->theMatrix));
    const auto L = static_cast<double>(s.pathDetailed.size() - 1);
    const float f = 1.0f / float(s.image.width - 1);
    for (int r = 0; r < s.image.height; ++r) {
      const float o = (float(r) - float(s.image.height) / 2) * s.pixelDims[1];
      for (int c = 0; c < s.image.width; ++c) {
        const auto& p =
            s.pathDetailed[static_cast<size_t>(std::nearbyint(double(float(c) * f) * L))];
        vectord3 q;
        for (size_t a = 0; a < 3; ++a) q[a] = double(p.coords[a]) + double(p.Nvec[a]) * o;
        const vectord3 vox = MatrixTransformPoint3D(q, M);
        const float xyz[3] = {float(vox[0]), float(vox[1]), float(vox[2])};
        out.write(reinterpret_cast<const char*>(xyz), sizeof xyz);
      }
    }
  }
  return 0;
}
