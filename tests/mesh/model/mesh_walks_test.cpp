// Walks around vertices and triangles: orders on hand-built fans, boundaries, flipped
// neighbours, several fans, and inconsistent twins.

#include <gtest/gtest.h>

#include "mesh/support/mesh_fixtures.h"

namespace {

using List = T1DIntegerArray;

TEST(MeshWalks, SingleTriangle)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  for (int v = 0; v < 3; ++v) {
    EXPECT_TRUE(m.VertexOnBoundary(v));
    EXPECT_EQ(m.VertexValence(v), 2);
    EXPECT_FALSE(m.CheckTwoHole(v));
    List l;
    m.GetEmanatingEdges(v, l);
    EXPECT_EQ(l.size(), 1u);
  }
  List ring;
  bool onBoundary;
  m.GetRingNeighbourhood(0, ring, onBoundary);
  EXPECT_EQ(ring, (List{1, 2}));
  EXPECT_TRUE(onBoundary);
  int32_t next, edge;
  EXPECT_TRUE(m.NextVertexAlongBoundary(0, next, edge, true));
  EXPECT_EQ(next, 1);
  EXPECT_EQ(edge, 1);
  EXPECT_TRUE(m.NextVertexAlongBoundary(0, next, edge, false));
  EXPECT_EQ(next, 2);
  EXPECT_TRUE(m.PreviousVertexOnBoundary(0, next, edge));
  EXPECT_EQ(next, 2);
  EXPECT_EQ(m.GetConnectingEdge(0, 1, false), 1);
  EXPECT_EQ(m.GetConnectingEdge(1, 0, false), -1);
  EXPECT_EQ(m.GetConnectingEdge(0, 7, false), -1);
}

TEST(MeshWalks, ClosedTetrahedron)
{
  TMeshSurface m;
  BuildTetrahedron(m);
  List l, tris;
  for (int v = 0; v < 4; ++v) {
    EXPECT_FALSE(m.VertexOnBoundary(v));
    EXPECT_EQ(m.VertexValence(v), 3);
    m.GetVertexEdges(v, l);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l.front(), l.back());
    List emanating;
    m.GetEmanatingEdges(v, emanating);
    m.GetEmanatingVertexEdges(v, l);
    EXPECT_EQ(emanating, l);
    ASSERT_EQ(l.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(m.edges[MeshPrev(l[k])].v, v);
      EXPECT_EQ(m.edges[MeshPrev(l[k])].e, l[(k + 1) % 3]);  // counter-clockwise order
    }
    m.GetReturningVertexEdges(v, l);
    for (int32_t h : l) EXPECT_EQ(m.edges[h].v, v);
    EXPECT_EQ(m.GetEmanatingEdgesCount(v), 3);
  }
  m.GetTriRingNeighbourhood(2, tris);
  EXPECT_EQ(tris.size(), 4u);
  EXPECT_EQ(tris[0], 2);
  m.GetAllVertexEdges(0, l);
  EXPECT_EQ(l.size(), 6u);
}

TEST(MeshWalks, BoundaryFanRunsFromEndToEnd)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
  m.vertices[0].e = 4;  // inside the fan
  List l;
  m.GetEmanatingEdges(0, l);
  EXPECT_EQ(l, (List{7, 4, 1}));
  m.vertices[0].e = 1;  // the clockwise end
  l = {99};
  m.GetEmanatingEdges(0, l);
  EXPECT_EQ(l, (List{99, 1, 4, 7}));
  EXPECT_EQ(m.VertexValence(0), 4);
  List ring;
  bool onBoundary;
  m.GetRingNeighbourhood(0, ring, onBoundary);
  EXPECT_EQ(ring, (List{1, 2, 3, 4}));
  m.GetVertexEdges(0, l);
  EXPECT_EQ(l.size(), 4u);
  m.GetTriNeighbourhoodVertex(0, 1, l);
  EXPECT_EQ(l, (List{1, 2, 0}));
  m.GetTriNeighbourhoodVertex(1, 2, l);  // vertex 1 is no corner of triangle 2
  EXPECT_EQ(l, (List{1, 2, 0}));
}

TEST(MeshWalks, HoleOfTwoEdges)
{
  // A closed fan of three triangles about vertex 0 with the edge 0-1 left unpaired: the
  // hole through 0 is the two half-edges 0->1 and 1->0.
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -1, 0}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}});
  ASSERT_EQ(m.edges[1].e, 6);
  m.edges[1].e = m.edges[6].e = -1;
  EXPECT_TRUE(m.CheckTwoHole(0));
  EXPECT_FALSE(m.CheckTwoHole(1));  // 1 now joins two fans, each open towards 2 or 3
  EXPECT_FALSE(m.CheckTwoHole(2));  // its open edges lead to 1 and to 3
  EXPECT_EQ(m.VertexValence(0), 4);
  int32_t next, edge;
  EXPECT_TRUE(m.NextVertexAlongBoundary(0, next, edge, true));
  EXPECT_EQ(next, 1);
  EXPECT_EQ(edge, 1);
  EXPECT_TRUE(m.NextVertexAlongBoundary(0, next, edge, false));
  EXPECT_EQ(next, 1);
  EXPECT_EQ(edge, 6);
}

TEST(MeshWalks, OppositelyWoundNeighbours)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 2, 3}});
  ASSERT_EQ(m.edges[2].e, 4);
  ASSERT_EQ(m.vertices[1].e, 2);
  int32_t next, edge;
  bool winding;
  EXPECT_TRUE(m.NextVertexOnBoundary(1, next, edge, winding));
  EXPECT_FALSE(winding);
  EXPECT_EQ(next, 3);
  EXPECT_EQ(edge, 3);
  EXPECT_EQ(m.GetEmanatingEdgesCount(1), 2);
}

TEST(MeshWalks, TwoFansAtOneVertex)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, {{0, 1, 2}, {0, 3, 4}});
  List l;
  m.GetEmanatingEdges(0, l);
  EXPECT_EQ(l, (List{1}));
  EXPECT_EQ(m.GetConnectingEdge(0, 3, false), -1);
  EXPECT_EQ(m.GetConnectingEdge(0, 3, true), 4);
  EXPECT_EQ(m.GetEmanatingEdgesCount(0), 1);
}

TEST(MeshWalks, VertexWithoutTriangles)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 3, 3}}, {{0, 1, 2}});
  List l{5};
  bool onBoundary = true;
  int32_t next, edge;
  EXPECT_FALSE(m.VertexOnBoundary(3));
  EXPECT_FALSE(m.NextVertexAlongBoundary(3, next, edge, true));
  EXPECT_EQ(next, -1);
  EXPECT_EQ(m.VertexValence(3), 0);
  EXPECT_EQ(m.GetEmanatingEdgesCount(3), 0);
  m.GetEmanatingEdges(3, l);
  EXPECT_TRUE(l.empty());
  m.GetRingNeighbourhood(3, l, onBoundary);
  EXPECT_TRUE(l.empty());
  EXPECT_FALSE(onBoundary);
}

// Fixed fault: the n-ring query borrowed bit 7 of the vertex flags, so a vertex another
// user had marked was left out and the user's mark was cleared.
TEST(MeshWalks, NRingKeepsItsMarksToItself)
{
  TMeshSurface m;
  BuildCube(m);
  m.vertices[6].bitFlag = 0x81;
  List l;
  m.GetNRingNeighbourhood(0, 0, l);
  EXPECT_EQ(l, (List{0}));
  m.GetNRingNeighbourhood(0, 1, l);
  List ring;
  bool onBoundary;
  m.GetRingNeighbourhood(0, ring, onBoundary);
  ring.insert(ring.begin(), 0);
  EXPECT_EQ(l, ring);
  m.GetNRingNeighbourhood(0, 2, l);
  EXPECT_EQ(l.size(), 8u);  // vertex 6 is two rings away and still listed
  EXPECT_EQ(m.vertices[6].bitFlag, 0x81);
}

// Fixed fault: the triangle ring had no bound of its own and looped for ever on twins
// that do not point back; every walk now ends.
TEST(MeshWalks, InconsistentTwinsAreBounded)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, {{0, 1, 2}, {0, 3, 4}});
  m.edges[0].e = 4;  // twin(prev(1)) leads into the other fan ...
  m.edges[3].e = 4;  // ... where twin(prev(4)) = 4 turns on the spot
  m.edges[5].e = 4;
  List l;
  bool b;
  int32_t x, y;
  EXPECT_FALSE(m.VertexOnBoundary(0));
  m.NextVertexOnBoundary(0, x, y, b);
  m.NextVertexAlongBoundary(0, x, y, false);
  m.PreviousVertexOnBoundary(0, x, y);
  m.GetConnectingEdge(0, 9, false);
  m.GetVertexEdges(0, l);
  EXPECT_LE(l.size(), 2u * MeshWalkLimit + 4);
  m.GetAllVertexEdges(0, l);
  m.GetEmanatingVertexEdges(0, l);
  m.GetReturningVertexEdges(0, l);
  l.clear();
  m.GetEmanatingEdges(0, l);
  EXPECT_LE(l.size(), 2u * MeshWalkLimit + 4);
  m.VertexValence(0);
  m.CheckTwoHole(0);
  m.GetEmanatingEdgesCount(0);
  m.GetRingNeighbourhood(0, l, b);
  m.GetNRingNeighbourhood(0, 3, l);
  m.GetTriNeighbourhoodVertex(0, 0, l);
  m.GetTriRingNeighbourhood(0, l);
  EXPECT_EQ(l, (List{0, 1}));
}

}  // namespace
