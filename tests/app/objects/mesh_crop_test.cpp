// The "Crop / Slice Mesh" commands through the real window: the OpenSCAD sphere cropped to
// its lower half with caps is closed with half the volume (the sphere is symmetric about
// z = 0); the straight and jagged crops keep the box; one undo step restores the mesh
// exactly; a capped crop beyond a flat face leaves nothing; Stop ends a capped crop with a
// long cap within a second and leaves the mesh as it was; "Slice" splits the mesh by the
// plane of its slice into two objects and lists the openings as holes, refuses a mesh held
// by two slices and takes a slice that is the reference object as it is.

#include <QCoreApplication>
#include <QListWidget>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "app/panels/mesh_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/uv_sphere.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_holes_form.h"
#include "volume/slices/vol_slice.h"

namespace {

class MeshCropTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
    vertices_ = mesh_->vertices;
    edges_ = mesh_->edges;
  }
  // The clip box the user dragged: the bounds with the top at z.
  void ClipTopAt(double z)
  {
    mesh_->clip = mesh_->boundingCoords;
    mesh_->clip[1][2] = z;
  }
  bool Restored() const
  {
    return vertices_.size() == mesh_->vertices.size() && edges_.size() == mesh_->edges.size() &&
           std::memcmp(vertices_.data(), mesh_->vertices.data(),
                       vertices_.size() * sizeof(TMeshVertex)) == 0 &&
           std::memcmp(edges_.data(), mesh_->edges.data(), edges_.size() * sizeof(TMeshEdge)) == 0;
  }
  int32_t OpenHalfEdges() const { return OpenHalfEdges(*mesh_); }
  static int32_t OpenHalfEdges(const TMeshSurface& mesh)
  {
    int32_t n = 0;
    for (const TMeshEdge& e : mesh.edges) n += e.e < 0;
    return n;
  }

  TMeshSurface* mesh_ = nullptr;
  std::vector<TMeshVertex> vertices_;
  std::vector<TMeshEdge> edges_;
};

TEST_F(MeshCropTest, CropWithCapsKeepsAClosedHalfAndUndoRestoresIt)
{
  const double volume = mesh_->MeshVolume();
  ASSERT_GT(volume, 0);
  const int32_t before = mesh_->TriangleCount();
  ClipTopAt(0);
  FromMenu("PopupMenuMeshCrop", "ActionMeshCropCaps");
  EXPECT_EQ(OpenHalfEdges(), 0);
  EXPECT_NEAR(mesh_->MeshVolume(), volume / 2, volume * 1e-6);
  EXPECT_LE(mesh_->boundingCoords[1][2], 0);
  EXPECT_EQ(mesh_->clip, mesh_->boundingCoords);
  EXPECT_TRUE(ConsoleHas("Mesh Cropped. Triangles reduced from: " + std::to_string(before) +
                         " to: " + std::to_string(mesh_->TriangleCount())));
  EXPECT_TRUE(mesh_->Dirty);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Cropping");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(Restored());
}

TEST_F(MeshCropTest, StraightAndJaggedCropsKeepTheBox)
{
  const double top = mesh_->boundingCoords[1][2] / 3;
  for (const char* action : {"ActionMeshCropStraight", "ActionMeshCropJagged"}) {
    ClipTopAt(top);
    FromMenu("PopupMenuMeshCrop", action);
    for (const TMeshVertex& v : mesh_->vertices) ASSERT_LE(v.z, top) << action;
    EXPECT_GT(OpenHalfEdges(), 0) << action;
    ASSERT_TRUE(Trigger("ActionObjectUndo"));
    EXPECT_TRUE(Restored()) << action;
  }
  // Wholly inside the box: the counts stay.
  mesh_->clip = mesh_->boundingCoords;
  FromMenu("PopupMenuMeshCrop", "ActionMeshCropStraight");
  const std::string count = std::to_string(mesh_->TriangleCount());
  EXPECT_TRUE(ConsoleHas("Mesh Cropped. Triangles reduced from: " + count + " to: " + count +
                         " (100% of original)."));
  EXPECT_TRUE(Restored());
}

// A rounded box cropped to the region beyond its flat top, which it meets only in that
// face: nothing is left, as the console's counts say.
TEST_F(MeshCropTest, CappedCropBeyondAFlatFaceLeavesNothing)
{
  files_.openFiles = {MORVANE_TEST_DATA "/mesh/solid/drill_roundbox_a.ply"};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* box = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box, mesh_);
  const int32_t before = box->TriangleCount();
  box->clip = box->boundingCoords;
  box->clip[0][2] = box->boundingCoords[1][2];
  FromMenu("PopupMenuMeshCrop", "ActionMeshCropCaps");
  EXPECT_EQ(box->TriangleCount(), 0);
  EXPECT_TRUE(ConsoleHas("Mesh Cropped. Triangles reduced from: " + std::to_string(before) +
                         " to: 0 (0% of original)."));
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_EQ(box->TriangleCount(), before);
}

// A sphere of 160,000 meridians and two rings cut between them: one cap of 320,000 points.
TEST_F(MeshCropTest, StopEndsACappedCropWithinASecondAndLeavesTheMeshAsItWas)
{
  auto* sphere = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  BuildUvSphere(*sphere, 160000, 4, 20);
  Open().SetSelected(Patient(), sphere);
  Form().UpdateRadAuxPages();
  const std::vector<TMeshVertex> vertices = sphere->vertices;
  const std::vector<TMeshEdge> edges = sphere->edges;
  const size_t steps = sphere->undoStack.size();
  sphere->SetDirty(false, d_ObjectLoaded, "");
  sphere->clip = sphere->boundingCoords;
  sphere->clip[1][2] = 1;
  StopThroughMenu("PopupMenuMeshCrop", "ActionMeshCropCaps");
  EXPECT_TRUE(ConsoleHas("Cropping stopped. The mesh is unchanged."));
  ASSERT_EQ(sphere->vertices.size(), vertices.size());
  ASSERT_EQ(sphere->edges.size(), edges.size());
  EXPECT_EQ(std::memcmp(sphere->vertices.data(), vertices.data(), vertices.size() * sizeof(TMeshVertex)), 0);
  EXPECT_EQ(std::memcmp(sphere->edges.data(), edges.data(), edges.size() * sizeof(TMeshEdge)), 0);
  EXPECT_EQ(sphere->undoStack.size(), steps);
  EXPECT_FALSE(sphere->Dirty);
}

// Without a slice the command says so; with one attached the mesh and a new copy each
// keep one side of its plane, together the whole surface, and each lists the opening the
// cut leaves as its one hole, which the open Mesh Holes window shows for the selected mesh.
TEST_F(MeshCropTest, SliceSplitsTheMeshIntoTwoObjectsEachWithItsOpeningAsAHole)
{
  FromMenu("PopupMenuMeshCrop", "ActionMeshSlice");
  EXPECT_TRUE(ConsoleHas("Could not slice. No Slice attached to the mesh is available."));
  const double area = mesh_->MeshArea();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  ASSERT_NE(slice, nullptr);
  ASSERT_TRUE(slice->IsAttached(mesh_));
  Open().SetSelected(Patient(), mesh_);
  Form().UpdateRadAuxPages();
  auto* page = Form().findChild<TMeshPage*>("TabMesh");
  ASSERT_NE(page, nullptr);
  page->findChild<QToolButton*>("ToolButtonMeshHoles")->click();
  auto* holes = Form().findChild<TMeshHolesForm*>("MeshHolesForm");
  ASSERT_NE(holes, nullptr);
  EXPECT_EQ(holes->HolesLB->count(), 0) << "the sphere is closed";

  const int32_t children = Patient()->ChildCount();
  FromMenu("PopupMenuMeshCrop", "ActionMeshSlice");
  ASSERT_EQ(Patient()->ChildCount(), children + 1);
  auto* copy = dynamic_cast<TMeshSurface*>(Patient()->Child(children));
  ASSERT_NE(copy, nullptr);
  EXPECT_GT(mesh_->TriangleCount(), 0);
  EXPECT_GT(copy->TriangleCount(), 0);
  EXPECT_NEAR(mesh_->MeshArea() + copy->MeshArea(), area, area * 1e-6);
  EXPECT_EQ(Patient()->SelectedChild, mesh_);
  const auto& rows = Form().IconListBox->Rows();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [copy](const TTreeRow& row) { return row.record == copy; }))
      << "the object tree lists the new part";
  for (const TMeshSurface* half : {mesh_, copy}) {
    ASSERT_EQ(half->meshHoles.size(), 1u);
    EXPECT_EQ(half->meshHolesInfo[0].size, OpenHalfEdges(*half))
        << "the loop runs along every open edge";
    EXPECT_GT(half->meshHolesInfo[0].size, 2);
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(holes->HolesLB->count(), 1);
  EXPECT_EQ(holes->HolesLB->item(0)->text().toStdString(),
            std::to_string(mesh_->meshHolesInfo[0].size));
  holes->close();
}

// Two visible slices holding the mesh: the command names the clash and changes nothing. A
// slice that is the reference object cuts the mesh even when it holds nothing.
TEST_F(MeshCropTest, SliceRefusesTwoSlicesAndTakesTheReferenceSliceAsItIs)
{
  for (int i = 0; i < 2; ++i)
    static_cast<TVolSlice*>(Patient()->AddChild(&NewRecord<TVolSlice>))->AddAttached(mesh_);
  auto* reference = static_cast<TVolSlice*>(Patient()->AddChild(&NewRecord<TVolSlice>));
  Open().SetSelected(Patient(), mesh_);
  const int32_t children = Patient()->ChildCount();
  FromMenu("PopupMenuMeshCrop", "ActionMeshSlice");
  EXPECT_TRUE(
      ConsoleHas("Could not slice, the mesh is attached to more than one Slice. Leave "
                 "only one Slice visible or attach the mesh to only one Slice."));
  EXPECT_EQ(Patient()->ChildCount(), children);
  EXPECT_TRUE(Restored());

  Open().ReferenceObject = reference;
  FromMenu("PopupMenuMeshCrop", "ActionMeshSlice");
  ASSERT_EQ(Patient()->ChildCount(), children + 1);
  auto* copy = dynamic_cast<TMeshSurface*>(Patient()->Child(children));
  ASSERT_NE(copy, nullptr);
  EXPECT_GT(copy->TriangleCount(), 0);
  EXPECT_LT(mesh_->TriangleCount(), int32_t(edges_.size() / 3));
  Open().ReferenceObject = nullptr;
}

}  // namespace
