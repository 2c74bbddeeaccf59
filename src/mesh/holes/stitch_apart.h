#pragma once
// Stitching a loop on a copy of the triangles around it, so that loops sharing no vertex
// can be stitched side by side and then written into the mesh one after the other, with
// the triangles and twins that stitching them in the mesh itself gives.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/mesh_types.h"

class TMeshSurface;

// The half-edges a stitch adds, three a triangle, their vertices those of the mesh. A
// twin e >= 0 is the added half-edge e, -1 none, and -2 - h the mesh's half-edge h. With
// them the renewed normals of the triangles' corners, when the renewal needs no
// recompute of the whole mesh.
struct TLoopStitch {
  struct TCornerNormal {
    int32_t vertex;
    float nx, ny, nz;
  };
  std::vector<TMeshEdge> added;
  std::vector<TCornerNormal> normals;
  bool normalsRenewed = false;
};

// The copy of the triangles around a loop, kept from one loop to the next. Made on the
// thread that owns the mesh.
struct TStitchCopy;
class TStitchWorkspace {
public:
  TStitchWorkspace();
  ~TStitchWorkspace();
  TStitchWorkspace(const TStitchWorkspace&) = delete;
  TStitchWorkspace& operator=(const TStitchWorkspace&) = delete;
  TStitchCopy& Copy() { return *copy_; }

private:
  std::unique_ptr<TStitchCopy> copy_;
};

// StitchLoopCorners of loop with costFunction, done on a copy of the triangles around the
// loop's vertices: reads the mesh only. False, stitch empty, when the walks around a loop
// vertex leave those triangles or run near MeshWalkLimit (twins that do not point back):
// the loop is then to be stitched in the mesh itself.
bool StitchLoopApart(const TMeshSurface& mesh, const T1DIntegerArray& loop, int32_t costFunction,
                     TStitchWorkspace& workspace, TLoopStitch& stitch);

// Appends the stitch's half-edges to the mesh, links the twins it found and renews the
// normals around the new triangles as RenewNormalsAroundAddedTriangles does. Valid while
// the triangles around the loop are as they were when it was found.
void WriteLoopStitch(TMeshSurface& mesh, const TLoopStitch& stitch);
