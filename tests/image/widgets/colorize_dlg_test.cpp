/*
 * Drives the colour map dialog and the histogram option dialog through their real widgets and
 * checks what comes back in an image, a volume map or the returned values. Execute blocks while a
 * dialog is open, so a test first registers a callback with WhenModalShown that works the controls
 * and clicks a closing button. Checks of the live preview sit inside that callback, checks of the
 * final result follow Execute. The colour map tests share a fixture whose private folder reaches
 * the dialog through the global RenderingFolder. The preview changes the caller's image or map
 * directly, so Cancel has to put the old content back.
 */
#include "image/widgets/colorize_dlg.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionViewItem>
#include <QTest>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/program_folders.h"
#include "framework/widgets/modal_driver.h"
#include "framework/widgets/screen_ppi.h"
#include "image/record/image_samples.h"
#include "image/widgets/fuzzy_histo_hyper_opt_frm.h"
#include "support/help_and_f1.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the file is complete before the next
// line runs. Binary mode keeps byte 10 of a ramp from being translated as a line end, and an
// existing file is replaced, not extended.
void WriteFile(const fs::path& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test a fresh dialog, an own map folder and a one-row image with the greys 0, 100 and
// 200.
class ColorizeDlgTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The test name in the path keeps the folders apart, so one test's map files cannot change the
    // item count another one expects.
    folder =
        fs::temp_directory_path() /
        ("colorize_dlg_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    savedFolder = RenderingFolder;
    RenderingFolder = folder.string() + "/";
    dlg = CreateForm<TColorizeDlg>();
    SetGrey(image, {{0, 100, 200}});
    // Cleared so that a flag found set later can only come from the dialog.
    image.Dirty = false;
    original = image.RI_bitmap;
  }
  void TearDown() override
  {
    // The dialog goes first, while the image it worked on and the map folder still exist.
    delete dlg;
    RenderingFolder = savedFolder;
    fs::remove_all(folder);
  }
  // Runs act on the open dialog, then clicks the button with the given object name; the result is
  // that of Execute. A failed ASSERT inside act only leaves act, so the button is still clicked
  // and the dialog does not stay open.
  bool Run(std::function<void(TColorizeDlg*)> act, const char* button)
  {
    WhenModalShown([this, act, button](QWidget*) {
      act(dlg);
      dlg->findChild<QPushButton*>(QLatin1String(button))->click();
    });
    return dlg->Execute(&image);
  }
  // Drops the alpha byte, leaving 0xRRGGBB of a pixel in the only row.
  uint32_t Rgb(int x) const { return image.RI_bitmap.Pixel(x, 0) & 0xFFFFFF; }
  fs::path folder;
  std::string savedFolder;
  TColorizeDlg* dlg = nullptr;
  TRawImage image;
  Bitmap original;
};

TEST_F(ColorizeDlgTest, ListsBuiltInMapsThenColourMapFiles)
{
  Run([](TColorizeDlg* d) { EXPECT_EQ(d->LUTComboBox->count(), 76); }, "CancelBut");

  // A red ramp; a file too short to be a map; a file of another kind.
  std::string ramp(768, '\0');
  // A map file holds 256 red bytes, then the green and the blue ones. Only the red block is filled
  // here, so grey 100 becomes 0x640000.
  for (int i = 0; i < 256; ++i) ramp[i] = char(i);
  WriteFile(folder / "ramp.lut", ramp);
  WriteFile(folder / "SHORT.LUT", "0123456789");
  WriteFile(folder / "notes.txt", ramp);
  Run(
      [this](TColorizeDlg* d) {
        // 76 built-in maps plus two files: the extension matches in either case, and the short
        // file is listed despite its content. The earlier run of this dialog showed 76, so the
        // list is refreshed for each Execute.
        EXPECT_EQ(d->LUTComboBox->count(), 78);
        EXPECT_EQ(d->LUTComboBox->itemText(0), QLatin1String("grey"));
        // Drawing the colour bars and the list items (files read while drawing).
        EXPECT_FALSE(d->grab().isNull());
        QImage canvas(300, 20, QImage::Format_RGB32);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 18);
        option.fontMetrics = d->fontMetrics();
        QAbstractItemDelegate* delegate = d->LUTComboBox->itemDelegate();
        for (int row = 0; row < d->LUTComboBox->count(); ++row)
          delegate->paint(&painter, option, d->LUTComboBox->model()->index(row, 0));
        // The short file is drawn as a white bar.
        const int shortRow = d->LUTComboBox->findText(QStringLiteral("SHORT.LUT"));
        // The loop paints all rows onto the same spot, so the short file's row is painted again
        // before a pixel is read.
        delegate->paint(&painter, option, d->LUTComboBox->model()->index(shortRow, 0));
        EXPECT_EQ(canvas.pixel(10, 9), qRgb(255, 255, 255));
        d->LUTComboBox->setCurrentIndex(d->LUTComboBox->findText(QStringLiteral("ramp.lut")));
        EXPECT_EQ(Rgb(1), 0x640000u);
        d->LUTComboBox->setCurrentIndex(d->LUTComboBox->findText(QStringLiteral("SHORT.LUT")));
        EXPECT_EQ(Rgb(0), 0xFFFFFFu);
        EXPECT_EQ(Rgb(2), 0xFFFFFFu);
      },
      "CancelBut");
  // Cancel takes back the previews and leaves no undo step behind.
  EXPECT_EQ(image.RI_bitmap, original);
  EXPECT_EQ(image.imageUndoFlag, tImUndo_None);
}

// A listed file that cannot be read any more gives an all-white map: the preview turns the
// image white and the opened list shows a white bar for it.
TEST_F(ColorizeDlgTest, AListedFileThatBecameUnreadableTurnsWhite)
{
  std::string ramp(768, '\0');
  for (int i = 0; i < 256; ++i) ramp[i] = char(i);
  WriteFile(folder / "ramp.lut", ramp);
  // Column 100 of the stored bar shows map entry 100, which is red 0x64 for the ramp.
  const auto barColour = [](TColorizeDlg* d, int row) {
    return d->LUTComboBox->itemData(row).value<QImage>().pixel(100, 0) & 0xFFFFFFu;
  };
  Run(
      [&](TColorizeDlg* d) {
        const int row = d->LUTComboBox->findText(QStringLiteral("ramp.lut"));
        ASSERT_EQ(row, 76);
        EXPECT_EQ(barColour(d, row), 0x640000u);
        // The file shrinks to three bytes after its bar was made. Opening the list must make the
        // bar again, and selecting the item must read the file again, for both to turn white.
        WriteFile(folder / "ramp.lut", "cut");
        d->LUTComboBox->showPopup();
        EXPECT_EQ(barColour(d, row), 0xFFFFFFu);
        d->LUTComboBox->hidePopup();
        d->LUTComboBox->setCurrentIndex(row);
        EXPECT_EQ(Rgb(0), 0xFFFFFFu);
        EXPECT_EQ(Rgb(2), 0xFFFFFFu);
      },
      "CancelBut");
  EXPECT_EQ(image.RI_bitmap, original);
}

// On a 144-DPI screen the opened list lays its items out at 1.5 times their design:
// 27 pixels high, the bar 3 pixels in from the item's edges.
TEST_F(ColorizeDlgTest, ListItemsFollowTheScreenResolution)
{
  const ScreenPPI ppi(144);
  // The dialog from SetUp was created before ppi took effect, so it is replaced; TearDown deletes
  // the new one.
  delete dlg;
  dlg = CreateForm<TColorizeDlg>();
  Run(
      [](TColorizeDlg* d) {
        QComboBox* list = d->LUTComboBox;
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QRect red = view->visualRect(list->model()->index(1, 0));
        EXPECT_EQ(red.height(), 27);
        const QImage shown = view->viewport()->grab().toImage();
        const int middle = red.center().y(), right = std::lround(0.6 * list->width());
        EXPECT_EQ(shown.pixel(red.left() + 2, middle) & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_EQ(shown.pixel(right / 2, red.top() + 2) & 0xFFFFFFu, 0xFFFFFFu);
        const QRgb bar = shown.pixel(right / 2, middle);
        // The sampled column depends on the width of the combo box, so the red has a lower bound
        // instead of an exact value.
        EXPECT_GT(qRed(bar), 60);
        EXPECT_EQ(qGreen(bar), 0);
        // Offsets 2 and 3 enclose the bar's upper edge: the first must still be white and the
        // second already coloured, so a shift by one pixel either way fails.
        EXPECT_EQ(shown.pixel(right / 2, red.top() + 3), bar);
        list->hidePopup();
      },
      "CancelBut");
}

TEST_F(ColorizeDlgTest, FlippedGreyInvertsAndOkKeepsAnUndoStep)
{
  const bool ok = Run(
      [](TColorizeDlg* d) {
        // A combo box signals only real changes of its index, so item 3 is chosen before going
        // back to 0. The inverted greys checked below also show that each preview starts from the
        // original image, not from the previous preview.
        d->LUTComboBox->setCurrentIndex(3);
        d->LUTComboBox->setCurrentIndex(0);
        d->FlipCB->click();
      },
      "OKBut");
  ASSERT_TRUE(ok);
  EXPECT_EQ(Rgb(0), 0xFFFFFFu);
  EXPECT_EQ(Rgb(1), 0x9B9B9Bu);  // 255 - 100
  EXPECT_EQ(Rgb(2), 0x373737u);
  EXPECT_EQ(image.RI_undoBitmap, original);
  EXPECT_TRUE(image.Dirty);
}

TEST_F(ColorizeDlgTest, VolumeMapRestoredOnCancelAndKeptOnOk)
{
  TLutArray volumeMap;
  volumeMap.fill({1, 2, 3});
  // The dialog writes through the pointer it is given, so the comparison needs a separate copy.
  const TLutArray before = volumeMap;
  WhenModalShown([this](QWidget*) {
    dlg->LUTComboBox->setCurrentIndex(5);
    dlg->CancelBut->click();
  });
  EXPECT_FALSE(dlg->ExecuteVolumeMap(&volumeMap));
  EXPECT_EQ(std::memcmp(volumeMap.data(), before.data(), sizeof(TLutArray)), 0);

  WhenModalShown([this](QWidget*) {
    // The dialog is used a second time. Unchecking the box first makes sure that the click
    // switches it on, whatever state the cancelled run left.
    dlg->FlipCB->setChecked(false);
    dlg->FlipCB->click();
    dlg->OKBut->click();
  });
  EXPECT_TRUE(dlg->ExecuteVolumeMap(&volumeMap));
  // Flipped grey: entry i is 255 - i.
  EXPECT_EQ(volumeMap[0].rgbtRed, 255);
  EXPECT_EQ(volumeMap[255].rgbtBlue, 0);
  // In volume mode the map alone changes; the fixture's image stays as it was.
  EXPECT_EQ(image.RI_bitmap, original);
}

TEST(FuzzyHistoHyperOptFrm, StartValuesLabelsAndEnablingRule)
{
  std::unique_ptr<TFuzzyHistoHyperOptFrm> frm(CreateForm<TFuzzyHistoHyperOptFrm>());
  WhenModalShown([&frm](QWidget*) {
    EXPECT_EQ(frm->BetaLbl->text(), QLatin1String("1.0"));
    EXPECT_EQ(frm->SigmoidX0Lbl->text(), QLatin1String("0.40"));
    frm->ApplyBut->click();
  });
  ASSERT_TRUE(frm->Execute());
  // These start values all differ from the expected results, so an output that is not written
  // fails the test.
  int32_t type = -1;
  double beta = 0, gamma = 0, x0 = 0, sigma = 0;
  frm->ReturnValues(type, beta, gamma, x0, sigma);
  EXPECT_EQ(type, 0);
  EXPECT_DOUBLE_EQ(beta, 1.0);
  EXPECT_DOUBLE_EQ(gamma, 5.0);
  EXPECT_DOUBLE_EQ(x0, 0.40);
  EXPECT_DOUBLE_EQ(sigma, 0.40);

  struct Case {
    int type;
    bool sigmoid, gauss;
  };
  // Type 1 uses the sigmoid controls, types 2 and 3 the Gauss ones, and beta applies to all four.
  for (const Case c :
       {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, false, true}}) {
    frm->FunctionCB->setCurrentIndex(c.type);
    EXPECT_EQ(frm->SigmoidGammaTB->isEnabled(), c.sigmoid) << c.type;
    EXPECT_EQ(frm->SigmoidX0Caption->isEnabled(), c.sigmoid) << c.type;
    EXPECT_EQ(frm->GaussSigmaLbl->isEnabled(), c.gauss) << c.type;
    EXPECT_TRUE(frm->BetaTB->isEnabled());
  }
  // The slider counts in tenths, so 70 reads 7.0. The loop has left type 3 selected, where this
  // slider is disabled, yet its value is still shown and returned.
  frm->SigmoidGammaTB->setValue(70);
  EXPECT_EQ(frm->SigmoidGammaLbl->text(), QLatin1String("7.0"));
  frm->ReturnValues(type, beta, gamma, x0, sigma);
  EXPECT_EQ(type, 3);
  EXPECT_DOUBLE_EQ(gamma, 7.0);
}

TEST(FuzzyHistoHyperOptFrm, HelpButtonAndF1OpenTheDialogsTopic)
{
  std::unique_ptr<TFuzzyHistoHyperOptFrm> frm(CreateForm<TFuzzyHistoHyperOptFrm>());
  // One entry comes from the button and one from the key; both must name the same topic.
  EXPECT_EQ(TopicsOfHelpAndF1(*frm, frm->HelpBut), (std::vector<int32_t>{155, 155}));
}

}  // namespace
