// "Slice Sections Options": the attached meshes offered by name with their index among the
// attached records, the built-in colour maps and the ".lut" files of the rendering folder,
// a map file read when chosen, and Flip.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/program/program_folders.h"
#include "framework/widgets/colour_map_items.h"
#include "mesh/model/mesh_surface.h"
#include "support/help_topics.h"
#include "support/temp_folder.h"
#include "ui/slices/slice_sections_opt_dlg.h"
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
