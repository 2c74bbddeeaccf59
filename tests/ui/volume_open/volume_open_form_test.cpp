// The volume-open window's controls as the user meets them: its two pages, the message
// boxes, the progress over the tree while it fills, the shortened file names and the
// labels that follow the kind of images.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "volume_open_driver.h"

namespace fs = std::filesystem;

namespace {

// The file named as the DICOMDIR exists but is a slice of the series, so the load fails on its
// content and not on a missing path.
TEST(VolumeOpenForm, AnUnreadableDicomDirShowsTheErrorBox)
{
  TVolumeOpenSlicesDlg dlg;
  dlg.modeSource = vom_dicomdir;
  dlg.theFileName = VolumeOpenFixture("series/a001.dcm");
  dlg.thePath = VolumeOpenFixture("series");
  QString title;
  QStringList buttons;
  bool errorIcon = false;
  // A timer reads and closes the box because its event loop may hold up the test body, while
  // timers still fire inside it.
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // The list of top-level widgets also holds the dialog itself and hidden windows, hence the
    // test on both name and visibility.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "TaskDialog" || !w->isVisible()) continue;
      title = w->findChild<QLabel*>("MainInstruction")->text();
      const auto* icon = w->findChild<QLabel*>("MainIcon");
      // A standard icon carries no name to compare, so the pixels are compared, at the same 32 x
      // 32 size. A box without an icon leaves the flag false.
      errorIcon = icon && icon->pixmap().toImage() ==
                              w->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32).toImage();
      // The names are appended at each tick that finds the box, so a box that outlived its first
      // click would give "Close" twice and fail the comparison below.
      for (QPushButton* b : w->findChildren<QPushButton*>()) buttons << b->objectName();
      // The click comes last, once everything has been read from the box it closes.
      QTest::mouseClick(w->findChild<QPushButton*>("Close"), Qt::LeftButton);
    }
  });
  closer.start();
  dlg.open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }));
  EXPECT_EQ(title, "Error loading DICOMDIR file");
  EXPECT_TRUE(errorIcon);
  EXPECT_EQ(buttons, QStringList({"Close"}));
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(VolumeOpenForm, ThePageFollowsWhatIsBuilt)
{
  // Each mode gets a fresh dialog, with the mode set before discovery runs.
  for (TVolOpenModeResult mode : {vom_image, vom_volume}) {
    Dialog d;
    d.dlg.modeResult = mode;
    ASSERT_TRUE(d.Discover());
    auto* pages = d.Child<QStackedWidget>("PgCtrl");
    EXPECT_EQ(pages->currentWidget()->objectName(), mode == vom_image ? "TabImage" : "TabVolume");
    // A widget counts as visible only when its parents are too, so a button on the page that is
    // not current reads as hidden.
    EXPECT_EQ(d.Child<QPushButton>("ImageOKBut")->isVisible(), mode == vom_image);
    EXPECT_EQ(d.Child<QPushButton>("OKBtn")->isVisible(), mode == vom_volume);
    if (mode != vom_image) continue;
    // The text keeps its ampersand, which marks the shortcut letter.
    EXPECT_EQ(d.Child<QLabel>("Label2")->text(), "&X Size:");
    EXPECT_EQ(d.Child<QLabel>("Label3")->text(), "&Y Size:");
    EXPECT_EQ(d.Child<QLineEdit>("ImagePixelXEd")->text(), "1");
    EXPECT_EQ(d.Child<QLineEdit>("ImagePixelYEd")->text(), "1");
    auto* autoSize = d.Child<QCheckBox>("AutoPixelCB");
    EXPECT_EQ(autoSize->text(), "&Auto Pixel Size:");
    EXPECT_EQ(autoSize->toolTip(), "Auto-Fit");
    EXPECT_TRUE(autoSize->isVisible());
    EXPECT_EQ(d.Child<QPushButton>("ImageOKBut")->text(), "&Load Image");
  }
}

// Records the progress bar over the tree while discovery runs.
struct StartBarWatch {
  // A last value of -1 means no change was seen on a visible bar. The flag starts true and would
  // stay so without a single report, so it proves something only together with the other two.
  int shownMaximum = 0, lastValue = -1;
  bool coveredTheTree = true;
  // Construct it before discovery, and keep it in place while the bar reports, since the
  // connection holds its address.
  explicit StartBarWatch(Dialog& d)
  {
    auto* bar = d.Child<QProgressBar>("ProgressBarStart");
    auto* tree = d.Tree();
    QObject::connect(bar, &QProgressBar::valueChanged, [this, bar, tree](int value) {
      // Changes made while the bar is hidden are skipped, so they cannot overwrite what the user
      // last saw.
      if (!bar->isVisible()) return;
      shownMaximum = bar->maximum();
      lastValue = value;
      // One mismatch clears the flag for good, even if later reports match.
      coveredTheTree = coveredTheTree && bar->geometry() == tree->geometry();
    });
  }
};

TEST(VolumeOpenForm, AProgressBarCoversTheTreeWhileItFills)
{
  Dialog folder;
  StartBarWatch folderBar(folder);
  ASSERT_TRUE(folder.Discover());
  const auto files = int(ListFilesBelow(VolumeOpenFixture("series")).size());
  EXPECT_EQ(folderBar.shownMaximum, files);  // then counting the DICOM files into the tree
  EXPECT_GE(folderBar.lastValue, 0);
  EXPECT_TRUE(folderBar.coveredTheTree);
  EXPECT_FALSE(folder.Child<QProgressBar>("ProgressBarStart")->isVisible());

  Dialog disc;
  disc.dlg.modeSource = vom_dicomdir;
  disc.dlg.theFileName = VolumeOpenFixture("disc/DICOMDIR");
  disc.dlg.thePath = VolumeOpenFixture("disc");
  StartBarWatch discBar(disc);
  ASSERT_TRUE(disc.Discover());
  // Patient, study and series records stand for no image file, so the bar stops short of its
  // maximum.
  EXPECT_GT(discBar.shownMaximum, discBar.lastValue);  // the DICOMDIR's records
  EXPECT_GT(discBar.lastValue, 0);  // advanced by the image files read
  EXPECT_TRUE(discBar.coveredTheTree);
  EXPECT_FALSE(disc.Child<QProgressBar>("ProgressBarStart")->isVisible());
}

TEST(VolumeOpenForm, FileNamesAreShortenedToTheTree)
{
  TempFolder folder;
  fs::path deep = folder.File("");
  // Each level adds 34 characters and a separator, so six add about 210, too long for the tree.
  for (int i = 0; i < 6; ++i) deep /= "a_folder_with_a_rather_long_name_" + std::to_string(i);
  fs::create_directories(deep);
  for (const char* name : {"a001.dcm", "a002.dcm", "a003.dcm", "a004.dcm"})
    fs::copy_file(VolumeOpenFixture(std::string("series/") + name), deep / name);
  Dialog d;
  d.dlg.thePath = folder.Str();
  ASSERT_TRUE(d.Discover());
  QTreeWidgetItem* series = d.Series("axial");
  ASSERT_NE(series, nullptr);
  const QTreeWidgetItem* image = series->child(0);
  const QString text = image->text(0);
  const QString prefix = "1: IMAGE: 1: ";
  ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
  // The limit below applies to the file name alone, so the prefix is cut off first.
  const QString shown = text.mid(prefix.size());
  EXPECT_TRUE(shown.contains("/.../")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("/a004.dcm")) << shown.toStdString();
  // The limit is one and a half tree widths in pixels: a tree 300 wide allows 450.
  EXPECT_LE(d.Tree()->fontMetrics().horizontalAdvance(shown), d.Tree()->width() * 3 / 2);
  EXPECT_EQ(image->toolTip(0).toStdString(), (deep / "a004.dcm").string());
}

TEST(VolumeOpenForm, LabelsFollowTheKindOfImages)
{
  // DICOM images say their thickness and position; the warnings are for numbered files.
  Dialog dicom;
  ASSERT_TRUE(dicom.Discover());
  // Selecting an image is what makes the labels below follow it.
  dicom.Tree()->setCurrentItem(dicom.Series("axial")->child(1));
  EXPECT_EQ(dicom.Child<QLabel>("SliceThickLbl")->text(), "Slice Thickness: 2");
  EXPECT_TRUE(dicom.Child<QLabel>("SlicePosLbl")->text().startsWith("Slice Location: "));
  EXPECT_NE(dicom.Child<QLabel>("SlicePosLbl")->text(), "Slice Location: -");
  for (const char* name : {"ImageWarnOrientIm", "ImageWarnOrientLbl", "ImageWarnSizeIm", "ImageWarnSizeLbl"})
    EXPECT_FALSE(dicom.Child<QLabel>(name)->isVisible()) << name;
  EXPECT_EQ(dicom.Child<QLineEdit>("SliceDistanceEd")->text(), "2");

  // PNG files carry no thickness: a dash. The size edits start empty for the user.
  Dialog png;
  png.dlg.modeSource = vom_file;
  png.dlg.thePath = VolumeOpenFixture("numbered");
  png.dlg.theFileName = VolumeOpenFixture("numbered/CT001.png");
  ASSERT_TRUE(png.Discover());
  EXPECT_EQ(png.Child<QLabel>("SliceThickLbl")->text(), "Slice Thickness: -");
  EXPECT_EQ(png.Child<QLabel>("SlicePosLbl")->text(), "Slice Location: 0");
  for (const char* name : {"ImageWarnOrientIm", "ImageWarnOrientLbl", "ImageWarnSizeIm", "ImageWarnSizeLbl"})
    EXPECT_TRUE(png.Child<QLabel>(name)->isVisible()) << name;
  for (const char* name : {"PixelXEd", "PixelYEd", "SliceDistanceEd"})
    EXPECT_EQ(png.Child<QLineEdit>(name)->text(), "") << name;
  // The size is given although the three edits are still empty.
  EXPECT_EQ(png.Child<QLabel>("VolSizeLbl")->text(), "Size (mm): 5.0 x 4.0 x 3.0");
}

}  // namespace
