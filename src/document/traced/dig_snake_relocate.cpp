/*
 * Relocates a curve's vertices, either by adapting them to an image or by tightening a closed loop
 * around a mesh. The loop is first projected onto the mesh, then ConstrictOnce runs repeatedly,
 * each round shortening the loop and putting it back on the surface. The display is redrawn after
 * each round that moved vertices.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/patient/image_plane.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_snake.h"
#include "framework/program/services.h"

namespace {

constexpr int32_t kLoopConstriction = 2, kImageGradient = 1;
constexpr double kNoPull = 1e-10, kNoMove = 0.001;
constexpr int kMaxIterations = 50;

double Length(const vectord3& v)
{
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Returns the largest move of one iteration, or a negative value when the pull vanished.
double ConstrictOnce(std::vector<TXROwnedPoint*>& P, TMeshSurfaceProjector& mesh, double smax)
{
  const size_t n = P.size();
  std::vector<vectord3> pos(n), pull(n);
  // Positions are copied first so that every pull comes from the same state; otherwise a vertex
  // would be drawn towards a neighbour already moved in this round.
  for (size_t j = 0; j < n; ++j) pos[j] = PointCoords(*P[j]);
  double dmax = 0;
  for (size_t j = 0; j < n; ++j) {
    const vectord3& a = pos[(j + n - 1) % n];
    const vectord3& b = pos[(j + 1) % n];
    // The pull is the sum of the vectors to both neighbours. From (0,1,0) between (-1,0,0) and
    // (1,0,0) it is (0,-2,0).
    for (size_t c = 0; c < 3; ++c) pull[j][c] = (a[c] - pos[j][c]) + (b[c] - pos[j][c]);
    dmax = std::max(dmax, Length(pull[j]));
  }
  if (dmax < kNoPull) return -1;
  // One common factor limits the longest step to smax: a longest pull of 4 with smax 1 scales all
  // pulls by 0.25. The test above keeps the divisor from being zero.
  const double s = std::min(dmax, smax) / dmax;
  double mmax = 0;
  for (size_t j = 0; j < n; ++j) {
    const vectord3 q{pos[j][0] + pull[j][0] * s, pos[j][1] + pull[j][1] * s,
                     pos[j][2] + pull[j][2] * s};
    const vectord3 f = mesh.ClosestToPt(q);
    mmax = std::max(mmax, Length({f[0] - pos[j][0], f[1] - pos[j][1], f[2] - pos[j][2]}));
    P[j]->SetXYZ(f[0], f[1], f[2]);
  }
  return mmax;
}

}  // namespace

int32_t TDigSnake::RelocateObjectRequired() const
{
  if (relocateKind == kImageGradient) return 1;
  if (relocateKind == kLoopConstriction) return 2;
  return 0;
}

// Returns 0 when done or when the kind asks for nothing, -1 for a loop that is open or has fewer
// than three vertices, and -2 when the target has no image or mesh.
int32_t TDigSnake::RelocatePoints(TElementHost& aR, TRadChild* aChild)
{
  if (relocateKind == kImageGradient) {
    if (!ImagePlaneOf(aChild)) return -2;
    aR.TransferTo();
    AdaptToImage(aChild);
    aR.TransferFrom();
    return 0;
  }
  if (relocateKind != kLoopConstriction) return 0;
  if (!isClosed || activePoints.size() < 3) return -1;
  TMeshSurfaceProjector* mesh = MeshProjectorOf(aChild);
  if (!mesh) return -2;
  const double smax = 0.5 * mesh->AverageTriangleSize();
  aR.TransferTo();
  ProjectPoints(aChild, false, -1);
  isDirty = true;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    const double mmax = ConstrictOnce(activePoints, *mesh, smax);
    if (mmax < 0) break;
    aR.TransferFrom();
    MainServices().DrawDisplay();
    if (mmax < kNoMove) break;
  }
  return 0;
}
