// The texture commands of the selected mesh through the real window: "Load..." shows a
// picture as the texture, a picture that does not load is told and changes nothing;
// "Texture Properties..." sets the tiling on OK only and maps the texture again;
// "Texture Transparency" switches the texture's alpha and its check.

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/widgets/kz_controls.h"
#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"
#include "support/help_topics.h"
#include "ui/mesh/mesh_tex_prop_frm.h"

namespace {

// Drives the texture commands of a selected sphere mesh through their menu actions and checks the
// mesh's own fields afterwards. SetUp writes a small red PNG, whose path the load test hands to
// the file dialog through files_. The dialog tests register their answer with WhenModalShown
// before they trigger the action, then read the mesh once the dialog has been closed. Tiling
// passes between mesh and dialog as tenths: a track bar at 25 is a tile count of 2.5.
class MeshTextureTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
    // Neither side is a power of two, so a load has to change the size: the width of 3 becomes 4.
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture_ = folder_.File("skin.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(picture_)));
  }
  TMeshSurface* mesh_ = nullptr;
  std::string picture_;
};

TEST_F(MeshTextureTest, LoadShowsThePictureAndABadOneChangesNothing)
{
  files_.openFile = picture_;
  ASSERT_TRUE(Trigger("ActionMeshLoadTexture"));
  EXPECT_EQ(files_.asked.back(), "Load Texture");
  EXPECT_NE(files_.dialogFilter.find("*.png"), std::string::npos);
  EXPECT_TRUE(mesh_->HasTexture());
  EXPECT_TRUE(mesh_->showTexture());
  EXPECT_EQ(mesh_->texWidth, 4) << "sides in powers of two";
  EXPECT_EQ(mesh_->texFileName, picture_);

  // The line says what was wrong after its caption.
  const std::pair<std::string, std::string> cases[] = {
      {Write("broken.png", "not a picture"), "Unknown picture format"},
      {folder_.File("gone.png"), "No such file or directory"},
      {Write("skin.tga", "TRUEVISION"), "A texture is a BMP, JPEG or PNG picture."},
  };
  // Each case starts from the texture loaded above, so name and width must still be that picture's
  // after every failure.
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    files_.openFile = file;
    ASSERT_TRUE(Trigger("ActionMeshLoadTexture"));
    // From the second case on this also shows that the file which failed before is not the one
    // proposed.
    EXPECT_EQ(files_.dialogProposed, picture_) << "the mesh's texture is proposed";
    const std::string line = ConsoleLines(Form()).back();
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    EXPECT_EQ(line.rfind("Could not load texture for mesh. ", 0), 0u) << line;
    EXPECT_NE(line.find(reason), std::string::npos) << line;
    EXPECT_EQ(mesh_->texFileName, picture_);
    EXPECT_EQ(mesh_->texWidth, 4);
  }
}

TEST_F(MeshTextureTest, PropertiesSetTheTilingOnOkOnlyAndMapAgain)
{
  // Cube mapping is set first because the check after OK expects one computed texture vertex for
  // each entry of edges.
  mesh_->texMapStyle = tmapCube;
  WhenModalShown([](QWidget* dialog) {
    auto* frm = static_cast<TMeshTexPropFrm*>(dialog);
    frm->TrackBarX->setValue(40);
    frm->CancelBut->click();
  });
  ASSERT_TRUE(Trigger("ActionMeshTexProperties"));
  // The bar at 40 would have given 4.0, so 1.0 shows that Cancel dropped it.
  EXPECT_EQ(mesh_->texTileX, 1.0);

  WhenModalShown([](QWidget* dialog) {
    auto* frm = static_cast<TMeshTexPropFrm*>(dialog);
    EXPECT_TRUE(frm->LockRatioBut->Down()) << "equal tiles keep the ratio locked";
    frm->TrackBarX->setValue(20);
    EXPECT_EQ(frm->TrackBarY->value(), 20) << "locked";
    // The lock is released first, so that the bars can hold different values, 25 and 10.
    frm->LockRatioBut->click();
    frm->TrackBarX->setValue(25);
    frm->TrackBarY->setValue(10);
    frm->ClampCB->setChecked(true);
    frm->OKBut->click();
  });
  ASSERT_TRUE(Trigger("ActionMeshTexProperties"));
  EXPECT_DOUBLE_EQ(mesh_->texTileX, 2.5);
  EXPECT_DOUBLE_EQ(mesh_->texTileY, 1.0);
  EXPECT_TRUE(mesh_->texClamp);
  ASSERT_EQ(mesh_->texVertices.size(), mesh_->edges.size()) << "cube mapping computed again";
  // With 2.5 tiles the bounds are -1.25 and 3.75, widened by 1e-5 for rounding.
  for (const TMeshTexVertex& t : mesh_->texVertices) {
    EXPECT_GE(t.tx, -0.5 * 2.5 - 1e-5);
    EXPECT_LE(t.tx, 1.5 * 2.5 + 1e-5);
  }

  WhenModalShown([](QWidget* dialog) {
    auto* frm = static_cast<TMeshTexPropFrm*>(dialog);
    EXPECT_FALSE(frm->LockRatioBut->Down()) << "different tiles release the lock";
    EXPECT_EQ(frm->TrackBarX->value(), 25);
    EXPECT_TRUE(frm->ClampCB->isChecked());
    frm->CancelBut->click();
  });
  ASSERT_TRUE(Trigger("ActionMeshTexProperties"));

  // Tiles from a file that the tenths of the track bars cannot hold: halves go to even.
  mesh_->texTileX = 2.25;
  // In tenths these are 22.5 and 23.5, expected as 22 and 24. Rounding halves up would give 23 for
  // the first and truncation 23 for the second, so only the pair settles the rule.
  mesh_->texTileY = 2.35;
  WhenModalShown([](QWidget* dialog) {
    auto* frm = static_cast<TMeshTexPropFrm*>(dialog);
    EXPECT_EQ(frm->TrackBarX->value(), 22);
    EXPECT_EQ(frm->TrackBarY->value(), 24);
    frm->CancelBut->click();
  });
  ASSERT_TRUE(Trigger("ActionMeshTexProperties"));
}

// The dialog opens centred over the main window, and F1 opens its help page.
TEST_F(MeshTextureTest, PropertiesOpenCentredWithTheirHelpOnF1)
{
  const HelpTopics help;
  QPoint offCentre;
  WhenModalShown([&](QWidget* dialog) {
    // Measured while the dialog is still open; the few pixels allowed below leave room for integer
    // halving of the frame sizes.
    offCentre = dialog->frameGeometry().center() - Form().frameGeometry().center();
    QTest::keyClick(dialog, Qt::Key_F1);
    static_cast<TMeshTexPropFrm*>(dialog)->CancelBut->click();
  });
  ASSERT_TRUE(Trigger("ActionMeshTexProperties"));
  EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << ", " << offCentre.y();
  // Comparing the whole list also requires that F1 asked for one topic only.
  EXPECT_EQ(help.topics, std::vector<int32_t>{174});
}

TEST_F(MeshTextureTest, TransparencyTogglesTheTexturesAlphaAndItsCheck)
{
  ASSERT_TRUE(Trigger("ActionMeshTexTransparent"));
  EXPECT_TRUE(mesh_->textureAlphaMesh);
  // The action's check is read after this refresh, in both directions of the switch.
  Form().UpdateActionsAndMenus();
  EXPECT_TRUE(Form().Action(ActionId::ActionMeshTexTransparent)->isChecked());
  ASSERT_TRUE(Trigger("ActionMeshTexTransparent"));
  EXPECT_FALSE(mesh_->textureAlphaMesh);
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(Form().Action(ActionId::ActionMeshTexTransparent)->isChecked());
}

}  // namespace
