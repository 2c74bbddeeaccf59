// The caps' Delaunay flips on a copy of the cap half-edges. The flips of SwapEdges walk a
// vertex's whole fan on the mesh for every edge they examine (its valence, and whether the
// two apexes are joined), and a long cap examines millions of edges. Here each cap vertex
// keeps the part of its fan outside the caps (a count and the cap vertices it reaches),
// which no flip changes, and the heads of its cap half-edges, which a flip changes by one.

#include "mesh/cutting/cap_flips.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "framework/program/long_process.h"
#include "math/geometry/predicates.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/resample_common.h"

namespace {

constexpr uint8_t kFlipCapMark = 64;
// Edges examined between two questions whether to go on.
constexpr int32_t FlipStopInterval = 4096;

class TCapFlips {
public:
  TCapFlips(TMeshSurface& m, int32_t first, int32_t end, int32_t planeIdx)
      : m_(m), first_(first), n_(end - first), plane_(planeIdx)
  {
  }

  // Copies the caps and each cap vertex's fan; false when the copy would not behave as the
  // mesh does.
  bool Load()
  {
    if (!OnlyCapsMarked() || !CopyHalfEdges()) return false;
    capOut_.assign(verts_.size(), {});
    for (int32_t i = 0; i < n_; ++i) capOut_[size_t(Tail(i))].push_back(h_[size_t(i)].v);
    outside_.assign(verts_.size(), 0);
    reachStart_.assign(verts_.size() + 1, 0);
    for (size_t v = 0; v < verts_.size(); ++v) {
      if (!LoadFan(v)) return false;
      reachStart_[v + 1] = int32_t(reach_.size());
    }
    stored_.assign(verts_.size(), -1);
    return true;
  }

  // The sweeps of SwapEdges over the caps' inner edges; false when a flip meets a case the
  // copy does not follow. A stop ends them where they are: every cap triangle is whole.
  bool Flip()
  {
    std::vector<uint64_t> pending(size_t(n_ + 63) / 64, 0);
    for (int32_t i = 0; i < n_; ++i)
      if (h_[size_t(i)].e >= 0) Set(pending, i);
    // A half-edge pended above the one examined joins this sweep, one below it the next.
    int32_t examined = 0;
    for (bool any = true; any;) {
      any = false;
      for (int32_t h = NextSet(pending, 0); h < n_; h = NextSet(pending, h + 1)) {
        if (++examined % FlipStopInterval == 0 && !LongProcessGoOn()) return true;
        any = true;
        Clear(pending, h);
        const int32_t g = h_[size_t(h)].e;
        if (g < 0) continue;
        Clear(pending, g);
        const int32_t hn = MeshNext(h), hp = MeshPrev(h), gn = MeshNext(g), gp = MeshPrev(g);
        const int32_t B = h_[size_t(h)].v, A = h_[size_t(g)].v;
        const int32_t C = h_[size_t(hn)].v, D = h_[size_t(gn)].v;
        if (A == B || A == C || A == D || B == C || B == D || C == D) return false;
        if (Valence(B) < 4 || Valence(A) < 4) continue;
        if (Joined(C, D)) continue;
        if (!CapEdgeFlips(uv_[size_t(A)], uv_[size_t(B)], uv_[size_t(C)], uv_[size_t(D)])) continue;
        FlipEdge(h);
        if (Valence(C) > FanLimit || Valence(D) > FanLimit) return false;
        for (int32_t side : {hn, hp, gn, gp}) Set(pending, side);
      }
    }
    return true;
  }

  // Writes the flipped caps, their twins in the mesh and the vertices' half-edges back.
  void Store()
  {
    for (int32_t i = 0; i < n_; ++i) {
      TMeshEdge& e = m_.edges[size_t(first_ + i)];
      const THalf& c = h_[size_t(i)];
      e.v = verts_[size_t(c.v)];
      if (c.e >= 0) {
        e.e = first_ + c.e;
      } else {
        e.e = -1 - c.e;
        m_.edges[size_t(e.e)].e = first_ + i;
      }
    }
    for (size_t v = 0; v < verts_.size(); ++v)
      if (stored_[v] >= 0) m_.vertices[size_t(verts_[v])].e = first_ + stored_[v];
  }

private:
  // A cap half-edge: its head as a cap vertex, its twin in the caps, or -1 - k for the
  // mesh's half-edge k.
  struct THalf {
    int32_t v;
    int32_t e;
  };

  // The mesh's walks around a vertex give up past this many half-edges; fans are kept
  // below it, where they count every half-edge.
  static constexpr int32_t FanLimit = MeshWalkLimit;

  TMeshSurface& m_;
  int32_t first_, n_, plane_;
  std::vector<THalf> h_;
  std::vector<int32_t> verts_;  // the cap vertices' indices in the mesh, ascending
  std::vector<vectord2> uv_;  // the cap vertices in the face frame
  std::vector<std::vector<int32_t>> capOut_;  // heads of the cap half-edges leaving each
  std::vector<int32_t> outside_;              // half-edges of the fan outside the caps
  std::vector<int32_t> reachStart_, reach_;   // cap vertices those half-edges lead to
  std::vector<int32_t> stored_;               // the vertex's new leaving half-edge, or -1
  std::vector<int32_t> ring_, back_;          // a fan walked both ways round, while loading

  int32_t Tail(int32_t i) const { return h_[size_t(MeshPrev(i))].v; }
  int32_t Valence(int32_t v) const { return outside_[size_t(v)] + int32_t(capOut_[size_t(v)].size()); }

  int32_t Local(int32_t vertex) const
  {
    const auto it = std::lower_bound(verts_.begin(), verts_.end(), vertex);
    return it != verts_.end() && *it == vertex ? int32_t(it - verts_.begin()) : -1;
  }

  bool OnlyCapsMarked() const
  {
    const auto& bytes = m_.groupingTris;
    const size_t capFirst = size_t(first_ / 3), capEnd = size_t((first_ + n_) / 3);
    if (first_ % 3 != 0 || n_ % 3 != 0 || capEnd > bytes.size()) return false;
    for (size_t t = 0; t < bytes.size(); ++t)
      if (((bytes[t] & kFlipCapMark) != 0) != (t >= capFirst && t < capEnd)) return false;
    return true;
  }

  // Every cap half-edge has a twin that points back; the flips move no texture index, as
  // every cap corner has 0.
  bool CopyHalfEdges()
  {
    const int32_t total = int32_t(m_.edges.size());
    for (int32_t i = first_; i < first_ + n_; ++i) {
      const TMeshEdge& e = m_.edges[size_t(i)];
      if (e.e < 0 || e.e >= total || m_.edges[size_t(e.e)].e != i || e.t != 0) return false;
      verts_.push_back(e.v);
    }
    std::sort(verts_.begin(), verts_.end());
    verts_.erase(std::unique(verts_.begin(), verts_.end()), verts_.end());
    h_.resize(size_t(n_));
    for (int32_t i = 0; i < n_; ++i) {
      const TMeshEdge& e = m_.edges[size_t(first_ + i)];
      const bool inCaps = e.e >= first_ && e.e < first_ + n_;
      h_[size_t(i)] = {Local(e.v), inCaps ? e.e - first_ : -1 - e.e};
    }
    uv_.reserve(verts_.size());
    for (int32_t v : verts_) uv_.push_back(CapFaceCoords(plane_, m_.vertices[size_t(v)]));
    return true;
  }

  // The fan of cap vertex v as the mesh's walks see it from the vertex's half-edge: one
  // closed ring, the same both ways round, holding every cap half-edge that leaves v.
  bool LoadFan(size_t v)
  {
    const auto twin = [&](int32_t e) {
      const int32_t t = m_.edges[size_t(e)].e;
      return t < int32_t(m_.edges.size()) ? t : -1;
    };
    const int32_t e0 = m_.vertices[size_t(verts_[v])].e;
    if (e0 < 0) return false;
    std::vector<int32_t>& ring = ring_;
    std::vector<int32_t>& back = back_;
    ring.clear();
    back.clear();
    for (int32_t e = e0;;) {
      ring.push_back(e);
      const int32_t t = twin(e);
      if (t < 0) return false;
      e = MeshNext(t);
      if (e == e0) break;
      if (int32_t(ring.size()) >= FanLimit) return false;
    }
    for (int32_t e = e0;;) {
      back.push_back(e);
      e = twin(MeshPrev(e));
      if (e < 0 || int32_t(back.size()) > int32_t(ring.size())) return false;
      if (e == e0) break;
    }
    if (back.size() != ring.size()) return false;
    int32_t caps = 0;
    for (int32_t e : ring) {
      if (e >= first_ && e < first_ + n_) {
        if (Tail(e - first_) != int32_t(v)) return false;
        ++caps;
      } else {
        ++outside_[v];
        const int32_t w = Local(m_.edges[size_t(e)].v);
        if (w >= 0) reach_.push_back(w);
      }
    }
    if (caps != int32_t(capOut_[v].size())) return false;
    std::sort(ring.begin(), ring.end());
    std::sort(back.begin(), back.end());
    return ring == back && Valence(int32_t(v)) <= FanLimit;
  }

  // Whether a half-edge of either fan already runs between c and d.
  bool Joined(int32_t c, int32_t d) const
  {
    const auto leads = [&](int32_t from, int32_t to) {
      const std::vector<int32_t>& out = capOut_[size_t(from)];
      if (std::find(out.begin(), out.end(), to) != out.end()) return true;
      const auto r0 = reach_.begin() + reachStart_[size_t(from)];
      const auto r1 = reach_.begin() + reachStart_[size_t(from) + 1];
      return std::find(r0, r1, to) != r1;
    };
    return leads(c, d) || leads(d, c);
  }

  // The rewiring of TMeshSurface::FlipEdge on the copy.
  void FlipEdge(int32_t h)
  {
    const int32_t g = h_[size_t(h)].e;
    const int32_t hn = MeshNext(h), hp = MeshPrev(h), gn = MeshNext(g), gp = MeshPrev(g);
    const THalf ohn = h_[size_t(hn)], ohp = h_[size_t(hp)];
    const THalf ogn = h_[size_t(gn)], ogp = h_[size_t(gp)];
    const int32_t B = h_[size_t(h)].v, A = h_[size_t(g)].v, C = ohn.v, D = ogn.v;
    h_[size_t(h)] = {C, g};
    h_[size_t(hn)] = {A, ohp.e};
    h_[size_t(hp)] = {D, ogn.e};
    h_[size_t(g)] = {D, h};
    h_[size_t(gn)] = {B, ogp.e};
    h_[size_t(gp)] = {C, ohn.e};
    if (ohp.e >= 0) h_[size_t(ohp.e)].e = hn;
    if (ogn.e >= 0) h_[size_t(ogn.e)].e = hp;
    if (ogp.e >= 0) h_[size_t(ogp.e)].e = gn;
    if (ohn.e >= 0) h_[size_t(ohn.e)].e = gp;
    stored_[size_t(C)] = hn;
    stored_[size_t(A)] = hp;
    stored_[size_t(D)] = gn;
    stored_[size_t(B)] = gp;
    // A-B gives way to C-D: h now runs D to C, g C to D.
    Drop(capOut_[size_t(A)], B);
    Drop(capOut_[size_t(B)], A);
    capOut_[size_t(D)].push_back(C);
    capOut_[size_t(C)].push_back(D);
  }

  static void Drop(std::vector<int32_t>& out, int32_t w)
  {
    const auto it = std::find(out.begin(), out.end(), w);
    *it = out.back();
    out.pop_back();
  }

  static void Set(std::vector<uint64_t>& bits, int32_t i) { bits[size_t(i) / 64] |= uint64_t(1) << (i % 64); }
  static void Clear(std::vector<uint64_t>& bits, int32_t i) { bits[size_t(i) / 64] &= ~(uint64_t(1) << (i % 64)); }

  // The first set bit at i or above, or n_.
  int32_t NextSet(const std::vector<uint64_t>& bits, int32_t i) const
  {
    if (i >= n_) return n_;
    size_t w = size_t(i) / 64;
    uint64_t word = bits[w] & (~uint64_t(0) << (i % 64));
    while (word == 0) {
      if (++w == bits.size()) return n_;
      word = bits[w];
    }
    return std::min(n_, int32_t(w * 64) + std::countr_zero(word));
  }
};

}  // namespace

vectord2 CapFaceCoords(int32_t planeIdx, const TMeshVertex& v)
{
  switch (planeIdx) {
    case 0: return {v.x, v.y};
    case 1: return {-double(v.x), v.z};
    case 2: return {v.y, v.z};
    case 3: return {-double(v.x), v.y};
    case 4: return {v.x, v.z};
    case 5: return {-double(v.y), v.z};
    default: return {0, 0};
  }
}

bool CapEdgeFlips(const vectord2& a, const vectord2& b, const vectord2& c, const vectord2& d)
{
  return InCircle(a, b, c, d) > 0;
}

void FlipCapEdgesOnMesh(TMeshSurface& m, int32_t planeIdx)
{
  const auto uv = [&](int32_t v) { return CapFaceCoords(planeIdx, m.vertices[size_t(v)]); };
  int32_t asked = 0;
  bool goOn = true;
  SwapEdgesWhere(
      m, 0, [](uint8_t b) { return ExactGroupOrMarks(b, kFlipCapMark); },
      [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        if (goOn && ++asked % FlipStopInterval == 0) goOn = LongProcessGoOn();
        return goOn && CapEdgeFlips(uv(a), uv(b), uv(c), uv(d));
      });
}

bool FlipCapEdges(TMeshSurface& m, int32_t first, int32_t end, int32_t planeIdx)
{
  TCapFlips flips(m, first, end, planeIdx);
  if (!flips.Load() || !flips.Flip()) return false;
  flips.Store();
  return true;
}
