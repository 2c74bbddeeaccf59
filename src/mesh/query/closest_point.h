#pragma once
// Closest points on the surface; linear scans, no index.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;

// The triangle holding the point closest to (x, y, z), or -1 with foundPt untouched.
int32_t ClosestToPt(const TMeshSurface& mesh, double x, double y, double z, vectord3& foundPt,
                    bool selectedOnly, bool enforceInside, bool worldCoordSystem);

// The closest point (world) whose interpolated normal faces theNormal's half-space (any
// when theNormal[0] is NaN), with that normal: 0, or -1 with both outputs untouched.
int32_t ClosestToPtNN(const TMeshSurface& mesh, const vectord3& thePt, const vectord3& theNormal,
                      vectord3& foundPt, vectord3& norm);

// Distance in mesh coordinates ignoring open rims: the closest triangle, or -1.
int32_t PointToMeshDistance(const TMeshSurface& mesh, double x, double y, double z,
                            float& minimumDistance, bool selectedOnly, bool ignoreOverhang);

// bcoords are the weights of V2, V1, V0; theDist squared. False for a degenerate triangle.
bool PointOnTriangleClosestToPoint(const TMeshSurface& mesh, double x, double y, double z,
                                   int32_t triIdx, bool convertCoords, vector3& foundPt,
                                   vector3& bcoords, double& theDist);
int32_t VertexIdxClosestToPt(const TMeshSurface& mesh, double x, double y, double z,
                             bool selectedOnly, bool worldCoordSystem);

// -1 also when the nearest centroid lies farther than twice its triangle's radius.
int32_t FindClosestTriangleByCentroid(const TMeshSurface& mesh, float wx, float wy, float wz);
bool TangentAtPt(const TMeshSurface& mesh, double x, double y, double z, vectord3& v, vectord3& w);
