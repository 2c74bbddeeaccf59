#pragma once
// The plane split of TMeshSurface::SplitByPlane for a cut whose marked front side is
// deleted afterwards: the triangles with every corner strictly in front, which the split
// would only mark, are removed first, so the mesh grows within its own memory rather than
// into a copy of itself. Once the marked triangles are deleted, the mesh is the one the
// split and that deletion give, array for array. The mesh's dependents (bounds, dynamics)
// are left to the deletion.

#include "mesh/model/mesh_surface.h"

void SplitByPlaneDroppingFront(TMeshSurface& mesh, double a, double b, double c, double x0,
                               double y0, double z0);
