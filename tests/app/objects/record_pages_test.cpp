// The record pages of the side panel in the real window: the name edits, the colour panels
// with their shared colour dialog, the count and size labels, and the slice's normal.

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

#include <gtest/gtest.h>

#include "app/objects/slice_commands.h"
#include "app/panels/cloud_page.h"
#include "app/panels/dataset_page.h"
#include "app/panels/mesh_dynamics_group.h"
#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/panels/slice_page.h"
#include "app/panels/soft_body_page.h"
#include "app/shell/main_form_properties.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/pointcloud/point_cloud.h"
#include "object_window_fixture.h"
#include "softbody/soft_body.h"
#include "support/box_soup.h"
#include "volume/slices/vol_slice.h"

namespace {

class RecordPagesTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    RegisterPointCloudRecordType();
    RegisterVolumeSliceRecordType();
    RegisterSoftBodyRecordType();
    if (!SharedColorDialog) CreateSharedColorDialog();
    auto patient = std::make_unique<TQXPatient>();
    patient->SetName("Ann");
    TQXPatient* p = patient.get();
    Open().PlacePatient(0, patient);
    Open().SetSelected(p, nullptr);
  }
  template <class T>
  T* Add()
  {
    auto* record = static_cast<T*>(Patient()->AddChild(&NewRecord<T>));
    Open().SetSelected(Patient(), record);
    Form().UpdateIconArea();
    Form().UpdateActionsAndMenus();
    return record;
  }
  // Clicks a colour panel and answers the shared colour dialog with colour.
  void ChooseColour(QToolButton* panel, const QColor& colour)
  {
    AnswerModals([panel] { panel->click(); },
                 [colour](QWidget* w) {
                   if (auto* d = qobject_cast<QColorDialog*>(w)) {
                     d->setCurrentColor(colour);
                     QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
                   }
                 });
  }
};

QColor PanelColour(const QToolButton* panel)
{
  return panel->property("PanelColour").value<QColor>();
}

// Every page with a colour panel shows the record's colour, and a colour chosen there
// colours the record, marks its link changed and warns of a fully transparent choice.
TEST_F(RecordPagesTest, ColourPanelsShowAndSetTheRecordsColour)
{
  struct TCase {
    const char* kind;
    std::function<TRadChild*()> add;
    std::function<QToolButton*()> panel;
    std::function<QLineEdit*()> name;
  };
  TPropertyPages& pages = Form().Properties().Pages();
  const TCase cases[] = {
      {"mesh", [this] { return Add<TMeshSurface>(); }, [&] { return pages.TabMesh->RadAuxMeshColorP; },
       [&] { return pages.TabMesh->RadAuxMeshNameEd; }},
      {"cloud", [this] { return Add<TPointCloud>(); },
       [&] { return Form().findChild<TCloudPage*>()->RadAuxCloudColorP; },
       [&] { return Form().findChild<TCloudPage*>()->RadAuxCloudNameEd; }},
      {"slice", [this] { return Add<TVolSlice>(); },
       [&] { return Form().findChild<TSlicePage*>()->RadAuxSliceColorP; },
       [&] { return Form().findChild<TSlicePage*>()->RadAuxSliceNameEd; }},
      {"soft body", [this] { return Add<TSoftBody>(); },
       [&] { return Form().findChild<TSoftBodyPage*>()->RadAuxSoftBdColorP; },
       [&] { return Form().findChild<TSoftBodyPage*>()->RadAuxSoftBdNameEd; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TRadChild* record = c.add();
    tagRGBTRIPLE start{};
    start.rgbtRed = 1;
    start.rgbtGreen = 2;
    start.rgbtBlue = 3;
    record->SetColor(start);
    Form().UpdateRadAuxPages();
    QToolButton* panel = c.panel();
    ASSERT_TRUE(panel->isVisibleTo(Form().ToolsPg));
    EXPECT_EQ(PanelColour(panel), QColor(1, 2, 3));
    EXPECT_EQ(c.name()->text(), QString::fromStdString(record->name));

    record->DirtyLink = false;
    if (BalloonTip) BalloonTip->Close();
    ChooseColour(panel, QColor(200, 100, 50));
    EXPECT_EQ(record->color().rgbtRed, 200);
    EXPECT_EQ(record->color().rgbtGreen, 100);
    EXPECT_EQ(record->color().rgbtBlue, 50);
    EXPECT_EQ(PanelColour(panel), QColor(200, 100, 50));
    EXPECT_TRUE(record->DirtyLink);
    EXPECT_FALSE(BalloonTip && BalloonTip->hWndTip) << "an opaque colour is not warned of";

    ChooseColour(panel, QColor(10, 20, 30, 0));
    EXPECT_EQ(record->color().rgbtGreen, 20) << "a transparent colour is applied all the same";
    ASSERT_NE(BalloonTip, nullptr);
    EXPECT_TRUE(BalloonTip->hWndTip);
    EXPECT_EQ(BalloonTip->ti.text, QStringLiteral("Colour is completely transparent and may not show."));
    BalloonTip->Close();

    // The name edit renames the record once its text changed.
    record->DirtyLink = false;
    QLineEdit* name = c.name();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Renamed"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(record->name, "Renamed");
    EXPECT_TRUE(record->DirtyLink);
  }
}

TEST_F(RecordPagesTest, MeshAndCloudPagesCountAndMeasureTheirRecord)
{
  auto* mesh = Add<TMeshSurface>();
  // A box of 60 x 40 x 20 mm (world units of 0.1 mm) with 8 corners and 12 triangles.
  ASSERT_TRUE(mesh->CreateFromTriSoup(BoxSoup({0, 0, 0}, {600, 400, 200})));
  mesh->theMatrix = MatrixIdentity4x4D();
  mesh->theMatrix[0] = 2;  // scaled twice along x
  Form().UpdateRadAuxPages();
  TMeshPage& page = *Form().Properties().Pages().TabMesh;
  EXPECT_EQ(page.RadAuxMeshTriLbl->text(), QStringLiteral("V's: 8  Tri's: 12"));
  EXPECT_EQ(page.RadAuxMeshSizeLbl->text(), QStringLiteral("mm: 120.0 x 40.0 x 20.0"));
  EXPECT_EQ(page.MeshRenderBut->text(), QStringLiteral("Fill"));
  EXPECT_TRUE(page.MeshManifoldBut->icon().isNull());
  mesh->isNonManifold = true;
  mesh->SetFillMode(2);
  mesh->SetShadingMode(1);
  Form().UpdateRadAuxPages();
  EXPECT_EQ(page.MeshRenderBut->text(), QStringLiteral("Wireframe"));
  EXPECT_EQ(page.MeshRenderShadeBut->text(), QStringLiteral("Faceted (face)"));
  EXPECT_FALSE(page.MeshManifoldBut->icon().isNull()) << "the non-manifold mark";
  EXPECT_FALSE(Form().Action(ActionId::ActionMeshManifold)->icon().isNull());

  auto* cloud = Add<TPointCloud>();
  for (int i = 0; i < 1500; ++i) {
    TPtCloudVertex v{};
    v.x = float(i % 10) * 10;
    v.y = float(i % 3) * 100;
    cloud->vertices.push_back(v);
  }
  cloud->CalculateBoundingCoords();
  Form().UpdateRadAuxPages();
  TCloudPage& cloudPage = *Form().findChild<TCloudPage*>();
  EXPECT_EQ(cloudPage.RadAuxCloudVertLbl->text(), QStringLiteral("Points: 1,500"));
  EXPECT_EQ(cloudPage.RadAuxCloudSizeLbl->text(), QStringLiteral("mm: 9.0 x 20.0 x 0.0"));
}

// The drop simulation's mode and view switch show the settings as they are when the
// mesh page is filled (read at start, or changed by a script).
TEST_F(RecordPagesTest, TheMeshPageShowsTheDynamicsModeAndView)
{
  const uint8_t mode = DynamicsMode;
  const bool view = DynamicsViewOn;
  Add<TMeshSurface>();
  TMeshDynamicsGroup& dynamics = *Form().Properties().Pages().TabMesh->MeshDynamicsP;
  for (const bool on : {true, false}) {
    DynamicsMode = on ? 0 : 1;
    DynamicsViewOn = on;
    Form().UpdateRadAuxPages();
    EXPECT_EQ(dynamics.MeshDynViewBut->isChecked(), on);
    EXPECT_EQ(dynamics.MeshDynModeBut->text(),
              on ? QStringLiteral("Mode: Reference") : QStringLiteral("Mode: Plane"));
    EXPECT_EQ(DynamicsViewOn, on) << "filling writes nothing back";
  }
  DynamicsMode = mode;
  DynamicsViewOn = view;
}

// The slice's normal is set after its placement is made orthonormal; the turn alone is
// the undo step.
TEST_F(RecordPagesTest, SettingASliceNormalOrthonormalisesFirstAndUndoesOnlyTheTurn)
{
  auto* slice = Add<TVolSlice>();
  // Scaled 2 in x and sheared, placed at (5, 6, 7).
  TMatrix4d m = MatrixIdentity4x4D();
  m[0] = 2;
  m[4] = 0.5;
  m[12] = 5;
  m[13] = 6;
  m[14] = 7;
  slice->theMatrix = m;
  const size_t steps = slice->TotalUndo.size();
  SliceSetNormal(Open(), *slice, {0, 3, 0});
  const TMatrix4d& n = slice->theMatrix;
  const vectord3 normal = MatrixTransformDirection3D({0, 0, 1}, n);
  EXPECT_NEAR(normal[0], 0, 1e-9);
  EXPECT_NEAR(normal[1], 1, 1e-9);
  EXPECT_NEAR(normal[2], 0, 1e-9);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double dot = 0;
      for (int k = 0; k < 3; ++k) dot += n[4 * r + k] * n[4 * c + k];
      EXPECT_NEAR(dot, r == c ? 1 : 0, 1e-9) << r << c;
    }
  EXPECT_NEAR(n[12], 5, 1e-9);
  EXPECT_NEAR(n[13], 6, 1e-9);
  EXPECT_NEAR(n[14], 7, 1e-9);
  EXPECT_EQ(slice->TotalUndo.size(), steps + 1);

  Form().Action(ActionId::ActionUndoLast)->trigger();
  // Back to the orthonormal placement, not to the scaled one.
  const TMatrix4d& p = slice->theMatrix;
  EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1, 1e-9);
  EXPECT_NEAR(p[10], 1, 1e-9) << "the plane's normal is +z again";
  EXPECT_NEAR(p[12], 5, 1e-9);
  const vectord3 back = MatrixTransformDirection3D({0, 0, 1}, p);
  EXPECT_NEAR(back[2], 1, 1e-9);
}

}  // namespace
