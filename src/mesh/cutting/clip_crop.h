#pragma once
// Keeping what lies inside the clip box or in front of a plane.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Keep what lies inside the clip box: cut along its faces that lie inside the bounds;
// with caps, face by face (+z, -z, +y, -y, +x, -x), each opening closed before the
// outside goes; jagged, every triangle with a corner more than 1e-5 outside removed
// whole. False, nothing deleted (the mesh may be split), without memory (clip_crop.cpp).
bool CropToClipped(TMeshSurface& mesh);

// With caps, triangles lying in a face's plane go when they face into the box (the solid
// they bound lies outside it) and stay when they face out, so a box meeting the solid only
// in such a face keeps nothing. A stop asked of the run under way ends the capped crop
// within the face being cut, its opening closed as far as the caps got (plane_caps.h) and
// its outside removed; the faces after it are not cut.
bool CropToClippedCapped(TMeshSurface& mesh);

bool CropToClippedJagged(TMeshSurface& mesh);

// Cuts along the z = 0 plane of the frame sliceMatrix maps to the world and removes the
// side its normal (x cross y) points to, or the other side when otherSide; triangles
// already cut-marked go too. The hole list then holds the openings left.
bool Slice(TMeshSurface& mesh, const TMatrix4d& sliceMatrix, bool otherSide);

// Removes, uncut, every triangle with a corner more than 0.0001 behind the plane with
// normal (a, b, c) through (x0, y0, z0): what the normal points into stays. Nothing for
// a zero normal; false, nothing deleted, without memory.
bool DeleteByPlane(TMeshSurface& mesh, double a, double b, double c, double x0, double y0,
                   double z0);

// The segments the slice's plane cuts from the mesh: always none.
TV3Array SegmentsIntersectedBySlicePlane(const TMeshSurface& mesh, const TMatrix4d& sliceMatrix);
