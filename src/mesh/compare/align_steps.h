#pragma once
// One step of each alignment mode, run by TMyAlignThread on a worker thread. The meshes
// are the worker's own copies (the target with the search tree its mode needs built
// through its matrix); nothing of a record is read or written here.

#include <cstdint>
#include <stop_token>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/compare/align_types.h"

class TMeshSurface;

// What the rigid steps of one run hand on to the next, one step at a time: each
// sample's nearest target vertex, as a place in the target's point tree, where the next
// step's search for that sample starts (kept while the samples are every candidate in
// order; any content leaves the matches as they are without it), and the matching's
// buffers, so that a step does not fault fresh memory in.
struct TAlignRunMemory {
  std::vector<int32_t> nearest;
  TVd3Array matched;
  T1DSingleVector pairD;
  TVd3Array planes;  // the matched tangent planes' normals (amNormalPlane)
};

struct TAlignStepInput {
  const TMeshSurface* source = nullptr;  // a copy of the source mesh (none for mamDigPoints)
  TMatrix4d sourceMatrix = MatrixIdentity4x4D();  // the source's pose for this step
  const TMeshSurface* target = nullptr;  // a copy of the target mesh with its trees
  TVd3Array digitizedPoints;  // mamDigPoints: the dataset's points, world coordinates
  int32_t selectionGroup = 1;  // the active selection group when the step was made
  TAlignRunMemory* memory = nullptr;  // the run's, when it keeps one
};

// Rigid ICP step: samples ptCountS source vertices at random (the selection group's
// corners with selectedOnly, when it holds any), matches them, keeps the pairs under
// the overlap quantile and the threshold and fits them (onto the matched tangent planes
// with amNormalPlane, the residuals then being the distances to those planes). A stop request during matching
// gives terminatedFlag and nothing else.
TAlignStepResult AlignRigid(const TAlignStepInput& in, const TAlignStepSettings& settings,
                            std::stop_token stop);
// Vertex i of the source onto vertex i of the target (equal counts; the selected source
// vertices with selectedOnly when there are any), fitted in one go.
TAlignStepResult AlignVertexToVertex(const TAlignStepInput& in, const TAlignStepSettings& settings);
// The rigid step on the isoline points of both meshes (the target's point tree built
// over its isoline points), without matching options.
TAlignStepResult AlignIsoPoints(const TAlignStepInput& in, const TAlignStepSettings& settings,
                                std::stop_token stop);
// The rigid step from the dataset's digitized points, all of them, onto the target.
TAlignStepResult AlignDigitizedPoints(const TAlignStepInput& in, const TAlignStepSettings& settings,
                                      std::stop_token stop);
// One non-rigid step: every source vertex matched, the kept displacements spread to the
// unmatched vertices, smoothed alpha times over ring-neighbourhoods and applied to a copy
// of the positions (movedVertices); theMatrix stays the identity. MSD and AveDist are the
// mean squared and mean length of the applied displacements.
TAlignStepResult AlignNonRigid(const TAlignStepInput& in, const TAlignStepSettings& settings,
                               std::stop_token stop);
