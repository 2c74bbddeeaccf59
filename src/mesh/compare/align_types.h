#pragma once
// What one alignment step of a source onto a target mesh is asked and what it answers.
// Lengths are internal units (tenths of a millimetre); pair distances are squared.

#include <cstdint>
#include <limits>
#include <vector>

#include "framework/vector_types.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/mesh_types.h"

enum TMeshAlignMode : int32_t { mamRigid, mamNonRigid, mamV2V, mamIsoPoints, mamDigPoints };

// Marks a value that is not there: a vertex without a distance, a step without a fit.
inline constexpr float MissingDistance = std::numeric_limits<float>::max();

// How a source point is matched on the target (matchingOpt): the nearest vertex, the
// closest point on the triangles around it, the foot on its tangent plane (the rigid
// steps then fit the points onto those planes), the closest point of the whole surface.
enum TAlignMatching : int32_t { amPoint, amPointNeighbourhood, amNormalPlane, amMeshSurface };

struct TAlignStepSettings {
  TMeshAlignMode alignMode = mamRigid;
  int32_t alpha = 0;  // non-rigid: smoothing passes
  int32_t ring = 1;  // non-rigid: ring radius of the smoothing
  float overlap = 1.0f;  // fraction of matched pairs kept by the distance quantile
  // Pairs farther apart than this length are dropped; 0 or less keeps them. Compared with
  // the squared pair distances as its square, in every mode.
  double hardThreshold = 0;
  int32_t ptCountS = 0;  // source points to sample (rigid, iso-points)
  int32_t matchingOpt = amPoint;
  int32_t searchExact = 0;  // kind of nearest-vertex search (TMeshSurface::ClosestVertexIdx)
  bool selectedOnly = false;  // sample the active selection group (rigid) or vertex selection (V2V)
  bool excludeOverhang = false;  // never match on the target's open boundary
};

struct TAlignStepResult {
  // Maps the source's world coordinates onto the target (applied after its own matrix).
  TMatrix4d theMatrix = MatrixIdentity4x4D();
  // Mean squared residual of the pairs used (non-rigid: of the displacements);
  // MissingDistance when the step made no fit or was stopped.
  double MSD = MissingDistance;
  double AveDist = 0;  // mean residual distance
  int32_t ptCountS = 0;  // pairs used
  TVd3Array thePoints;  // world source points of the pairs used, before the move
  T1DSingleVector theDistances;  // squared residual of each pair after the move
  bool terminatedFlag = false;  // stopped on request
  bool selectedOnly = false;  // V2V: false when no vertex was selected
  // Non-rigid: the source's new positions and normals in its own frame.
  std::vector<TMeshVertexCoordsNorms> movedVertices;

  // A step that may be applied (and may count as the best so far).
  bool Usable() const { return !terminatedFlag && MSD < MissingDistance; }
};
