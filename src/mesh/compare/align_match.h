#pragma once
// The matching and trimming the alignment steps share. The target is a worker's own
// copy of a mesh whose search trees were built through its matrix, so every point here
// is in world coordinates.

#include <cstdint>
#include <span>

#include "framework/vector_types.h"
#include "mesh/compare/align_types.h"

class TMeshSurface;

// The target of a run, read-only while steps search it.
struct TAlignTargetView {
  const TMeshSurface& mesh;
  TMatrix4d normalMatrix;  // transpose of the inverse of mesh.theMatrix
  bool identity;  // mesh.theMatrix is the identity: its own coordinates are the world's

  explicit TAlignTargetView(const TMeshSurface& target);
  vectord3 WorldPoint(int32_t v) const;
  vectord3 WorldNormal(int32_t v) const;
};

// The closest-point feature (region r of triangle t) lies on the target's open
// boundary: an open side, or a corner on the boundary. Region codes as
// ClosestPointOnTriangle3D gives them.
bool FeatureOnBoundary(const TMeshSurface& mesh, int32_t t, int32_t r);

// Matches the world point s (normal sNormal, for the normal-compatible search) on the
// target by matchingOpt: q the matched point and d the squared distance from s.
// False when unmatched (no candidate, a rejected boundary, an unknown option).
bool MatchOnTarget(const TAlignTargetView& target, const vectord3& s, const vector3& sNormal,
                   const TAlignStepSettings& settings, vectord3& q, float& d);
// The same, the exact nearest vertex search (searchExact 2) started from hint, a place in
// the target's point tree as a neighbouring or earlier match left it (-1 for none); the
// match is the one without it. hint becomes the place of this match's vertex. With
// plane, a match on a tangent plane (amNormalPlane) also gives the plane's unit normal.
bool MatchOnTarget(const TAlignTargetView& target, const vectord3& s, const vector3& sNormal,
                   const TAlignStepSettings& settings, vectord3& q, float& d, int32_t& hint,
                   vectord3* plane = nullptr);

// The distance quantile of the squared pair distances: the sorted value at
// round((m - 1) * overlap), halves to even. m must be at least 1.
float OverlapCut(std::span<const float> d, float overlap);

// Whether a pair of squared distance d passes the cut and the threshold (a length,
// compared as its square; 0 or less is off).
inline bool PairKept(float d, float cut, double hardThreshold)
{
  return d <= cut && (hardThreshold <= 0 || double(d) <= hardThreshold * hardThreshold);
}

// Fits the source points onto the target points (least squares, rigid) and fills the
// result's matrix, residuals, MSD and AveDist. Lists of at least one pair.
void FitPairs(const TVd3Array& sources, const TVd3Array& targets, TAlignStepResult& result);
// Fits the source points onto the planes through the target points with the given unit
// normals: the rigid motion that minimises the sum of squared distances to the planes,
// linearised about the present pose (one Gauss-Newton step: the rotation's small angles
// and the translation from the 6 x 6 normal equations, the rotation then taken whole
// about the sources' centroid). Motions the planes do not fix (a slide along a flat
// target) are left out. The residuals are the distances of the moved sources to their
// planes. Lists of at least one pair.
void FitPairsToPlanes(const TVd3Array& sources, const TVd3Array& targets, const TVd3Array& normals,
                      TAlignStepResult& result);
