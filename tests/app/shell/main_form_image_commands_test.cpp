#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "app/commands/image_menu_commands.h"
#include "app/commands/patient_open.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/tools_2d.h"
#include "app/panels/image_page.h"
#include "app/settings/settings_values.h"
#include "app/shell/console_rows.h"
#include "app/shell/shell_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "frame_counter.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "ui/acquire/sane_test_device.h"
#include "ui/acquire/scanner_acquisition.h"

namespace {

class MainFormImageCommands : public MainWindowTest {
protected:
  // A patient holding a 4 x 2 image of one colour (grey by default), selected.
  TRawImage& SelectedImage(uint32_t colour = 0xFF404040u)
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    auto image = std::make_unique<TRawImage>();
    Bitmap bitmap(4, 2, colour);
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
    const std::vector<std::string> lines = ConsoleLines(Form());
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(MainFormImageCommands, TheImageMenuWorksOnTheSelectedImage)
{
  TRawImage& image = SelectedImage();
  ASSERT_EQ(::SelectedImage(Form().CommandContext()), &image);
  ASSERT_TRUE(Form().Action(ActionId::ActionImageInvert)->isEnabled());
  Form().Action(ActionId::ActionImageInvert)->trigger();
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFFBFBFBFu);
  EXPECT_TRUE(image.Dirty);
  EXPECT_TRUE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled())
      << "the menu was refreshed";

  Form().Action(ActionId::ActionImageRotRight)->trigger();
  EXPECT_EQ(image.RI_bitmap.Width(), 2);
  EXPECT_EQ(image.RI_bitmap.Height(), 4);

  image.Dirty = false;
  Form().Action(ActionId::ActionImageLocalOtsu)->trigger();
  EXPECT_TRUE(image.Dirty) << "closing would otherwise lose the thresholded picture";
}

// "Threshold..." previews on the selected image and repaints the window while open; OK
// keeps the plain two-colour result as one undo step. Grey 64 lies above 50: the overlay
// preview averages it with the black colour (32), OK makes it black.
TEST_F(MainFormImageCommands, ThresholdPreviewsInTheWindowAndOkKeepsOneUndoStep)
{
  TRawImage& image = SelectedImage();
  TFrameCounter counter(*Form().Display2D);
  QApplication::processEvents();
  uint32_t preview = 0;
  bool redrawn = false;
  WhenModalShown([&](QWidget* d) {
    counter.frames = 0;
    d->findChild<QLineEdit*>(QStringLiteral("ThresholdEd"))->setText(QStringLiteral("50"));
    preview = image.RI_bitmap.Pixel(0, 0);
    redrawn = QTest::qWaitFor([&counter] { return counter.frames > 0; }, 5000);
    d->findChild<QPushButton*>(QStringLiteral("OKBut"))->click();
  });
  Form().Action(ActionId::ActionImageThreshold)->trigger();
  EXPECT_EQ(preview, 0xFF202020u);
  EXPECT_TRUE(redrawn);
  EXPECT_EQ(image.RI_bitmap.Pixel(3, 1), 0xFF000000u);
  EXPECT_TRUE(image.Dirty);
  EXPECT_TRUE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled())
      << "the menu was refreshed";
  Form().Action(ActionId::ActionImageUndoRedo)->trigger();
  EXPECT_EQ(image.RI_bitmap.Pixel(3, 1), 0xFF404040u);
}

// "Edge-Preserving Smoothing" and "Bilateral Filtering" of the Image menu on an even colour
// (200, 100, 50) with alpha 0x80: both give its grey level (30 * 200 + 59 * 100 + 11 * 50)
// div 100 = 124 and keep the alpha; the rotating masks blacken their two-pixel frame, the
// bilateral filter (an image under 11 pixels) only turns the colour grey. Each is one undo
// step.
TEST_F(MainFormImageCommands, SmoothingCommandsTurnTheSelectedImageGreyWithOneUndoStep)
{
  TRawImage& image = SelectedImage();
  const Bitmap colour(8, 8, 0x80C86432u);
  struct Case {
    ActionId action;
    uint32_t centre, corner;
  } cases[] = {
      {ActionId::ActionImageSmoothEdgePreserv, 0x807C7C7Cu, 0x80000000u},
      {ActionId::ActionImageSmartBlur, 0x807C7C7Cu, 0x807C7C7Cu},
  };
  for (const Case& c : cases) {
    image.RI_bitmap = colour;
    image.PrepareTexture();
    image.Dirty = false;
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(Form().Action(c.action)->isEnabled());
    Form().Action(c.action)->trigger();
    EXPECT_EQ(image.RI_bitmap.Pixel(3, 4), c.centre);
    EXPECT_EQ(image.RI_bitmap.Pixel(0, 7), c.corner);
    EXPECT_EQ(image.RI_bitmap.Pixel(1, 1), c.corner) << "inside the two-pixel frame";
    EXPECT_TRUE(image.Dirty);
    ASSERT_TRUE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled());
    Form().Action(ActionId::ActionImageUndoRedo)->trigger();
    EXPECT_EQ(image.RI_bitmap, colour);
  }
}

// The contrast commands of the Image menu on the levels 124 (red 200, green 100, blue 50,
// alpha 0x80), 10, 20, 30 / 40, 50, 60, 200, worked by hand. Equalising maps the k-th of the
// eight levels to round(32 k) - 1. Auto levels stretch lo..hi to 0..255, lo and hi the first
// levels from either end past round(8 * cut-off / 100) pixels: 10..200 at 5 %, 30..60 at 25 %
// ((g - 30) * 8.5). "CLAHE clip" 0 flattens the histogram to round(8 / 256) = 0 per level, so
// levels below 126 go to 0 and the rest to 255. With "Adaptive Size" 100 one tile covers the
// image and the adaptive commands give their global results.
TEST_F(MainFormImageCommands, ContrastCommandsFollowTheirSettings)
{
  TRawImage& image = SelectedImage();
  Bitmap levels(4, 2, 0);
  const uint32_t pixels[] = {0x80C86432u, 0xFF0A0A0Au, 0xFF141414u, 0xFF1E1E1Eu,
                             0xFF282828u, 0xFF323232u, 0xFF3C3C3Cu, 0xFFC8C8C8u};
  for (int i = 0; i < 8; ++i) levels.SetPixel(i % 4, i / 4, pixels[i]);
  using Levels = std::array<int, 8>;
  const Levels equalised{223, 31, 63, 95, 127, 159, 191, 255};
  const Levels stretched{153, 0, 13, 27, 40, 54, 67, 255};
  const Levels cut{255, 0, 0, 0, 85, 170, 255, 255};
  const struct {
    ActionId action;
    int32_t adaptiveSize, levelsCutoff;
    double claheClip;
    Levels expected;
  } cases[] = {
      {ActionId::ActionImageAutoImprove, 10, 5, 2, equalised},
      {ActionId::ActionImageAdaptHist, 100, 5, 0, equalised},
      {ActionId::ActionCLAHE, 100, 5, 100, equalised},
      {ActionId::ActionCLAHE, 100, 5, 0, {0, 0, 0, 0, 0, 0, 0, 255}},
      {ActionId::ActionImageAutoLevels, 10, 5, 2, stretched},
      {ActionId::ActionImageAutoLevels, 10, 25, 2, cut},
      {ActionId::ActionImageAdaptLevels, 100, 25, 2, cut},
  };
  const TGeneralSettings saved = GeneralSettings;
  for (const auto& c : cases) {
    SCOPED_TRACE(Form().Action(c.action)->text().toStdString() + " " +
                 std::to_string(c.levelsCutoff) + " " + std::to_string(c.claheClip));
    GeneralSettings.adaptiveSize = c.adaptiveSize;
    GeneralSettings.levelsCutoff = c.levelsCutoff;
    GeneralSettings.claheClip = c.claheClip;
    image.RI_bitmap = levels;
    image.PrepareTexture();
    image.Dirty = false;
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(Form().Action(c.action)->isEnabled());
    Form().Action(c.action)->trigger();
    for (int i = 0; i < 8; ++i) {
      const uint32_t p = image.RI_bitmap.Pixel(i % 4, i / 4);
      const uint32_t level = uint32_t(c.expected[size_t(i)]);
      EXPECT_EQ(p, (pixels[i] & 0xFF000000u) | level << 16 | level << 8 | level) << i;
    }
    EXPECT_TRUE(image.Dirty);
    ASSERT_TRUE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled());
    Form().Action(ActionId::ActionImageUndoRedo)->trigger();
    EXPECT_EQ(image.RI_bitmap, levels);
  }
  GeneralSettings = saved;
}

// "Convert to Polar Coordinates" of the Image menu: the 4 x 2 picture becomes 360 rows (one
// per degree) of round(sqrt(4^2 + 2^2) / 2) = 2 columns; the centre sample of the even grey
// stays that grey; one image undo step brings the picture back.
TEST_F(MainFormImageCommands, PolarConversionResamplesAboutTheCentreAndUndoes)
{
  TRawImage& image = SelectedImage();
  QAction* polar = Form().Action(ActionId::ActionImagePolar);
  ASSERT_TRUE(Form().findChild<QMenu*>(QStringLiteral("MenuImage"))->actions().contains(polar));
  ASSERT_TRUE(polar->isEnabled());
  polar->trigger();
  EXPECT_EQ(image.RI_bitmap.Width(), 2);
  EXPECT_EQ(image.RI_bitmap.Height(), 360);
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFF404040u);
  EXPECT_TRUE(image.Dirty);
  ASSERT_TRUE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled());
  Form().Action(ActionId::ActionImageUndoRedo)->trigger();
  EXPECT_EQ(image.RI_bitmap.Width(), 4);
  EXPECT_EQ(image.RI_bitmap.Height(), 2);
}

// Without a clipping box (it holds the whole image) "Crop" changes nothing and keeps no
// undo step; with one it cuts the image to it.
TEST_F(MainFormImageCommands, CropCutsTheImageToItsClippingBoxOnly)
{
  TRawImage& image = SelectedImage();
  ASSERT_TRUE(Form().Action(ActionId::ActionImageCrop)->isEnabled());
  Form().Action(ActionId::ActionImageCrop)->trigger();
  EXPECT_EQ(image.RI_bitmap.Width(), 4);
  EXPECT_FALSE(image.Dirty);
  EXPECT_EQ(image.imageUndoFlag, tImUndo_None);
  EXPECT_FALSE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled());
  EXPECT_TRUE(ConsoleHas("The clipping box holds the whole image: there is nothing to crop."));

  image.clip = {{{1, 0, 0}, {3, 2, 0}}};
  Form().Action(ActionId::ActionImageCrop)->trigger();
  EXPECT_EQ(image.RI_bitmap.Width(), 2);
  EXPECT_EQ(image.RI_bitmap.Height(), 2);
  EXPECT_TRUE(image.Dirty);
  EXPECT_TRUE(ConsoleHas("Image cropped from 4 x 2 to 2 x 2 pixels."));
  EXPECT_TRUE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled());
}

// "Convert Reference Image to Selection" needs a selected image and an image as the
// reference; the reference's grey values become the selection.
TEST_F(MainFormImageCommands, TheReferenceImageBecomesTheSelectionOnlyWithBothImages)
{
  QAction* convert = Form().Action(ActionId::ActionImageImageToSelection);
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(convert->isEnabled()) << "no image";
  TRawImage& image = SelectedImage();
  EXPECT_FALSE(convert->isEnabled()) << "no reference";
  Form().OpenPatients().ObjectSetRef(&image, true);
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(convert->isEnabled());
  convert->trigger();
  TV2WordArray selected;
  image.SelectionCoords(selected);
  EXPECT_EQ(selected.size(), 8u) << "grey 0x40 everywhere";
}

// The image page's "Selection" menu selects all, inverts and deselects the selected image's
// pixels and makes an image of the selection; its "Brush Size" menu sets the paintbrush's
// radius.
TEST_F(MainFormImageCommands, ImagePageMenusChangeTheSelectionAndTheBrushSize)
{
  TRawImage& image = SelectedImage();
  auto* page = Form().findChild<TImagePage*>("TabImage");
  ASSERT_NE(page, nullptr);
  const auto choose = [this](QPushButton* button, QMenu* menu, const char* item) {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().TimerPopup->isActive(); }, 5000));
    button->click();
    ASSERT_TRUE(menu->isVisible()) << item;
    QAction* entry = menu->findChild<QAction*>(item);
    ASSERT_NE(entry, nullptr) << item;
    entry->trigger();
    menu->hide();
  };
  const auto selectedCount = [&image] {
    TV2WordArray selected;
    image.SelectionCoords(selected);
    return selected.size();
  };
  QMenu* selection = Form().PopupMenuImageSelect;
  choose(page->RadImSelectBut, selection, "PopImageSelectAll");
  EXPECT_EQ(selectedCount(), 8u);
  // The selection as an image of its own: white where selected.
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  ASSERT_TRUE(selection->actions().contains(Form().Action(ActionId::ActionImageSelectionToImage)));
  image.theMatrix[12] = 5;
  image.theMatrix[13] = -3;
  Form().Action(ActionId::ActionImageSelectionToImage)->trigger();
  ASSERT_EQ(patient->ChildCount(), 2);
  auto* mask = dynamic_cast<TRawImage*>(patient->Child(1));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->name, image.name + " - Mask");
  EXPECT_EQ(mask->RI_bitmap.Width(), 4);
  EXPECT_EQ(mask->RI_bitmap.Height(), image.RI_bitmap.Height());
  EXPECT_EQ(mask->theMatrix, image.theMatrix) << "in the source's place";
  EXPECT_EQ(mask->RI_bitmap.Pixel(3, 1), 0xFFFFFFFFu);
  EXPECT_EQ(patient->SelectedChild, &image) << "the new image is not selected";
  choose(page->RadImSelectBut, selection, "PopImageSelectInvert");
  EXPECT_EQ(selectedCount(), 0u);
  EXPECT_TRUE(image.HasSelection());
  choose(page->RadImSelectBut, selection, "PopImageSelectInvert");
  EXPECT_EQ(selectedCount(), 8u);
  choose(page->RadImSelectBut, selection, "PopImageDeselect");
  EXPECT_FALSE(image.HasSelection());
  Form().Action(ActionId::ActionImageSelectionToImage)->trigger();
  EXPECT_EQ(patient->ChildCount(), 2) << "without a selection nothing is made";
  EXPECT_TRUE(selection->actions().contains(Form().Action(ActionId::ActionImageImageToSelection)));

  // The brush starts at 10 pixels, the one size checked.
  EXPECT_EQ(Form().Tools2D().Tools().BrushSize, 10);
  QStringList checked;
  for (QAction* item : Form().PopupMenuImBrushSize->actions())
    if (item->isChecked()) checked << item->text();
  EXPECT_EQ(checked, QStringList{QStringLiteral("10")});
  choose(page->RadImBrushSizeBut, Form().PopupMenuImBrushSize, "PopImBrushSize3");
  EXPECT_EQ(Form().Tools2D().Tools().BrushSize, 20);
  EXPECT_TRUE(Form().PopupMenuImBrushSize->findChild<QAction*>("PopImBrushSize3")->isChecked());
  EXPECT_EQ(Current2DTool, 14) << "choosing a size takes up the paintbrush";
}

// "Paste from Clipboard" (from the File menu, enabled while the clipboard holds a picture)
// adds the picture to the current patient as a new, selected image.
TEST_F(MainFormImageCommands, PasteAddsTheClipboardPictureAsANewSelectedImage)
{
  TRawImage& first = SelectedImage();
  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(QColor(255, 0, 0));
  picture.setPixelColor(2, 1, QColor(0, 0, 255));
  QApplication::clipboard()->setImage(picture);
  Form().MenuFile->popup(Form().mapToGlobal(QPoint(0, 0)));
  Form().MenuFile->hide();
  QAction* paste = Form().Action(ActionId::ActionImagePaste);
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  ASSERT_EQ(patient->Children.size(), 2u);
  auto* pasted = dynamic_cast<TRawImage*>(patient->SelectedChild);
  ASSERT_NE(pasted, nullptr);
  EXPECT_NE(pasted, &first);
  EXPECT_EQ(pasted->width, 3);
  EXPECT_EQ(pasted->height, 2);
  EXPECT_EQ(pasted->RI_bitmap.Pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pasted->RI_bitmap.Pixel(2, 1) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_TRUE(pasted->Dirty);
  QApplication::clipboard()->clear();
}

// The source is chosen from the arrow of the tool bar's Acquire button, which then scans.
// A scan at 300 dots per inch keeps its size: 254 data units (25.4 mm) per inch.
TEST_F(MainFormImageCommands, AcquireAddsTheScanSizedByTheScannersResolution)
{
  SaneTestDevice sane;
  TRawImage& photo = SelectedImage();
  TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  QToolButton* acquire = Form().ToolButtonImageAcquire;
  ASSERT_EQ(acquire->menu(), Form().PopupMenuTWAIN);
  ASSERT_TRUE(
      Form().PopupMenuTWAIN->actions().contains(Form().Action(ActionId::ActionTwainSource)));
  WhenModalShown([](QWidget* dialog) {
    auto* chooser = qobject_cast<QInputDialog*>(dialog);
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->comboBoxItems().contains(QStringLiteral("test:1")));
    chooser->setTextValue(QStringLiteral("test:1"));
    chooser->accept();
  });
  Form().Action(ActionId::ActionTwainSource)->trigger();
  EXPECT_EQ(TwainSourceName, "test:1");
  ASSERT_TRUE(acquire->isEnabled());
  QTest::mouseClick(acquire, Qt::LeftButton, {}, QPoint(4, acquire->height() / 2));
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

// Without an open patient the scan asks for one: cancelled, the scan leaves nothing;
// accepted, the new patient holds the scan. Without resolution detection the pixel size
// is the "BMP Scale" setting's.
TEST_F(MainFormImageCommands, AcquireWithoutAPatientAsksForOneFirst)
{
  SaneTestDevice sane;
  TwainSourceName = "test:1";
  const TGeneralSettings saved = GeneralSettings;
  GeneralSettings.autoDetectResolution = false;
  GeneralSettings.bmpScaleX = 2;
  GeneralSettings.bmpScaleY = 3;
  int asked = 0;
  bool accept = false;
  Form().AskNewPatient = [&](TNewPatientFields& fields, bool) {
    ++asked;
    fields.id = "9";
    fields.name = "Scan";
    fields.fileName = RadiographSettings.defaultFile;
    return accept;
  };
  TOpenPatients& open = Form().OpenPatients();
  Form().UpdateActionsAndMenus();
  ASSERT_EQ(open.NumberOfPatients(), 0);
  QToolButton* acquire = Form().ToolButtonImageAcquire;
  ASSERT_TRUE(acquire->isEnabled());
  QTest::mouseClick(acquire, Qt::LeftButton, {}, QPoint(4, acquire->height() / 2));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(open.NumberOfPatients(), 0) << "a cancelled New Patient dialog discards the scan";

  accept = true;
  QTest::mouseClick(acquire, Qt::LeftButton, {}, QPoint(4, acquire->height() / 2));
  TwainSourceName.clear();
  GeneralSettings = saved;
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(open.NumberOfPatients(), 1);
  ASSERT_EQ(open.CurrentPatient->ChildCount(), 1);
  auto* scan = dynamic_cast<TRawImage*>(open.CurrentPatient->SelectedChild);
  ASSERT_NE(scan, nullptr);
  EXPECT_GT(scan->width, 0);
  EXPECT_NEAR(scan->theMatrix[0], 2.0, 1e-6);
  EXPECT_NEAR(scan->theMatrix[5], 3.0, 1e-6);
  EXPECT_TRUE(scan->Dirty);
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
  EXPECT_TRUE(menu->actions().contains(Form().Action(ActionId::ActionImageRotLeft)));
  EXPECT_TRUE(menu->actions().contains(Form().Action(ActionId::ActionImageFlipResampleY)));
  EXPECT_TRUE(menu->actions().contains(Form().Action(ActionId::ActionObjectFlipX)));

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
  TFrameCounter counter(*Form().Display2D);
  int& frames = counter.frames;
  QApplication::processEvents();
  frames = 0;

  page->ImageSelectTransTB->setValue(25);
  EXPECT_FLOAT_EQ(SelectionOpacity, 0.75f);
  EXPECT_TRUE(QTest::qWaitFor([&frames] { return frames > 0; }, 5000)) << "redrawn";

  SelectionOpacity = 0.333f;
  Form().UpdateRadAuxPages();
  EXPECT_EQ(page->ImageSelectTransTB->value(), 67);
  EXPECT_EQ(SelectionOpacity, 0.333f) << "not written back as 0.33";
  SelectionOpacity = saved;
}

// The image page's "Ignore Pixel Transparency" box, and "Make Opaque", "Copy to Clipboard"
// and "Reset Image" of the Image menu on a half-transparent image.
TEST_F(MainFormImageCommands, PixelTransparencyOpaqueCopyAndResetOfTheSelectedImage)
{
  TRawImage& image = SelectedImage(0x80204060u);
  ASSERT_EQ(image.SamplesPerPixel, 4);
  auto* page = Form().findChild<TImagePage*>("TabImage");
  ASSERT_NE(page, nullptr);
  Form().UpdateRadAuxPages();
  TFrameCounter counter(*Form().Display2D);
  QApplication::processEvents();
  counter.frames = 0;
  page->ImageAuxPixAlphaCB->click();
  EXPECT_TRUE(image.ignoreAlpha);
  EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.frames > 0; }, 5000)) << "redrawn";
  page->ImageAuxPixAlphaCB->click();
  EXPECT_FALSE(image.ignoreAlpha);

  Form().Action(ActionId::ActionImageOpaque)->trigger();
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFF204060u) << "the colour kept, the alpha full";
  EXPECT_TRUE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled());

  // Copied as 24 bits a pixel.
  QApplication::clipboard()->clear();
  Form().Action(ActionId::ActionImageCopyClipboard)->trigger();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(4, 2));
  EXPECT_FALSE(copied.hasAlphaChannel());
  EXPECT_EQ(copied.pixel(3, 1), qRgb(0x20, 0x40, 0x60));

  // The negative, then the picture drawn afresh from the image's samples.
  Form().Action(ActionId::ActionImageInvert)->trigger();
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFFDFBF9Fu);
  Form().Action(ActionId::ActionImageReset)->trigger();
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFF204060u);
}

// The image page's "Blending Mode" button blends the selected image by maximum while checked
// and shows each image's own mode.
TEST_F(MainFormImageCommands, ImagePageBlendingModeSwitchesTheImagesBlending)
{
  TRawImage& image = SelectedImage();
  auto* page = Form().findChild<TImagePage*>("TabImage");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->ImageBlendModeBut, nullptr);
  QAction* blend = Form().Action(ActionId::ActionImBlendMode);
  EXPECT_FALSE(blend->isChecked());
  page->ImageBlendModeBut->click();
  EXPECT_EQ(image.blendingMode, tImBlend_Max);
  EXPECT_TRUE(blend->isChecked());
  page->ImageBlendModeBut->click();
  EXPECT_EQ(image.blendingMode, tImBlend_Alpha);
  image.blendingMode = tImBlend_Max;
  Form().UpdateRadAuxPages();
  EXPECT_TRUE(blend->isChecked()) << "the page shows the image's mode";
}

}  // namespace

namespace {

// The image dialogs are kept for the program's life: what the user set in one stays set at
// its next showing (the rotation angle, the threshold method, the fuzzy parameters, the
// levels mode, a switched-off adjustment), while the values a showing refills start again.
TEST_F(MainFormImageCommands, ImageDialogsKeepWhatTheUserSetBetweenShowings)
{
  TRawImage& image = SelectedImage();
  struct Case {
    ActionId action;
    std::function<void(QWidget*)> first;   // sets something, then closes the dialog
    std::function<void(QWidget*)> second;  // checks it, then cancels
  };
  auto child = [](QWidget* dialog, const char* name) {
    QWidget* found = dialog->findChild<QWidget*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  };
  auto cancel = [child](QWidget* dialog) {
    static_cast<QPushButton*>(child(dialog, "CancelBut"))->click();
  };
  const Case cases[] = {
      {ActionId::ActionImageFreeRotate,
       [&](QWidget* d) {
         static_cast<QLineEdit*>(child(d, "RotEd"))->setText(QStringLiteral("33"));
         cancel(d);
       },
       [&](QWidget* d) {
         EXPECT_EQ(static_cast<QLineEdit*>(child(d, "RotEd"))->text(), QStringLiteral("33"));
         cancel(d);
       }},
      {ActionId::ActionImageThreshold,
       [&](QWidget* d) {
         static_cast<QAbstractButton*>(child(d, "OutlineRB"))->click();
         static_cast<QLineEdit*>(child(d, "ThresholdEd"))->setText(QStringLiteral("40"));
         cancel(d);
       },
       [&](QWidget* d) {
         EXPECT_TRUE(static_cast<QAbstractButton*>(child(d, "OutlineRB"))->isChecked());
         EXPECT_EQ(static_cast<QLineEdit*>(child(d, "ThresholdEd"))->text(),
                   QStringLiteral("127"));
         cancel(d);
       }},
      {ActionId::ActionImageFuzzyHistoHyper,
       [&](QWidget* d) {
         static_cast<QSlider*>(child(d, "BetaTB"))->setValue(20);
         cancel(d);
       },
       [&](QWidget* d) {
         EXPECT_EQ(static_cast<QSlider*>(child(d, "BetaTB"))->value(), 20);
         EXPECT_EQ(static_cast<QLabel*>(child(d, "BetaLbl"))->text(), QStringLiteral("2.0"));
         cancel(d);
       }},
      {ActionId::ActionImageBright,
       [&](QWidget* d) {
         static_cast<QAbstractButton*>(child(d, "CheckBox2"))->click();
         static_cast<QSlider*>(child(d, "BrightnessTB"))->setValue(50);
         cancel(d);
       },
       [&](QWidget* d) {
         EXPECT_FALSE(static_cast<QAbstractButton*>(child(d, "CheckBox2"))->isChecked());
         EXPECT_EQ(static_cast<QSlider*>(child(d, "BrightnessTB"))->value(), 0);
         cancel(d);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ActionEntry(c.action).caption));
    for (const auto* step : {&c.first, &c.second}) {
      WhenModalShown(*step);
      Form().Action(c.action)->trigger();
    }
  }
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFF404040u) << "every dialog was cancelled";
}

}  // namespace

namespace {

// "Downsample..." asks for a resolution no higher than the image's own: a higher one is
// refused with a tip and the dialog stays; an accepted one halves the pixel counts and
// doubles the pixel size, so the image keeps its extent in the scene.
TEST_F(MainFormImageCommands, DownsampleTakesALowerResolutionAndKeepsTheExtent)
{
  TRawImage& image = SelectedImage();  // 4 x 2 pixels of 1 world unit: 254 dpi
  QString shown, tip;
  bool stayed = false;
  WhenModalShown([&](QWidget* d) {
    auto* res = d->findChild<QLineEdit*>(QStringLiteral("ResEdit"));
    auto* ok = d->findChild<QPushButton*>(QStringLiteral("OKBut"));
    ASSERT_TRUE(res && ok);
    shown = res->text();
    res->setText(QStringLiteral("300"));
    ok->click();
    stayed = d->isVisible();
    if (auto* label = BalloonTip && BalloonTip->hWndTip
                          ? BalloonTip->hWndTip->findChild<QLabel*>(QStringLiteral("TipText"))
                          : nullptr)
      tip = label->text();
    res->setText(QStringLiteral("127"));
    ok->click();
  });
  Form().Action(ActionId::ActionImageDownsample)->trigger();
  EXPECT_EQ(shown, QStringLiteral("254"));
  EXPECT_TRUE(stayed) << "a higher resolution does not close the dialog";
  EXPECT_EQ(tip, QStringLiteral("Use a dpi value smaller than 254"));
  EXPECT_EQ(image.RI_bitmap.Width(), 2);
  EXPECT_EQ(image.RI_bitmap.Height(), 1);
  EXPECT_NEAR(image.PixelSize()[0], 2, 1e-6);
  EXPECT_NEAR(image.PixelSize()[1], 2, 1e-6);
  EXPECT_TRUE(image.Dirty);
  EXPECT_TRUE(ConsoleHas("Downsampled image from 4 x 2 to 2 x 1 pixels."));
}

// "Rotate Arbitrary..." takes the angle in the user's number format, the format in which
// the dialog writes the image's z angle: with a decimal comma, "80,5" turns the image.
TEST_F(MainFormImageCommands, FreeRotationReadsTheAngleInTheUsersNumberFormat)
{
  const char* saved = std::getenv("LC_ALL");
  const std::string before = saved ? saved : "";
  bool comma = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"}) {
    setenv("LC_ALL", name, 1);
    comma = DefaultLocaleFormatSettings().DecimalSeparator == ',';
    if (comma) break;
  }
  auto restore = [&] { saved ? setenv("LC_ALL", before.c_str(), 1) : unsetenv("LC_ALL"); };
  if (!comma) {
    restore();
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  TRawImage& image = SelectedImage();
  WhenModalShown([](QWidget* d) {
    d->findChild<QLineEdit*>(QStringLiteral("RotEd"))->setText(QStringLiteral("80,5"));
    d->findChild<QPushButton*>(QStringLiteral("OKBut"))->click();
  });
  Form().Action(ActionId::ActionImageFreeRotate)->trigger();
  restore();
  EXPECT_TRUE(image.Dirty);
  EXPECT_GT(image.RI_bitmap.Height(), 2) << "the 4 x 2 image turned nearly upright";
}

}  // namespace

namespace {

// The adjustment and alignment commands carry their short hint (tool tip) and long hint
// (status bar).
TEST_F(MainFormImageCommands, AdjustmentCommandsCarryTheirHints)
{
  const struct {
    ActionId action;
    const char* tip;
    const char* status;
  } cases[] = {
      {ActionId::ActionImageLevels, "Adjust Levels",
       "Adjust the levels from the histogram of the image."},
      {ActionId::ActionImageBright, "Brightness/Contrast/Gamma",
       "Adjust brightness, contrast and gamma."},
      {ActionId::ActionImageAlignImage, "Align to Image",
       "Align current image to the reference image."},
  };
  for (const auto& c : cases) {
    QAction* action = Form().Action(c.action);
    EXPECT_EQ(action->toolTip(), QLatin1String(c.tip));
    EXPECT_EQ(action->statusTip(), QLatin1String(c.status));
  }
}

}  // namespace

namespace {

// "Colour Map..." of the Adjust Image menu recolours the selected image with the map chosen
// in its dialog: flipped grey inverts 0x40 into 0xBF as one undo step; Cancel after trying
// a map leaves the picture as it was.
TEST_F(MainFormImageCommands, ColourMapRecoloursTheSelectedImageOrLeavesItOnCancel)
{
  TRawImage& image = SelectedImage();
  QAction* colourMap = Form().Action(ActionId::ActionImageColorize);
  ASSERT_TRUE(
      Form().findChild<QMenu*>(QStringLiteral("MenuImageAdjust"))->actions().contains(colourMap));
  ASSERT_TRUE(colourMap->isEnabled());
  const Bitmap before = image.RI_bitmap;
  auto choose = [](QWidget* d, int map, const char* button) {
    auto* list = d->findChild<QComboBox*>(QStringLiteral("LUTComboBox"));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(map);
    if (map == 0) d->findChild<QAbstractButton*>(QStringLiteral("FlipCB"))->click();
    d->findChild<QPushButton*>(QLatin1String(button))->click();
  };

  WhenModalShown([&](QWidget* d) { choose(d, 1, "CancelBut"); });
  colourMap->trigger();
  EXPECT_EQ(image.RI_bitmap, before);
  EXPECT_FALSE(image.Dirty);

  WhenModalShown([&](QWidget* d) { choose(d, 0, "OKBut"); });
  colourMap->trigger();
  EXPECT_EQ(image.RI_bitmap.Pixel(3, 1) & 0xFFFFFFu, 0xBFBFBFu);
  EXPECT_TRUE(image.Dirty);
  ASSERT_TRUE(Form().Action(ActionId::ActionImageUndoRedo)->isEnabled());
  Form().Action(ActionId::ActionImageUndoRedo)->trigger();
  EXPECT_EQ(image.RI_bitmap, before);
}

// "Fuzzy Histogram Hyperbolization..." applies the dialog's parameters on "Apply". Linear
// membership of the levels 20, 120, 220 (u = 0, 0.5, 1) gives 255 (e^-u^beta - 1) /
// (e^-1 - 1): with beta 1.0, 158.73 -> 159 for the middle level; with beta 2.0 (track bar at
// 20), 89.23 -> 89; the ends go to 0 and 255.
TEST_F(MainFormImageCommands, FuzzyHyperbolizationAppliesTheDialogsParameters)
{
  TRawImage& image = SelectedImage();
  QAction* fuzzy = Form().Action(ActionId::ActionImageFuzzyHistoHyper);
  ASSERT_TRUE(fuzzy->isEnabled());
  const struct {
    int betaPosition;
    uint32_t middle;
  } cases[] = {{10, 159}, {20, 89}};
  for (const auto& c : cases) {
    Bitmap levels(3, 1, 0);
    for (int x = 0; x < 3; ++x) {
      const uint32_t g = 20 + 100 * uint32_t(x);
      levels.SetPixel(x, 0, 0xFF000000u | g << 16 | g << 8 | g);
    }
    image.RI_bitmap = levels;
    image.PrepareTexture();
    WhenModalShown([&](QWidget* d) {
      d->findChild<QSlider*>(QStringLiteral("BetaTB"))->setValue(c.betaPosition);
      d->findChild<QPushButton*>(QStringLiteral("ApplyBut"))->click();
    });
    fuzzy->trigger();
    EXPECT_EQ(image.RI_bitmap.Pixel(0, 0) & 0xFFu, 0u) << c.betaPosition;
    EXPECT_EQ(image.RI_bitmap.Pixel(1, 0) & 0xFFFFFFu, c.middle * 0x010101u) << c.betaPosition;
    EXPECT_EQ(image.RI_bitmap.Pixel(2, 0) & 0xFFu, 255u) << c.betaPosition;
    EXPECT_TRUE(image.Dirty);
  }
}

}  // namespace
