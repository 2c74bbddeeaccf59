#pragma once
// One step of the iterative closest point alignment.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// One ICP step as an operation of the mesh, in world coordinates; the caller builds theTarget's
// theKdTree (matchingOpt 0, closest vertex by searchExact) or theKdTreeTri (1, closest surface
// point; other values match nothing). ptCountS samples of the vertices (the active group's corners
// with sourceSelection, every candidate once when ptCountS reaches their number, else drawn at
// random); excludeOverhang matches nothing on the target's open border. The pairs at most at the
// overlap quantile of the squared distances (all when overlap >= 1) and at most
// hardThreshold (when > 0) are kept. Returns the rigid motion, applied after theMatrix,
// that carries the kept samples onto their targets, MSD[1] and AveDist[0] their mean
// squared and mean distance before it; the identity with every MSD element the largest
// Single when no pair is kept. A set breakLoop is cleared and gives the identity, MSD and
// AveDist untouched.
TMatrix4d AlignByICP(TMeshSurface& mesh, const TMeshSurface& theTarget, float overlap,
                     double hardThreshold, int32_t ptCountS, int32_t matchingOpt,
                     int32_t searchExact, bool sourceSelection, bool excludeOverhang,
                     TVector4d& MSD, TVector2d& AveDist);

// The samples such a step would keep (closest vertices only), in this mesh's own frame;
// thePoints untouched when none is kept. Returns their number.
int32_t PointsUsedByICP(TMeshSurface& mesh, const TMeshSurface& theTarget, float overlap,
                        double hardThreshold, int32_t ptCountS, int32_t matchingOpt,
                        int32_t searchExact, bool sourceSelection, bool excludeOverhang,
                        TVd3Array& thePoints);
