// "Slice Sections Options": the attached meshes offered by name with their index among the
// attached records, the built-in colour maps and the ".lut" files of the rendering folder,
// a map file read when chosen, and Flip.

#include "ui/slices/slice_sections_opt_dlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/program_folders.h"
#include "framework/widgets/colour_map_items.h"
#include "mesh/model/mesh_surface.h"
#include "support/help_topics.h"
#include "support/temp_folder.h"
#include "volume/record/raw_volume.h"

namespace {

TEST(SliceSectionsOptDlg, OffersTheAttachedMeshesAndTheColourMaps)
{
  TempFolder folder;
  const std::string saved = RenderingFolder;
  RenderingFolder = folder.Str() + "/";
  std::string bytes(768, '\0');
  for (int i = 0; i < 256; ++i) bytes[size_t(i)] = char(255 - i);  // red falls
  for (const char* name : {"ramp.lut", "UPPER.LUT", "old.lut.bak", "notes.txt"})
    std::ofstream(folder.File(name), std::ios::binary) << bytes;

  TRawVolume volume;
  TMeshSurface jaw, skull;
  jaw.name = "Jaw";
  skull.name = "Skull";
  TSliceSectionsOptDlg dialog;
  dialog.theMeshes = {&volume, &jaw, &skull};
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const auto* select = dialog.findChild<QLabel*>(QStringLiteral("SelectLbl"));
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->text(), QStringLiteral("Select:"));
  EXPECT_EQ(select->buddy(), dialog.LUTComboBox) << "the label gives the focus to the list";
  for (const char* label : {"Label1", "Label2", "Label3"})
    EXPECT_NE(dialog.findChild<QLabel*>(QString::fromLatin1(label)), nullptr) << label;
  ASSERT_EQ(dialog.MeshesCB->count(), 2);
  EXPECT_EQ(dialog.MeshesCB->itemText(0), QStringLiteral("Jaw"));
  EXPECT_EQ(dialog.ChosenMesh(), 1);
  dialog.MeshesCB->setCurrentIndex(1);
  EXPECT_EQ(dialog.ChosenMesh(), 2) << "the index among the attached records";

  EXPECT_EQ(dialog.LUTComboBox->count(), IncludedColorMapCount() + 2)
      << "only names ending in .lut, in any case";
  EXPECT_EQ(dialog.LUTComboBox->currentText(), QStringLiteral("SCM - batlow"));
  const int upper = dialog.LUTComboBox->findText(QStringLiteral("UPPER.LUT"));
  ASSERT_GE(upper, 0);
  const QImage ramp = dialog.LUTComboBox->itemIcon(upper).pixmap(96, 12).toImage();
  EXPECT_GT(qRed(ramp.pixel(0, 6)), 200) << "a map file's item shows its own ramp";
  EXPECT_LT(qRed(ramp.pixel(95, 6)), 50);
  dialog.LUTComboBox->setCurrentIndex(dialog.LUTComboBox->findText(QStringLiteral("ramp.lut")));
  EXPECT_EQ(dialog.theLUT[0].rgbtRed, 255);
  EXPECT_EQ(dialog.theLUT[255].rgbtRed, 0);
  EXPECT_EQ(LastSectionsLUTName, QStringLiteral("ramp.lut"));
  dialog.FlipButClick();
  EXPECT_EQ(dialog.theLUT[0].rgbtRed, 0);
  dialog.FlipButClick();
  EXPECT_EQ(dialog.theLUT[0].rgbtRed, 255) << "flipping twice restores the map";
  dialog.hide();
  RenderingFolder = saved;
}

// The preview in its panel shows the chosen map stretched over its width: a built-in map
// chosen again after another one, then reversed by "Flip Colours"; the label follows the
// track bar.
TEST(SliceSectionsOptDlg, ThePreviewShowsTheChosenMapAndItsFlip)
{
  TSliceSectionsOptDlg dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.PaintBox1->parentWidget(), dialog.findChild<QFrame*>(QStringLiteral("Panel2")));
  dialog.NumberOfSectionTB->setValue(250);
  EXPECT_EQ(dialog.NumberOfSectionsLbl->text(), QStringLiteral("250"));

  // The ends of the stretched ramp, within the blend of the smooth stretch with the
  // neighbouring entry.
  const auto ends = [&dialog] {
    const QImage shown = dialog.PaintBox1->grab().toImage();
    const int y = shown.height() / 2;
    return std::pair{shown.pixelColor(0, y), shown.pixelColor(shown.width() - 1, y)};
  };
  const auto near = [](const QColor& shown, const tagRGBTRIPLE& c) {
    return std::abs(shown.red() - c.rgbtRed) <= 6 && std::abs(shown.green() - c.rgbtGreen) <= 6 &&
           std::abs(shown.blue() - c.rgbtBlue) <= 6;
  };
  TLutArray batlow{}, red{};
  IncludedColorMap(7, batlow);
  IncludedColorMap(1, red);
  dialog.LUTComboBox->setCurrentIndex(dialog.LUTComboBox->findText(QStringLiteral("red")));
  EXPECT_TRUE(near(ends().second, red[255]));
  EXPECT_GT(red[255].rgbtRed, 200);
  dialog.LUTComboBox->setCurrentIndex(dialog.LUTComboBox->findText(QStringLiteral("SCM - batlow")));
  EXPECT_EQ(LastSectionsLUTName, QStringLiteral("SCM - batlow"));
  EXPECT_EQ(std::memcmp(dialog.theLUT.data(), batlow.data(), sizeof batlow), 0)
      << "the built-in map is taken again";
  EXPECT_TRUE(near(ends().first, batlow[0]));
  EXPECT_TRUE(near(ends().second, batlow[255]));
  QTest::mouseClick(dialog.FlipBut, Qt::LeftButton);
  EXPECT_TRUE(near(ends().first, batlow[255])) << "the flipped map starts where it ended";
  EXPECT_TRUE(near(ends().second, batlow[0]));
  dialog.hide();
}

// F1 opens the dialog's page; the colour maps' list draws each map's ramp beside its name
// and drops down wide enough for the longest name and the ramp.
TEST(SliceSectionsOptDlg, HelpAndTheDrawnColourMapList)
{
  const HelpTopics help;
  TSliceSectionsOptDlg dialog;
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(help.topics, std::vector<int32_t>{349});

  QComboBox* list = dialog.LUTComboBox;
  const auto* items = dynamic_cast<TColourMapItemDelegate*>(list->itemDelegate());
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->BarWidth(), std::lround(0.6 * list->width()));
  int longest = 0;
  for (int i = 0; i < list->count(); ++i)
    longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
  QTest::mouseClick(list, Qt::LeftButton);
  QWidget* dropDown = list->view()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dropDown));
  EXPECT_GE(dropDown->width(), longest + items->BarWidth());
  list->hidePopup();
}

}  // namespace
