// Isolines of the vertex attribute: crossed half-edges are marked per threshold and
// chained across twins into open and closed polylines, one point per crossed edge.

#include "mesh/attributes/isolines.h"

#include <algorithm>
#include <cmath>

#include "mesh/model/mesh_surface.h"

namespace {

class IsolineTracer {
public:
  // The attribute at the end of every half-edge is gathered once, so that marking each
  // threshold reads one contiguous array instead of the scattered vertices.
  explicit IsolineTracer(TMeshSurface& m) : m_(m), marks_(m.edges.size()), endAttr_(m.edges.size())
  {
    for (size_t h = 0; h < endAttr_.size(); ++h) endAttr_[h] = m.vertices[size_t(m.edges[h].v)].attr;
  }

  // Marks the half-edges whose end attributes lie strictly on both sides of tau.
  size_t Mark(double tau)
  {
    tau_ = tau;
    size_t count = 0;
    for (size_t h = 0; h < marks_.size(); ++h) {
      const double a = endAttr_[h], b = endAttr_[Prev(h)];
      marks_[h] = !std::isnan(a) && !std::isnan(b) && (a - tau) * (b - tau) < 0;
      count += marks_[h];
    }
    return count;
  }

  // Traces every polyline of the marked half-edges, appending points and records.
  void Trace(int32_t sign)
  {
    for (size_t s = 0; s < marks_.size(); ++s) {
      if (!marks_[s]) continue;
      marks_[s] = false;
      TIsoLineSeg seg;
      seg.sIdx = static_cast<int32_t>(m_.isoLinePoints.size());
      seg.sign = sign;
      Append(s);
      seg.loop = Walk(s, s);
      if (!seg.loop) {
        std::reverse(m_.isoLinePoints.begin() + seg.sIdx, m_.isoLinePoints.end());
        for (size_t c : {Next(s), Prev(s)}) {
          if (!marks_[c]) continue;
          marks_[c] = false;
          Append(c);
          Walk(c, s);
          break;
        }
      }
      seg.eIdx = static_cast<int32_t>(m_.isoLinePoints.size()) - 1;
      if (m_.isoLineSegments.size() == m_.isoLineSegments.capacity())
        m_.isoLineSegments.reserve(m_.isoLineSegments.size() + 1000);
      m_.isoLineSegments.push_back(seg);
    }
  }

private:
  static size_t Next(size_t h) { return h % 3 == 2 ? h - 2 : h + 1; }
  static size_t Prev(size_t h) { return h % 3 == 0 ? h + 2 : h - 1; }

  void Append(size_t h)
  {
    const TMeshVertex& a = m_.vertices[static_cast<size_t>(m_.edges[h].v)];
    const TMeshVertex& b = m_.vertices[static_cast<size_t>(m_.edges[Prev(h)].v)];
    const double s = (tau_ - a.attr) / (static_cast<double>(b.attr) - a.attr);
    m_.isoLinePoints.push_back({static_cast<float>(a.x + (static_cast<double>(b.x) - a.x) * s),
                                static_cast<float>(a.y + (static_cast<double>(b.y) - a.y) * s),
                                static_cast<float>(a.z + (static_cast<double>(b.z) - a.z) * s)});
  }

  // Walks from half-edge c through the triangles on its twin side, preferring the next
  // half-edge over the previous; true when it comes back to the start half-edge s.
  bool Walk(size_t c, size_t s)
  {
    for (;;) {
      const int32_t twin = m_.edges[c].e;
      if (twin < 0) return false;
      const auto t = static_cast<size_t>(twin);
      marks_[t] = false;
      if (marks_[Next(t)]) {
        c = Next(t);
      } else if (marks_[Prev(t)]) {
        c = Prev(t);
      } else {
        return Next(t) == s || Prev(t) == s;
      }
      marks_[c] = false;
      Append(c);
    }
  }

  TMeshSurface& m_;
  std::vector<bool> marks_;
  std::vector<float> endAttr_;
  double tau_ = 0;
};

}  // namespace

void IsolineSegmentsFromAttributes(TMeshSurface& mesh, const T1DDoubleVector& theThresholds)
{
  if (!theThresholds.empty()) mesh.isoLinesThresholds = theThresholds;
  mesh.isoLinePoints.clear();
  mesh.isoLineSegments.clear();
  IsolineTracer tracer(mesh);
  for (double tau : mesh.isoLinesThresholds) {
    const size_t marked = tracer.Mark(tau);
    if (marked == 0) continue;
    mesh.isoLinePoints.reserve(mesh.isoLinePoints.size() +
                               static_cast<size_t>(std::nearbyint(1.1 * marked)));
    mesh.isoLineSegments.reserve(mesh.isoLineSegments.size() + 1000);
    const double first = mesh.isoLinesThresholds.front();
    tracer.Trace(tau < first ? -1 : tau > first ? 1 : 0);
  }
  mesh.isoLinePoints.shrink_to_fit();
  mesh.isoLineSegments.shrink_to_fit();
}

void TMeshSurface::IsolineSegmentsFromAttributes(const T1DDoubleVector& theThresholds)
{
  ::IsolineSegmentsFromAttributes(*this, theThresholds);
}

void AddIsoline(TMeshSurface& mesh, const vectord3& origin, const vectord3& endpoint)
{
  const auto first = static_cast<int32_t>(mesh.isoLinePoints.size());
  mesh.isoLinePoints.push_back({static_cast<float>(origin[0]), static_cast<float>(origin[1]),
                                static_cast<float>(origin[2])});
  mesh.isoLinePoints.push_back({static_cast<float>(endpoint[0]), static_cast<float>(endpoint[1]),
                                static_cast<float>(endpoint[2])});
  mesh.isoLineSegments.push_back({first, first + 1, false, 0});
}

void TMeshSurface::AddIsoline(const vectord3& origin, const vectord3& endpoint)
{
  ::AddIsoline(*this, origin, endpoint);
}
