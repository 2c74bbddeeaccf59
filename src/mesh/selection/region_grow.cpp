// Region growing cheapest edge first, where only concave folds cost anything, the
// crease-aware brush built on it, and the fold angles along a group border.

#include "mesh/selection/region_grow.h"

#include <algorithm>

#include "framework/text/format_settings.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/selection/flood_reach.h"

namespace {

constexpr int32_t Closed = -1;  // a triangle the growth never enters

struct Candidate {
  int32_t edge;
  float cost;
};

// labels: 0 free, Closed never entered, others a label copied whole to the triangles it
// reaches. The list is kept sorted by cost, largest first; the last entry goes next.
class Grower {
public:
  Grower(const TMeshSurface& m, std::vector<int32_t>& labels) : m_(m), labels_(labels)
  {
    list_.reserve(m.edges.size());
  }

  void Run()
  {
    for (int32_t t = 0; t < m_.TriangleCount(); ++t) {
      if (labels_[t] == 0 || labels_[t] == Closed) continue;
      for (int32_t h = 3 * t; h < 3 * t + 3; ++h)
        if (IsFreeAcross(h)) InsertSeed({h, Cost(h)});
    }
    while (!list_.empty()) {
      const int32_t h = list_.back().edge;
      list_.pop_back();
      const int32_t twin = m_.edges[h].e, u = twin / 3;
      if (labels_[u] != 0) continue;
      labels_[u] = labels_[h / 3];
      Candidate found[2];
      int n = 0;
      for (int32_t h2 = 3 * u; h2 < 3 * u + 3; ++h2)
        if (h2 != twin && IsFreeAcross(h2)) found[n++] = {h2, Cost(h2)};
      if (n == 2 && found[0].cost > found[1].cost) std::swap(found[0], found[1]);
      // the cheaper (at equal cost the first found) goes in last, nearest the end
      for (int k = n - 1; k >= 0; --k) InsertGrowth(found[k]);
    }
  }

private:
  bool IsFreeAcross(int32_t h) const
  {
    const int32_t twin = m_.edges[h].e;
    return twin >= 0 && labels_[twin / 3] == 0;
  }
  float Cost(int32_t h) const { return static_cast<float>(m_.CalcAngleCriterion(h, false)); }
  // In front of the entries of equal cost.
  void InsertSeed(const Candidate& c)
  {
    const auto at = std::find_if(list_.begin(), list_.end(), [&](const Candidate& e) { return e.cost <= c.cost; });
    list_.insert(at, c);
  }
  // Behind the entries of larger or equal cost.
  void InsertGrowth(const Candidate& c)
  {
    const auto at = std::find_if(list_.begin(), list_.end(), [&](const Candidate& e) { return e.cost < c.cost; });
    list_.insert(at, c);
  }

  const TMeshSurface& m_;
  std::vector<int32_t>& labels_;
  std::vector<Candidate> list_;
};

}  // namespace

void RegionGrow(TMeshSurface& mesh)
{
  std::vector<int32_t> labels(mesh.groupingTris.begin(), mesh.groupingTris.end());
  Grower(mesh, labels).Run();
  for (size_t t = 0; t < labels.size(); ++t) mesh.groupingTris[t] = static_cast<uint8_t>(labels[t]);
  mesh.SetRenderUpdate(nruSelection);
}

void RegionGrowWithinSub(TMeshSurface& mesh)
{
  // bit 7 marks the patch: 128 free, above 128 a label; outside it nothing is entered
  std::vector<int32_t> labels(mesh.groupingTris.size());
  for (size_t t = 0; t < labels.size(); ++t) {
    const int32_t b = mesh.groupingTris[t];
    labels[t] = b < 128 ? Closed : b == 128 ? 0 : b;
  }
  Grower(mesh, labels).Run();
  for (size_t t = 0; t < labels.size(); ++t)
    if (labels[t] != Closed) mesh.groupingTris[t] = static_cast<uint8_t>(labels[t]);
  mesh.SetRenderUpdate(nruSelection);
}

void SelectAdjacentTrianglesBorders(TMeshSurface& mesh, int32_t aTri, double count, bool selectFlag,
                                    bool useArea, bool walls)
{
  if (aTri < 0 || count <= 1) return;
  const int32_t active = ActiveSelection;
  if (mesh.groupingTris[aTri] != 0 && mesh.groupingTris[aTri] != active) return;
  // labels of the patch the flood reaches: 128 free, 128 + its byte for a triangle of a
  // group (the active one, or another one reached without walls, which competes as its own
  // label); outside the patch nothing is entered
  const std::vector<bool> reached = FloodReach(mesh, aTri, count, useArea, walls, false);
  std::vector<int32_t> labels(mesh.groupingTris.size(), Closed);
  for (size_t t = 0; t < labels.size(); ++t)
    if (reached[t]) labels[t] = 128 | mesh.groupingTris[t];
  std::vector<int32_t> border;
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    if (labels[t] != 128) continue;
    for (int32_t h = 3 * t; h < 3 * t + 3; ++h) {
      const int32_t twin = mesh.edges[h].e;
      if (twin >= 0 && labels[twin / 3] != 128 && labels[twin / 3] != 128 + active) {
        border.push_back(t);
        break;
      }
    }
  }
  std::vector<int32_t> picks(20);
  for (int32_t& p : picks) p = MeshRandom(static_cast<int32_t>(border.size()));
  std::sort(picks.begin(), picks.end());
  picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
  size_t c = 0;
  for (size_t o = 0; o < border.size() && c < picks.size(); ++o) {
    if (picks[c] != static_cast<int32_t>(o)) continue;
    if (++c == static_cast<size_t>(active)) ++c;
    labels[border[o]] = 128 + static_cast<int32_t>(c);
  }
  labels[aTri] = 128 + active;
  for (int32_t& l : labels)
    if (l == 128) l = 0;
  Grower(mesh, labels).Run();
  for (size_t t = 0; t < labels.size(); ++t) {
    if (labels[t] == Closed) continue;
    mesh.groupingTris[t] =
        selectFlag && labels[t] == 128 + active ? static_cast<uint8_t>(active) : 0;
  }
  mesh.SetRenderUpdate(nruSelection);
}

std::string SelectionBorders(const TMeshSurface& mesh, int32_t s1, int32_t s2)
{
  std::string text;
  for (int32_t h = 0; h < static_cast<int32_t>(mesh.edges.size()); ++h) {
    const int32_t twin = mesh.edges[h].e;
    if (twin < 0 || mesh.groupingTris[h / 3] != s1 || mesh.groupingTris[twin / 3] != s2) continue;
    text += FloatToStr(static_cast<float>(mesh.CalcAngleCriterion(h, true)),
                       DefaultLocaleFormatSettings()) +
            "\r\n";
  }
  return text;
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::RegionGrow()
{
  ::RegionGrow(*this);
}

void TMeshSurface::RegionGrowWithinSub()
{
  ::RegionGrowWithinSub(*this);
}

void TMeshSurface::SelectAdjacentTrianglesBorders(int32_t aTri, double count, bool selectFlag,
                                                  bool useArea, bool walls)
{
  ::SelectAdjacentTrianglesBorders(*this, aTri, count, selectFlag, useArea, walls);
}

std::string TMeshSurface::SelectionBorders(int32_t s1, int32_t s2) const
{
  return ::SelectionBorders(*this, s1, s2);
}
