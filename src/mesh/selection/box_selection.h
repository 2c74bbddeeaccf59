#pragma once
// Selection by an oriented box, in mesh coordinates: the box has corner origin, unit axes xdir,
// ydir, zdir and sides dx, dy, dz.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;

// Every triangle with a corner in the box gets byte group; returns their number.
int32_t SelectInBox(TMeshSurface& mesh, int32_t group, const vectord3& xdir, const vectord3& ydir,
                    const vectord3& zdir, const vectord3& origin, double dx, double dy, double dz);

// Sets the selection bit of every vertex in the box; returns their number.
int32_t SelectVerticesInBox(TMeshSurface& mesh, const vectord3& xdir, const vectord3& ydir,
                            const vectord3& zdir, const vectord3& origin, double dx, double dy,
                            double dz, const vectord3& vpos);

// Shrinks the box to the vertices in it; returns their number. With none the box stays.
int32_t TrimSelectInBox(const TMeshSurface& mesh, const vectord3& xdir, const vectord3& ydir,
                        const vectord3& zdir, vectord3& origin, double& dx, double& dy, double& dz);
