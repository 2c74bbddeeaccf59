#pragma once
// Small solids drawn from the shared unit meshes, placed by the model-view
// stack: lit (ShadingMode 0), flat (1) or in the identifier colour (picking
// pass). Box, sphere, tetrahedra and diamond are also recorded into vdCanvas
// while vdRecording is on. Box, sphere, tetrahedra, diamond and the coloured
// model end with no program current; every shape but the coloured model
// leaves face culling off. A missing program or unbuilt mesh table raises
// std::out_of_range after the stack and program have been restored.

#include <cstdint>

#include "framework/vector_types.h"

// The cube -1..1 scaled by the half extents at the centre.
void GLDrawBox(float cx, float cy, float cz, float hx, float hy, float hz);
// Ellipsoid of radii r, ry, rz (ry = 0: all r) at the view's sphere level; r = 0 draws nothing.
void GLDrawSphere(float x, float y, float z, float r, float ry = 0, float rz = 0);
// One sphere of radius scale per position (none for scale 0 or no positions).
void GLDrawInstancedSpheres(float scale, const TV3Array& positions);
void GLDrawTetra(float x, float y, float z, float size);
void GLDrawInvTetra(float x, float y, float z, float size);
void GLDrawDiamond(float x, float y, float z, float size);
// The black-and-white octant ball, scaled uniformly.
void GLDrawColoredModel(float x, float y, float z, float scale);
// An indexed sphere mesh at the view's sphere level: corners shared exactly
// between triangles are merged, in order of first appearance.
void BuildSphereMesh(float cx, float cy, float cz, float r, TV3Array& vertices,
                     TV3IntegerArray& triangles);
// The triangles of a marker's solid on the processor, for exports that draw no OpenGL:
// kind 1 the cube, 2 the sphere (at the export level), 3 the diamond, 4 the tetrahedron,
// 5 the inverted one, of size at p, three corners per triangle with their normals; other
// kinds add nothing.
void AppendSolidTriangles(int32_t kind, const vector3& p, float size, TV3Array& corners,
                          TV3Array& normals);
// For kind 2, the vertex and triangle counts of that mesh; other kinds leave them.
void SphereMeshCounts(uint8_t kind, int32_t& vertexCount, int32_t& triangleCount);
