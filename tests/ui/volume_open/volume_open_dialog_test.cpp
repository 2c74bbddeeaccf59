// The volume-open window driven as a user would: discovery, selection, range, step and
// the build button.
#include "ui/volume_open/volume_open_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "document/elements/value_text.h"
#include "framework/files/file_io.h"
#include "framework/program/services.h"
#include "support/decimal_comma.h"
#include "support/temp_folder.h"
#include "volume/record/raw_volume.h"
#include "volume_open_driver.h"
#include "volume_open_fixtures.h"

namespace {

// Saves count pictures, picture(k) as "p<k + 1>.png", in the folder and opens the dialog on
// the first; whether the dialog lists them.
bool OpenPictures(Dialog& d, TempFolder& folder, int count,
                  const std::function<QImage(int)>& picture)
{
  for (int k = 0; k < count; ++k)
    if (!picture(k).save(QString::fromStdString(folder.File("p" + std::to_string(k + 1) + ".png"))))
      return false;
  d.dlg.modeSource = vom_file;
  d.dlg.thePath = folder.File("");
  d.dlg.theFileName = folder.File("p1.png");
  return d.Discover();
}

TEST(VolumeOpenDialog, BuildsTheChosenSeries)
{
  Dialog d;
  ASSERT_TRUE(d.Discover());
  EXPECT_EQ(d.dlg.windowTitle(), "Load Volume");
  QTreeWidgetItem* axial = d.Series("axial");
  ASSERT_NE(axial, nullptr);
  EXPECT_EQ(axial->text(0), "SERIES: axial (images: 4)");
  EXPECT_TRUE(axial->parent()->isExpanded());  // the study is open
  d.Tree()->setCurrentItem(axial);
  EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(), "Voxels: 6 x 5 x 4");
  EXPECT_EQ(d.Child<QLabel>("VolSizeLbl")->text(), "Size (mm): 3.0 x 4.0 x 8.0");
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(d.dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join("\n").toStdString();
  EXPECT_TRUE(d.questions.isEmpty());  // the files gave both edge directions
  EXPECT_EQ(d.Tree()->currentItem(), axial->child(3));  // the tree followed the build
  EXPECT_FLOAT_EQ(d.dlg.xsize, 0.5f);
  EXPECT_FLOAT_EQ(d.dlg.ysize, 0.8f);
  EXPECT_FLOAT_EQ(d.dlg.zsize, 2.0f);
  const TCanonicalVolume c = Canonical("axial");
  ASSERT_EQ(d.volume.znum, 4);
  EXPECT_EQ(d.volume.theVoxels16[d.volume.VoxelAddress(5, 4, 3)], c.values[119]);
  EXPECT_EQ(d.volume.theVoxels16[d.volume.VoxelAddress(2, 1, 0)], c.values[2 + 6 * 1]);
}

TEST(VolumeOpenDialog, RangeAndStepTypedByTheUser)
{
  Dialog d;
  ASSERT_TRUE(d.Discover());
  d.Tree()->setCurrentItem(d.Series("downward"));
  auto* range = d.Child<QLineEdit>("FromToEd");
  QTest::keyClicks(range, "2x - 5");  // the letter is dropped
  EXPECT_EQ(range->text(), "2 - 5");
  EXPECT_TRUE(d.Child<QRadioButton>("SlicesRangeRB")->isChecked());
  EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(), "Voxels: 4 x 3 x 4");
  d.Child<QComboBox>("SkipSlicesCB")->setCurrentIndex(1);  // every second slice
  EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(), "Voxels: 4 x 3 x 2");
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  EXPECT_FLOAT_EQ(d.dlg.zsize, 3.0f);
  // Slices 2 and 4 of the upward order are canonical z 1 and 3.
  const TCanonicalVolume c = Canonical("downward");
  for (int z = 0; z < 2; ++z)
    EXPECT_EQ(d.volume.theVoxels16[d.volume.VoxelAddress(3, 2, z)],
              c.values[size_t(3 + 4 * (2 + 3 * (1 + 2 * z)))]);
}

TEST(VolumeOpenDialog, RefusesWhatCannotBeBuilt)
{
  Dialog d;
  ASSERT_TRUE(d.Discover());
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(d.messages.value(0), "Not enough slices for volume loading.");
  d.Tree()->setCurrentItem(d.Series("axial"));
  QTest::keyClicks(d.Child<QLineEdit>("FromToEd"), "3 - 3");
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(d.messages.value(1), "Not enough slices for volume loading.");
  EXPECT_NE(d.dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(d.volume.HasValidData());
}

class WindowConsole : public TMainServices {
public:
  WindowConsole() { InstallMainServices(this); }
  ~WindowConsole() override { InstallMainServices(nullptr); }
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines << QString::number(priority) + " " + QString::fromStdString(text);
  }
  QStringList lines;
};

// A slice file gone since the folder was scanned: showing it and building with it say so
// on the console, as a warning naming the file and an error with its whole path, and the
// build stops with the file named.
TEST(VolumeOpenDialog, ASliceFileGoneSinceTheScanIsReported)
{
  TempFolder folder;
  for (const auto& f : std::filesystem::directory_iterator(VolumeOpenFixture("series")))
    std::filesystem::copy_file(f.path(), folder.File(f.path().filename().string()));
  Dialog d;
  d.dlg.thePath = folder.File("");
  ASSERT_TRUE(d.Discover());
  QTreeWidgetItem* axial = d.Series("axial");
  ASSERT_NE(axial, nullptr);
  QTreeWidgetItem* second = axial->child(1);
  const std::string file = second->toolTip(0).toStdString();  // an image's tip is its file
  const QString name = QString::fromStdString(std::filesystem::path(file).filename().string());
  std::filesystem::remove(file);
  const QStringList expected{
      "1 Error loading image from file \"" + name + "\", switching to slow file streaming",
      "2 Error loading image from file \"" + QString::fromStdString(file) + "\""};

  WindowConsole console;
  d.Tree()->setCurrentItem(second);
  EXPECT_EQ(console.lines, expected);
  EXPECT_EQ(d.Child<QLabel>("SliceThickLbl")->text(), "Slice Thickness: -");

  console.lines.clear();
  d.Tree()->setCurrentItem(axial);
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(console.lines, expected);
  ASSERT_EQ(d.messages.size(), 1);
  EXPECT_TRUE(d.messages[0].contains(name)) << d.messages[0].toStdString();
  EXPECT_NE(d.dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(d.volume.HasValidData());
  EXPECT_EQ(d.Child<QPushButton>("OKBtn")->text(), "Build Volume");
}

TEST(VolumeOpenDialog, CommandModeBuildsTheFirstSeries)
{
  Dialog d(vom_command);
  d.dlg.open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.dlg.isVisible(); }));
  EXPECT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  EXPECT_EQ(d.volume.xnum, 6);
  EXPECT_EQ(d.volume.znum, 4);

  Dialog empty(vom_command);
  empty.dlg.thePath = VolumeOpenFixture("none");
  empty.dlg.open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !empty.dlg.isVisible(); }));
  EXPECT_EQ(empty.dlg.result(), QDialog::Rejected);
}

}  // namespace

namespace {

TEST(VolumeOpenDialog, DicomDirListsItsSeriesFromTheFiles)
{
  Dialog d;
  d.dlg.modeSource = vom_dicomdir;
  d.dlg.theFileName = VolumeOpenFixture("disc/DICOMDIR");
  d.dlg.thePath = VolumeOpenFixture("disc");
  ASSERT_TRUE(d.Discover());
  ASSERT_TRUE(d.messages.isEmpty()) << d.messages.join("\n").toStdString();
  EXPECT_EQ(d.Tree()->topLevelItem(0)->text(0), "PATIENT: Volume Phantom");
  // dcmmkdir's series records carry the number, not the description.
  const auto series = d.Tree()->findItems("SERIES 1:", Qt::MatchStartsWith | Qt::MatchRecursive);
  QStringList labels;
  for (QTreeWidgetItemIterator it(d.Tree()); *it; ++it) labels << (*it)->text(0);
  ASSERT_EQ(series.size(), 1) << labels.join("\n").toStdString();
  EXPECT_EQ(series[0]->text(0), "SERIES 1:  (images: 4)");
  EXPECT_TRUE(series[0]->child(0)->text(0).endsWith("A004")) << series[0]->child(0)->text(0).toStdString();
  d.Tree()->setCurrentItem(series[0]->child(2));  // an image stands for its series
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  const TCanonicalVolume c = Canonical("axial");
  int mismatches = 0;
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x)
        mismatches += d.volume.theVoxels16[d.volume.VoxelAddress(x, y, z)] != c.values[size_t(x + 6 * (y + 5 * z))];
  EXPECT_EQ(mismatches, 0);

  Dialog bad;
  bad.dlg.modeSource = vom_dicomdir;
  bad.dlg.theFileName = VolumeOpenFixture("series/a001.dcm");
  bad.dlg.open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !bad.dlg.isVisible(); }));
  EXPECT_EQ(bad.messages.value(0), "Error loading DICOMDIR file");
  EXPECT_EQ(bad.dlg.result(), QDialog::Rejected);
}

TEST(VolumeOpenDialog, ImageModeAcceptsOneImage)
{
  Dialog d;
  d.dlg.modeResult = vom_image;
  ASSERT_TRUE(d.Discover());
  EXPECT_EQ(d.dlg.windowTitle(), "Load Image");
  EXPECT_FALSE(d.Child<QPushButton>("OKBtn")->isVisible());
  d.Tree()->setCurrentItem(d.Series("axial"));
  QTest::mouseClick(d.Child<QPushButton>("ImageOKBut"), Qt::LeftButton);
  EXPECT_EQ(d.messages.value(0), "Please select an image.");
  d.Tree()->setCurrentItem(d.Series("axial")->child(1));
  QTest::mouseClick(d.Child<QPushButton>("ImageOKBut"), Qt::LeftButton);
  EXPECT_EQ(d.dlg.result(), QDialog::Accepted);
  EXPECT_EQ(d.dlg.selectedFile, VolumeOpenFixture("series/a003.dcm"));
}

}  // namespace

namespace {

void ChooseOrientation(Dialog& d, const char* button, const QString& name)
{
  auto* tool = d.Child<QToolButton>(button);
  for (QAction* action : tool->menu()->actions())
    if (action->text() == name) action->trigger();
}

QStringList MenuTexts(Dialog& d, const char* button)
{
  QStringList texts;
  for (QAction* action : d.Child<QToolButton>(button)->menu()->actions())
    texts << (action->isSeparator() ? QString("-") : action->text());
  return texts;
}

TEST(VolumeOpenDialog, EdgeDirectionsChosenFromTheMenus)
{
  // DICOM images give the directions: the buttons show them greyed, also once the
  // folder scan has given the controls back.
  Dialog dicom;
  ASSERT_TRUE(dicom.Discover());
  dicom.Tree()->setCurrentItem(dicom.Series("axial"));
  auto* top = dicom.Child<QToolButton>("ToolButtonOrientTop");
  auto* right = dicom.Child<QToolButton>("ToolButtonOrientRight");
  EXPECT_EQ(top->text(), "Posterior");
  EXPECT_EQ(right->text(), "Left");
  EXPECT_FALSE(top->isEnabled());
  EXPECT_FALSE(right->isEnabled());
  EXPECT_FALSE(dicom.Child<QLineEdit>("PixelXEd")->isEnabled());

  // Numbered image files: the user says.
  Dialog d;
  d.dlg.modeSource = vom_file;
  d.dlg.thePath = VolumeOpenFixture("numbered");
  d.dlg.theFileName = VolumeOpenFixture("numbered/CT001.png");
  ASSERT_TRUE(d.Discover());
  top = d.Child<QToolButton>("ToolButtonOrientTop");
  right = d.Child<QToolButton>("ToolButtonOrientRight");
  EXPECT_TRUE(top->isEnabled());
  EXPECT_TRUE(right->isEnabled());
  EXPECT_EQ(MenuTexts(d, "ToolButtonOrientTop"),
            QStringList({"Anterior", "Posterior", "-", "Right", "Left", "-", "Superior", "Inferior"}));
  EXPECT_EQ(MenuTexts(d, "ToolButtonOrientRight"),
            QStringList({"Right", "Left", "-", "Superior", "Inferior", "-", "Anterior", "Posterior"}));
  auto* voxels = d.Child<QLabel>("VolDataLbl");
  // An edge set to the other's axis moves the other: to Right from anterior or
  // posterior, else to Anterior.
  ChooseOrientation(d, "ToolButtonOrientRight", "Anterior");
  EXPECT_EQ(top->text(), "Right");
  EXPECT_EQ(voxels->text(), "Voxels: 4 x 5 x 3");
  ChooseOrientation(d, "ToolButtonOrientTop", "Posterior");
  EXPECT_EQ(right->text(), "Right");
  ChooseOrientation(d, "ToolButtonOrientTop", "Superior");
  EXPECT_EQ(right->text(), "Right");
  EXPECT_EQ(voxels->text(), "Voxels: 5 x 3 x 4");  // slices along y
  ChooseOrientation(d, "ToolButtonOrientRight", "Superior");
  EXPECT_EQ(top->text(), "Anterior");
  ChooseOrientation(d, "ToolButtonOrientTop", "Posterior");
  ChooseOrientation(d, "ToolButtonOrientRight", "Left");
  EXPECT_EQ(voxels->text(), "Voxels: 5 x 4 x 3");

  // Right edge to the patient's left, top edge posterior: x runs against the columns,
  // y with the rows.
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  std::ifstream in(VolumeOpenFixture("numbered.txt"));
  std::vector<int> stack;
  for (int v; in >> v;) stack.push_back(v);
  ASSERT_EQ(stack.size(), 60u);
  int mismatches = 0;
  for (int z = 0; z < 3; ++z)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c)
        mismatches += d.volume.theVoxels16[d.volume.VoxelAddress(4 - c, r, z)] != stack[size_t(c + 5 * (r + 4 * z))];
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

namespace {

// The dialog reading the numbered images of the fixture, CT002.png chosen.
bool DiscoverNumbered(Dialog& d)
{
  d.dlg.modeSource = vom_file;
  d.dlg.thePath = VolumeOpenFixture("numbered");
  d.dlg.theFileName = VolumeOpenFixture("numbered/CT002.png");
  return d.Discover();
}

TEST(VolumeOpenDialog, NumberedImageFilesWithUserSizes)
{
  Dialog d;
  ASSERT_TRUE(DiscoverNumbered(d));
  auto* pattern = d.Child<QLineEdit>("FileNamePatternEd");
  EXPECT_EQ(pattern->text(), "CT[3].png");
  // The only series opens on its own; CT01.png is not one of it.
  ASSERT_EQ(d.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(d.Tree()->topLevelItem(0)->text(0), "SERIES (images: 3)");
  EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(), "Voxels: 5 x 4 x 3");
  d.Child<QLineEdit>("PixelXEd")->clear();
  QTest::keyClicks(d.Child<QLineEdit>("PixelXEd"), "0.25");
  d.Child<QLineEdit>("SliceDistanceEd")->clear();
  // "3" is a number; "3," and "3,5" are none and keep it.
  QTest::keyClicks(d.Child<QLineEdit>("SliceDistanceEd"), "3,5");
  EXPECT_EQ(d.Child<QLabel>("VolSizeLbl")->text(), "Size (mm): 1.3 x 4.0 x 9.0");
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  EXPECT_FLOAT_EQ(d.dlg.xsize, 0.25f);
  EXPECT_FLOAT_EQ(d.dlg.zsize, 3.0f);
  // Top edge anterior, right edge the patient's right: rows run towards posterior.
  std::ifstream in(VolumeOpenFixture("numbered.txt"));
  std::vector<int> stack;
  for (int v; in >> v;) stack.push_back(v);
  ASSERT_EQ(stack.size(), 60u);
  int mismatches = 0;
  for (int z = 0; z < 3; ++z)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c)
        mismatches += d.volume.theVoxels16[d.volume.VoxelAddress(c, 3 - r, z)] != stack[size_t(c + 5 * (r + 4 * z))];
  EXPECT_EQ(mismatches, 0);

  // A pattern without brackets confirmed with Enter keeps the list.
  pattern->setText("CT.png");
  QTest::keyClick(pattern, Qt::Key_Return);
  EXPECT_EQ(d.Tree()->topLevelItem(0)->text(0), "SERIES (images: 3)");
  pattern->setText("CT[2].png");
  QTest::mouseClick(d.Child<QPushButton>("FileListRefreshBut"), Qt::LeftButton);
  EXPECT_EQ(d.Tree()->topLevelItem(0)->text(0), "SERIES (images: 1)");
  // A pattern that names no file lists an empty series, and there is nothing to build.
  pattern->setText("MR[3].png");
  QTest::keyClick(pattern, Qt::Key_Return);
  EXPECT_EQ(d.Tree()->topLevelItem(0)->text(0), "SERIES (images: 0)");
  EXPECT_EQ(d.Tree()->topLevelItem(0)->childCount(), 0);
  d.messages.clear();
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(d.messages, QStringList{"Not enough slices for volume loading."});
}

// With a decimal comma the sizes are shown with it, and what is typed is read with it:
// a decimal point is then no number and keeps the size.
TEST(VolumeOpenDialog, SizesAreShownAndReadInTheUsersNumberFormat)
{
  const DecimalCommaScope decimalComma;

  Dialog dicom;
  ASSERT_TRUE(dicom.Discover());
  ASSERT_NE(dicom.Series("axial"), nullptr);
  dicom.Tree()->setCurrentItem(dicom.Series("axial"));
  EXPECT_EQ(dicom.Child<QLineEdit>("PixelXEd")->text(), "0,5");
  EXPECT_EQ(dicom.Child<QLineEdit>("PixelYEd")->text(), "0,8");
  EXPECT_EQ(dicom.Child<QLabel>("VolSizeLbl")->text(), "Size (mm): 3,0 x 4,0 x 8,0");

  Dialog d;
  ASSERT_TRUE(DiscoverNumbered(d));
  const auto type = [&d](const char* name, const char* text) {
    d.Child<QLineEdit>(name)->clear();
    QTest::keyClicks(d.Child<QLineEdit>(name), text);
  };
  type("PixelXEd", "0,25");
  type("PixelYEd", "0.5");
  type("SliceDistanceEd", "2,5");
  EXPECT_EQ(d.Child<QLabel>("VolSizeLbl")->text(), "Size (mm): 1,3 x 4,0 x 7,5");
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  EXPECT_FLOAT_EQ(d.dlg.xsize, 0.25f);
  EXPECT_FLOAT_EQ(d.dlg.ysize, 1.0f);
  EXPECT_FLOAT_EQ(d.dlg.zsize, 2.5f);
}

}  // namespace

namespace {

TEST(VolumeOpenDialog, EnterInThePatternListsAgainAndLeavesTheWindowOpen)
{
  Dialog d;
  ASSERT_TRUE(DiscoverNumbered(d));
  auto* pattern = d.Child<QLineEdit>("FileNamePatternEd");
  pattern->setFocus();
  pattern->setText("CT[2].png");
  QTest::keyClick(pattern, Qt::Key_Return);
  EXPECT_EQ(d.Tree()->topLevelItem(0)->text(0), "SERIES (images: 1)");
  EXPECT_TRUE(d.dlg.isVisible());
  EXPECT_EQ(d.dlg.result(), 0);
}

TEST(VolumeOpenDialog, CropCommandsCentreA512Square)
{
  // Three 1030 x 520 grey pictures, value (x + 3y + 7k) mod 256.
  TempFolder folder;
  Dialog d;
  ASSERT_TRUE(OpenPictures(d, folder, 3, [](int k) {
    QImage picture(1030, 520, QImage::Format_Grayscale8);
    for (int y = 0; y < 520; ++y)
      for (int x = 0; x < 1030; ++x) picture.scanLine(y)[x] = uchar((x + 3 * y + 7 * k) % 256);
    return picture;
  }));
  EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(), "Voxels: 1030 x 520 x 3");
  EXPECT_EQ(d.Child<QLabel>("CropLbl2")->text(), "1029");
  // The crop button drops the crop menu under it, titled "Crop"; the click that closes
  // it does not open it again. A right click on the preview opens it too.
  auto* crop = d.Child<QToolButton>("CropBut");
  auto* menu = d.dlg.findChild<QMenu*>("MenuCrop");
  QTest::mouseClick(crop, Qt::LeftButton);
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->actions().value(0)->text(), "Crop");
  EXPECT_EQ(menu->actions().value(0)->objectName(), "MenuCropTitle");
  EXPECT_EQ(menu->pos(), crop->mapToGlobal(QPoint(0, crop->height())));
  menu->hide();
  QTest::mouseClick(crop, Qt::LeftButton);
  EXPECT_FALSE(menu->isVisible());
  auto* preview = d.Child<QLabel>("DisplayPB");
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10), preview->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(preview, &rightClick);
  ASSERT_TRUE(menu->isVisible());
  for (const char* name : {"Crop to 512 Width", "Crop to 512 Height"})
    for (QAction* action : menu->actions())
      if (action->text() == name) action->trigger();
  menu->hide();
  EXPECT_EQ(d.Child<QLabel>("CropLbl1")->text(), "259");
  EXPECT_EQ(d.Child<QLabel>("CropLbl2")->text(), "770");
  EXPECT_EQ(d.Child<QLabel>("CropLbl3")->text(), "4");
  EXPECT_EQ(d.Child<QLabel>("CropLbl4")->text(), "515");
  // Another image of the series keeps the crop.
  d.Tree()->setCurrentItem(d.Tree()->topLevelItem(0)->child(2));
  EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(), "Voxels: 512 x 512 x 3");
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  // Row 4 + r of the picture is y = 511 - r (the top edge faces anterior).
  for (const auto& [x, r, z] : {std::array<int, 3>{0, 0, 0}, {511, 511, 2}, {100, 37, 1}})
    EXPECT_EQ(d.volume.theVoxels16[d.volume.VoxelAddress(x, 511 - r, z)],
              (259 + x + 3 * (4 + r) + 7 * z) % 256);
}

}  // namespace

namespace {

// An image of another size keeps the crop of the previous one where it fits and clamps
// the rest to itself.
TEST(VolumeOpenDialog, TheCropFollowsAnImageOfAnotherSize)
{
  TempFolder folder;
  Dialog d;
  const std::array<QSize, 3> sizes = {QSize(1030, 520), QSize(600, 300), QSize(200, 100)};
  ASSERT_TRUE(OpenPictures(d, folder, 3, [&sizes](int k) {
    QImage picture(sizes[size_t(k)], QImage::Format_Grayscale8);
    picture.fill(30 * (k + 1));
    return picture;
  }));
  auto* menu = d.dlg.findChild<QMenu*>("MenuCrop");
  for (const char* name : {"Crop to 512 Width", "Crop to 512 Height"})
    for (QAction* action : menu->actions())
      if (action->text() == name) action->trigger();
  const auto crop = [&d] {
    QStringList values;
    for (const char* name : {"CropLbl1", "CropLbl2", "CropLbl3", "CropLbl4"})
      values << d.Child<QLabel>(name)->text();
    return values.join(' ');  // left, right, top, bottom
  };
  EXPECT_EQ(crop(), "259 770 4 515");
  // 600 x 300: left and top fit, right and bottom go to the last column and row.
  d.Tree()->setCurrentItem(d.Tree()->topLevelItem(0)->child(1));
  EXPECT_EQ(crop(), "259 599 4 299");
  // 200 x 100: the left column lies beyond the image and starts again at 0.
  d.Tree()->setCurrentItem(d.Tree()->topLevelItem(0)->child(2));
  EXPECT_EQ(crop(), "0 199 4 99");
  // Back to the large image: the small crop fits and stays.
  d.Tree()->setCurrentItem(d.Tree()->topLevelItem(0)->child(0));
  EXPECT_EQ(crop(), "0 199 4 99");
}

TEST(VolumeOpenDialog, ManualLevelsChangeOnlyThePreview)
{
  Dialog d;
  d.dlg.modeSource = vom_file;
  d.dlg.thePath = VolumeOpenFixture("numbered");
  d.dlg.theFileName = VolumeOpenFixture("numbered/CT001.png");
  ASSERT_TRUE(d.Discover());
  auto* box = d.Child<QCheckBox>("AdjustLevelsCBox");
  auto* autoSet = d.dlg.findChild<QAction*>("ActionAutoSet");
  ASSERT_NE(autoSet, nullptr);
  EXPECT_FALSE(autoSet->isEnabled());
  auto preview = [&] { return d.Child<QLabel>("DisplayPB")->pixmap().toImage(); };
  const QImage before = preview();
  box->click();
  EXPECT_TRUE(autoSet->isEnabled());
  // Drag the white arrow to the middle: the window halves and the preview brightens.
  auto* arrows = d.dlg.findChild<QWidget*>("DisplayArrows");
  const int y = arrows->height() / 2;
  QTest::mousePress(arrows, Qt::LeftButton, {}, QPoint(arrows->width() - 1, y));
  QMouseEvent move(QEvent::MouseMove, QPointF(arrows->width() / 2.0, y),
                   arrows->mapToGlobal(QPointF(arrows->width() / 2.0, y)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(arrows, &move);
  QTest::mouseRelease(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, y));
  const QImage after = preview();
  int brighter = 0, darker = 0;
  for (int py = 0; py < after.height(); py += 7)
    for (int px = 0; px < after.width(); px += 7) {
      brighter += qGray(after.pixel(px, py)) > qGray(before.pixel(px, py));
      darker += qGray(after.pixel(px, py)) < qGray(before.pixel(px, py));
    }
  EXPECT_GT(brighter, 0);
  EXPECT_EQ(darker, 0);
  autoSet->trigger();
  d.dlg.findChild<QAction*>("ActionResetLevels")->trigger();
  EXPECT_EQ(preview(), before);
  // The voxels keep the samples.
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted);
  std::ifstream in(VolumeOpenFixture("numbered.txt"));
  int first = 0;
  in >> first;
  EXPECT_EQ(d.volume.theVoxels16[d.volume.VoxelAddress(0, 3, 0)], first);
}

}  // namespace

namespace {

TEST(VolumeOpenDialog, CancelledBuildsAskWhetherToKeepThePart)
{
  for (bool keep : {false, true}) {
    Dialog d;
    d.answer = keep;
    ASSERT_TRUE(d.Discover());
    d.Tree()->setCurrentItem(d.Series("axial"));
    auto* ok = d.Child<QPushButton>("OKBtn");
    // Pressed again while the first slice is read, the button cancels; the other
    // controls are greyed meanwhile.
    QStringList enabledWhileBuilding;
    QTimer::singleShot(0, ok, [&d, ok, &enabledWhileBuilding] {
      for (QWidget* w : d.dlg.findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && !w->objectName().isEmpty() &&
            w->objectName() != "OKBtn" && !w->objectName().startsWith("qt_") &&
            (w->inherits("QAbstractButton") || w->inherits("QLineEdit") || w->inherits("QComboBox") ||
             w->inherits("QTreeWidget") || w->inherits("QGroupBox")))
          enabledWhileBuilding << w->objectName();
      EXPECT_EQ(ok->text(), "Cancel");
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(d.questions.value(0), "Partial loading of volume. Do you want to load volume anyway?");
    EXPECT_EQ(ok->text(), "Build Volume");
    EXPECT_EQ(enabledWhileBuilding, QStringList({"GroupBoxFiles", "SelectedFileGB", "VolumeGB"}));
    EXPECT_EQ(d.dlg.result() == QDialog::Accepted, keep);
    EXPECT_EQ(d.volume.HasValidData(), keep);
    if (!keep) continue;
    const TCanonicalVolume c = Canonical("axial");
    EXPECT_EQ(d.volume.theVoxels16[d.volume.VoxelAddress(2, 3, 0)], c.values[2 + 6 * 3]);
    EXPECT_EQ(d.volume.theVoxels16[d.volume.VoxelAddress(2, 3, 3)], 0);
  }
}

TEST(VolumeOpenDialog, NumberedFilesAskAboutOrientation)
{
  Dialog d;
  d.answer = false;
  d.dlg.modeSource = vom_file;
  d.dlg.thePath = VolumeOpenFixture("numbered");
  d.dlg.theFileName = VolumeOpenFixture("numbered/CT001.png");
  ASSERT_TRUE(d.Discover());
  EXPECT_TRUE(d.Child<QLabel>("ImageWarnSizeLbl")->isVisible());
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(d.questions.value(0), "Are you sure orientation and size are correct?");
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].text, "Orientation and size information could not be obtained from the images.");
  EXPECT_EQ(d.boxes[0].icon, tdiWarning);
  EXPECT_EQ(d.boxes[0].buttons, TTaskDialogCommonButtons(tcbYes | tcbNo));
  EXPECT_NE(d.dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(d.dlg.isVisible());
}

}  // namespace

namespace {

TEST(VolumeOpenDialog, MultiFrameFileListsAndBuildsItsFrames)
{
  // Three coronal frames of 5 x 4 in one stack, positions 1, 2, 3 at y = 0, 10, 20 mm
  // (towards posterior); the converted samples of every frame are in the .raw beside it.
  const std::string file =
      (std::filesystem::path(MORVANE_TEST_DATA) / "image/formats/dicom/enhanced_implicit.dcm").string();
  Dialog d;
  d.dlg.modeSource = vom_file;
  d.dlg.theFileName = file;
  d.dlg.thePath = std::filesystem::path(file).parent_path().string();
  ASSERT_TRUE(d.Discover());
  QTreeWidgetItem* image = d.Tree()->currentItem();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->text(0).startsWith("IMAGE: /")) << image->text(0).toStdString();
  EXPECT_TRUE(image->text(0).endsWith("/enhanced_implicit.dcm (frames: 3)"));
  // Listed towards anterior: the last frame first.
  EXPECT_EQ(image->child(0)->text(0), "1: FRAME: 3");
  EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(), "Voxels: 5 x 3 x 4");
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  EXPECT_FLOAT_EQ(d.dlg.xsize, 0.6f);
  EXPECT_FLOAT_EQ(d.dlg.zsize, 0.7f);
  const std::string raw = ReadWholeFile(file.substr(0, file.size() - 4) + ".raw");
  ASSERT_EQ(raw.size(), 120u);
  // Columns run to the patient's left, rows downwards, frames to posterior.
  int mismatches = 0;
  for (int f = 0; f < 3; ++f)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c) {
        const size_t at = 2 * size_t(c + 5 * (r + 4 * f));
        const int value = uint8_t(raw[at]) | uint8_t(raw[at + 1]) << 8;
        mismatches += d.volume.theVoxels16[d.volume.VoxelAddress(4 - c, 2 - f, 3 - r)] != value;
      }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

namespace {

void Drag(QWidget* w, QPoint from, QPoint to)
{
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

TEST(VolumeOpenDialog, CropLinesDraggedOnThePreview)
{
  Dialog d;
  ASSERT_TRUE(d.Discover());
  d.Tree()->setCurrentItem(d.Series("axial"));
  // 6 x 5 pixels stretched over 256 x 256: column c lies at x = 256 c / 5, row r at
  // y = 256 r / 4.
  auto* preview = d.Child<QLabel>("DisplayPB");
  const auto label = [&](const char* name) { return d.Child<QLabel>(name)->text(); };
  Drag(preview, {0, 120}, {102, 120});     // left line to column 2
  Drag(preview, {120, 255}, {120, 128});   // bottom line up to row 2
  EXPECT_EQ(label("CropLbl1"), "2");
  EXPECT_EQ(label("CropLbl4"), "2");
  EXPECT_EQ(label("VolDataLbl"), "Voxels: 4 x 3 x 4");
  // Dotted lines run across the whole preview; the slice fills it, its shape not kept.
  const QImage picture = preview->pixmap().toImage();
  int red = 0;
  for (int y = 140; y < 256; ++y) red += picture.pixel(102, y) == qRgb(255, 0, 0);
  EXPECT_GT(red, 20);
  EXPECT_LT(red, 116);
  EXPECT_NE(picture.pixel(250, 250), d.dlg.palette().color(QPalette::Button).rgb());
  Drag(preview, {120, 0}, {120, 250});     // the top line cannot pass the bottom one
  EXPECT_EQ(label("CropLbl3"), "0");
  Drag(preview, {120, 0}, {120, 128});     // nor reach it
  EXPECT_EQ(label("CropLbl3"), "0");
  Drag(preview, {120, 0}, {120, 64});
  EXPECT_EQ(label("CropLbl3"), "1");
  Drag(preview, {120, 64}, {120, 3});
  EXPECT_EQ(label("CropLbl3"), "0");
  Drag(preview, {120, 128}, {120, 256});   // the bottom line may reach the last row
  EXPECT_EQ(label("CropLbl4"), "4");
  Drag(preview, {120, 256}, {120, 128});
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted) << d.messages.join("\n").toStdString();
  const TCanonicalVolume c = Canonical("axial");
  int mismatches = 0;
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        mismatches += d.volume.theVoxels16[d.volume.VoxelAddress(x, y, z)] != c.values[size_t(x + 6 * (y + 5 * z))];
  EXPECT_EQ(mismatches, 0);

  Dialog again;
  ASSERT_TRUE(again.Discover());
  again.Tree()->setCurrentItem(again.Series("axial"));
  auto* shown = again.Child<QLabel>("DisplayPB");
  Drag(shown, {0, 120}, {102, 120});
  QTest::mouseDClick(shown, Qt::LeftButton, {}, {120, 120});  // double click: whole image
  EXPECT_EQ(again.Child<QLabel>("CropLbl1")->text(), "0");
  EXPECT_EQ(again.Child<QLabel>("VolDataLbl")->text(), "Voxels: 6 x 5 x 4");
}

TEST(VolumeOpenDialog, CropLinesOfAnImageOnePixelWideOrHigh)
{
  // Every line pressed and dragged both ways: a side one pixel long has no room for its
  // two lines, which stay; the other side's lines stay inside the image and apart.
  for (const auto& [columns, rows] : {std::array<int, 2>{1, 5}, {5, 1}, {1, 1}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    TempFolder folder;
    Dialog d;
    ASSERT_TRUE(OpenPictures(d, folder, 2, [columns, rows](int k) {
      QImage picture(columns, rows, QImage::Format_Grayscale8);
      picture.fill(40 + 100 * k);
      return picture;
    }));
    auto* preview = d.Child<QLabel>("DisplayPB");
    const int w = preview->width(), h = preview->height();
    for (int x = 0; x <= w; x += 3)
      for (int to : {-w, 2 * w}) Drag(preview, {x, h / 2}, {x + to, h / 2});
    for (int y = 0; y <= h; y += 3)
      for (int to : {-h, 2 * h}) Drag(preview, {w / 2, y}, {w / 2, y + to});
    const auto label = [&](const char* name) { return d.Child<QLabel>(name)->text().toInt(); };
    const int left = label("CropLbl1"), right = label("CropLbl2");
    const int top = label("CropLbl3"), bottom = label("CropLbl4");
    EXPECT_TRUE(0 <= left && left <= right && right < columns) << left << " " << right;
    EXPECT_TRUE(0 <= top && top <= bottom && bottom < rows) << top << " " << bottom;
    EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(),
              QString("Voxels: %1 x %2 x 2").arg(right - left + 1).arg(bottom - top + 1));
  }
}

}  // namespace

namespace {

TEST(VolumeOpenDialog, OneSliceFileOpensItsWholeFolder)
{
  Dialog d;
  d.dlg.modeSource = vom_file;
  d.dlg.theFileName = VolumeOpenFixture("series/b003.dcm");
  d.dlg.thePath = VolumeOpenFixture("series");
  ASSERT_TRUE(d.Discover());
  EXPECT_NE(d.Series("axial"), nullptr);
  EXPECT_NE(d.Series("downward"), nullptr);
  EXPECT_FALSE(d.Child<QLineEdit>("FileNamePatternEd")->isVisible());
}

}  // namespace

namespace {

// Red pixels outside the orientation axes of the lower left quarter.
int RedPixels(const QImage& image)
{
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (x < image.width() / 4 && y >= image.height() * 3 / 4) continue;
      const QRgb p = image.pixel(x, y);
      red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
    }
  return red;
}

TEST(VolumeOpenDialog, ThreeDViewShowsTheBoxOfTheSelection)
{
  Dialog d;
  ASSERT_TRUE(d.Discover());
  auto* view = d.Child<QLabel>("PaintBox1");
  EXPECT_EQ(RedPixels(view->pixmap().toImage()), 0);  // a study: no volume yet
  d.Tree()->setCurrentItem(d.Series("axial"));
  const QImage shown = view->pixmap().toImage();
  EXPECT_GT(RedPixels(shown), 100);
  ChooseOrientation(d, "ToolButtonOrientTop", "Superior");  // slices along y: another box
  EXPECT_NE(view->pixmap().toImage(), shown);
}

}  // namespace
