#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include <gtest/gtest.h>

#include "app/display2d/display_2d.h"
#include "app/panels/image_page.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "ui/acquire/sane_test_device.h"
#include "ui/acquire/scanner_acquisition.h"

namespace {

class MainFormImageCommands : public MainWindowTest {
protected:
  // A patient holding a 4 x 2 grey image, selected.
  TRawImage& SelectedImage()
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    auto image = std::make_unique<TRawImage>();
    Bitmap bitmap(4, 2, 0xFF404040u);
    image->GetBitsFromBitmap(&bitmap);
    image->RI_bitmap = bitmap;
    image->PrepareTexture();
    image->CalculateBoundingCoords();
    image->Dirty = false;
    TRawImage* raw = image.get();
    p->InsertChildLastPos(std::move(image));
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(p, raw);
    Form().UpdateActionsAndMenus();
    return *raw;
  }
  bool ConsoleHas(const std::string& line)
  {
    const std::vector<std::string> lines = Form().ConsoleLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(MainFormImageCommands, TheImageMenuWorksOnTheSelectedImage)
{
  TRawImage& image = SelectedImage();
  ASSERT_EQ(Form().SelectedImage(), &image);
  ASSERT_TRUE(Form().Action("ActionImageInvert")->isEnabled());
  Form().Action("ActionImageInvert")->trigger();
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFFBFBFBFu);
  EXPECT_TRUE(image.Dirty);
  EXPECT_TRUE(Form().Action("ActionImageUndoRedo")->isEnabled()) << "the menu was refreshed";

  Form().Action("ActionImageRotRight")->trigger();
  EXPECT_EQ(image.RI_bitmap.Width(), 2);
  EXPECT_EQ(image.RI_bitmap.Height(), 4);

  image.Dirty = false;
  Form().Action("ActionImageLocalOtsu")->trigger();
  EXPECT_TRUE(image.Dirty) << "closing would otherwise lose the thresholded picture";

  Form().Action("ActionImageCrop")->trigger();
  EXPECT_TRUE(ConsoleHas("Image cropped from 2 x 4 to 2 x 4 pixels."));
}

// A scan at 300 dots per inch keeps its size: 254 data units (25.4 mm) per inch.
TEST_F(MainFormImageCommands, AcquireAddsTheScanSizedByTheScannersResolution)
{
  SaneTestDevice sane;
  TwainSourceName = "test:0";
  TRawImage& photo = SelectedImage();
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  Form().Action("ActionAcquire")->trigger();
  TwainSourceName.clear();
  ASSERT_EQ(patient->ChildCount(), 2);
  auto* scan = dynamic_cast<TRawImage*>(patient->SelectedChild);
  ASSERT_NE(scan, nullptr);
  ASSERT_NE(scan, &photo);
  EXPECT_EQ(scan->width, 236) << "20 mm at 300 dpi";
  EXPECT_NEAR(scan->theMatrix[0], 254.0 / 300, 1e-6);
  EXPECT_NEAR(scan->theMatrix[5], 254.0 / 300, 1e-6);
  EXPECT_TRUE(scan->Dirty);
  EXPECT_EQ(scan->RI_bitmap.Width(), 236);
}

// "Mirror / Rotate / Flip" drops the menu under the button once: a click while the
// pop-up guard runs (500 ms from the menu's opening and from its closing) does not
// reopen it.
TEST_F(MainFormImageCommands, ImagePageRotateButtonDropsItsMenuOnce)
{
  SelectedImage();
  auto* page = Form().findChild<TImagePage*>("TabImage");
  ASSERT_NE(page, nullptr);
  QPushButton* button = page->ImageAuxRot;
  QMenu* menu = Form().PopupMenuImageRot;
  EXPECT_TRUE(menu->actions().contains(Form().Action("ActionImageRotLeft")));
  EXPECT_TRUE(menu->actions().contains(Form().Action("ActionImageFlipResampleY")));
  EXPECT_TRUE(menu->actions().contains(Form().Action("ActionObjectFlipX")));

  button->click();
  ASSERT_TRUE(menu->isVisible());
  // Under the button's lower left corner, moved inside the screen when it would leave it.
  const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
  EXPECT_EQ(menu->pos().y(), corner.y());
  EXPECT_EQ(menu->pos().x(), std::max(corner.x(), menu->screen()->availableGeometry().left()));
  menu->hide();
  button->click();
  EXPECT_FALSE(menu->isVisible()) << "the click that closed the menu";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().TimerPopup->isActive(); }, 5000));
  button->click();
  EXPECT_TRUE(menu->isVisible());
  // Left open past the guard, the menu's closing starts it again.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().TimerPopup->isActive(); }, 5000));
  menu->hide();
  button->click();
  EXPECT_FALSE(menu->isVisible()) << "the click that closed the menu after a while";
}

// The selection bar sets the opacity of every image's selection overlay and redraws;
// filling the page from the image shows the opacity without writing it back.
TEST_F(MainFormImageCommands, ImagePageSelectionBarSetsTheSelectionOpacity)
{
  const float saved = SelectionOpacity;
  SelectedImage();
  auto* page = Form().findChild<TImagePage*>("TabImage");
  ASSERT_NE(page, nullptr);
  // Frames composed, counted through the display's last layer hook.
  int frames = 0;
  TDisplay2D& display = *Form().Display2D;
  const auto protractor = display.DrawProtractor;
  display.DrawProtractor = [&frames, protractor](const TShapeCanvas& canvas) {
    ++frames;
    if (protractor) protractor(canvas);
  };
  QApplication::processEvents();
  frames = 0;

  page->ImageSelectTransTB->setValue(25);
  EXPECT_FLOAT_EQ(SelectionOpacity, 0.75f);
  EXPECT_TRUE(QTest::qWaitFor([&frames] { return frames > 0; }, 5000)) << "redrawn";

  SelectionOpacity = 0.333f;
  Form().UpdateRadAuxPages();
  EXPECT_EQ(page->ImageSelectTransTB->value(), 67);
  EXPECT_EQ(SelectionOpacity, 0.333f) << "not written back as 0.33";
  display.DrawProtractor = protractor;
  SelectionOpacity = saved;
}

}  // namespace
