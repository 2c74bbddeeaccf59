#include <QAction>
#include <algorithm>

#include <gtest/gtest.h>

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

}  // namespace
