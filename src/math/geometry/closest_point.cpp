#include "math/geometry/closest_point.h"

#include <limits>

#include "math/geometry/vector_ops.h"

namespace {

float DotS(const vector3& a, const vector3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

vector3 SubS(const vector3& a, const vector3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Local copies the compiler can inline: the triangle test runs millions of times
// inside the spatial searches.
double DotD(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

vectord3 SubD(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// A triangle without area is the union of its edges: the nearest of the three, each
// point of an edge given by its parameter s along V0-V1 and t along V0-V2.
void ClosestOnDegenerateTriangle(const vectord3& p, const vectord3& V0, const vectord3& V1,
                                 const vectord3& V2, double& sqDistance, int32_t& region,
                                 double& s, double& t)
{
  struct Edge {
    const vectord3* a;
    const vectord3* b;
    int32_t codes[3];  // inside, at a, at b
    double sa, ta, sb, tb;
  } const edges[3] = {{&V0, &V1, {2, 4, 5}, 0, 0, 1, 0},
                      {&V0, &V2, {1, 4, 6}, 0, 0, 0, 1},
                      {&V1, &V2, {3, 5, 6}, 1, 0, 0, 1}};
  sqDistance = std::numeric_limits<double>::infinity();
  for (const Edge& e : edges) {
    const vectord3 d = SubD(*e.b, *e.a);
    const double len2 = DotD(d, d);
    double u = len2 > 0 ? DotD(d, SubD(p, *e.a)) / len2 : 0.0;
    int32_t code = e.codes[0];
    if (u <= 0) {
      u = 0;
      code = e.codes[1];
    } else if (u >= 1) {
      u = 1;
      code = e.codes[2];
    }
    const vectord3 q{(*e.a)[0] + u * d[0], (*e.a)[1] + u * d[1], (*e.a)[2] + u * d[2]};
    const vectord3 r = SubD(p, q);
    const double dist = DotD(r, r);
    if (dist < sqDistance) {
      sqDistance = dist;
      region = code;
      s = e.sa + u * (e.sb - e.sa);
      t = e.ta + u * (e.tb - e.ta);
    }
  }
}

}  // namespace

void ClosestPointOnSegmentS(const vector3& A, const vector3& B, double px, double py, double pz,
                            float& sqDistance, float& cx, float& cy, float& cz, int32_t& region)
{
  const vector3 p{static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz)};
  const vector3 e = SubS(B, A);
  const float len2 = DotS(e, e);
  float t = 0.0f;
  if (!(len2 < 1e-8f)) {
    region = 0;
    t = DotS(e, SubS(p, A)) / len2;
    if (t <= 0.0f) {
      t = 0.0f;
      region = 1;
    } else if (t >= 1.0f) {
      t = 1.0f;
      region = 2;
    }
  }
  cx = A[0] + t * e[0];
  cy = A[1] + t * e[1];
  cz = A[2] + t * e[2];
  const vector3 d = SubS(p, {cx, cy, cz});
  sqDistance = DotS(d, d);
}

bool ClosestPointOnTriangleS(double px, double py, double pz, const vector3& A, const vector3& B,
                             const vector3& C, vector3& closest, float& sqDistance, int32_t& region)
{
  closest = A;
  sqDistance = std::numeric_limits<float>::max();
  const vector3 u = SubS(C, A), v = SubS(B, A);
  const vector3 n = VectorCross3S(u, v);
  const float nn = DotS(n, n);
  if (nn < 1e-8f) return false;
  const vector3 p{static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz)};
  const float k = (DotS(n, p) - DotS(n, A)) / nn;
  const vector3 q{p[0] - n[0] * k, p[1] - n[1] * k, p[2] - n[2] * k};
  // q - A = s*u + t*v by the normal equations.
  const vector3 w = SubS(q, A);
  const float uu = DotS(u, u), uv = DotS(u, v), vv = DotS(v, v), uw = DotS(u, w), vw = DotS(v, w);
  const float det = uu * vv - uv * uv;
  if (det == 0.0f) return false;
  const float s = (uw * vv - uv * vw) / det;
  const float t = (uu * vw - uv * uw) / det;
  if (s >= -1e-8f && t >= -1e-8f && 1.0f - (s + t) >= -1e-8f) {
    const vector3 d = SubS(p, q);
    const float dist = DotS(d, d);
    if (dist < sqDistance) {
      sqDistance = dist;
      closest = q;
      region = 0;
    }
    return true;
  }
  // Segment regions 0 (inside), 1 (first end), 2 (second end) per edge.
  struct Edge {
    const vector3* a;
    const vector3* b;
    int32_t codes[3];
  } const edges[3] = {{&A, &B, {2, 4, 5}}, {&A, &C, {1, 4, 6}}, {&B, &C, {3, 5, 6}}};
  for (const Edge& e : edges) {
    float dist, cx, cy, cz;
    int32_t segRegion = 1;  // an edge too short to parametrise answers its first end
    ClosestPointOnSegmentS(*e.a, *e.b, px, py, pz, dist, cx, cy, cz, segRegion);
    if (dist < sqDistance) {
      sqDistance = dist;
      closest = {cx, cy, cz};
      region = e.codes[segRegion];
    }
  }
  return true;
}

bool ClosestPointOnTriangle3D(double px, double py, double pz, const vectord3& V0,
                              const vectord3& V1, const vectord3& V2, double& sqDistance,
                              int32_t& region, vectord3& closest, vectord3& barycentric)
{
  const vectord3 diff = SubD(V0, {px, py, pz});
  const vectord3 e0 = SubD(V1, V0), e1 = SubD(V2, V0);
  const double a = DotD(e0, e0), b = DotD(e0, e1), c = DotD(e1, e1);
  const double d = DotD(e0, diff), e = DotD(e1, diff), f = DotD(diff, diff);
  const double det = std::abs(a * c - b * b);
  double s = b * e - c * d;
  double t = b * d - a * e;
  double sq;
  // Without area (collinear or coincident corners, or so thin that the determinant is
  // rounding noise) the plane of the triangle is undefined: the nearest edge decides.
  if (!(det > 1e-12 * a * c)) {
    ClosestOnDegenerateTriangle({px, py, pz}, V0, V1, V2, sq, region, s, t);
    sqDistance = sq;
    for (int k = 0; k < 3; ++k) closest[k] = V0[k] + (e0[k] * s + e1[k] * t);
    barycentric = {1 - s - t, s, t};
    return true;
  }
  // Minimum of the quadratic along t with s = 0 (edge V0-V2), and along s with t = 0 (edge V0-V1).
  auto onEdge02 = [&] {
    s = 0;
    if (e >= 0) {
      t = 0;
      sq = f;
      region = 4;
    } else if (-e >= c) {
      t = 1;
      sq = c + 2 * e + f;
      region = 6;
    } else {
      t = -e / c;
      sq = e * t + f;
      region = 1;
    }
  };
  auto onEdge01 = [&] {
    t = 0;
    if (d >= 0) {
      s = 0;
      sq = f;
      region = 4;
    } else if (-d >= a) {
      s = 1;
      sq = a + 2 * d + f;
      region = 5;
    } else {
      s = -d / a;
      sq = d * s + f;
      region = 2;
    }
  };
  auto general = [&] { return s * (a * s + b * t + 2 * d) + t * (b * s + c * t + 2 * e) + f; };
  // Minimum on edge V1-V2 parametrised by s (t = 1 - s) from numer/denom.
  auto onEdge12 = [&](double numer) {
    const double denom = a - 2 * b + c;
    if (numer >= denom) {
      s = 1;
      t = 0;
      sq = a + 2 * d + f;
      region = 5;
    } else {
      s = numer / denom;
      t = 1 - s;
      sq = general();
      region = 3;
    }
  };

  if (s + t <= det) {
    if (s < 0) {
      if (t < 0 && d < 0)
        onEdge01();
      else
        onEdge02();
    } else if (t < 0) {
      onEdge01();
    } else {
      const double inv = det == 0 ? 1.0 : 1.0 / det;
      s *= inv;
      t *= inv;
      sq = general();
      // On the face, its rim included: a point on an edge or a corner is on the face.
      region = 0;
    }
  } else if (s < 0) {
    const double tmp0 = b + d, tmp1 = c + e;
    if (tmp1 > tmp0) {
      onEdge12(tmp1 - tmp0);
    } else {
      s = 0;
      if (tmp1 <= 0) {
        t = 1;
        sq = c + 2 * e + f;
        region = 6;
      } else if (e >= 0) {
        t = 0;
        sq = f;
        region = 4;
      } else {
        t = -e / c;
        sq = e * t + f;
        region = 1;
      }
    }
  } else if (t < 0) {
    const double tmp0 = b + e, tmp1 = a + d;
    if (tmp1 > tmp0) {
      // Along V1-V2 parametrised by t here.
      const double numer = tmp1 - tmp0, denom = a - 2 * b + c;
      if (numer >= denom) {
        t = 1;
        s = 0;
        sq = c + 2 * e + f;
        region = 6;
      } else {
        t = numer / denom;
        s = 1 - t;
        sq = general();
        region = 3;
      }
    } else {
      t = 0;
      if (tmp1 <= 0) {
        s = 1;
        sq = a + 2 * d + f;
        region = 5;
      } else if (d >= 0) {
        s = 0;
        sq = f;
        region = 4;
      } else {
        s = -d / a;
        sq = d * s + f;
        region = 2;
      }
    }
  } else {
    const double numer = c + e - b - d;
    if (numer <= 0) {
      s = 0;
      t = 1;
      sq = c + 2 * e + f;
      region = 6;
    } else {
      onEdge12(numer);
    }
  }
  sqDistance = sq < 0 ? 0 : sq;
  for (int k = 0; k < 3; ++k) closest[k] = V0[k] + (e0[k] * s + e1[k] * t);
  barycentric = {1 - s - t, s, t};
  return true;
}
