// The boolean sub-menus of "Mesh Operations" through the real main window: the settings
// dialog first, then one undo step that restores the mesh exactly; meshes that do not
// cross keep no step and leave both meshes as they were.

#include <QMenu>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/widgets/modal_driver.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/model/mesh_settings.h"
#include "support/crossing_pairs.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_intersect_opt_frm.h"

namespace {

// The soup of an OFF file of the boolean fixtures (tests/data/mesh/solid).
TVd3Array OffSoup(const std::string& name)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/solid/" + name + ".off");
  std::string head;
  int32_t nv = 0, nf = 0, n = 0;
  in >> head >> nv >> nf >> n;
  TVd3Array pts(static_cast<size_t>(nv)), soup;
  for (vectord3& p : pts) in >> p[0] >> p[1] >> p[2];
  for (int32_t f = 0; f < nf; ++f) {
    int32_t a = 0, b = 0, c = 0;
    in >> n >> a >> b >> c;
    for (int32_t k : {a, b, c}) soup.push_back(pts[size_t(k)]);
  }
  return soup;
}


class MeshBooleanTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    ASSERT_NE(OpenSphereMesh(), nullptr) << "a patient to hold the meshes";
  }
  void TearDown() override
  {
    IntersectSeamWidth = 30;
    IntersectSelectOnly = IntersectSelectSeams = false;
    ObjectWindowTest::TearDown();
  }
  TMeshSurface* AddMesh(const std::string& name)
  {
    auto* mesh = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
    EXPECT_TRUE(mesh->CreateFromTriSoup(OffSoup(name)));
    return mesh;
  }
  // Picks partner in the sub-menu named menu with the settings dialog answered: the seam
  // width set to seam, "select only" to selectOnly, and applied, or cancelled.
  void Combine(const char* menu, const TMeshSurface& partner, int seam, bool apply = true,
               bool selectOnly = false)
  {
    WhenModalShown([seam, apply, selectOnly](QWidget* dialog) {
      auto* form = qobject_cast<TMeshIntersectOptFrm*>(dialog);
      ASSERT_NE(form, nullptr);
      form->CutThicknessTB->setValue(seam);
      form->SelectOnlyBut->setChecked(selectOnly);
      (apply ? form->OKBut : form->CancelBut)->click();
    });
    auto* operations = Form().findChild<QMenu*>("PopupMeshBool");
    ASSERT_NE(operations, nullptr);
    Q_EMIT operations->aboutToShow();
    auto* sub = Form().findChild<QMenu*>(QLatin1String(menu));
    ASSERT_NE(sub, nullptr) << menu;
    for (QAction* item : sub->actions())
      if (item->text().endsWith(QString::fromStdString(": " + partner.Title()))) {
        item->trigger();
        return;
      }
    ADD_FAILURE() << "no item for the partner in " << menu;
  }
};

// Each of the three commands gives one closed mesh of OpenSCAD's volume whose triangles do not
// pass through one another, as one undo step that restores the mesh exactly; the partner stays
// as it was.
TEST_F(MeshBooleanTest, EachBooleanIsOneUndoStep)
{
  const struct {
    const char* menu;
    const char* caption;
    const char* reference;
  } rows[] = {{"MenuMeshBoolUnion", "Mesh Union", "union"},
              {"MenuMeshBoolDiff", "Mesh Difference", "difference"},
              {"MenuMeshBoolInter", "Mesh Intersection", "intersection"}};
  std::ifstream refs(std::string(MORVANE_TEST_DATA) + "/mesh/solid/references.txt");
  std::map<std::string, double> volumes;
  for (std::string name, op, rest; refs >> name >> op;) {
    double v = 0;
    if (name == "spheres" && (refs >> v)) volumes[op] = v;
    std::getline(refs, rest);
  }
  TMeshSurface* a = AddMesh("spheres_a");
  TMeshSurface* b = AddMesh("spheres_b");
  Open().SetSelected(Patient(), a);
  TMeshSurface before, partnerBefore;
  before.CopyDataFrom(*a);
  partnerBefore.CopyDataFrom(*b);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.menu);
    Combine(row.menu, *b, 2);
    EXPECT_EQ(IntersectSeamWidth, 2.0);
    EXPECT_EQ(a->GetObjectUndoCaption(), row.caption);
    EXPECT_TRUE(std::all_of(a->edges.begin(), a->edges.end(), [](const TMeshEdge& e) { return e.e >= 0; }));
    EXPECT_NEAR(SignedVolume(*a) / volumes.at(row.reference), 1.0, 5e-6);
    EXPECT_EQ(CrossingTrianglePairs(*a), 0);
    EXPECT_TRUE(SameGeometry(*b, partnerBefore));
    ASSERT_TRUE(Trigger("ActionObjectUndo"));
    EXPECT_TRUE(SameGeometry(*a, before));
  }
}

// With "select only" set in the settings, a union keeps both spheres in the mesh and moves
// the band where they cross, remeshed toward the seam width and found again, into the
// active group: every crossing pair left lies in it. One undo step restores the mesh.
TEST_F(MeshBooleanTest, SelectOnlySelectsTheRefinedCrossingBand)
{
  TMeshSurface* a = AddMesh("spheres_a");
  TMeshSurface* b = AddMesh("spheres_b");
  Open().SetSelected(Patient(), a);
  TMeshSurface before;
  before.CopyDataFrom(*a);
  ActiveSelection = 4;
  Combine("MenuMeshBoolUnion", *b, 2, true, true);
  ActiveSelection = 1;
  EXPECT_TRUE(IntersectSelectOnly);
  EXPECT_EQ(a->GetObjectUndoCaption(), "Mesh Union");
  EXPECT_GT(a->TriangleCount(), before.TriangleCount() + b->TriangleCount()) << "the band refined";
  TMeshSurface band;
  band.CopyDataFrom(*a);
  const int64_t crossings = CrossingTrianglePairs(band);
  EXPECT_GT(crossings, 0) << "both surfaces kept";
  std::vector<bool> drop(size_t(band.TriangleCount()));
  int32_t selected = 0;
  for (size_t t = 0; t < drop.size(); ++t) {
    drop[t] = band.groupingTris[t] == 4;
    selected += drop[t];
  }
  EXPECT_GT(selected, 0);
  EXPECT_LT(selected, a->TriangleCount() / 2);
  ASSERT_TRUE(band.DeleteTriangles(drop));
  EXPECT_EQ(CrossingTrianglePairs(band), 0) << "no crossing outside the selection";
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(SameGeometry(*a, before));
}

// Stop on the progress window ends a boolean of two spheres of 250 thousand triangles within
// a second and puts the mesh back, keeping no undo step.
TEST_F(MeshBooleanTest, StopPutsTheMeshBackWithinASecond)
{
  auto* a = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  auto* b = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(a->CreateFromTriSoup(SphereSoup(250, {0, 0, 0})));
  ASSERT_TRUE(b->CreateFromTriSoup(SphereSoup(250, {700, 130, 90})));
  ASSERT_GT(a->TriangleCount(), 240000);
  Open().SetSelected(Patient(), a);
  TMeshSurface before;
  before.CopyDataFrom(*a);
  const size_t steps = a->undoStack.size();
  CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
  CancelLongProcessForm->ShowAfterMs = 0;
  {
    StopClicker user;
    Combine("MenuMeshBoolUnion", *b, 30);
    EXPECT_TRUE(user.clicked);
    EXPECT_GE(user.SinceClick(), 0);
    EXPECT_LT(user.SinceClick(), 1000);
  }
  delete CancelLongProcessForm;
  CancelLongProcessForm = nullptr;
  EXPECT_EQ(a->undoStack.size(), steps);
  EXPECT_TRUE(SameGeometry(*a, before));
}

TEST_F(MeshBooleanTest, CancelledSettingsChangeNothing)
{
  TMeshSurface* a = AddMesh("spheres_a");
  TMeshSurface* b = AddMesh("spheres_b");
  Open().SetSelected(Patient(), a);
  TMeshSurface before;
  before.CopyDataFrom(*a);
  const size_t steps = a->undoStack.size();
  Combine("MenuMeshBoolUnion", *b, 5, false);
  EXPECT_EQ(IntersectSeamWidth, 30.0);
  EXPECT_EQ(a->undoStack.size(), steps);
  EXPECT_TRUE(SameGeometry(*a, before));
}

// Meshes apart are said to on the console and keep no undo step. A sphere inside another
// gives the outer one with the inner one's surface turned inward (OpenSCAD's difference,
// tests/data/mesh/solid/references.txt), a sphere minus its copy is empty, said on the
// console, and solids overlapping in faces of one plane join into OpenSCAD's union (10^7, a
// tenth of a millimetre cubed): each one undo step that restores the mesh exactly.
TEST_F(MeshBooleanTest, ApartNestedSelfAndCoplanarMeshes)
{
  TMeshSurface* sphere = AddMesh("spheres_a");
  TMeshSurface* far = AddMesh("spheres_a");
  for (TMeshVertex& v : far->vertices) v.x += 500;
  far->CalculateBoundingCoords();
  Open().SetSelected(Patient(), sphere);
  TMeshSurface before;
  before.CopyDataFrom(*sphere);
  size_t steps = sphere->undoStack.size();
  Combine("MenuMeshBoolUnion", *far, 2);
  EXPECT_TRUE(ConsoleHas("The two meshes do not cross; nothing was changed."));
  EXPECT_EQ(sphere->undoStack.size(), steps);
  EXPECT_TRUE(SameGeometry(*sphere, before));

  const struct {
    const char* a;
    const char* b;
    const char* menu;
    const char* caption;
    double volume;  // 0: empty
    int32_t parts;
  } rows[] = {{"inside_a", "inside_b", "MenuMeshBoolDiff", "Mesh Difference", 3579782.283, 2},
              {"spheres_a", "spheres_a", "MenuMeshBoolDiff", "Mesh Difference", 0, 0},
              {"coplanar_faces_a", "coplanar_faces_b", "MenuMeshBoolUnion", "Mesh Union", 1e7, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.a + std::string(" ") + row.caption);
    TMeshSurface* a = AddMesh(row.a);
    TMeshSurface* b = AddMesh(row.b);
    Open().SetSelected(Patient(), a);
    before.CopyDataFrom(*a);
    files_.asked.clear();
    Combine(row.menu, *b, 2);
    EXPECT_TRUE(files_.asked.empty());
    EXPECT_EQ(a->GetObjectUndoCaption(), row.caption);
    if (row.volume == 0) {
      EXPECT_EQ(a->TriangleCount(), 0);
      EXPECT_TRUE(ConsoleHas("The result is empty: no part of the first mesh lies outside the second."));
    } else {
      EXPECT_TRUE(std::all_of(a->edges.begin(), a->edges.end(), [](const TMeshEdge& e) { return e.e >= 0; }));
      EXPECT_EQ(Components(*a), row.parts);
      EXPECT_NEAR(SignedVolume(*a) / row.volume, 1.0, 5e-6);
    }
    ASSERT_TRUE(Trigger("ActionObjectUndo"));
    EXPECT_TRUE(SameGeometry(*a, before));
  }
}

}  // namespace
