// One walk through the mesh page's menus on the small OpenSCAD sphere (72 vertices, 140
// triangles, closed, symmetric about every axis plane): each command chosen from its real
// menu, its dialog answered, its effect on counts, bounds and selection checked against
// what the sphere's own geometry says, and the command's one undo step bringing the mesh
// back byte for byte (commands that only select keep no step and leave the shape alone).

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <set>

#include <gtest/gtest.h>

#include "app/panels/object_tree.h"
#include "app/shell/cancel_long_process_form.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/pointcloud/point_cloud.h"
#include "mesh/support/mesh_fixtures.h"
#include "object_window_fixture.h"
#include "ui/mesh/ball_pivot_opt_form.h"
#include "ui/mesh/flatten_mesh_opt_form.h"
#include "ui/mesh/mesh_expand_opt_frm.h"
#include "ui/mesh/mesh_hollow_opt_frm.h"
#include "ui/mesh/mesh_intersect_opt_frm.h"
#include "ui/mesh/mesh_remesh_opt_frm.h"
#include "ui/mesh/mesh_subdivide_opt_frm.h"
#include "ui/mesh/mesh_vattr_set_frm.h"

namespace {

// The mesh's triangles, vertices and groups as they were.
struct TMeshCopy {
  std::vector<TMeshVertex> vertices;
  std::vector<TMeshEdge> edges;
  std::vector<uint8_t> groups;
  explicit TMeshCopy(const TMeshSurface& m)
      : vertices(m.vertices), edges(m.edges), groups(m.groupingTris.begin(), m.groupingTris.end())
  {}
  void PutBack(TMeshSurface& m) const
  {
    m.vertices.assign(vertices.begin(), vertices.end());
    m.edges.assign(edges.begin(), edges.end());
    m.groupingTris.assign(groups.begin(), groups.end());
    m.SurfaceHasChangedSoUpdateDependents({tcAll});
  }
  bool SameAs(const TMeshSurface& m) const
  {
    return vertices.size() == m.vertices.size() && edges.size() == m.edges.size() &&
           std::memcmp(vertices.data(), m.vertices.data(), vertices.size() * sizeof(TMeshVertex)) ==
               0 &&
           std::memcmp(edges.data(), m.edges.data(), edges.size() * sizeof(TMeshEdge)) == 0 &&
           std::equal(groups.begin(), groups.end(), m.groupingTris.begin(), m.groupingTris.end());
  }
  // The same triangles over vertices at the same places (selections, normals and
  // attributes aside).
  bool SameShape(const TMeshSurface& m) const
  {
    if (vertices.size() != m.vertices.size() || edges.size() != m.edges.size()) return false;
    for (size_t h = 0; h < edges.size(); ++h)
      if (edges[h].v != m.edges[h].v || edges[h].e != m.edges[h].e) return false;
    for (size_t v = 0; v < vertices.size(); ++v)
      if (vertices[v].x != m.vertices[v].x || vertices[v].y != m.vertices[v].y ||
          vertices[v].z != m.vertices[v].z)
        return false;
    return true;
  }
  vector3 At(int32_t v) const
  {
    return {vertices[size_t(v)].x, vertices[size_t(v)].y, vertices[size_t(v)].z};
  }
  int32_t Corner(int32_t t, int c) const { return edges[size_t(3 * t + c)].v; }
  int32_t Triangles() const { return int32_t(edges.size() / 3); }
};

// Six times the signed volume of a triangle list: the sum of p0 . (p1 x p2).
double Volume6(const std::vector<TMeshVertex>& vs, const std::vector<TMeshEdge>& es, int32_t t)
{
  const TMeshVertex& a = vs[size_t(es[size_t(3 * t)].v)];
  const TMeshVertex& b = vs[size_t(es[size_t(3 * t + 1)].v)];
  const TMeshVertex& c = vs[size_t(es[size_t(3 * t + 2)].v)];
  return double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
         double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
         double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
}
double Volume6(const TMeshSurface& m)
{
  double sum = 0;
  for (int32_t t = 0; t < m.TriangleCount(); ++t) sum += Volume6(m.vertices, m.edges, t);
  return sum;
}

// The volume common to the partner walk's two spheres, as scipy measured it.
double LensVolume()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/solid/coarse_lens.txt");
  std::string word;
  double value = NAN;
  while (in >> word)
    if (word == "lens_volume") in >> value;
  return value;
}

double MaxRadius(const TMeshSurface& m)
{
  double r = 0;
  for (const TMeshVertex& v : m.vertices) r = std::max(r, std::sqrt(SquaredDistance(v, TMeshVertex{})));
  return r;
}

// The triangles whose group byte is g.
std::set<int32_t> TrianglesInGroup(const TMeshSurface& m, uint8_t g)
{
  std::set<int32_t> found;
  for (size_t t = 0; t < m.groupingTris.size(); ++t)
    if (m.groupingTris[t] == g) found.insert(int32_t(t));
  return found;
}

// The triangles in group 1 of the copy.
std::set<int32_t> Group1(const TMeshCopy& before)
{
  std::set<int32_t> found;
  for (size_t t = 0; t < before.groups.size(); ++t)
    if (before.groups[t] == 1) found.insert(int32_t(t));
  return found;
}

// The triangles of before that use any vertex of the triangles in from.
std::set<int32_t> VertexNeighbours(const TMeshCopy& before, const std::set<int32_t>& from)
{
  std::set<int32_t> corners, found;
  for (int32_t t : from)
    for (int c = 0; c < 3; ++c) corners.insert(before.Corner(t, c));
  for (int32_t t = 0; t < before.Triangles(); ++t)
    for (int c = 0; c < 3; ++c)
      if (corners.count(before.Corner(t, c))) found.insert(t);
  return found;
}

// The triangles of the set none of whose corners touches a triangle outside it.
std::set<int32_t> Interior(const TMeshCopy& before, const std::set<int32_t>& in)
{
  std::set<int32_t> border;
  for (int32_t t = 0; t < before.Triangles(); ++t)
    if (!in.count(t))
      for (int c = 0; c < 3; ++c) border.insert(before.Corner(t, c));
  std::set<int32_t> kept;
  for (int32_t t : in)
    if (!border.count(before.Corner(t, 0)) && !border.count(before.Corner(t, 1)) &&
        !border.count(before.Corner(t, 2)))
      kept.insert(t);
  return kept;
}

void Select(TMeshSurface& m, const std::set<int32_t>& tris, uint8_t g = 1)
{
  for (int32_t t : tris) m.groupingTris[size_t(t)] = g;
}

// The first ten triangles.
const std::set<int32_t> FirstTen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

void ChooseRow(QGroupBox* group, int row)
{
  group->findChildren<QRadioButton*>().at(row)->setChecked(true);
}

// One command of the walk: where it is, how its dialog is filled (OK is then clicked),
// what is set up before it, what it must do, and the caption of its undo step (none: it
// keeps no step and leaves the shape as it was).
struct TWalkStep {
  const char* menu;
  const char* action;
  const char* undo;
  std::function<void(TMeshSurface&)> prepare;
  std::function<void(QWidget*)> fill;
  std::function<void(const TMeshCopy&, const TMeshSurface&)> check;
  // Chooses the command where it is not a plain menu item (a partner's item).
  std::function<void()> run = {};
};

class MeshCommandWalkTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    ActiveSelection = 1;
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
    ASSERT_EQ(mesh_->TriangleCount(), int32_t(Reference("openscad_sphere.stl", "triangles")));
    ASSERT_EQ(int32_t(mesh_->vertices.size()), int32_t(Reference("openscad_sphere.stl", "vertices")));
  }
  void TearDown() override
  {
    IntersectSeamWidth = 30;
    IntersectSelectOnly = IntersectSelectSeams = false;
    MeshCutThickness = 10;
    ActiveSelection = 1;
    ObjectWindowTest::TearDown();
  }
  // Chooses the menu's item with every dialog it opens filled by fill and applied; the
  // cancel window of a long run is left to close by itself.
  void Choose(const char* menu, const char* action, const std::function<void(QWidget*)>& fill)
  {
    AnswerModals([&] { FromMenu(menu, action); },
                 [fill](QWidget* dialog) {
                   if (qobject_cast<TCancelLongProcessForm*>(dialog)) return;
                   if (fill) fill(dialog);
                   if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("OKBut")))
                     ok->click();
                 });
  }
  // Runs each step on the selected mesh and checks its effect and its undo.
  void Walk(TMeshSurface& mesh, const std::vector<TWalkStep>& steps)
  {
    for (const TWalkStep& step : steps) {
      SCOPED_TRACE(step.action);
      Open().SetSelected(Patient(), &mesh);
      std::fill(mesh.groupingTris.begin(), mesh.groupingTris.end(), 0);
      for (TMeshVertex& v : mesh.vertices) v.bitFlag = 0;
      // The undo brings back the set-up too: the next step starts from the mesh as it
      // was before it (a set-up that flattened every normal once left the later curvature
      // and depth steps working on a sphere whose normals all pointed up).
      const TMeshCopy unprepared(mesh);
      if (step.prepare) step.prepare(mesh);
      const TMeshCopy before(mesh);
      const size_t undoSteps = mesh.undoStack.size();
      if (step.run)
        step.run();
      else
        Choose(step.menu, step.action, step.fill);
      if (step.check) step.check(before, mesh);
      if (step.undo) {
        EXPECT_EQ(mesh.GetObjectUndoCaption(), step.undo);
        ASSERT_TRUE(Trigger("ActionObjectUndo"));
        EXPECT_TRUE(before.SameAs(mesh)) << "undo";
      } else {
        EXPECT_EQ(mesh.undoStack.size(), undoSteps);
        EXPECT_TRUE(before.SameShape(mesh));
      }
      unprepared.PutBack(mesh);
    }
  }
  // A mesh of the sphere's triangles scaled by scale and moved by shift, those for which
  // drop holds left out, in the same patient.
  TMeshSurface* AddSphereCopy(double scale, const vectord3& shift,
                              const std::function<bool(const vectord3&)>& drop = nullptr)
  {
    TVd3Array soup;
    for (int32_t t = 0; t < mesh_->TriangleCount(); ++t) {
      vectord3 corners[3];
      vectord3 centroid{0, 0, 0};
      for (int c = 0; c < 3; ++c) {
        const TMeshVertex& v = mesh_->vertices[size_t(mesh_->edges[size_t(3 * t + c)].v)];
        corners[c] = {scale * v.x + shift[0], scale * v.y + shift[1], scale * v.z + shift[2]};
        for (int k = 0; k < 3; ++k) centroid[k] += corners[c][k] / 3;
      }
      if (!drop || !drop(centroid)) soup.insert(soup.end(), {corners[0], corners[1], corners[2]});
    }
    auto* other = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
    EXPECT_TRUE(other->CreateFromTriSoup(soup));
    return other;
  }
  // Picks partner in the partner sub-menu named menu of "Mesh Operations", its settings
  // dialog (when it asks) applied with a narrow seam.
  void PickPartner(const char* menu, const TMeshSurface& partner)
  {
    auto* operations = Form().findChild<QMenu*>(QStringLiteral("PopupMeshBool"));
    ASSERT_NE(operations, nullptr);
    Q_EMIT operations->aboutToShow();
    auto* sub = Form().findChild<QMenu*>(QLatin1String(menu));
    ASSERT_NE(sub, nullptr) << menu;
    for (QAction* item : sub->actions())
      if (item->text().endsWith(QString::fromStdString(": " + partner.Title()))) {
        ASSERT_TRUE(item->isEnabled()) << menu;
        AnswerModals([item] { item->trigger(); },
                     [](QWidget* dialog) {
                       if (auto* form = qobject_cast<TMeshIntersectOptFrm*>(dialog)) {
                         form->CutThicknessTB->setValue(2);
                         form->OKBut->click();
                       }
                     });
        return;
      }
    ADD_FAILURE() << "no item for the partner in " << menu;
  }
  TMeshSurface* mesh_ = nullptr;
};

// The commands that edit the mesh in place, select in it or fill its attributes.
TEST_F(MeshCommandWalkTest, EveryCommandOnOneMeshDoesItsWorkAndUndoRestoresTheMesh)
{
  const double radius = MaxRadius(*mesh_);
  const double volume6 = Volume6(*mesh_);
  // The file's millimetres in tenths; the volume the outside tool measured in the file.
  ASSERT_NEAR(volume6 / 6, 1000 * Reference("saved_sphere.stl", "volume"), 1e-5 * volume6)
      << "wound outwards";
  const auto clipTopAtZero = [](TMeshSurface& m) {
    m.clip = m.boundingCoords;
    m.clip[1][2] = 0;
  };
  const auto belowZero = [](const TMeshCopy&, const TMeshSurface& m) {
    EXPECT_LT(m.TriangleCount(), 140);
    for (const TMeshVertex& v : m.vertices) EXPECT_LE(v.z, 1e-4);
  };
  const auto sameCounts = [](const TMeshCopy& b, const TMeshSurface& m) {
    EXPECT_EQ(m.vertices.size(), b.vertices.size());
    EXPECT_EQ(m.edges.size(), b.edges.size());
  };
  const auto moved = [sameCounts](const TMeshCopy& b, const TMeshSurface& m) {
    sameCounts(b, m);
    EXPECT_FALSE(b.SameShape(m));
    EXPECT_EQ(OpenHalfEdges(m), 0);
  };
  const auto selects = [](std::function<std::set<int32_t>(const TMeshCopy&)> expected) {
    return [expected](const TMeshCopy& b, const TMeshSurface& m) {
      EXPECT_EQ(TrianglesInGroup(m, 1), expected(b));
    };
  };
  const auto none = [](const TMeshCopy&) { return std::set<int32_t>{}; };
  const auto lowerHalf = [](const TMeshCopy& b) {
    std::set<int32_t> below;
    for (int32_t t = 0; t < b.Triangles(); ++t)
      if (b.At(b.Corner(t, 0))[2] < 0 && b.At(b.Corner(t, 1))[2] < 0 && b.At(b.Corner(t, 2))[2] < 0)
        below.insert(t);
    return below;
  };
  const auto usingVertex0 = [](const TMeshCopy& b) {
    std::set<int32_t> found;
    for (int32_t t = 0; t < b.Triangles(); ++t)
      for (int c = 0; c < 3; ++c)
        if (b.Corner(t, c) == 0) found.insert(t);
    return found;
  };
  const auto attributes = [](std::function<bool(float)> holds) {
    return [holds](const TMeshCopy&, const TMeshSurface& m) {
      for (const TMeshVertex& v : m.vertices) ASSERT_TRUE(holds(v.attr)) << v.attr;
    };
  };
  // The curvature of a convex closed surface, per millimetre: at every vertex within
  // [lo, hi], their average near the sphere's (radius 10 mm). The cubic fit over so coarse a
  // sphere strays from the closed form by up to a factor of 7 at single vertices (the flat
  // caps' rims), yet every vertex's angle defect is positive and so is every estimate.
  const auto within = [](double lo, double hi, double average, double tolerance) {
    return [=](const TMeshCopy&, const TMeshSurface& m) {
      double sum = 0;
      for (const TMeshVertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.attr));
        ASSERT_GT(v.attr, lo);
        ASSERT_LE(v.attr, hi);
        sum += v.attr;
      }
      EXPECT_NEAR(sum / double(m.vertices.size()), average, tolerance);
    };
  };

  const std::vector<TWalkStep> steps = {
      // Crop / Slice Mesh: the box's top moved down to z = 0.
      {"PopupMenuMeshCrop", "ActionMeshCropStraight", "Cropping", clipTopAtZero, nullptr,
       [belowZero](const TMeshCopy& b, const TMeshSurface& m) {
         belowZero(b, m);
         EXPECT_GT(OpenHalfEdges(m), 0);
       }},
      {"PopupMenuMeshCrop", "ActionMeshCropCaps", "Cropping", clipTopAtZero, nullptr,
       [belowZero, volume6](const TMeshCopy& b, const TMeshSurface& m) {
         belowZero(b, m);
         EXPECT_EQ(OpenHalfEdges(m), 0);
         EXPECT_NEAR(Volume6(m), volume6 / 2, 1e-5 * volume6);
       }},
      {"PopupMenuMeshCrop", "ActionMeshCropJagged", "Cropping", clipTopAtZero, nullptr,
       [belowZero](const TMeshCopy& b, const TMeshSurface& m) {
         belowZero(b, m);
         EXPECT_GT(m.TriangleCount(), 0);
       }},
      // Cut Line: a closed line around the equator, seen from outside, parts the sphere.
      {"PopupMeshCutLine", "ActionMeshCutDo", "Cut",
       [](TMeshSurface& m) {
         MeshCutThickness = 2;
         m.cutLineTriPts.clear();
         for (int k = 0; k < 24; ++k) {
           const double a = 2 * M_PI * (k + 0.5) / 24;
           m.cutLineTriPts.push_back({{95 * std::cos(a), 95 * std::sin(a), 0}, {std::cos(a), std::sin(a), 0}});
         }
         m.cutLinePtsN = 24;
       },
       nullptr,
       [](const TMeshCopy& b, const TMeshSurface& m) {
         EXPECT_NE(m.TriangleCount(), b.Triangles()) << "the band refined, then removed";
         EXPECT_GT(OpenHalfEdges(m), 0);
         EXPECT_EQ(Components(m), 2) << "north and south";
       }},
      {"PopupMenuMeshCrop", "ActionMeshSlice", nullptr, nullptr, nullptr,
       [this](const TMeshCopy&, const TMeshSurface&) {
         EXPECT_TRUE(ConsoleHas("Could not slice. No Slice attached to the mesh is available."));
       }},
      // Repair: a sound sphere loses nothing and every search finds nothing.
      {"PopupMenuMeshRepair", "ActionMeshManifold", "Repair", nullptr, nullptr, sameCounts},
      {"PopupMenuMeshRepair", "ActionMeshManifoldTest", nullptr, nullptr, nullptr,
       [this](const TMeshCopy&, const TMeshSurface&) {
         EXPECT_TRUE(ConsoleHas("Searched for non-manifold edges or vertices, none found: OK."));
         EXPECT_TRUE(ConsoleHas("Searched for triangles with zero area, none found: OK."));
       }},
      {"PopupMenuMeshRepair", "ActionMeshSelectZeroAreaTris", nullptr, nullptr, nullptr,
       selects(none)},
      {"PopupMenuMeshRepair", "ActionMeshSelectFlatFolded", nullptr, nullptr, nullptr,
       selects(none)},
      {"PopupMenuMeshRepair", "ActionMeshSelectIsolatedTris", nullptr, nullptr, nullptr,
       selects(none)},
      {"PopupMenuMeshRepair", "ActionMeshSelectNonManVertices", nullptr, nullptr, nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         for (const TMeshVertex& v : m.vertices) EXPECT_EQ(v.bitFlag & 1, 0);
       }},
      // Normals.
      {"PopupMenuMeshNormals", "ActionMeshCalcNormals", "Calculate Normals",
       [](TMeshSurface& m) {
         for (TMeshVertex& v : m.vertices) v.nx = 0, v.ny = 0, v.nz = 1;
       },
       nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         for (const TMeshVertex& v : m.vertices) {
           const double r = std::sqrt(SquaredDistance(v, TMeshVertex{}));
           EXPECT_NEAR(std::hypot(v.nx, v.ny, v.nz), 1, 1e-5);
           EXPECT_GT((v.x * v.nx + v.y * v.ny + v.z * v.nz) / r, 0.9) << "outwards";
         }
       }},
      {"PopupMenuMeshNormals", "ActionMeshFlipNormals", "Flip Normals", nullptr, nullptr,
       [volume6](const TMeshCopy& b, const TMeshSurface& m) {
         EXPECT_NEAR(Volume6(m), -volume6, 1e-6 * volume6);
         for (size_t v = 0; v < m.vertices.size(); ++v)
           EXPECT_FLOAT_EQ(m.vertices[v].nz, -b.vertices[v].nz);
       }},
      {"PopupMenuMeshNormals", "ActionMeshFlipNormalsSelected", "Flip Normals",
       [](TMeshSurface& m) {
         Select(m, {0, 1});
       },
       nullptr,
       [volume6](const TMeshCopy& b, const TMeshSurface& m) {
         const double flipped = Volume6(b.vertices, b.edges, 0) + Volume6(b.vertices, b.edges, 1);
         EXPECT_NEAR(Volume6(m), volume6 - 2 * flipped, 1e-6 * volume6);
         EXPECT_FALSE(m.IsConsistentlyOriented());
       }},
      {"PopupMenuMeshNormals", "ActionMeshSmoothNormals", "Smooth Normals", nullptr, nullptr,
       [](const TMeshCopy& b, const TMeshSurface& m) {
         EXPECT_TRUE(b.SameShape(m));
         for (const TMeshVertex& v : m.vertices) EXPECT_NEAR(std::hypot(v.nx, v.ny, v.nz), 1, 1e-5);
       }},
      // Triangle Selection.
      {"PopupMenuMeshSelect", "ActionMeshSelClearAll", nullptr,
       [](TMeshSurface& m) {
         Select(m, {0, 1, 2});
         Select(m, {3, 4}, 2);
       },
       nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         EXPECT_EQ(m.SelectionTriCount(1), 0);
         EXPECT_EQ(m.SelectionTriCount(2), 0);
       }},
      {"PopupMenuMeshSelect", "ActionMeshSelClear", nullptr,
       [](TMeshSurface& m) {
         Select(m, {0, 1, 2});
         Select(m, {3, 4}, 2);
       },
       nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         EXPECT_EQ(m.SelectionTriCount(1), 0);
         EXPECT_EQ(TrianglesInGroup(m, 2), (std::set<int32_t>{3, 4}));
       }},
      {"PopupMenuMeshSelect", "ActionMeshSelInvert", nullptr,
       [](TMeshSurface& m) { Select(m, {0}); }, nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         EXPECT_EQ(m.SelectionTriCount(1), 139);
         EXPECT_EQ(m.groupingTris[0], 0);
       }},
      {"PopupMenuMeshSelect", "ActionMeshSelExpand", nullptr,
       [](TMeshSurface& m) { Select(m, {0}); }, nullptr,
       selects([](const TMeshCopy& b) { return VertexNeighbours(b, {0}); })},
      {"PopupMenuMeshSelect", "ActionMeshSelContract", nullptr,
       [](TMeshSurface& m) {
         Select(m, VertexNeighbours(TMeshCopy(m), VertexNeighbours(TMeshCopy(m), {0})));
       },
       nullptr, selects([](const TMeshCopy& b) { return Interior(b, Group1(b)); })},
      {"PopupMenuMeshSelect", "ActionMeshSelExpandContract", nullptr,
       [](TMeshSurface& m) { Select(m, {0}); },
       [](QWidget* dialog) {
         auto* form = qobject_cast<TMeshExpandOptFrm*>(dialog);
         ASSERT_NE(form, nullptr);
         form->ExpandRB->click();
         form->RepeatsTB->setValue(2);
       },
       selects([](const TMeshCopy& b) { return VertexNeighbours(b, VertexNeighbours(b, {0})); })},
      {"PopupMenuMeshSelect", "ActionMeshSelAmbient", nullptr,
       [](TMeshSurface& m) {
         m.needsAmbientRecalc = false;
         for (TMeshVertex& v : m.vertices) v.ao = v.z < 0 ? 0 : 255;
       },
       nullptr, selects(lowerHalf)},
      {"PopupMenuMeshSelect", "ActionMeshSelectFromVertices", nullptr,
       [](TMeshSurface& m) { m.vertices[0].bitFlag = 1; }, nullptr, selects(usingVertex0)},
      {"PopupMenuMeshSelect", "ActionMeshRegionGrow", nullptr,
       [](TMeshSurface& m) { Select(m, {0}); }, nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) { EXPECT_EQ(m.SelectionTriCount(1), 140); }},
      {"PopupMenuMeshSelect", "ActionMeshSelDelete", "Deletion",
       [](TMeshSurface& m) { Select(m, FirstTen); }, nullptr,
       [](const TMeshCopy& b, const TMeshSurface& m) {
         EXPECT_EQ(m.TriangleCount(), 130);
         EXPECT_EQ(m.SelectionTriCount(1), 0);
         EXPECT_DOUBLE_EQ(Volume6(m), [&b] {
           double sum = 0;
           for (int32_t t = 10; t < b.Triangles(); ++t) sum += Volume6(b.vertices, b.edges, t);
           return sum;
         }());
       }},
      {"PopupMenuMeshSelect", "ActionMeshSelDeleteInv", "Deletion",
       [](TMeshSurface& m) { Select(m, FirstTen); }, nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         EXPECT_EQ(m.TriangleCount(), 10);
         EXPECT_EQ(m.SelectionTriCount(1), 10);
       }},
      // Modify Vertices.
      {"PopupMenuMeshVert", "ActionMeshSmooth", "Smoothing", nullptr, nullptr,
       [moved, radius](const TMeshCopy& b, const TMeshSurface& m) {
         moved(b, m);
         EXPECT_LT(MaxRadius(m), 1.05 * radius) << "no vertex thrown out";
       }},
      {"PopupMenuMeshVert", "ActionMeshSmoothAlongNs", "Smoothing Along Normals", nullptr, nullptr,
       moved},
      {"PopupMenuMeshVert", "ActionMeshSmoothBoundary", "Smoothing of Selection Boundary",
       [](TMeshSurface& m) {
         Select(m, [&m] {
           std::set<int32_t> upper;
           for (int32_t t = 0; t < m.TriangleCount(); ++t)
             if (m.vertices[size_t(m.edges[size_t(3 * t)].v)].z > 0) upper.insert(t);
           return upper;
         }());
       },
       nullptr, moved},
      {"PopupMenuMeshVert", "ActionMeshFair", "Fairing", nullptr, nullptr,
       [sameCounts](const TMeshCopy& b, const TMeshSurface& m) {
         sameCounts(b, m);
         EXPECT_EQ(OpenHalfEdges(m), 0);
       }},
      {"PopupMenuMeshVert", "ActionMeshRefine", "Remeshing", nullptr,
       [](QWidget* dialog) {
         auto* form = qobject_cast<TMeshRemeshOptFrm*>(dialog);
         ASSERT_NE(form, nullptr);
         form->SelectionOnlyCB->setChecked(false);
         form->LengthTB->setValue(50);
       },
       [](const TMeshCopy& b, const TMeshSurface& m) {
         EXPECT_GT(m.TriangleCount(), 2 * b.Triangles()) << "half the edge length";
         EXPECT_EQ(OpenHalfEdges(m), 0);
         EXPECT_EQ(Components(m), 1);
       }},
      {"PopupMenuMeshVert", "ActionMeshDecimate", "Decimation", nullptr, nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         EXPECT_EQ(m.vertices.size(), 36u) << "half of 72";
         EXPECT_EQ(m.TriangleCount(), 2 * 36 - 4) << "a closed sphere: V - E + F = 2";
         EXPECT_EQ(OpenHalfEdges(m), 0);
       }},
      {"PopupMenuMeshVert", "ActionMeshSubdivideAll", "Subdivision", nullptr,
       [](QWidget* dialog) {
         auto* form = qobject_cast<TMeshSubdivideOptFrm*>(dialog);
         ASSERT_NE(form, nullptr);
         form->SubTypeRBUniform->setChecked(true);
         ChooseRow(form->SelectionOptRG, 0);
       },
       [](const TMeshCopy& b, const TMeshSurface& m) {
         EXPECT_EQ(m.TriangleCount(), 3 * b.Triangles());
         EXPECT_EQ(m.vertices.size(), b.vertices.size() + size_t(b.Triangles()));
         EXPECT_EQ(OpenHalfEdges(m), 0);
       }},
      {"PopupMenuMeshVert", "ActionMeshFlattenRigid", "Flattening", nullptr,
       [](QWidget* dialog) {
         auto* form = qobject_cast<TFlattenMeshToZOptForm*>(dialog);
         ASSERT_NE(form, nullptr);
         form->Option1PlainProjectionRB->setChecked(true);
         ChooseRow(form->PlainProjRB, 0);
         form->SimpleProjSelectedOnlyCB->setChecked(false);
       },
       [sameCounts](const TMeshCopy& b, const TMeshSurface& m) {
         sameCounts(b, m);
         for (size_t v = 0; v < m.vertices.size(); ++v) {
           EXPECT_NEAR(m.vertices[v].z, 0, 1e-4);
           EXPECT_NEAR(m.vertices[v].x, b.vertices[v].x, 1e-4);
         }
       }},
      // Mesh Operations on this mesh alone.
      {"PopupMeshBool", "ActionMeshOptimizeEdges", "Remeshing", nullptr, nullptr,
       [this, sameCounts](const TMeshCopy& b, const TMeshSurface& m) {
         sameCounts(b, m);
         EXPECT_TRUE(ConsoleHas("Edge swaps performed: "));
         EXPECT_EQ(OpenHalfEdges(m), 0);
       }},
      {"PopupMeshBool", "ActionMeshHollow", "Inset / Offset", nullptr,
       [](QWidget* dialog) {
         auto* form = qobject_cast<TMeshHollowOptFrm*>(dialog);
         ASSERT_NE(form, nullptr);
         form->OffsetRB->click();
       },
       [](const TMeshCopy& b, const TMeshSurface& m) {
         EXPECT_EQ(Components(m), 2) << "the sphere and its offset shell";
         EXPECT_GT(MaxRadius(m), std::sqrt(SquaredDistance(b.vertices[0], TMeshVertex{})));
       }},
      // Vertex Attributes.
      {"PopupMenuMeshIsolines", "ActionMeshVAttributeSet", nullptr,
       [](TMeshSurface& m) { m.vertices[5].bitFlag = 1; },
       [](QWidget* dialog) {
         auto* form = qobject_cast<TMeshVAttrSetFrm*>(dialog);
         ASSERT_NE(form, nullptr);
         form->SetValueRB->setChecked(true);
         form->AttributeEd->setText(QLocale().toString(42.5, 'f', 1));
       },
       [](const TMeshCopy& b, const TMeshSurface& m) {
         EXPECT_EQ(m.vertices[5].attr, 42.5f);
         EXPECT_EQ(std::memcmp(&m.vertices[6].attr, &b.vertices[6].attr, sizeof(float)), 0);
       }},
      {"PopupMenuMeshIsolines", "ActionMeshFilterVAttributesAverage", nullptr,
       [](TMeshSurface& m) {
         for (TMeshVertex& v : m.vertices) v.attr = v.z;
       },
       nullptr,
       [](const TMeshCopy& b, const TMeshSurface& m) {
         // The attribute is the height: averaging with the neighbours pulls both ends in.
         float top = 0;
         for (const TMeshVertex& v : b.vertices) top = std::max(top, v.z);
         for (const TMeshVertex& v : m.vertices) {
           EXPECT_LT(v.attr, top - 0.1f);
           EXPECT_GT(v.attr, -top + 0.1f);
         }
       }},
      // A lone spike: the median of a vertex and its neighbours removes it.
      {"PopupMenuMeshIsolines", "ActionMeshFilterVAttributesMedian", nullptr,
       [](TMeshSurface& m) {
         for (TMeshVertex& v : m.vertices) v.attr = 0;
         m.vertices[5].attr = 100;
       },
       nullptr, attributes([](float a) { return a == 0; })},
      // 1/R = 0.1, 1/R^2 = 0.01 per mm; each row starts from the undo of the one before.
      {"PopupMenuMeshIsolines", "ActionMeshCurvatureGaussian", "Curvature", nullptr, nullptr,
       within(0, 0.03, 0.01, 0.005)},
      {"PopupMenuMeshIsolines", "ActionMeshCurvatureMean", "Curvature", nullptr, nullptr,
       within(0, 0.2, 0.1, 0.02)},
      {"PopupMenuMeshIsolines", "ActionMeshCurvatureMinimum", "Curvature", nullptr, nullptr,
       within(0, 0.2, 0.1, 0.02)},
      {"PopupMenuMeshIsolines", "ActionMeshCurvatureMaximum", "Curvature", nullptr, nullptr,
       within(0, 0.2, 0.1, 0.04)},
      {"PopupMenuMeshIsolines", "ActionMeshCurvatureCurvedness", "Curvature", nullptr, nullptr,
       within(0, 0.2, 0.1, 0.02)},
      // A cap: near 1 (equal principal curvatures).
      {"PopupMenuMeshIsolines", "ActionMeshCurvatureShapeIndex", "Curvature", nullptr, nullptr,
       within(0.5, 1, 0.9, 0.1)},
      {"PopupMenuMeshIsolines", "ActionMeshCurvatureCurvednessShapeIndex", "Curvature", nullptr,
       nullptr, within(0, 0.2, 0.1, 0.02)},
      // Through the centre to the other side: about the diameter, 200 units; no vertex's ray
      // slips between the triangles round the vertex opposite it.
      {"PopupMenuMeshIsolines", "ActionMeshInternalDepth", "Internal Depth", nullptr, nullptr,
       within(0.97 * 2 * radius, 2 * radius + 1e-3, 2 * radius, 0.02 * radius)},
  };
  Walk(*mesh_, steps);
}

// The partner commands on two spheres ten times the fixture's size, the second moved by
// half a radius along x: each changes the selected mesh as one undo step and leaves the
// partner as it was.
TEST_F(MeshCommandWalkTest, EveryPartnerCommandChangesOnlyTheSelectedMesh)
{
  const double r = 10 * MaxRadius(*mesh_);
  TMeshSurface* a = AddSphereCopy(10, {0, 0, 0});
  TMeshSurface* b = AddSphereCopy(10, {r / 2, 0, 0});
  mesh_->SetVisible(false);  // "Add All Visible" adds b alone
  // Ten times the opened sphere, itself the file's millimetres in tenths.
  const double volume = Volume6(*a) / 6;
  EXPECT_NEAR(volume, 1e6 * Reference("saved_sphere.stl", "volume"), 1e-5 * volume);
  const TMeshCopy partner(*b);
  const auto item = [this, b](const char* menu) { return [this, b, menu] { PickPartner(menu, *b); }; };
  const auto added = [](const TMeshCopy& before, const TMeshSurface& m) {
    EXPECT_EQ(m.vertices.size(), 2 * before.vertices.size());
    EXPECT_EQ(m.TriangleCount(), 2 * before.Triangles());
    EXPECT_EQ(Components(m), 2);
  };
  const std::vector<TWalkStep> steps = {
      {"MenuMeshUnion", "Add", "Mesh Addition", nullptr, nullptr, added, item("MenuMeshUnion")},
      {"PopupMeshBool", "ActionMeshUnionAll", "Mesh Addition", nullptr, nullptr, added},
      // Cut along the other sphere with a seam of 2: the part inside it and the part outside.
      {"MenuMeshIntersect", "Intersection With", "Mesh Intersection", nullptr, nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         EXPECT_EQ(Components(m), 2);
         EXPECT_GT(OpenHalfEdges(m), 0);
       },
       item("MenuMeshIntersect")},
      // The solid common to both: scipy's exact volume of the two convex solids' common part
      // (tests/tools/mesh_coarse_lens_reference.py), closed, one part.
      {"MenuMeshBoolInter", "Boolean Intersection With", "Mesh Intersection", nullptr, nullptr,
       [](const TMeshCopy&, const TMeshSurface& m) {
         EXPECT_EQ(OpenHalfEdges(m), 0);
         EXPECT_EQ(Components(m), 1);
         EXPECT_NEAR(Volume6(m) / 6 / LensVolume(), 1, 5e-4);
       },
       item("MenuMeshBoolInter")},
  };
  Walk(*a, steps);
  EXPECT_TRUE(partner.SameAs(*b)) << "the partner stays as it was";

  // "Zip With...": the sphere without its top cap and a copy without its bottom cap standing
  // on it, their 12-vertex rims 3 units apart, become one closed surface.
  const double rim = mesh_->boundingCoords[1][2] * 10;
  TMeshSurface* lower = AddSphereCopy(10, {0, 0, 0}, [rim](const vectord3& c) { return c[2] > rim - 1; });
  TMeshSurface* upper = AddSphereCopy(10, {0, 0, 2 * rim + 3}, [rim](const vectord3& c) {
    return c[2] < rim + 4;
  });
  ASSERT_EQ(lower->DetectHoles(0), 1);
  Walk(*lower, {{"MenuMeshZip", "Zip With", "Mesh Zip", nullptr, nullptr,
                 [&](const TMeshCopy& before, const TMeshSurface& m) {
                   EXPECT_EQ(m.vertices.size(), 2 * before.vertices.size() - 12) << "rims welded";
                   EXPECT_EQ(OpenHalfEdges(m), 0);
                 },
                 [this, upper] { PickPartner("MenuMeshZip", *upper); }}});

  // "Project" of Modify Vertices: the target picked in the object tree; the sphere's
  // vertices land on the faces of a box around it.
  TVd3Array box;
  const double h = 2 * MaxRadius(*mesh_);
  for (const auto& f : std::vector<std::array<int, 4>>{
           {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}) {
    const auto p = [h](int i) {
      return vectord3{(i & 1) ? h : -h, ((i >> 1) & 1) ? h : -h, (i >> 2) ? h : -h};
    };
    for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) box.push_back(p(k));
  }
  auto* around = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(around->CreateFromTriSoup(box));
  mesh_->SetVisible(true);
  Form().UpdateIconArea();
  TObjectTree& tree = *Form().IconListBox;
  QPoint boxRow;
  for (int32_t i = 0; i < int32_t(tree.Rows().size()); ++i)
    if (tree.Rows()[size_t(i)].record == around) boxRow = QPoint(20, (tree.RowTop(i) + tree.RowTop(i + 1)) / 2);
  Walk(*mesh_, {{"PopupMenuMeshVert", "ActionMeshProject", "Projection", nullptr, nullptr,
                 [h](const TMeshCopy&, const TMeshSurface& m) {
                   for (const TMeshVertex& v : m.vertices)
                     EXPECT_NEAR(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), h, 1e-3 * h);
                 },
                 [this, &tree, boxRow] {
                   FromMenu("PopupMenuMeshVert", "ActionMeshProject");
                   QTest::mousePress(&tree, Qt::LeftButton, Qt::NoModifier, boxRow);
                 }}});
}

// The commands that make a new object from the mesh: the new object as the mesh's shape
// says, the mesh itself untouched.
TEST_F(MeshCommandWalkTest, CommandsThatMakeANewObjectLeaveTheMeshAsItWas)
{
  const double volume = Volume6(*mesh_) / 6;
  const double area = mesh_->MeshArea();
  const auto made = [this](int32_t children) {
    EXPECT_EQ(Patient()->ChildCount(), children + 1);
    return Patient()->Child(Patient()->ChildCount() - 1);
  };
  int32_t children = 0;
  const auto count = [this, &children](TMeshSurface&) { children = Patient()->ChildCount(); };
  const std::vector<TWalkStep> steps = {
      // The sphere is convex: its hull is the same solid.
      {"PopupMeshBool", "ActionMeshConvexHull", nullptr, count, nullptr,
       [&](const TMeshCopy& before, const TMeshSurface&) {
         auto* hull = dynamic_cast<TMeshSurface*>(made(children));
         ASSERT_NE(hull, nullptr);
         EXPECT_EQ(hull->vertices.size(), before.vertices.size());
         EXPECT_EQ(OpenHalfEdges(*hull), 0);
         EXPECT_NEAR(std::abs(Volume6(*hull)) / 6, volume, 1e-4 * volume);
       }},
      {"PopupMeshBool", "ActionMeshBallPivot", nullptr, count,
       [this](QWidget* dialog) {
         auto* form = qobject_cast<TBallPivotOptForm*>(dialog);
         ASSERT_NE(form, nullptr);
         form->RadiusEd->setText(QString::number(2 * mesh_->AverageEdgeLength() / 10, 'f', 3));
       },
       [&](const TMeshCopy& before, const TMeshSurface&) {
         auto* surface = dynamic_cast<TMeshSurface*>(made(children));
         ASSERT_NE(surface, nullptr);
         EXPECT_GT(surface->TriangleCount(), before.Triangles() / 2);
         EXPECT_LE(surface->vertices.size(), before.vertices.size());
       }},
      {"PopupMenuMeshIsolines", "ActionMeshCloudFromSelectedVertices", nullptr,
       [&](TMeshSurface& m) {
         count(m);
         m.vertices[3].bitFlag = 1;
         m.vertices[7].bitFlag = 1;
       },
       nullptr,
       [&](const TMeshCopy& before, const TMeshSurface&) {
         auto* cloud = dynamic_cast<TPointCloud*>(made(children));
         ASSERT_NE(cloud, nullptr);
         ASSERT_EQ(cloud->vertices.size(), 2u);
         EXPECT_EQ(cloud->vertices[1].x, before.vertices[7].x);
         EXPECT_EQ(cloud->vertices[1].z, before.vertices[7].z);
       }},
      {"PopupMenuMeshIsolines", "ActionMeshCloudFromIsolines", nullptr,
       [&](TMeshSurface& m) {
         count(m);
         for (TMeshVertex& v : m.vertices) v.attr = v.z;
         m.IsolineSegmentsFromAttributes({0.0});
       },
       nullptr,
       [&](const TMeshCopy&, const TMeshSurface& m) {
         auto* cloud = dynamic_cast<TPointCloud*>(made(children));
         ASSERT_NE(cloud, nullptr);
         EXPECT_EQ(cloud->vertices.size(), m.isoLinePoints.size());
         for (const auto& p : cloud->vertices) EXPECT_NEAR(p.z, 0, 1e-4) << "the isoline at z = 0";
       }},
      {"PopupMenuMeshCrop", "ActionMeshSlice", "Slice",
       [&](TMeshSurface& m) {
         ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
         Open().SetSelected(Patient(), &m);
         count(m);
       },
       nullptr,
       [&](const TMeshCopy&, const TMeshSurface& m) {
         auto* part = dynamic_cast<TMeshSurface*>(made(children));
         ASSERT_NE(part, nullptr);
         EXPECT_GT(part->TriangleCount(), 0);
         EXPECT_GT(m.TriangleCount(), 0);
         EXPECT_NEAR(part->MeshArea() + m.MeshArea(), area, 1e-4 * area) << "one side each";
       }},
  };
  Walk(*mesh_, steps);
}

}  // namespace
