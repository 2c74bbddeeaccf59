#pragma once
// Unit solids shared by the shape primitives, built once into one OpenGL array
// buffer (position then normal, 24 bytes per vertex) with a table of the first
// vertex and vertex count of each shape.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "render/gl_names.h"

enum TMiscObjectType : uint8_t {
  mobjSphere1,
  mobjSphere2,
  mobjSphere3,
  mobjSphere4,
  mobjCube,
  mobjTetra,
  mobjInvTetra,
  mobjDiamond,
  mobjCubeWireframe,
  mobjCylinder,
  mobjDisk,
  mobjCone,
  mobjSquare,
  mobjTri,
  mobjInvTri,
};
constexpr int MiscObjectTypeCount = 15;

struct TMiscObjectData {
  TMiscObjectType obj = mobjSphere1;
  int32_t offset = 0;  // first vertex in the buffer
  int32_t count = 0;  // number of vertices
};

// Ring vertex count of the cylinder, disk and cone.
constexpr int32_t PrimitiveCircleSegments = 60;

extern std::vector<TMiscObjectData> PrimitiveMeshTable;
// The array buffer; empty before the build.
extern TGLBuffer PrimitiveMeshBuffer;

// The table and the interleaved vertex data (position, normal per vertex) from
// SphereLevels; no OpenGL needed.
std::vector<vector3> PrimitiveMeshVertices();
// Fills the table and uploads the vertices into a new buffer, left bound as
// the array buffer. Needs the main context current and SphereLevels built.
void BuildPrimitiveMeshes();
// Deletes the buffer (with its context current) and empties the table.
void DeletePrimitiveMeshes();
