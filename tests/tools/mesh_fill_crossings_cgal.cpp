// Self-intersecting triangle pairs of a mesh file read as a triangle soup, coincident points
// merged, by CGAL's exact predicates: pairs sharing no point that meet anywhere, pairs
// sharing one point that meet elsewhere too, pairs sharing an edge that fold onto each
// other. With FIRST, also the pairs holding a triangle numbered FIRST or above (a fill
// appended to the mesh). The counts quoted by the fill-crossing test of
// tests/mesh/holes/hole_fill_test.cpp. Build and run (apt-get install libcgal-dev):
//   g++ -O2 -std=c++17 tests/tools/mesh_fill_crossings_cgal.cpp -o /tmp/fill_crossings -lgmp -lmpfr
//   /tmp/fill_crossings FILLED.ply FIRST
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/IO/polygon_soup_io.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/intersections.h>
#include <iostream>
#include <vector>
typedef CGAL::Exact_predicates_inexact_constructions_kernel K;
typedef K::Point_3 P;
typedef K::Triangle_3 T;
typedef K::Segment_3 S;
namespace PMP = CGAL::Polygon_mesh_processing;
typedef CGAL::Box_intersection_d::Box_with_info_d<double, 3, std::size_t> Box;
int main(int argc, char** argv)
{
  std::vector<P> pts; std::vector<std::vector<std::size_t>> polys;
  if (!CGAL::IO::read_polygon_soup(argv[1], pts, polys)) return 1;
  const std::size_t before = pts.size();
  PMP::merge_duplicate_points_in_polygon_soup(pts, polys);
  const std::size_t first = argc > 2 ? std::stoul(argv[2]) : polys.size();
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < polys.size(); ++i) {
    auto& f = polys[i];
    boxes.emplace_back(pts[f[0]].bbox() + pts[f[1]].bbox() + pts[f[2]].bbox(), i);
  }
  std::size_t all = 0, withNew = 0;
  auto check = [&](const Box& ba, const Box& bb) {
    const std::size_t a = ba.info(), b = bb.info();
    auto& fa = polys[a]; auto& fb = polys[b];
    int shared = 0, sa = -1, sb = -1;
    for (int i = 0; i < 3; ++i) for (int j = 0; j < 3; ++j) if (fa[i] == fb[j]) { ++shared; sa = i; sb = j; }
    const T ta(pts[fa[0]], pts[fa[1]], pts[fa[2]]), tb(pts[fb[0]], pts[fb[1]], pts[fb[2]]);
    bool hit = false;
    if (shared == 0) hit = CGAL::do_intersect(ta, tb);
    else if (shared == 1) {
      const S oa(pts[fa[(sa + 1) % 3]], pts[fa[(sa + 2) % 3]]), ob(pts[fb[(sb + 1) % 3]], pts[fb[(sb + 2) % 3]]);
      hit = CGAL::do_intersect(oa, tb) || CGAL::do_intersect(ob, ta);
      if (!hit && CGAL::coplanar(ta[0], ta[1], ta[2], tb[0]) && CGAL::coplanar(ta[0], ta[1], ta[2], tb[1]) && CGAL::coplanar(ta[0], ta[1], ta[2], tb[2])) {
        // edges from the shared point of one inside the angle of the other
        const P s = pts[fa[sa]];
        for (int k = 1; k <= 2 && !hit; ++k) {
          const P qa = pts[fa[(sa + k) % 3]], qb = pts[fb[(sb + k) % 3]];
          const P ma = CGAL::midpoint(s, qa), mb = CGAL::midpoint(s, qb);
          hit = (tb.has_on(ma) && ma != s) || (ta.has_on(mb) && mb != s);
        }
      }
    } else if (shared == 2) {
      int ca = 0, cb = 0;
      for (int i = 0; i < 3; ++i) { if (fa[i] != fb[0] && fa[i] != fb[1] && fa[i] != fb[2]) ca = i; }
      for (int j = 0; j < 3; ++j) { if (fb[j] != fa[0] && fb[j] != fa[1] && fb[j] != fa[2]) cb = j; }
      if (CGAL::coplanar(ta[0], ta[1], ta[2], pts[fb[cb]])) {
        const P e0 = pts[fa[(ca + 1) % 3]], e1 = pts[fa[(ca + 2) % 3]];
        hit = CGAL::coplanar_orientation(e0, e1, pts[fa[ca]], pts[fb[cb]]) == CGAL::POSITIVE;
      }
    } else hit = true;
    if (hit) { ++all; withNew += a >= first || b >= first; }
  };
  CGAL::box_self_intersection_d(boxes.begin(), boxes.end(), check);
  std::cout << argv[1] << ": points " << before << " -> " << pts.size() << ", crossing pairs " << all << ", with new triangles " << withNew << "\n";
}
