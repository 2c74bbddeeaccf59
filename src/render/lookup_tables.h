#pragma once
// Tables computed once at start-up: sRGB byte conversions, icosphere levels,
// octahedral sphere rows with the octant-coloured ball, and a unit circle.
// None needs an OpenGL context.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

// One vertex of a coloured model: position, normal, colour bytes (red, green, blue).
struct TOGLvertexNormalCol {
  vector3 v{};
  vector3 n{};
  v3Byte c{};
};

extern std::array<uint8_t, 256> LinearToSRGBTable;
extern std::array<uint8_t, 256> SRGBToLinearTable;

// Icosphere levels 0..SphereLevelCount; level L holds 20*4^L triangles,
// three unit-length vertices each (vertex = normal).
extern std::vector<TV3Array> SphereLevels;
// Octahedral sphere rows 0..OctaLevelCount-1; row r holds 8*4^(r+1) triangles
// in eight blocks, one per octahedron face.
extern std::vector<TV3Array> OctaSphereRows;
// The last octahedral row, black where x*y*z > 0 and white elsewhere.
extern std::vector<TOGLvertexNormalCol> OctantBallModel;
// 61 points (sin a, cos a, 0), a = 0, 6, ..., 360 degrees (accumulated).
extern TV3Array CircleTable;

extern int32_t SphereLevelCount;
extern int32_t OctaLevelCount;
// Icosphere level of spheres drawn on screen (setting "Sphere Quality" of "3D View").
extern int32_t SphereQuality;
// Icosphere level of spheres recorded for export (setting "Sphere Quality" of "3D PDF").
extern int32_t ExportSphereQuality;

// sRGB transfer functions of IEC 61966-2-1 on byte intensities.
void BuildSRGBTables();
void BuildSphereLevels();
void BuildOctaSphere();
void BuildCircleTable();
