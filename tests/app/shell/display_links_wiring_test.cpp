// The main window gives its displays its own answers to every link they call through,
// never a test's stand-in.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <memory>

#include "app/commands/movement_form.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/shell/main_form_tools2d_links.h"
#include "app/shell/main_form_view3d_links.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"

namespace {

TEST_F(MainWindowTest, The3DViewsLinksAreTheWindowsOwn)
{
  const TView3DLinks& links = Form().View3D().Links();
  const auto* own = dynamic_cast<const TMainFormView3DLinks*>(&links.feedback);
  ASSERT_NE(own, nullptr) << "feedback";
  EXPECT_EQ(dynamic_cast<const TMainFormView3DLinks*>(&links.tools), own) << "tool state";
  EXPECT_EQ(dynamic_cast<const TMainFormView3DLinks*>(&links.reactions), own) << "reactions";
  EXPECT_EQ(dynamic_cast<const TMainFormView3DLinks*>(&links.menus), own) << "menus";

  // The zoom caption reaches the 3D page's zoom field.
  auto* caption = Form().findChild<QLabel*>(QStringLiteral("Zoom3DPanel"));
  ASSERT_NE(caption, nullptr);
  const double zoom = Zoom3D;
  Zoom3D = 1.0;
  Form().View3D().ZoomIn3DMode(0.15);
  EXPECT_EQ(caption->text().toStdString(), "869.57×");
  Zoom3D = zoom;
}

TEST_F(MainWindowTest, The2DToolsLinksAreTheWindowsOwn)
{
  const TToolWindowLinks& links = Form().Tools2D().Links();
  const auto* own = dynamic_cast<const TMainFormTools2DLinks*>(&links.window);
  ASSERT_NE(own, nullptr) << "tool window";
  EXPECT_EQ(dynamic_cast<const TMainFormTools2DLinks*>(&links.digitizer), own) << "digitizer";
}

// The 2D display draws the window's tool layers and shows its zoom in the tool bar's box.
TEST_F(MainWindowTest, The2DDisplaysLinksAreTheWindowsOwn)
{
  TDisplay2D& display = *Form().Display2D;
  const TDisplay2DLinks& links = display.Links();
  EXPECT_EQ(&links.layers, static_cast<TDisplayToolLayers*>(&Form().Tools2D())) << "layers";
  EXPECT_EQ(&links.zoomBox, static_cast<TDisplayZoomBox*>(&Form().ZoomBox())) << "zoom box";
  display.ZoomCBClick("150%");
  EXPECT_EQ(Form().ZoomCB->currentText(), QStringLiteral("150%"));
}

// A drag of the tools reports changed movements while it runs; the shown movements window
// follows (the link was once left uninstalled and the window stood still).
TEST_F(MainWindowTest, TheToolsMovementChangesReachTheMovementsWindow)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, patient));
  p->InsertChildToChildren(std::make_unique<TRawImage>(), 0);
  TRadChild* image = p->Child(0);
  Form().OpenPatients().SetSelected(p, image);
  Form().Action(ActionId::ActionShowMovementWin)->trigger();
  TMovementForm& window = Form().MovementWindow();
  ASSERT_TRUE(window.isVisible());
  ASSERT_EQ(window.ListBox->count(), 0);

  TMovement::BuildTranslation(mTransAll, nullptr, 30, 0, 0)->RedoAndKeep(*image);
  Form().Tools2D().MovementsChanged();
  EXPECT_EQ(window.ListBox->count(), 1);
}

}  // namespace
