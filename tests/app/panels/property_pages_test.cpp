/*
 * Drives the property pages inside a real tab widget and checks which tabs show, what their
 * controls display and what edits write into the records. A test opens a patient, selects a record
 * and calls UpdateRadAuxPages to fill the pages from it; it then types, clicks or moves a slider
 * and reads the record's fields back. CountingPageLinks takes the pages' requests to the rest of
 * the program and counts redraws and tree updates.
 */
#include "app/panels/property_pages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/panels/dataset_page.h"
#include "app/panels/image_page.h"
#include "app/panels/prop_edits.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/date_time.h"
#include "image/record/raw_image.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

// Counts the object tree's rebuilds and the redraws the pages ask for.
class CountingPageLinks final : public TPropertyPageLinks {
public:
  void DrawDisplay() override { ++draws; }
  void DrawDisplayConditional(TDrawChangeParam, int32_t) override { ++draws; }
  void UpdateIconArea() override { ++treeUpdates; }
  void UpdateActionsAndMenus() override {}
  void PopupMenu(QWidget&, const std::string&) override {}
  void RulerCrossingsChanged() override {}
  std::string LoadedTransferFunction() override { return {}; }
  void ChooseTransferFunction(const std::string&) override {}
  void MeshSelectionChanged() override {}
  void BakeAmbientOcclusion(TMeshSurface&) override {}
  int32_t SlicePathPointToSet() override { return pointToSet; }
  void SetSlicePathPointToSet(int32_t number) override { pointToSet = number; }

  int32_t pointToSet = 1;
  int treeUpdates = 0;
  int draws = 0;
};

class PropertyPagesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    pages = std::make_unique<TPropertyPages>(toolsPg, state, links);
    toolsPg.show();
  }
  void TearDown() override
  {
    // Patients are removed while the pages still exist, since the fixture's members are destroyed
    // only after TearDown. Empty slots give null and are passed over.
    for (int32_t i = TOpenPatients::SlotCount - 1; i >= 0; --i)
      if (TQXPatient* p = state.Slot(i)) state.RemovePatient(p);
  }
  TQXPatient* Open()
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* raw = patient.get();
    EXPECT_TRUE(state.PlacePatient(state.EmptyPlaceAtBelow(0), patient));
    state.SetSelected(raw, nullptr);
    return raw;
  }
  // Captions of the visible tabs and of the active one.
  std::vector<QString> VisibleTabs() const
  {
    std::vector<QString> tabs;
    for (int i = 0; i < toolsPg.count(); ++i)
      if (toolsPg.isTabVisible(i)) tabs.push_back(toolsPg.tabText(i));
    return tabs;
  }
  QString ActiveTab() const { return toolsPg.tabText(toolsPg.currentIndex()); }
  void Select(TQXPatient* patient, TRadChild* record)
  {
    state.SetSelected(patient, record);
    pages->UpdateRadAuxPages();
  }
  // Types into an edit and leaves it with Enter.
  static void Type(QLineEdit* edit, const QString& text)
  {
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  CountingPageLinks links;
  QTabWidget toolsPg;
  TOpenPatients state;
  // Declared last and so destroyed first, before the links, tab widget and state it was built
  // with.
  std::unique_ptr<TPropertyPages> pages;
};

TEST_F(PropertyPagesTest, OnlyThePageOfTheSelectedRecordShows)
{
  pages->UpdateRadAuxPages();
  EXPECT_TRUE(VisibleTabs().empty()) << "no patient: not even Create";

  TQXPatient* patient = Open();
  pages->UpdateRadAuxPages();
  EXPECT_EQ(VisibleTabs(), std::vector<QString>{QStringLiteral("Create")});
  EXPECT_EQ(ActiveTab(), QStringLiteral("Create"));

  struct Case {
    TRadChild* record;
    const char* page;
    const char* name;  // the page's component name, which scripts and tests find it by
  };
  auto* type = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  TRadChild* dataset = patient->AddChild(&NewRecord<TXRay>);
  TRadChild* image = patient->AddChild(&NewRecord<TRawImage>);
  TRadChild* cloud = patient->AddChild(&NewRecord<TPointCloud>);
  // The first two records share one page, so going from the first case to the second must keep the
  // Dataset tab; the later cases must also hide the page shown before.
  for (const Case& c : {Case{type, "Dataset", "TabDataset"}, Case{dataset, "Dataset", "TabDataset"},
                        Case{image, "Image", "TabImage"}, Case{cloud, "Point Cloud", "TabCloud"}}) {
    Select(patient, c.record);
    EXPECT_EQ(VisibleTabs(),
              (std::vector<QString>{QStringLiteral("Create"), QString::fromLatin1(c.page)}));
    EXPECT_EQ(ActiveTab(), QString::fromLatin1(c.page));
    EXPECT_EQ(toolsPg.currentWidget()->objectName(), QString::fromLatin1(c.name));
  }
}

TEST_F(PropertyPagesTest, ImagePageShowsSizeResolutionAndWritesEditsBack)
{
  TQXPatient* patient = Open();
  auto* image = static_cast<TRawImage*>(patient->AddChild(&NewRecord<TRawImage>));
  image->name = "Ceph";
  image->RI_bitmap.SetSize(640, 480);
  image->SetOpacity(0.25);
  image->theMatrix = {};  // zero pixel size
  Select(patient, image);
  TImagePage& page = *pages->TabImage;
  EXPECT_EQ(page.RadAuxImageNameEd->text(), QStringLiteral("Ceph"));
  EXPECT_EQ(page.RadAuxImageSizeLbl->text(), QStringLiteral("Image Size: 640 x 480 pixels."));
  // A pixel size of 0 must show as a resolution of 0, not as the result of dividing by it.
  EXPECT_EQ(page.RadAuxImageResLbl->text(), QStringLiteral("Res.: 0.0 dpi, 0.00 dpmm."));
  // The slider holds transparency in percent: (1 - 0.25) * 100 = 75.
  EXPECT_EQ(page.ImageAuxTransparencyTB->value(), 75);
  EXPECT_EQ(image->opacity(), 0.25) << "filling the page writes nothing back";
  // One world unit is 0.1 mm: 254 dots per inch of 25.4 mm, 10 per mm.
  image->theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The matrix was set directly on the record, so the page is filled again before its label is
  // read.
  pages->UpdateRadAuxPages();
  EXPECT_EQ(page.RadAuxImageResLbl->text(), QStringLiteral("Res.: 254.0 dpi, 10.00 dpmm."));

  image->Dirty = false;
  image->DirtyLink = false;
  const int draws = links.draws;
  // Both moves change the value, from 75 to the maximum and then to 40, so each one signals; a
  // QSlider stays silent when set to the value it already has.
  page.ImageAuxTransparencyTB->setValue(page.ImageAuxTransparencyTB->maximum());
  EXPECT_EQ(image->opacity(), 0) << "fully transparent at the maximum";
  page.ImageAuxTransparencyTB->setValue(40);
  EXPECT_DOUBLE_EQ(image->opacity(), 0.6);
  EXPECT_EQ(links.draws, draws + 2) << "one redraw for each move";
  EXPECT_TRUE(image->DirtyLink);
  image->DirtyLink = false;
  Type(page.RadAuxImageNameEd, QStringLiteral("Lateral"));
  EXPECT_EQ(image->name, "Lateral");
  EXPECT_TRUE(image->DirtyLink);
  EXPECT_GE(links.treeUpdates, 1);

  // "Box" finds the dark disc's centre; "SURF" replaces the list.
  image->RI_bitmap = Bitmap(80, 80, 0xFFE6E6E6u);
  // Pixels within 6 of (40, 40) turn dark, as 6 * 6 = 36: (46, 40) belongs to the disc, while (47,
  // 40) gives 49 and stays light.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x)
      if ((x - 40) * (x - 40) + (y - 40) * (y - 40) <= 36)
        image->RI_bitmap.SetPixel(x, y, 0xFF141414u);
  page.Button5->click();
  ASSERT_FALSE(image->theIntPtAr.empty());
  bool central = false;
  // A point may lie up to 2 pixels off the centre on each axis: (42, 38) is near enough, (43, 40)
  // is not. One such point will do, whatever else the search finds.
  for (const TInterestPt& p : image->theIntPtAr)
    central = central || (std::abs(p.x - 40) <= 2 && std::abs(p.y - 40) <= 2 && p.bw);
  EXPECT_TRUE(central);
  // An evenly grey bitmap has no features to find, so an empty list proves that the points of the
  // previous search were dropped.
  image->RI_bitmap.Fill(0xFF808080u);
  page.Button6->click();
  EXPECT_TRUE(image->theIntPtAr.empty());
}

TEST_F(PropertyPagesTest, DatasetEditsMarkTheRecordModifiedAndBadTextsChangeNothing)
{
  TQXPatient* patient = Open();
  TXRayType type;
  type.name = "Lateral ceph";
  auto* dataset = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  dataset->xRType = &type;
  dataset->DateTaken = EncodeDate(2010, 7, 1);
  dataset->Magn = 8;
  Select(patient, dataset);
  TDatasetPage& page = *pages->TabDataset;
  EXPECT_EQ(page.RAuxDatasetTemplateLbl->text(), QStringLiteral("Template: [Lateral ceph]"));
  EXPECT_EQ(page.RAuxDatasetDateEd->text(), UserShortDate(EncodeDate(2010, 7, 1)));
  EXPECT_EQ(page.RAuxDatasetMagnEd->text(), QStringLiteral("8"));

  struct Case {
    QLineEdit* edit;
    QString text;
    bool accepted;
  };
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  // Typed numbers follow the machine's locale: with a comma as separator the accepted text is
  // "12,5".
  const QString decimal = QString(QChar(locale.DecimalSeparator));
  // The order matters: the refused texts come after the accepted one for the same field, so the
  // record must end with 3 February 2011 and 12.5. "1e300" is written as a number and must be
  // refused all the same.
  for (const Case& c : {Case{page.RAuxDatasetDateEd, UserShortDate(EncodeDate(2011, 2, 3)), true},
                        Case{page.RAuxDatasetDateEd, QStringLiteral("no date"), false},
                        Case{page.RAuxDatasetMagnEd, QStringLiteral("12") + decimal + "5", true},
                        Case{page.RAuxDatasetMagnEd, QStringLiteral("many"), false},
                        Case{page.RAuxDatasetMagnEd, QStringLiteral("1e300"), false}}) {
    SCOPED_TRACE(c.text.toStdString());
    dataset->Dirty = false;
    // Both flags are cleared because the edit marks the dataset while GetDeepDirty is asked of the
    // patient; a flag left over from the case before would hide a missing mark.
    patient->Dirty = false;
    const TDateTime date = dataset->DateTaken;
    const double magn = dataset->Magn;
    const int trees = links.treeUpdates;
    Type(c.edit, c.text);
    EXPECT_EQ(dataset->Dirty, c.accepted);
    EXPECT_EQ(patient->GetDeepDirty(), c.accepted) << "closing must ask to save the edit";
    // An accepted edit updates the tree exactly once, so a text committed twice by one Return
    // would fail here.
    EXPECT_EQ(links.treeUpdates, trees + (c.accepted ? 1 : 0));
    if (!c.accepted) {
      EXPECT_EQ(dataset->DateTaken, date);
      EXPECT_EQ(dataset->Magn, magn);
    }
  }
  EXPECT_EQ(dataset->DateTaken, EncodeDate(2011, 2, 3));
  EXPECT_EQ(dataset->Magn, 12.5);
  EXPECT_EQ(page.RAuxDatasetMagnEd->text(), QStringLiteral("12") + decimal + "5")
      << "a refused text gives way to the record's value";

  // Leaving an unchanged field writes nothing.
  dataset->Dirty = false;
  page.RAuxDatasetMagnEd->setFocus();
  QTest::keyClick(page.RAuxDatasetMagnEd, Qt::Key_Return);
  EXPECT_FALSE(dataset->Dirty);
  // The type is a local that dies with this test body, while the dataset lives until TearDown
  // removes the patient; clearing the pointer keeps it from dangling in between.
  dataset->xRType = nullptr;
}

}  // namespace
