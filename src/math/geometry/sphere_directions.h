#pragma once
// Low-discrepancy directions on the unit sphere and their greedy reordering.

#include <cstdint>
#include <span>

#include "framework/vector_types.h"

// Sets the first n entries to the Hammersley directions (r cos phi, r sin phi, z),
// z = 2s - 1 with s the base-2 radical inverse of i, phi = 2 pi (i + 0.5)/n.
// The array grows to n when shorter; longer arrays keep their length and tail.
void SphereDirections(int32_t n, TV3Array& directions);
// Reorders unit directions so that each next one has the largest smallest angle
// to those before it (the first stays first; ties keep the earliest). Quadratic in
// the number of directions.
void OrderDirectionsMaxSpread(std::span<vector3> directions);
