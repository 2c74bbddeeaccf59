// The volume-open window on slices of every kind, driven as a user would: deep grey,
// colour and NNT slices, the windows DICOM files give, a patient or study of one series,
// the files a folder scan leaves out and the frames of a DICOMDIR.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "support/dicom_test_files.h"
#include "support/temp_folder.h"
#include "volume_open_driver.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& name, const std::string& bytes)
{
  std::ofstream(name, std::ios::binary) << bytes;
}

// Grey of the preview at the centre of pixel (x, y) of a 2 x 2 slice (shown 256 x 256).
int PreviewGrey(Dialog& d, int x, int y)
{
  const QImage shown = d.Child<QLabel>("DisplayPB")->pixmap().toImage();
  return shown.isNull() ? -1 : qGray(shown.pixel(64 + 128 * x, 64 + 128 * y));
}

void Trigger(Dialog& d, const char* action)
{
  d.dlg.findChild<QAction*>(action)->trigger();
}

std::string Pgm12(const std::vector<int>& values)
{
  std::string s = "P5\n2 2\n4095\n";
  for (int v : values) {
    s += char(v >> 8);
    s += char(v & 0xFF);
  }
  return s;
}

// A 12-bit series: the histogram spans its 4096 grey levels, and the levels follow them.
TEST(VolumeOpenSlices, LevelsSpanTheGreyLevelsOfTheSlices)
{
  TempFolder folder;
  for (const char* name : {"S1.pgm", "S2.pgm"})
    WriteFile(folder.File(name), Pgm12({96, 1000, 2000, 2987}));
  Dialog d;
  d.dlg.modeSource = vom_file;
  d.dlg.thePath = folder.Str();
  d.dlg.theFileName = folder.File("S1.pgm");
  ASSERT_TRUE(d.Discover());
  // Shown through the whole range 0..4095: grey = 255 v / 4095.
  EXPECT_EQ(PreviewGrey(d, 0, 0), 6);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 62);
  EXPECT_EQ(PreviewGrey(d, 0, 1), 125);
  EXPECT_EQ(PreviewGrey(d, 1, 1), 186);

  d.Child<QCheckBox>("AdjustLevelsCBox")->click();
  Trigger(d, "ActionFitAllHisto");
  // Bins of 0..4095: 96, 1000, 2000 and 2987 fall in 6, 62, 125 and 186.
  const QImage histogram = d.Child<QLabel>("HistoPB")->pixmap().toImage();
  const int bottom = histogram.height() - 1;
  for (int bin : {6, 62, 125, 186}) EXPECT_EQ(qGray(histogram.pixel(bin, bottom)), 0) << bin;
  for (int bin : {0, 4, 8, 12, 100}) EXPECT_EQ(qGray(histogram.pixel(bin, bottom)), 255) << bin;

  // The occupied bins 6 and 186 make the window Round(4095 / 255 x 6) = 96 to
  // Round(4095 / 255 x 186) = 2987.
  Trigger(d, "ActionAutoSet");
  EXPECT_EQ(PreviewGrey(d, 0, 0), 0);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 80);  // 255 x 904 / 2891
  EXPECT_EQ(PreviewGrey(d, 0, 1), 168);  // 255 x 1904 / 2891
  EXPECT_EQ(PreviewGrey(d, 1, 1), 255);
}

// Drags an arrow of the 256-pixel strip (one pixel a position) from one position to another.
void DragArrow(QWidget* arrows, int from, int to)
{
  const int y = arrows->height() / 2;
  QTest::mousePress(arrows, Qt::LeftButton, {}, QPoint(from, y));
  QMouseEvent move(QEvent::MouseMove, QPointF(to, y), arrows->mapToGlobal(QPointF(to, y)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(arrows, &move);
  QTest::mouseRelease(arrows, Qt::LeftButton, {}, QPoint(to, y));
}

// An 8-bit slice of 40, 100, 150 and 200, where arrow positions are sample values until a
// zoom; each step's window and gamma is read off the preview.
TEST(VolumeOpenSlices, ArrowsClampKeepTheGammaAndZoomKeepsTheWindow)
{
  TempFolder folder;
  for (const char* name : {"S1.pgm", "S2.pgm"})
    WriteFile(folder.File(name),
              std::string("P5\n2 2\n255\n") + char(40) + char(100) + char(150) + char(200));
  Dialog d;
  d.dlg.modeSource = vom_file;
  d.dlg.thePath = folder.Str();
  d.dlg.theFileName = folder.File("S1.pgm");
  ASSERT_TRUE(d.Discover());
  d.Child<QCheckBox>("AdjustLevelsCBox")->click();
  QWidget* arrows = d.dlg.findChild<QWidget*>("DisplayArrows");
  ASSERT_EQ(arrows->width(), 256);

  DragArrow(arrows, 255, 150);  // window 0..150
  EXPECT_EQ(PreviewGrey(d, 0, 0), 68);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 170);
  // The black arrow stops one position before the white one: 150 stays above the window.
  DragArrow(arrows, 0, 255);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 0);
  EXPECT_EQ(PreviewGrey(d, 0, 1), 255);

  DragArrow(arrows, 149, 50);  // window 50..150, the gamma arrow in the middle at 100
  EXPECT_EQ(PreviewGrey(d, 1, 0), 128);
  // Three quarters of the way to the white arrow: gamma 5.5, 100 shows 255 x 0.5^(1/5.5).
  DragArrow(arrows, 100, 125);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 225);
  // The black arrow to 0 keeps the gamma (255 x (100/150)^(1/5.5)) and takes the gamma
  // arrow to 112; grabbed there at 60 and dragged to the middle, it gives gamma 1.
  DragArrow(arrows, 50, 0);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 237);
  DragArrow(arrows, 60, 75);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 170);
  EXPECT_EQ(PreviewGrey(d, 0, 0), 68);

  // Window 60..150; the automatic zoom to the occupied 40..200 leaves it and moves the
  // arrows to 32 and 175, so letting the white arrow go again keeps it.
  DragArrow(arrows, 0, 60);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 113);
  Trigger(d, "ActionAutoFitHisto");
  EXPECT_EQ(PreviewGrey(d, 1, 0), 113);
  DragArrow(arrows, 175, 175);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 113);
  EXPECT_EQ(PreviewGrey(d, 0, 1), 255);

  // The gamma arrow, grabbed in the middle at 104 and dragged to 150, sets gamma 6.85:
  // 100 shows 255 x (40/90)^(1/6.85). Reset Levels gives back the file's window (its
  // whole range 0..255) and gamma 1, with the arrows at the ends of a histogram over that
  // window, so letting either arrow go again keeps it.
  DragArrow(arrows, 104, 150);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 227);
  Trigger(d, "ActionResetLevels");
  EXPECT_EQ(PreviewGrey(d, 0, 0), 40);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 100);
  DragArrow(arrows, 255, 255);
  DragArrow(arrows, 0, 0);
  EXPECT_EQ(PreviewGrey(d, 0, 0), 40);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 100);

  // Without manual levels the slice shows through its file's window again.
  d.Child<QCheckBox>("AdjustLevelsCBox")->click();
  EXPECT_EQ(PreviewGrey(d, 0, 0), 40);
  EXPECT_EQ(PreviewGrey(d, 1, 0), 100);
  EXPECT_FALSE(arrows->isEnabled());
}

}  // namespace

namespace {

void CopySeries(const TempFolder& folder, const std::vector<std::string>& names)
{
  for (const std::string& name : names)
    fs::copy_file(VolumeOpenFixture("series/" + name), folder.File(name));
}

// A patient of one study and a study of one series stand for that series; a study of two
// series shows nothing, and no image is left over from the selection before.
TEST(VolumeOpenSlices, APatientOrStudyOfOneSeriesShowsIt)
{
  TempFolder folder;
  CopySeries(folder, {"a001.dcm", "a002.dcm", "a003.dcm", "a004.dcm"});
  Dialog d;
  d.dlg.thePath = folder.Str();
  ASSERT_TRUE(d.Discover());
  QTreeWidgetItem* patient = d.Tree()->topLevelItem(0);
  for (QTreeWidgetItem* item : {patient, patient->child(0)}) {
    d.Tree()->setCurrentItem(nullptr);
    d.Tree()->setCurrentItem(item);
    EXPECT_EQ(d.Child<QLabel>("VolDataLbl")->text(), "Voxels: 6 x 5 x 4")
        << item->text(0).toStdString();
    EXPECT_EQ(d.Child<QGroupBox>("SelectedFileGB")->title(), "Selected Image [6 x 5]");
    EXPECT_FALSE(d.Child<QLabel>("DisplayPB")->pixmap().isNull());
  }
  // The build asks for a series, as from any patient or study.
  d.Tree()->setCurrentItem(patient);
  QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(d.messages.value(0), "Please select a SERIES, an IMAGE or a FRAME");
  EXPECT_NE(d.dlg.result(), QDialog::Accepted);

  Dialog two;
  ASSERT_TRUE(two.Discover());
  two.Tree()->setCurrentItem(two.Series("axial"));
  two.Tree()->setCurrentItem(two.Series("axial")->parent());
  // The preview shows no image: only the button face.
  const QImage blank = two.Child<QLabel>("DisplayPB")->pixmap().toImage();
  EXPECT_EQ(blank.pixel(0, 0), blank.pixel(blank.width() / 2, blank.height() / 2));
  EXPECT_EQ(blank.pixel(0, 0), two.dlg.palette().color(QPalette::Button).rgb());
  EXPECT_EQ(two.Child<QLabel>("VolDataLbl")->text(), "");
}

// The scan lists the series of the files it could read and says which it left out.
TEST(VolumeOpenSlices, FolderScanReportsTheFilesLeftOut)
{
  TempFolder folder;
  CopySeries(folder, {"a001.dcm", "a002.dcm", "a003.dcm", "a004.dcm"});
  WriteFile(folder.File("notes.txt"), "Scanned on Tuesday\n");
  const std::string slice = ReadWholeFile(VolumeOpenFixture("series/a001.dcm"));
  WriteFile(folder.File("nopixels.dcm"),
            slice.substr(0, slice.find(std::string("\xE0\x7F\x10\x00", 4))));
  Dialog d;
  d.dlg.thePath = folder.Str();
  ASSERT_TRUE(d.Discover());
  EXPECT_EQ(d.messages.value(0).toStdString(),
            "2 of 6 files were left out:\n"
            "nopixels.dcm (The file holds no pixel data)\n"
            "notes.txt (not a DICOM file)");
  ASSERT_NE(d.Series("axial"), nullptr);
  EXPECT_EQ(d.Series("axial")->text(0), "SERIES: axial (images: 4)");

  Dialog clean;
  ASSERT_TRUE(clean.Discover());
  EXPECT_TRUE(clean.messages.isEmpty()) << clean.messages.join("\n").toStdString();
}

// Cancel pressed while the folder is scanned stops the scan after the file being read:
// the series of the files read so far are listed and the button builds again.
TEST(VolumeOpenSlices, CancelDuringTheFolderScanListsTheFilesReadSoFar)
{
  TempFolder folder;
  CopySeries(folder, {"a001.dcm", "a002.dcm", "a003.dcm", "a004.dcm"});
  Dialog d;
  d.dlg.thePath = folder.Str();
  auto* build = d.Child<QPushButton>("OKBtn");
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    if (build->text() != "Cancel") return;
    QTest::mouseClick(build, Qt::LeftButton);
    press.stop();
  });
  press.start(0);
  ASSERT_TRUE(d.Discover());
  EXPECT_FALSE(press.isActive());
  ASSERT_NE(d.Series("axial"), nullptr);
  EXPECT_EQ(d.Series("axial")->text(0), "SERIES: axial (images: 1)");
  EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join("\n").toStdString();
  EXPECT_EQ(build->text(), "Build Volume");
  EXPECT_TRUE(d.Tree()->isEnabled());
}

}  // namespace

namespace {

// A DICOMDIR whose one image is the three-frame file of the reader's fixtures.
std::string MultiFrameDisc(const TempFolder& folder)
{
  fs::create_directory(folder.File("IMAGES"));
  fs::copy_file(fs::path(MORVANE_TEST_DATA) / "image/formats/dicom/enhanced_implicit.dcm",
                folder.File("IMAGES/MF1"));
  const TTestDirRecord series{"SERIES", "coronal", "", {{"IMAGE", "", "IMAGES\\MF1", {}}}};
  const TTestDirRecord patient{"PATIENT", "Frames", "", {{"STUDY", "Enhanced", "", {series}}}};
  WriteFile(folder.File("DICOMDIR"), TestDicomDirFile({patient}));
  return folder.File("DICOMDIR");
}

// The frames of a multi-frame image of a DICOMDIR are listed; the one picked is the
// image taken, and the image builds a volume of its frames.
TEST(VolumeOpenSlices, FramesOfAMultiFrameImageInADicomDir)
{
  TempFolder folder;
  const std::string dicomDir = MultiFrameDisc(folder);
  Dialog d;
  d.dlg.modeSource = vom_dicomdir;
  d.dlg.modeResult = vom_image;
  d.dlg.theFileName = dicomDir;
  d.dlg.thePath = folder.Str();
  ASSERT_TRUE(d.Discover());
  ASSERT_TRUE(d.messages.isEmpty()) << d.messages.join("\n").toStdString();
  QTreeWidgetItem* frame = d.Item(": FRAME: 2");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->parent()->text(0).endsWith("(frames: 3)"));
  d.Tree()->setCurrentItem(frame);
  QTest::mouseClick(d.Child<QPushButton>("ImageOKBut"), Qt::LeftButton);
  ASSERT_EQ(d.dlg.result(), QDialog::Accepted);
  EXPECT_EQ(d.dlg.selectedFile, folder.File("IMAGES/MF1"));
  EXPECT_EQ(d.dlg.selectedFrame, 1);

  Dialog volume;
  volume.dlg.modeSource = vom_dicomdir;
  volume.dlg.theFileName = dicomDir;
  volume.dlg.thePath = folder.Str();
  ASSERT_TRUE(volume.Discover());
  volume.Tree()->setCurrentItem(volume.Item("(frames: 3)"));
  EXPECT_EQ(volume.Child<QLabel>("VolDataLbl")->text(), "Voxels: 5 x 3 x 4");
  QTest::mouseClick(volume.Child<QPushButton>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(volume.dlg.result(), QDialog::Accepted) << volume.messages.join("\n").toStdString();
  EXPECT_EQ(volume.volume.ynum, 3);
}

}  // namespace

namespace {

// An NNT file: kind 13, the pixel block, then 4 bytes, the width and the height.
std::string Nnt(int width, int height, const std::string& block)
{
  std::string s(21, '\0');
  s[2] = 13;
  const auto put32 = [](std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char(v >> (8 * i));
  };
  put32(s, 17, uint32_t(block.size()));
  s += block + std::string(12, '\0');
  put32(s, s.size() - 8, uint32_t(width));
  put32(s, s.size() - 4, uint32_t(height));
  return s;
}

// The value of pixel (c, r) of slice k in the files below.
int Value(int k, int c, int r)
{
  return 10 + 40 * k + 7 * c + 13 * r;
}

// Colour slices give their green samples, NNT slices their grey or green ones and
// big-endian VIFF slices their samples, whether numbered files or a DICOM series.
TEST(VolumeOpenSlices, ColourAndNntSlicesBuildVolumes)
{
  struct Case {
    const char* name;
    const char* extension;  // of a numbered series; empty: a DICOM folder
    std::function<void(const std::string& file, int k)> write;
    int scale;  // of the values written
  };
  const Case cases[] = {
      {"colour png", ".png",
       [](const std::string& file, int k) {
         QImage picture(2, 2, QImage::Format_RGB32);
         for (int r = 0; r < 2; ++r)
           for (int c = 0; c < 2; ++c)
             picture.setPixel(c, r, qRgb(250 - Value(k, c, r), Value(k, c, r), 3));
         ASSERT_TRUE(picture.save(QString::fromStdString(file)));
       },
       1},
      {"grey nnt", ".nnt",
       [](const std::string& file, int k) {
         std::string block;
         for (int r = 0; r < 2; ++r)
           for (int c = 0; c < 2; ++c) {
             const int v = 300 * Value(k, c, r);
             block += char(v & 0xFF);
             block += char(v >> 8);
           }
         WriteFile(file, Nnt(2, 2, block));
       },
       300},
      {"colour nnt", ".nnt",
       [](const std::string& file, int k) {
         std::string block;
         for (int r = 0; r < 2; ++r)
           for (int c = 0; c < 2; ++c)
             block += std::string{char(200), char(Value(k, c, r)), char(5), char(0)};
         WriteFile(file, Nnt(2, 2, block));
       },
       1},
      {"big-endian 16-bit viff", ".viff",
       [](const std::string& file, int k) {
         std::string viff(1024, '\0');
         viff[0] = '\xAB', viff[1] = 1, viff[4] = 2;  // big endian
         viff[523] = viff[527] = 2;  // 2 x 2
         viff[563] = 1;  // one band
         viff[567] = 2;  // 16-bit samples
         for (int r = 0; r < 2; ++r)
           for (int c = 0; c < 2; ++c) {
             const int v = 300 * Value(k, c, r);
             viff += char(v >> 8);
             viff += char(v & 0xFF);
           }
         WriteFile(file, viff);
       },
       300},
      {"RGB DICOM", "",
       [](const std::string& file, int k) {
         TTestDicom d;
         d.rows = d.columns = 2;
         d.samplesPerPixel = 3;
         d.photometric = "RGB";
         d.bitsAllocated = d.bitsStored = 8;
         d.highBit = 7;
         d.instance = k + 1;
         d.position = {0, 0, double(k)};
         for (int r = 0; r < 2; ++r)
           for (int c = 0; c < 2; ++c)
             d.pixels += std::string{char(1), char(Value(k, c, r)), char(250)};
         WriteFile(file, TestDicomFile(d));
       },
       1},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string extension = *c.extension ? c.extension : ".dcm";
    for (int k = 0; k < 2; ++k) c.write(folder.File("S" + std::to_string(k + 1) + extension), k);
    Dialog d;
    d.dlg.thePath = folder.Str();
    if (*c.extension) {
      d.dlg.modeSource = vom_file;
      d.dlg.theFileName = folder.File("S1" + extension);
    }
    ASSERT_TRUE(d.Discover()) << c.name;
    QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
    ASSERT_EQ(d.dlg.result(), QDialog::Accepted)
        << c.name << ": " << d.messages.join("\n").toStdString();
    ASSERT_EQ(d.volume.xnum, 2) << c.name;
    ASSERT_EQ(d.volume.znum, 2) << c.name;
    // Rows run to posterior (numbered files: top edge anterior) or, for the DICOM slices
    // whose rows run to the patient's left and columns to posterior, both axes reversed.
    int mismatches = 0;
    for (int k = 0; k < 2; ++k)
      for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 2; ++col) {
          const int x = *c.extension ? col : 1 - col;
          mismatches += d.volume.theVoxels16[d.volume.VoxelAddress(x, 1 - r, k)] !=
                        c.scale * Value(k, col, r);
        }
    EXPECT_EQ(mismatches, 0) << c.name;
  }
}

}  // namespace

namespace {

// The windows of the DICOM slices, in the units of their converted samples, show the
// preview and become the volume's window: from the lowest to the highest, within the
// voxels' range.
TEST(VolumeOpenSlices, TheSlicesWindowsBecomeTheVolumesWindow)
{
  struct Case {
    const char* name;
    int32_t pixelRepresentation;
    std::array<double, 2> windows[2];  // centre and width (HU) of the two slices
    bool windowed;
    int32_t low, high;
  };
  // Intercept -1024: a centre of 40 HU is the stored 1064; signed samples are kept
  // shifted by 32768.
  const Case cases[] = {
      {"unsigned", 0, {{40, 400}, {60, 400}}, true, 1064 - 200, 1084 + 200},
      {"signed", 1, {{40, 400}, {60, 400}}, true, 32768 + 1064 - 200, 32768 + 1084 + 200},
      {"wider than the voxels", 0, {{1000, 10000}, {1000, 10000}}, true, 0, 3000},
      {"none", 0, {{0, 0}, {0, 0}}, false, 0, 3000},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    for (int k = 0; k < 2; ++k) {
      TTestDicom d;
      d.rows = d.columns = 2;
      d.instance = k + 1;
      d.position = {0, 0, double(k)};
      d.pixelRepresentation = c.pixelRepresentation;
      d.intercept = -1024;
      if (c.windowed) d.window = c.windows[k];
      const int16_t stored[4] = {int16_t(c.pixelRepresentation ? -1000 : 0), 1064, 1500,
                                 int16_t(k ? 2000 : 3000)};
      for (int16_t v : stored) d.pixels += std::string{char(v & 0xFF), char((v >> 8) & 0xFF)};
      WriteFile(folder.File("w" + std::to_string(k) + ".dcm"), TestDicomFile(d));
    }
    Dialog d;
    d.dlg.thePath = folder.Str();
    ASSERT_TRUE(d.Discover()) << c.name;
    // The first slice through its own window: 1064 at its centre shows mid grey.
    if (c.windowed && c.windows[0][1] == 400) {
      EXPECT_EQ(PreviewGrey(d, 1, 0), 128) << c.name;
    }
    QTest::mouseClick(d.Child<QPushButton>("OKBtn"), Qt::LeftButton);
    ASSERT_EQ(d.dlg.result(), QDialog::Accepted)
        << c.name << ": " << d.messages.join("\n").toStdString();
    EXPECT_EQ(d.volume.winMin, c.low) << c.name;
    EXPECT_EQ(d.volume.origWinMin, c.low) << c.name;
    EXPECT_EQ(d.volume.winMax, c.high) << c.name;
    EXPECT_EQ(d.volume.origWinMax, c.high) << c.name;
  }
}

}  // namespace
