#pragma once
// The points where two meshes meet, kept as exact constructions from their input vertices so
// that every question about them is answered exactly: an input vertex, the point where the
// line of an edge meets the plane of a triangle, or the point where two edges that lie in one
// plane cross. Positions are the input vertices' (Floats, so exact in Double); the
// predicates evaluate their polynomials with a bounded filter and, where it cannot decide,
// with exact expansions (math/geometry/exact_number.h).

#include <array>
#include <cstdint>
#include <vector>

#include "framework/vector_types.h"
#include "math/geometry/exact_number.h"

enum class TCrossPointKind : uint8_t {
  Vertex,    // v[0]
  EdgeFace,  // the line v[0] v[1] with the plane of v[2], v[3], v[4]
  EdgeEdge,  // the line v[0] v[1] with the line v[2] v[3], both in one plane
};

struct TCrossPoint {
  TCrossPointKind kind = TCrossPointKind::Vertex;
  // EdgeEdge: the coordinate left out of the plane in which the two lines are crossed.
  int8_t axis = 0;
  // The sign of the homogeneous weight as constructed; the predicates turn it positive.
  int8_t weightSign = 1;
  std::array<int32_t, 5> v{};
};

// Exact questions about crossing points over the vertex positions `positions`.
class TCrossGeometry {
public:
  explicit TCrossGeometry(const std::vector<vectord3>& positions) : pos_(positions) {}

  static TCrossPoint Vertex(int32_t v);
  // Null weight (weightSign 0) when the line is parallel to the plane.
  TCrossPoint EdgeFace(int32_t e0, int32_t e1, int32_t f0, int32_t f1, int32_t f2) const;
  // The two lines must cross at one point; null weight when they are parallel.
  TCrossPoint EdgeEdge(int32_t e0, int32_t e1, int32_t g0, int32_t g1) const;

  vectord3 Approximate(const TCrossPoint& p) const;
  // Homogeneous coordinates (x, y, z and a positive weight) with error bounds, for callers that
  // ask many questions of one point: QuickOrient2D decides from them where it can.
  std::array<TBoundedDouble, 4> Bounded(const TCrossPoint& p) const;
  // The sign of Orient2D from bounded coordinates, or 0 where the bounds cannot decide it
  // (ask Orient2D then).
  static int QuickOrient2D(const std::array<TBoundedDouble, 4>& a, const std::array<TBoundedDouble, 4>& b,
                           const std::array<TBoundedDouble, 4>& c, int axis);

  // The sign of the orientation of a, b, c in the plane of the coordinates after `axis`
  // (axis + 1, axis + 2): positive when counter-clockwise there.
  int Orient2D(const TCrossPoint& a, const TCrossPoint& b, const TCrossPoint& c, int axis) const;
  // The sign of b[axis] - a[axis].
  int CompareOnAxis(const TCrossPoint& a, const TCrossPoint& b, int axis) const;
  // The sign of (b - a) . (nt x nf), nt and nf the normals of the triangles with corners t
  // and f (vertex indices): the order of two points on the line where their planes meet.
  int CompareAlongPlanes(const TCrossPoint& a, const TCrossPoint& b, const std::array<int32_t, 3>& t,
                         const std::array<int32_t, 3>& f) const;
  // The sign of the orientation of p, q (vertices) and the centroid of a, b, c in the plane
  // after `axis`.
  int CentroidSide(int32_t p, int32_t q, const TCrossPoint& a, const TCrossPoint& b,
                   const TCrossPoint& c, int axis) const;

  // The sign of Orient3D (predicates.h) of four points.
  int Orient3D(const TCrossPoint& a, const TCrossPoint& b, const TCrossPoint& c, const TCrossPoint& d) const;

  // The centroid of three points, exactly, with its bounded coordinates for quick answers.
  struct TCentroid {
    std::array<TCrossPoint, 3> corners;
    std::array<TBoundedDouble, 4> bounded;
  };
  TCentroid Centroid(const TCrossPoint& a, const TCrossPoint& b, const TCrossPoint& c) const;
  // The sign of Orient3D (predicates.h) of vertices a, b, c and the centroid p.
  int Orient3D(int32_t a, int32_t b, int32_t c, const TCentroid& p) const;
  // The sign of Orient3D of the centroid p, the point q and vertices a, b.
  int Orient3D(const TCentroid& p, const vectord3& q, int32_t a, int32_t b) const;

private:
  const std::vector<vectord3>& pos_;
};
