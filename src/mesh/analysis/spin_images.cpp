// Spin images of a mesh about an oriented axis, and the coarse rigid alignment of one mesh
// onto another by matching spin images about their centroids.

#include "mesh/analysis/spin_images.h"

#include <cfloat>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/sphere_directions.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/procrustes.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t CandidateDirections = 100;
constexpr int32_t SpinBins = 15;

// The index of the image most similar to refImage (1 - sum|A - B| / sum(A + B)); best
// stays as given when no image has a similarity above 0. Ties keep the earlier index.
void BestSpinImageMatch(const T2DDoubleArray& refImage, const T3DDoubleArray& images, int32_t& best)
{
  double bestSim = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    double s = 0, t = 0;
    for (size_t r = 0; r < refImage.size(); ++r)
      for (size_t l = 0; l < refImage[r].size(); ++l) {
        const double a = refImage[r][l], b = images[i][r][l];
        s += std::abs(a - b);
        t += a + b;
      }
    if (t == 0) continue;
    const double sim = 1 - s / t;
    if (sim > bestSim) {
      bestSim = sim;
      best = int32_t(i);
    }
  }
}

// Centroid and centroid radius of a mesh in world coordinates; false without vertices.
bool WorldCentre(const TMeshSurface& mesh, vectord3& centre, double& radius)
{
  if (!mesh.VerticesAverage(centre, false, true)) return false;
  radius = mesh.CentroidRadius(centre, true);
  return true;
}

// Landmark rows: the centre, then centre + each direction, leaving out row skip + 1.
T2DRealArray Landmarks(const vectord3& centre, const TVd3Array& directions, int32_t skip)
{
  T2DRealArray rows{{centre[0], centre[1], centre[2]}};
  for (int32_t i = 0; i < int32_t(directions.size()); ++i)
    if (i != skip) {
      const vectord3 p = VectorAdd3D(centre, directions[size_t(i)]);
      rows.push_back({p[0], p[1], p[2]});
    }
  return rows;
}

vectord3 MeanRow(const T2DRealArray& rows)
{
  vectord3 m{};
  for (const auto& r : rows)
    for (int k = 0; k < 3; ++k) m[k] += r[size_t(k)] / double(rows.size());
  return m;
}

// Rigid fit of B onto A (no scaling). R holds the rotation in rows 0-2, B's centroid in
// row 3 and A's in row 4; a configuration without extent (a single row) keeps the
// identity rotation, so that the fit is the move of one centroid onto the other. Returns
// the summed squared distances of the fitted rows.
double FitRigid(T2DRealArray A, T2DRealArray B, T2DRealArray& R)
{
  const vectord3 ca = MeanRow(A), cb = MeanRow(B);
  R = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {cb[0], cb[1], cb[2]}, {ca[0], ca[1], ca[2]}};
  double sizeA = 0, sizeB = 0;
  ProcrustesFit(A, B, R, sizeA, sizeB, kProcrustesKeepReferenceSize | kProcrustesNoScaling);
  double err = 0;
  for (size_t r = 0; r < A.size(); ++r)
    for (size_t k = 0; k < 3; ++k) err += (A[r][k] - B[r][k]) * (A[r][k] - B[r][k]);
  return err;
}

}  // namespace

void CalcSpinImage(const TMeshSurface& mesh, const vectord3& Position, const vectord3& Direction,
                   double theRad, double theLen, int32_t nBinsRad, int32_t nBinsLen,
                   T2DDoubleArray& Spin)
{
  Spin.assign(size_t(nBinsRad), std::vector<double>(size_t(nBinsLen), 0.0));
  int64_t count = 0;
  for (const TMeshVertex& v : mesh.vertices) {
    const TVector4d h = MatrixProjectVector4D({v.x, v.y, v.z, 1}, mesh.theMatrix);
    const vectord3 d = VectorSub3D({h[0] / h[3], h[1] / h[3], h[2] / h[3]}, Position);
    const double beta = VectorDot3D(d, Direction);
    double t = (beta + theLen / 2) / theLen;
    if (t >= 1 || t < 0) continue;
    double s = VectorLength3D(VectorSub3D(VectorScale3D(Direction, beta), d)) / theRad;
    if (s >= 1) continue;
    t *= nBinsLen - 1;
    s *= nBinsRad - 1;
    const auto l = size_t(std::floor(t)), r = size_t(std::floor(s));
    const double ft = t - double(l), fs = s - double(r);
    // A single node along an axis takes the vertex's whole weight there.
    const size_t r1 = std::min(r + 1, size_t(nBinsRad - 1)), l1 = std::min(l + 1, size_t(nBinsLen - 1));
    Spin[r][l] += (1 - fs) * (1 - ft);
    Spin[r1][l] += fs * (1 - ft);
    Spin[r][l1] += (1 - fs) * ft;
    Spin[r1][l1] += fs * ft;
    ++count;
  }
  if (count == 0) return;
  for (auto& row : Spin)
    for (double& bin : row) bin /= double(count);
}

void TMeshSurface::CalcSpinImage(const vectord3& Position, const vectord3& Direction, double theRad,
                                 double theLen, int32_t nBinsRad, int32_t nBinsLen,
                                 T2DDoubleArray& Spin) const
{
  ::CalcSpinImage(*this, Position, Direction, theRad, theLen, nBinsRad, nBinsLen, Spin);
}

void MeshAlignBySpinImages(const TMeshSurface& mesh, const TMeshSurface& aRefMesh,
                           const TVd3Array& refDirs, TMatrix4d& aMoveMatrix, bool outlier)
{
  aMoveMatrix = MatrixIdentity4x4D();
  vectord3 cRef{}, cMov{};
  double radRef = 0, radMov = 0;
  if (!WorldCentre(aRefMesh, cRef, radRef) || !WorldCentre(mesh, cMov, radMov)) return;
  TV3Array dirs;
  SphereDirections(CandidateDirections, dirs);
  T3DDoubleArray spinsMov(dirs.size());
  for (size_t i = 0; i < dirs.size(); ++i)
    mesh.CalcSpinImage(cMov, {dirs[i][0], dirs[i][1], dirs[i][2]}, radMov, 2 * radMov, SpinBins,
                       SpinBins, spinsMov[i]);
  const auto n = int32_t(refDirs.size());
  TVd3Array matched(refDirs.size());
  T2DDoubleArray spin;
  for (int32_t i = 0; i < n; ++i) {
    aRefMesh.CalcSpinImage(cRef, refDirs[size_t(i)], radRef, 2 * radRef, SpinBins, SpinBins, spin);
    int32_t best = 0;
    BestSpinImageMatch(spin, spinsMov, best);
    matched[size_t(i)] = {dirs[size_t(best)][0], dirs[size_t(best)][1], dirs[size_t(best)][2]};
  }
  // Without outlier rejection every direction counts; with it, the direction whose
  // leaving out fits best is left out.
  int32_t skip = -1;
  T2DRealArray T;
  if (outlier) {
    double bestErr = DBL_MAX;
    skip = 0;
    for (int32_t k = 0; k < n; ++k) {
      const double err = FitRigid(Landmarks(cRef, refDirs, k), Landmarks(cMov, matched, k), T);
      if (err < bestErr) {
        bestErr = err;
        skip = k;
      }
    }
  }
  FitRigid(Landmarks(cRef, refDirs, skip), Landmarks(cMov, matched, skip), T);
  TMatrix4d rotation = MatrixIdentity4x4D();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) rotation[size_t(4 * r + c)] = T[size_t(r)][size_t(c)];
  for (int c = 0; c < 3; ++c) aMoveMatrix[size_t(12 + c)] = -T[3][size_t(c)];
  aMoveMatrix = MatrixMultiply4x4D(aMoveMatrix, rotation);
  for (int c = 0; c < 3; ++c) aMoveMatrix[size_t(12 + c)] += T[4][size_t(c)];
}

void TMeshSurface::MeshAlignBySpinImages(const TMeshSurface& aRefMesh, const TVd3Array& refDirs,
                                         TMatrix4d& aMoveMatrix, bool outlier) const
{
  ::MeshAlignBySpinImages(*this, aRefMesh, refDirs, aMoveMatrix, outlier);
}

void MeshAlignBySpinImages3x3(const TMeshSurface& mesh, const TMeshSurface& aRefMesh,
                              const TVd3Array& refDirs, TMatrix4d& aMoveMatrix, bool outlier)
{
  TVd3Array dirs = refDirs;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z)
        if (x != 0 || y != 0 || z != 0) dirs.push_back(VectorNormalize3D({double(x), double(y), double(z)}));
  mesh.MeshAlignBySpinImages(aRefMesh, dirs, aMoveMatrix, outlier);
}

void TMeshSurface::MeshAlignBySpinImages3x3(const TMeshSurface& aRefMesh, const TVd3Array& refDirs,
                                            TMatrix4d& aMoveMatrix, bool outlier) const
{
  ::MeshAlignBySpinImages3x3(*this, aRefMesh, refDirs, aMoveMatrix, outlier);
}
