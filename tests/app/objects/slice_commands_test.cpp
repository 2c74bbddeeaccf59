// Slices made through the real window ("Create Slice" of the Object menu and of the
// Create page), their mesh sections from the slice page's "Sections" menu with the
// options dialog answered, the slice page's planes, and the Create page's images of the
// patient's images and of a volume slice.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include <gtest/gtest.h>

#include "app/display3d/view3d_globals.h"
#include "app/objects/image_create.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "app/panels/slice_page.h"
#include "document/elements/xray_point.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "mesh/pointcloud/point_cloud.h"
#include "object_window_fixture.h"
#include "platform/bitmap.h"
#include "render/shapes2d/shape_canvas.h"
#include "support/box_soup.h"
#include "ui/slices/slice_sections_opt_dlg.h"
#include "volume/slices/vol_slice.h"
#include "volume/volume_samples.h"

namespace {

// Drives slice, section, image and height-field commands through a real main window and checks the
// records they leave in the patient. Set-up places a patient and selects it; a test then adds
// records, and since adding a record also selects it, the order of adding decides what the next
// command works on. Commands run through Trigger, FromMenu or a click on a page's control, and
// results are read back from the patient's selected child, the pages, the clipboard and the
// console. Modal dialogs block the command that opens them, so their answers are handed over
// before that command runs.
class SliceCommandsTest : public ObjectWindowTest {
protected:
  // Registers the slice record type on top of the base set-up and leaves the patient selected with
  // no child record, so that a test starts from an empty patient.
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    RegisterVolumeSliceRecordType();
    auto patient = std::make_unique<TQXPatient>();
    patient->SetName("Ann");
    // The plain pointer is taken before PlacePatient receives the unique_ptr, so the selection
    // below does not depend on what that call leaves in it.
    TQXPatient* p = patient.get();
    Open().PlacePatient(0, patient);
    Open().SetSelected(p, nullptr);
    Form().UpdateIconArea();
  }
  // Appends a new T to the patient and selects it. A second call moves the selection, so a test
  // that needs an earlier record as the current one has to select it again. The static_cast holds
  // because the factory passed to AddChild is the one for the same T.
  template <class T>
  T* Add()
  {
    auto* record = static_cast<T*>(Patient()->AddChild(&NewRecord<T>));
    Open().SetSelected(Patient(), record);
    return record;
  }
  // A closed box over x -300..300, y -200..200 and z -100..2100: every plane across the
  // default path (z 0 to 2000) cuts a 60 mm x 40 mm rectangle.
  TMeshSurface* AddBox()
  {
    auto* mesh = Add<TMeshSurface>();
    // EXPECT rather than ASSERT: the fatal form returns without a value, which does not compile in
    // a method returning a pointer.
    EXPECT_TRUE(mesh->CreateFromTriSoup(BoxSoup({-300, -200, -100}, {300, 200, 2100})));
    mesh->name = "Box";
    return mesh;
  }
  // The page is found by type and object name and dereferenced at once, so the main window must
  // already have built it. The same goes for the Create page.
  TSlicePage& SlicePage() { return *Form().findChild<TSlicePage*>("TabSlice"); }
  TCreatePage& CreatePage() { return *Form().findChild<TCreatePage*>("TabCreate"); }
  // Runs the sections command answering its dialog with answer.
  void CreateSections(const std::function<void(TSliceSectionsOptDlg&)>& answer)
  {
    // The ASSERT sits in a lambda and leaves that lambda alone; the calling test runs on, and its
    // own checks of the sections then decide.
    AnswerModals([this] { ASSERT_TRUE(Trigger("ActionSliceCreateSections")); },
                 [&answer](QWidget* w) {
                   // The cast gives null for another kind of modal window, so answer runs for the
                   // sections dialog alone.
                   if (auto* d = qobject_cast<TSliceSectionsOptDlg*>(w)) answer(*d);
                 });
  }
};

// For each kind of source the record is added, and so selected, before the command runs; the new
// slice is then the selected child. A mesh or a volume ends up in the slice's attached list, while
// a point cloud or an image still gets a slice, but with an empty list.
TEST_F(SliceCommandsTest, CreateSliceAttachesTheSelectedMeshOrVolumeOnly)
{
  struct Case {
    const char* kind;
    std::function<TRadChild*()> add;
    bool attached;
  };
  const Case cases[] = {{"mesh", [this] { return Add<TMeshSurface>(); }, true},
                        {"volume", [this] { return Add<TRawVolume>(); }, true},
                        {"point cloud", [this] { return Add<TPointCloud>(); }, false},
                        {"image", [this] { return Add<TRawImage>(); }, false}};
  for (const Case& c : cases) {
    TRadChild* source = c.add();
    ASSERT_TRUE(Trigger("ActionSliceCreateCur")) << c.kind;
    auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
    ASSERT_NE(slice, nullptr) << c.kind;
    EXPECT_EQ(slice->IsAttached(source), c.attached) << c.kind;
    EXPECT_EQ(slice->theAttachedAr().size(), c.attached ? 1u : 0u) << c.kind;
    bool listed = false;
    // The record pointer and the row kind must match in the same row, so a row that shows the
    // slice as some other kind does not count.
    for (const TTreeRow& row : Form().IconListBox->Rows())
      listed = listed || (row.record == slice && row.kind == TTreeRowKind::VolumeSlice);
    EXPECT_TRUE(listed) << c.kind;
    EXPECT_TRUE(SlicePage().isVisibleTo(Form().ToolsPg)) << "the slice page shows the new slice";
  }
  // Each pass adds a source and then its slice, so the slices are children 1, 3, 5 and 7. Children
  // 5 and 7 are those made from the point cloud and the image.
  EXPECT_NE(Patient()->Child(5)->name, Patient()->Child(7)->name) << "default names repeat";
}

// Covers the default names offered for a patient without such records, the switch between the
// page's sheets, and the name field as the source of the new slice's name.
TEST_F(SliceCommandsTest, TheCreatePageNamesTheSliceFromItsField)
{
  TRawVolume* volume = Add<TRawVolume>();
  TCreatePage& page = CreatePage();
  EXPECT_EQ(page.SliceCreateNameEd->text(), QStringLiteral("Slice 1")) << "the first default name";
  EXPECT_EQ(page.ImageCreateNameEd->text(), QStringLiteral("Image 1"));
  EXPECT_EQ(page.MeshCreateNameEd->text(), QStringLiteral("Mesh 1"));
  EXPECT_EQ(page.CloudCreateNameEd->text(), QStringLiteral("Pt. Cloud 1"));
  page.RadAuxCreateVSliceBut->click();
  EXPECT_TRUE(page.CreateChildPgCtrl->isVisibleTo(&page));
  EXPECT_EQ(page.CreateChildPgCtrl->currentWidget(), page.CreateVSliceTS);
  page.SliceCreateNameEd->setText(QStringLiteral("Panoramic"));
  // Brings the button's enabled state up to date with the selected volume first; click() on a
  // disabled Qt button does nothing.
  Form().UpdateActionsAndMenus();
  page.CreateSliceBut->click();
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(slice->name, "Panoramic");
  EXPECT_TRUE(slice->IsAttached(volume));

  page.RadAuxCreateImageBut->click();
  EXPECT_FALSE(page.RadAuxCreateVSliceBut->isChecked()) << "one sheet at a time";
  EXPECT_EQ(page.CreateChildPgCtrl->currentWidget(), page.CreateImageTS);
}

// Follows one set of sections through its life: made from the dialog, copied as text, left alone
// by a cancelled dialog and then cleared. The steps build on each other, so their order matters.
TEST_F(SliceCommandsTest, SectionsAlongThePathMeasureTheCutsAndAreCopiedAndCleared)
{
  TMeshSurface* box = AddBox();
  Add<TRawVolume>();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  // The slice was made with the volume selected, so the box has to be attached by hand. With both
  // attached, the single entry in the dialog's mesh list shows that the volume is left out.
  slice->AddAttached(box);
  // Both flags are cleared here so that DirtyLink, checked after the dialog, can be traced to the
  // commands that follow.
  slice->Dirty = slice->DirtyLink = false;
  // The slice page's "Sections" button drops the menu of the three commands.
  SlicePage().SliceSectionMenuBut->click();
  auto* menu = Form().findChild<QMenu*>("PopupMenuSliceSections");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  for (const char* name :
       {"ActionSliceCreateSections", "ActionSliceClearSections", "ActionSliceCopySections"})
    EXPECT_TRUE(menu->actions().contains(Form().Action(ActionNamed(name)))) << name;
  // The click returned with the menu still open, so it is hidden before the command puts up its
  // dialog.
  menu->hide();
  // Lives outside the lambda because the dialog's colour table is compared with the slice's after
  // the dialog is done.
  TLutArray flipped{};
  CreateSections([&flipped](TSliceSectionsOptDlg& d) {
    ASSERT_EQ(d.MeshesCB->count(), 1) << "only meshes are offered";
    EXPECT_EQ(d.MeshesCB->currentText(), QStringLiteral("Box"));
    EXPECT_EQ(d.NumberOfSectionsLbl->text(), QStringLiteral("100"));
    d.NumberOfSectionTB->setValue(5);
    d.FlipBut->click();
    flipped = d.theLUT;
    d.OKBut->click();
  });
  ASSERT_EQ(slice->sliceSectionsGroup.size(), 5u);
  // Five sections span the path with both ends included, giving four steps of 50 mm: positions 0,
  // 50, 100, 150 and 200. The box reaches 10 mm past either end of the path, so the first and last
  // planes cut it fully as well.
  for (size_t i = 0; i < 5; ++i) {
    const TSliceSectionGroup& g = slice->sliceSectionsGroup[i];
    EXPECT_NEAR(g.area, 60.0 * 40.0, 1e-3) << i;  // 60 mm x 40 mm
    EXPECT_NEAR(g.length, 200.0, 1e-3) << i;
    EXPECT_NEAR(g.position, 200.0 * double(i) / 4.0, 1e-3) << i;  // 200 mm of path
  }
  EXPECT_EQ(slice->sliceSectionsGroupLUT[0].rgbtRed, flipped[0].rgbtRed);
  TLutArray batlow{};
  IncludedColorMap(7, batlow);
  // Entry 0 of the flipped table must equal entry 255 of the map as it is read in unflipped.
  EXPECT_EQ(flipped[0].rgbtRed, batlow[255].rgbtRed) << "the flip reverses the map";
  EXPECT_TRUE(slice->showSectionsGroup);
  EXPECT_TRUE(slice->DirtyLink);

  ASSERT_TRUE(Trigger("ActionSliceCopySections"));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), slice->SectionDataText(-1));
  EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());

  // The number is moved to 9 before cancelling, so a dialog that wrote its values straight into
  // the slice would show up as a count other than 5.
  CreateSections([](TSliceSectionsOptDlg& d) {
    d.NumberOfSectionTB->setValue(9);
    d.CancelBut->click();
  });
  EXPECT_EQ(slice->sliceSectionsGroup.size(), 5u) << "a cancelled dialog changes nothing";

  ASSERT_TRUE(Trigger("ActionSliceClearSections"));
  EXPECT_TRUE(slice->sliceSectionsGroup.empty());
}

// "Duplicate" of a slice was enabled and made nothing.
TEST_F(SliceCommandsTest, DuplicatingASliceCopiesItsPathPlanesAndAttachedRecords)
{
  auto* volume = Add<TRawVolume>();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  slice->name = "Panoramic";
  // Point 1 and the first offset are moved off their initial values, so a copy that was merely a
  // freshly made slice would fail the checks below.
  slice->SetPoint(1, 30, 40, 1500);
  slice->sliceOffsets[0] = 0.25f;
  const int32_t before = Patient()->ChildCount();
  ASSERT_TRUE(Trigger("ActionObjectDuplicate"));
  ASSERT_EQ(Patient()->ChildCount(), before + 1);
  auto* copy = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  ASSERT_NE(copy, nullptr);
  // The duplicate must have become the selected child; without this check the comparisons could
  // run on the source itself.
  ASSERT_NE(copy, slice);
  EXPECT_EQ(copy->name, "Panoramic - Copy");
  ASSERT_EQ(copy->pathPts.size(), slice->pathPts.size());
  EXPECT_DOUBLE_EQ(copy->pathPts[1]->GetZ(), 1500.0);
  EXPECT_DOUBLE_EQ(copy->pathLength, slice->pathLength);
  // 0.25 has an exact binary form, so plain equality is enough for the float.
  EXPECT_EQ(copy->sliceOffsets[0], 0.25f);
  EXPECT_TRUE(copy->IsAttached(volume));
  bool listed = false;
  for (const TTreeRow& row : Form().IconListBox->Rows()) listed = listed || row.record == copy;
  EXPECT_TRUE(listed) << "the copy has its row in the object tree";
}

// The sections of a 60 mm x 40 mm box in the "Properties" dialog: 2400 mm², 200 mm and
// 200 / sqrt(2400) = 4.08 per group, the first of equal values kept as the extreme.
TEST_F(SliceCommandsTest, ThePropertiesSectionsGridShowsTheChosenMeasureAndCopiesIt)
{
  TMeshSurface* box = AddBox();
  Add<TRawVolume>();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  slice->AddAttached(box);
  CreateSections([](TSliceSectionsOptDlg& d) {
    d.NumberOfSectionTB->setValue(5);
    d.OKBut->click();
  });
  ASSERT_EQ(slice->sliceSectionsGroup.size(), 5u);
  QStringList seen;
  // Registered before the command, since ActionObjectProperties does not return until its dialog
  // closes. The lambda gathers the texts in seen, and they are compared in one go afterwards.
  WhenModalShown([&seen](QWidget* dialog) {
    auto* grid = dialog->findChild<QTableWidget*>("SliceSectionsGrid");
    const auto cell = [grid](int row, int column) {
      const QTableWidgetItem* item = grid->item(row, column);
      // A cell without an item reads as empty text, so an empty entry in seen covers both a
      // missing and a blank cell.
      return item ? item->text() : QString();
    };
    const auto text = [dialog](const char* name) {
      return dialog->findChild<QLineEdit*>(name)->text();
    };
    // "#", "Position" and "Total" as wide as their texts with two letters more.
    const QFontMetrics font(grid->font());
    EXPECT_EQ(grid->columnWidth(0), font.horizontalAdvance("999XX") + 5);
    EXPECT_EQ(grid->columnWidth(1), font.horizontalAdvance("PositionXX") + 5);
    EXPECT_EQ(grid->columnWidth(2), font.horizontalAdvance("TotalXX") + 5);
    seen << QString::number(grid->rowCount()) << grid->horizontalHeaderItem(3)->text() << cell(4, 1)
         << cell(0, 2) << cell(0, 3) << text("SliceMinAreaEd") << text("SliceMinAreaPosEd")
         << text("SliceMaxAreaPosEd");
    dialog->findChild<QRadioButton*>("SliceSectionsOption1")->click();
    seen << cell(2, 3) << grid->horizontalHeaderItem(3)->text();
    dialog->findChild<QRadioButton*>("SliceSectionsOption2")->click();
    seen << cell(2, 3) << cell(2, 2) << text("SliceMaxAreaEd");
    dialog->findChild<QPushButton*>("SliceCopySectionsBut")->click();
    // Ends the modal loop; without it the Trigger call below would go on waiting.
    dialog->findChild<QPushButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  // In the order gathered: 5 rows, the area heading, the last position, total and area of the
  // first row, then the least area and the positions of least and greatest. Both positions are 0
  // because the areas are equal and the first is kept. Row 2 follows with perimeter 200 and its
  // heading, then the ratio 4.08, an empty total and the greatest ratio.
  EXPECT_EQ(seen, QStringList({"5", "Area 1", "200", "2400", "2400", "2400", "0", "0", "200",
                               "Perimeter 1", "4.08", "", "4.08"}));
  // The copied text follows the measure chosen last in the dialog, number 2, whereas the menu
  // command's text matches SectionDataText(-1).
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), slice->SectionDataText(2));
}

// "Copy Section Data to Clipboard" of a slice without sections leaves the clipboard as it
// was and says so.
TEST_F(SliceCommandsTest, CopyingNoSectionsKeepsTheClipboard)
{
  Add<TRawVolume>();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  ASSERT_TRUE(Trigger("ActionSliceCopySections"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
  EXPECT_TRUE(ConsoleHas("no sections to copy"));
}

// Two refusals with different outcomes: without an attached mesh no dialog comes up at all, while
// a path without length is found after OK and reported in a message.
TEST_F(SliceCommandsTest, SectionsNeedAnAttachedMeshAndAPathOfSomeLength)
{
  Add<TRawVolume>();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  int shown = 0;
  AnswerModals([this] { ASSERT_TRUE(Trigger("ActionSliceCreateSections")); },
               [&shown](QWidget* w) {
                 // A dialog that did come up is counted and closed, so the test fails on the count
                 // instead of waiting for an answer.
                 ++shown;
                 w->close();
               });
  EXPECT_EQ(shown, 0) << "no dialog without an attached mesh";

  slice->AddAttached(AddBox());
  // AddBox has selected the new mesh, so the slice is made the current record again before the
  // sections command runs.
  Open().SetSelected(Patient(), slice);
  // Points 0 and 1 are put at the same place, which leaves the path between them no length; the
  // frames are then worked out anew from the moved points.
  for (int i = 0; i < 2; ++i) slice->SetPoint(i, 5, 5, 5);
  slice->CalcPointsFrames();
  CreateSections([](TSliceSectionsOptDlg& d) { d.OKBut->click(); });
  EXPECT_TRUE(slice->sliceSectionsGroup.empty());
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(), "Create Sections");
  EXPECT_FALSE(files_.boxUnderWaitCursor.back()) << "the wait is over before the message";
}

// Goes through the reference mesh's cases in turn: none, the selected mesh itself, a true mirror
// image, and a mesh whose vertex count differs. A slice comes from the mirror image alone, so the
// child count stays at 3 after the last case.
TEST_F(SliceCommandsTest, TheSymmetrySliceLiesOnThePlaneBetweenAMeshAndItsMirrorImage)
{
  TMeshSurface* box = AddBox();
  Trigger("ActionSliceSymmetry");
  EXPECT_EQ(Patient()->ChildCount(), 1) << "no slice without a reference mesh";
  // The selected mesh as its own reference: nothing made, nothing asked or told.
  Open().ReferenceObject = box;
  const size_t asked = files_.asked.size();
  FromMenu("MenuSlice", "ActionSliceSymmetry");
  EXPECT_EQ(Patient()->ChildCount(), 1);
  EXPECT_EQ(files_.asked.size(), asked);
  EXPECT_FALSE(ConsoleHas("symmetry plane"));

  // The mirror image about the plane x = 5 mm (50 units), vertex order kept.
  auto* mirror = Add<TMeshSurface>();
  mirror->CopyDataFrom(*box);
  // 100 - x reflects about x = 50: the corner at -300 goes to 400 and the one at 300 to -200, each
  // pair with its middle at 50. The copy keeps the vertex order, so vertex i of one mesh still
  // answers to vertex i of the other.
  for (TMeshVertex& v : mirror->vertices) v.x = 100 - v.x;
  // The vertices were changed directly, so the bounding box copied from the source no longer fits
  // and is worked out again.
  mirror->CalculateBoundingCoords();
  mirror->ClipReset(0);
  Open().ReferenceObject = mirror;
  // Adding the mirror selected it; the box must be the selected mesh and the mirror the reference.
  Open().SetSelected(Patient(), box);
  CreatePage().SliceCreateNameEd->setText(QStringLiteral("Midline"));
  FromMenu("MenuSlice", "ActionSliceSymmetry");
  ASSERT_EQ(Patient()->ChildCount(), 3);
  // Taken by position, after the box and its mirror, because this command leaves the selection on
  // the box.
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->Child(2));
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(Patient()->SelectedChild, box) << "the new slice is not selected";
  EXPECT_EQ(slice->name, "Midline");
  EXPECT_TRUE(slice->IsAttached(box));
  EXPECT_TRUE(slice->IsAttached(mirror));
  // Row 2 of the matrix is the slice's z axis: the plane normal, either way round.
  EXPECT_NEAR(std::abs(slice->theMatrix[8]), 1.0, 1e-9);
  EXPECT_NEAR(slice->theMatrix[9], 0.0, 1e-9);
  EXPECT_NEAR(slice->theMatrix[10], 0.0, 1e-9);
  // The expected origin is midway between the two box centres: x is (0 + 100) / 2 = 50, y is 0 and
  // z is (-100 + 2100) / 2 = 1000.
  EXPECT_NEAR(slice->theMatrix[12], 50.0, 1e-4) << "the origin lies on the plane";
  EXPECT_NEAR(slice->theMatrix[13], 0.0, 1e-4);
  EXPECT_NEAR(slice->theMatrix[14], 1000.0, 1e-4);

  // Meshes of other vertex counts are refused with the reason, on the console too.
  mirror->SetVerticesLength(int32_t(mirror->vertices.size()) + 1);
  FromMenu("MenuSlice", "ActionSliceSymmetry");
  EXPECT_EQ(Patient()->ChildCount(), 3);
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(), "Cannot create symmetry plane");
  EXPECT_TRUE(ConsoleHas("Cannot create symmetry plane"));
}

// Checks that the page's plane buttons write to the slice at once and mark its link changed, and
// that the background colour goes through the colour dialog, with a balloon for a fully
// transparent choice.
TEST_F(SliceCommandsTest, TheSlicePageSetsVisibleAndActivePlanes)
{
  Add<TRawVolume>();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  slice->DirtyLink = false;
  TSlicePage& page = SlicePage();
  EXPECT_TRUE(page.RadAuxSliceP[2]->isChecked());
  EXPECT_FALSE(page.RadAuxSliceP[3]->isChecked());
  page.RadAuxSliceP[3]->click();
  EXPECT_TRUE(slice->sliceVisibility[3]);
  EXPECT_TRUE(slice->DirtyLink);
  page.RadAuxSliceAct[0]->click();
  EXPECT_TRUE(slice->activeSlice[0]);
  page.RadAuxSliceP[2]->click();
  EXPECT_FALSE(slice->sliceVisibility[2]);
  EXPECT_FALSE(page.SliceShowWindowBut->isChecked());

  slice->DirtyLink = false;
  // A tip left open earlier would make the check for no warning fail, so it is closed before the
  // opaque colour is chosen.
  if (BalloonTip) BalloonTip->Close();
  AnswerModals([&page] { page.RadAuxSliceColorBack->click(); },
               [](QWidget* w) {
                 if (auto* d = qobject_cast<QColorDialog*>(w)) {
                   d->setCurrentColor(QColor(10, 20, 30));
                   // Queued, so the dialog is accepted from its own event loop after this handler
                   // has returned, not in the middle of it.
                   QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
                 }
               });
  EXPECT_EQ(slice->backColor.rgbtRed, 10);
  EXPECT_EQ(slice->backColor.rgbtGreen, 20);
  EXPECT_EQ(slice->backColor.rgbtBlue, 30);
  EXPECT_TRUE(slice->DirtyLink);
  EXPECT_FALSE(BalloonTip && BalloonTip->hWndTip) << "an opaque colour is not warned of";

  // A completely transparent background is taken, with the warning at the panel.
  AnswerModals([&page] { page.RadAuxSliceColorBack->click(); },
               [](QWidget* w) {
                 if (auto* d = qobject_cast<QColorDialog*>(w)) {
                   // The fourth value is the alpha: 0 is fully transparent, while the three-value
                   // form above gives an opaque colour.
                   d->setCurrentColor(QColor(40, 50, 60, 0));
                   QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
                 }
               });
  EXPECT_EQ(slice->backColor.rgbtRed, 40);
  ASSERT_NE(BalloonTip, nullptr);
  EXPECT_TRUE(BalloonTip->hWndTip);
  EXPECT_EQ(BalloonTip->ti.text, QStringLiteral("Colour is completely transparent and may not show."));
  BalloonTip->Close();
}

// The default path runs 200 mm (2000 units) along z; the box is 60 mm x 40 mm across it.
TEST_F(SliceCommandsTest, TheSlicePageSetsPositionThicknessOffsetsPointsAndMeasures)
{
  TMeshSurface* box = AddBox();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  ASSERT_TRUE(slice->IsAttached(box));
  ASSERT_DOUBLE_EQ(slice->pathLength, 2000.0);
  slice->DirtyLink = false;
  TSlicePage& page = SlicePage();
  EXPECT_EQ(page.RadAuxSliceSizeLbl->text(), QStringLiteral("Pixels: 256 x 256"));
  EXPECT_EQ(page.SlicePathLengthLbl->text(), QStringLiteral("200.0"));

  page.SlicePathPositionTB->setValue(40);
  EXPECT_FLOAT_EQ(slice->pathPosition, 0.4f);
  EXPECT_TRUE(slice->DirtyLink);
  // 40 % of the 200 mm path is 80 mm; the edit is refreshed by the slider's change without a
  // further call.
  EXPECT_EQ(page.SlicePathPosmmEd->text(), QStringLiteral("80.00")) << "the page follows";
  const auto enter = [](QLineEdit* edit, const char* text) {
    // setText alone leaves the slice as it is; the Return key hands the value over as it would for
    // a user.
    edit->setText(QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Return);
  };
  enter(page.SlicePathPosSetEd, "25");
  EXPECT_FLOAT_EQ(slice->pathPosition, 0.25f);
  enter(page.SlicePathPosSetEd, "100.5");
  EXPECT_FLOAT_EQ(slice->pathPosition, 0.25f) << "beyond 100 % changes nothing";
  enter(page.SlicePathPosmmEd, "150");
  // 150 mm of 200 mm is 0.75, which the refused entries below must leave in place.
  EXPECT_FLOAT_EQ(slice->pathPosition, 0.75f);
  enter(page.SlicePathPosmmEd, "201");
  EXPECT_FLOAT_EQ(slice->pathPosition, 0.75f) << "beyond the path changes nothing";
  for (QLineEdit* edit : {page.SlicePathPosSetEd, page.SlicePathPosmmEd}) {
    // NaN compares false with every bound, so a test for too small or too large does not by itself
    // keep it out.
    enter(edit, "NaN");
    EXPECT_FLOAT_EQ(slice->pathPosition, 0.75f)
        << "not a position: " << edit->objectName().toStdString();
  }
  EXPECT_EQ(page.SlicePathPositionTB->value(), 75);

  page.SliceThicknessTB->setValue(4);
  EXPECT_EQ(slice->sliceThickness, 4);
  EXPECT_EQ(page.SliceThicknessLbl->text(), QStringLiteral("Thickness: (1.0 x 1.0 x 1.0 mm)"));
  page.SlicePlaneTB[1]->setValue(-50);
  EXPECT_FLOAT_EQ(slice->sliceOffsets[1], -0.5f);

  // The point controls work with Edit Path only.
  EXPECT_FALSE(page.SlicePathPtsNumUD->isEnabled());
  page.EditSlicePathBut->click();
  EXPECT_TRUE(Form().Action(ActionNamed("ActionEditSlicePath"))->isChecked());
  ASSERT_TRUE(page.SlicePathPtsNumUD->isEnabled());
  page.SlicePathPtsNumUD->setValue(4);
  EXPECT_EQ(slice->pathPts.size(), 4u);
  EXPECT_EQ(page.SlicePathPtsSetUD->maximum(), 4);
  // The point to set counts from 1, as its maximum equals the number of points. It is put on 3 so
  // that lowering the count to 2 has to pull it down as well.
  page.SlicePathPtsSetUD->setValue(3);
  EXPECT_EQ(SlicePathPointToSet, 3);
  page.SlicePathPtsNumUD->setValue(2);
  EXPECT_EQ(SlicePathPointToSet, 2) << "lowered to the number of points";
  EXPECT_EQ(page.SlicePathPtsSetUD->value(), 2);

  page.SliceRenderBlendBut->click();
  // Compared with the button's state after the click, so the check holds whichever mode the slice
  // began with.
  EXPECT_EQ(slice->blendingMode,
            page.SliceRenderBlendBut->isChecked() ? tImBlend_Max : tImBlend_Alpha);
  page.SliceRenderObjectAreaBut->click();
  EXPECT_TRUE(slice->showVolSelArea);
  page.SliceRenderObjectSectionsBut->click();
  EXPECT_FALSE(slice->showSectionsGroup);
  page.MenuSliceDrawMin->trigger();
  EXPECT_EQ(slice->sliceSectionsDraw & 2, 0) << "the minimum section bit turned off";

  // Perimeter of the plane across the path at 150 mm: 2 x (60 + 40) mm.
  page.PopSliceMeasure[1]->trigger();
  EXPECT_EQ(slice->sliceSectionsMeasure, 1);
  // The copied line holds the position, the plane and the measure, parted by tabs: 0.75 of 200 mm
  // is 150, and the perimeter is 200.
  page.PopSliceMeasureCopy->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("150\tPlane: 2\t200"));
}

// The page's millimetres are the program's world units per millimetre, whatever they are.
TEST_F(SliceCommandsTest, TheSlicePageMeasuresInTheProgramsUnitsPerMillimetre)
{
  AddBox();
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  ASSERT_DOUBLE_EQ(slice->pathLength, 2000.0);
  // UnitsPerMillimetre is shared by the whole program. The results are read into locals and the
  // old value is put back before they are checked, and no fatal check stands between the change
  // and the restoring.
  const int32_t kept = UnitsPerMillimetre;
  UnitsPerMillimetre = 20;
  // The path keeps its 2000 units; at 20 units per millimetre the refreshed label has to read 100
  // mm instead of 200.
  Form().UpdateRadAuxPages();
  TSlicePage& page = SlicePage();
  const QString length = page.SlicePathLengthLbl->text();
  page.SlicePathPosmmEd->setText(QStringLiteral("50"));
  QTest::keyClick(page.SlicePathPosmmEd, Qt::Key_Return);
  const float position = slice->pathPosition;
  UnitsPerMillimetre = kept;
  EXPECT_EQ(length, QStringLiteral("100.0"));
  EXPECT_FLOAT_EQ(position, 0.5f) << "50 mm of a 100 mm path";
}

// Pictures of 4 x 3 pixels: a white one at the first place, a black one and a grey one
// of 2 x 2 pixels; only the visible ones count.
TEST_F(SliceCommandsTest, CompositesAverageOrTakeTheMinimumOverTheFirstImagesSize)
{
  auto addImage = [this](int w, int h, uint32_t colour, bool visible) {
    auto* image = Add<TRawImage>();
    Bitmap b(w, h, colour);
    image->GetBitsFromBitmap(&b);
    image->DrawToBitmap(&image->RI_bitmap);
    image->SetVisible(visible);
    return image;
  };
  TCreatePage& page = CreatePage();
  ASSERT_TRUE(Trigger("ActionImageCreateComposite"));
  EXPECT_TRUE(ConsoleHas("No images found for creating a composite."));

  addImage(4, 3, 0xFFFFFFFFu, true);
  addImage(2, 2, 0xFF000000u, true);
  addImage(2, 2, 0xFF808080u, false);
  page.ImageCreateNameEd->setText(QStringLiteral("Min"));
  page.ImageCompositeOptionRG[1]->setChecked(true);
  ASSERT_TRUE(Trigger("ActionImageCreateComposite"));
  auto* minimum = dynamic_cast<TRawImage*>(Patient()->SelectedChild);
  ASSERT_NE(minimum, nullptr);
  EXPECT_EQ(minimum->name, "Min");
  ASSERT_EQ(minimum->RI_bitmap.Width(), 4);
  ASSERT_EQ(minimum->RI_bitmap.Height(), 3);
  // Pixel (1, 1) lies under both visible pictures and takes the black one's value; (3, 2) lies
  // outside the 2 x 2 picture. The mask drops the alpha byte.
  EXPECT_EQ(minimum->RI_bitmap.Pixel(1, 1) & 0xFFFFFFu, 0x000000u);
  EXPECT_EQ(minimum->RI_bitmap.Pixel(3, 2) & 0xFFFFFFu, 0xFFFFFFu) << "only the base there";

  // The first composite is an image of the patient too. Left visible it would join the average,
  // and pixel (0, 0) would come out as (255 + 0 + 0) / 3 = 85 instead of 128.
  minimum->SetVisible(false);
  page.ImageCompositeOptionRG[0]->setChecked(true);
  ASSERT_TRUE(Trigger("ActionImageCreateComposite"));
  auto* average = dynamic_cast<TRawImage*>(Patient()->SelectedChild);
  // (255 + 0) / 2 = 127.5, rounded half to even: 128.
  EXPECT_EQ(average->RI_bitmap.Pixel(0, 0) & 0xFFFFFFu, 0x808080u);
  EXPECT_EQ(average->RI_bitmap.Pixel(2, 0) & 0xFFFFFFu, 0xFFFFFFu);
}

// The command runs without a chosen plane but adds nothing; with plane 2 chosen it makes an image
// of nx x ny pixels from the volume's current z position.
TEST_F(SliceCommandsTest, AVolumeSliceImageNeedsAChosenPlane)
{
  constexpr int nx = 3, ny = 4, nz = 5;
  auto volume = MakeVolume(nx, ny, nz, [](int, int, int z) { return 50 * z; });
  ASSERT_NE(volume, nullptr);
  // A window of 0 to 255 lets a sample of 100 come out as grey 100. The look-up table is worked
  // out after the limits are set, because it is built from them.
  volume->winMin = 0;
  volume->winMax = 255;
  volume->CalcWin16LookUp();
  // Track positions count from 1, so 3 on the z axis is index 2, whose samples are 50 * 2 = 100.
  // BitmapFromSlice below takes the index counted from 0.
  volume->sliceTrackPositions = {1, 1, 3};
  // Taken before the move, which leaves the unique_ptr empty.
  TRawVolume* v = volume.get();
  Patient()->InsertChildLastPos(std::move(volume));
  Open().SetSelected(Patient(), v);
  const int before = Patient()->ChildCount();
  ASSERT_TRUE(Trigger("ActionImageCreateVolSlice"));
  EXPECT_EQ(Patient()->ChildCount(), before) << "no plane chosen";

  TCreatePage& page = CreatePage();
  page.ImageVolSliceRG[2]->setChecked(true);
  page.ImageCreateNameEd->setText(QStringLiteral("Axial"));
  ASSERT_TRUE(Trigger("ActionImageCreateVolSlice"));
  auto* image = dynamic_cast<TRawImage*>(Patient()->SelectedChild);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->name, "Axial");
  EXPECT_EQ(image->width, nx);
  EXPECT_EQ(image->height, ny);
  EXPECT_EQ(v->BitmapFromSlice(2, 2).Pixel(1, 1), image->RI_bitmap.Pixel(1, 1));
  EXPECT_EQ(image->RI_bitmap.Pixel(1, 1) & 0xFFu, 100u) << "slice 3 of z holds 100";
}

// The 3D view's picture size and resolution, worked by hand for a view of 1000 x 500
// pixels showing 2000 x 1000 world units (200 mm x 100 mm).
TEST(ImageSizeFields, FollowTheChangedFieldAtTheViewsAspect)
{
  const double h = 2000, r = 1000;
  // The first argument tells which field was changed: 0 the resolution, 1 the width, 2 the height.
  // The other two follow from it; here 800 * 500 / 1000 gives the height 400.
  TImageSizeFields f = ImageSizeFollow(1, 800, {}, 1000, 500, h, r);
  EXPECT_EQ(f.x, 800);
  EXPECT_EQ(f.y, 400);
  EXPECT_EQ(f.resolution, 102);  // 800 / 2000 * 254 = 101.6
  f = ImageSizeFollow(2, -250, {}, 1000, 500, h, r);
  EXPECT_EQ(f.x, 500) << "the magnitude counts";
  EXPECT_EQ(f.resolution, 64);  // 250 / 1000 * 254 = 63.5, halves to even
  f = ImageSizeFollow(0, 254, {}, 1000, 500, h, r);
  // 254 dots per inch is 10 per millimetre, so the 200 mm x 100 mm view becomes 2000 x 1000
  // pixels.
  EXPECT_EQ(f.x, 2000);
  EXPECT_EQ(f.y, 1000);
  f = ImageSizeFollow(0, 0, {}, 1000, 500, h, r);
  EXPECT_EQ(f.x, 1000) << "resolution 0: the view's own size";
  EXPECT_EQ(f.y, 500);

  // A usable width decides the height. Text that is no number passes the choice to the height, 300
  // giving 600, and with neither usable the view's own size is returned. A negative value is
  // refused here, while ImageSizeFollow takes its magnitude.
  EXPECT_EQ(ImageSizeFrom3D("800", "", 1000, 500), std::make_pair(800, 400));
  EXPECT_EQ(ImageSizeFrom3D("x", "300", 1000, 500), std::make_pair(600, 300));
  EXPECT_EQ(ImageSizeFrom3D("0", "-3", 1000, 500), std::make_pair(1000, 500));
}

}  // namespace

namespace {

// "Create Mesh from Image" on a 3 x 2 picture of 2 x 5 units a pixel: a grid of 6
// vertices and 4 triangles, white lifted to half the longer side (max(6, 10) / 2 = 5)
// and black left at 0, in the image's own pixel grid; nothing without a selected image.
TEST_F(SliceCommandsTest, AnImagesHeightFieldBecomesAMesh)
{
  ASSERT_TRUE(Trigger("ActionMeshCreateFromIm"));
  EXPECT_EQ(Patient()->ChildCount(), 0) << "no image selected";
  auto* image = Add<TRawImage>();
  Bitmap picture(3, 2, 0xFF000000u);
  picture.SetPixel(2, 1, 0xFFFFFFFFu);
  image->GetBitsFromBitmap(&picture);
  image->DrawToBitmap(&image->RI_bitmap);
  image->Resize(2.0f, 5.0f, 1.0f);
  CreatePage().MeshCreateNameEd->setText(QStringLiteral("Relief"));
  // Read before the mesh is made, since making it moves the page on to another colour.
  const QColor offered = CreatePage().MeshCreateColor();
  Form().UpdateActionsAndMenus();
  CreatePage().CreateMeshFromImBut->click();
  auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name, "Relief");
  EXPECT_EQ(mesh->color().rgbtRed, offered.red());
  EXPECT_NE(CreatePage().MeshCreateColor(), offered) << "the next colour is offered";
  ASSERT_EQ(mesh->vertices.size(), 6u);
  // Two cells across and one down, each split into two triangles.
  EXPECT_EQ(mesh->TriangleCount(), 4);
  // Vertices run row by row, so pixel (2, 1) of a picture 3 wide is 1 * 3 + 2 = 5. Its place is 2
  // * 2 = 4 in x and 1 * 5 = 5 in y.
  const TMeshVertex& white = mesh->vertices[5];  // row 1, column 2
  EXPECT_FLOAT_EQ(white.x, 4.0f);
  EXPECT_FLOAT_EQ(white.y, 5.0f);
  EXPECT_FLOAT_EQ(white.z, 5.0f);
  EXPECT_FLOAT_EQ(mesh->vertices[0].z, 0.0f);
}

}  // namespace

namespace {

using SlicePatientTest = ObjectWindowTest;

// A slice made through the window on an opened volume is saved with the patient ("Pack
// and Save") and comes back with it, attached to the volume again by name, with its
// plane choice and sections colours, and with a window of its own.
TEST_F(SlicePatientTest, ASavedSliceComesBackAttachedToItsVolume)
{
  RegisterVolumeSliceRecordType();
  files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  ASSERT_TRUE(Trigger("ActionSliceCreateCur"));
  auto* slice = dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  ASSERT_NE(slice, nullptr);
  // Plane 3 is off in a new slice, so finding it on after reading shows that the choice came from
  // the file.
  slice->sliceVisibility[3] = true;
  slice->backColor = {1, 2, 3};
  // A copy of the text, because the slice is gone once the patient is closed.
  const std::string name = slice->name;

  ASSERT_TRUE(Trigger("ActionSave"));
  ASSERT_TRUE(Trigger("ActionClose"));
  ASSERT_EQ(Patient(), nullptr);
  ASSERT_EQ(OpenPatientByData(Open(), folder_.Str() + "/Patients.xml", "", "7", true, false), 1);
  ASSERT_EQ(Patient()->ChildCount(), 2);
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->Child(0));
  // Both records are looked up afresh after reading; the earlier slice pointer belongs to the
  // closed patient and must not be used any more.
  auto* again = dynamic_cast<TVolSlice*>(Patient()->Child(1));
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name, name);
  EXPECT_TRUE(again->IsAttached(volume));
  EXPECT_TRUE(again->sliceVisibility[3]);
  // The colour triple stores blue, green, red in that order, so {1, 2, 3} has red 3.
  EXPECT_EQ(again->backColor.rgbtRed, 3);
  EXPECT_NE(again->imageForm, nullptr) << "a slice read from the file has its window";
}

}  // namespace
