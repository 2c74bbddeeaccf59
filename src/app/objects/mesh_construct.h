#pragma once

#include <cstdint>
#include <string>

#include "framework/shared_records.h"

class TMeshSurface;
class TOpenPatients;
class TQXPatient;
class TRadChild;

// Name and colour of a new mesh (the Create page's name box and colour panel).
struct TNewMeshLook {
  std::string name;
  tagRGBTRIPLE colour{};
};

// "Create Convex Hull" of a mesh or a point cloud: a new mesh of the source's patient
// holding the hull of the source's own coordinates (its placement is not applied and the
// hull keeps none), named and coloured from look, selected; the offered colour moves on.
// Too few or coplanar points are told as a warning and add nothing. Null when nothing was
// added.
TMeshSurface* CreateConvexHull(TOpenPatients& open, TRadChild& source, const TNewMeshLook& look);

// "Create Ball Pivoting Surface...": a ball of radiusMm rolls over the vertices of aMesh on
// its front (or back) side; the triangles it leaves become a new mesh of the patient placed
// as aMesh, named and coloured from look, selected. Runs as a long operation that Stop ends
// with the triangles made so far; the elapsed seconds are told in any case. Null when no
// triangle was made.
TMeshSurface* CreateBallPivotSurface(TOpenPatients& open, TMeshSurface& aMesh, double radiusMm,
                                     bool front, const TNewMeshLook& look);
// The console line of a run's wall-clock time: whole seconds, halves to even.
std::string ElapsedSecondsText(int64_t milliseconds);
