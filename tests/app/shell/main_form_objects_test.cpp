// The commands on the selected record and on the current patient, run through the real
// window's actions: "In View", "Reference", "Close" with its questions, Mirror X/Y/Z
// (one undo step each) and Flip X/Y of an image, and the record removals batch
// processing offers.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/commands/exchange/batch_process_form.h"
#include "app/commands/save_prompt.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"

namespace {

// Each test starts with one empty patient in slot 0, selected but with no record selected. The
// helpers fill that patient with clean records and run commands through the window's actions, so
// enabling, check marks and effects are tested together.
class MainFormObjectsTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    auto patient = std::make_unique<TQXPatient>();
    // The raw pointer is taken before the next call, because PlacePatient takes over the
    // unique_ptr. It stays usable while the patient is open.
    patient_ = patient.get();
    Open().PlacePatient(0, patient);
    Open().SetSelected(patient_, nullptr);
  }
  // The patients go while the main window still exists, and before types_ is destroyed, because
  // the datasets hold plain pointers into types_. Slot 0 is asked again after each removal until
  // it is empty.
  void TearDown() override
  {
    while (Open().Slot(0)) Open().RemovePatient(Open().Slot(0));
    MainWindowTest::TearDown();
  }
  TOpenPatients& Open() { return Form().OpenPatients(); }
  // An image of width x 1 pixels whose pixel x is x + 1, unchanged.
  TRawImage& AddImage(const std::string& name, int width = 4)
  {
    auto image = std::make_unique<TRawImage>();
    Bitmap bitmap(width, 1, 0u);
    // Each pixel gets its own value, so a moved pixel can be recognised: width 4 gives 0xFF000001
    // to 0xFF000004 from left to right.
    for (int x = 0; x < width; ++x) bitmap.ScanLine(0)[x] = 0xFF000000u | uint32_t(x + 1);
    image->GetBitsFromBitmap(&bitmap);
    image->RI_bitmap = bitmap;
    image->PrepareTexture();
    image->CalculateBoundingCoords();
    TRawImage* raw = image.get();
    patient_->InsertChildLastPos(std::move(image));
    raw->name = name;
    // Cleared as the last step, so a test that later finds Dirty set knows the command under test
    // did it.
    raw->Dirty = false;
    return *raw;
  }
  // Makes a dataset on a template type of its own, even when two datasets share a template name.
  // The type must be assigned before InitializeType, and name and Dirty are set after it so that
  // the dataset starts clean.
  TXRay& AddDataset(const std::string& name, const std::string& templateName)
  {
    auto& type = types_.emplace_back(std::make_unique<TXRayType>());
    type->name = templateName;
    auto* dataset = static_cast<TXRay*>(patient_->AddChild(&NewRecord<TXRay>));
    dataset->xRType = type.get();
    dataset->InitializeType();
    dataset->name = name;
    dataset->Dirty = false;
    return *dataset;
  }
  void Select(TRadChild& record)
  {
    Open().SetSelected(patient_, &record);
    Form().UpdateActionsAndMenus();
  }
  // Triggers the action as its menu item does, after the menus' refresh.
  void Run(const char* name)
  {
    // Enabling depends on the current selection, so it is refreshed before it is checked. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    Form().UpdateActionsAndMenus();
    QAction* action = Form().Action(ActionNamed(name));
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
  // Lists the names in child order, so a comparison checks which records are left and also that
  // their order is kept.
  std::vector<std::string> Names() const
  {
    std::vector<std::string> names;
    for (const auto& child : patient_->Children) names.push_back(child->name);
    return names;
  }

  // Not owned: the window's patient list holds the patient.
  TQXPatient* patient_ = nullptr;
  // Owns the template types. Holding them by unique_ptr keeps their addresses fixed when the
  // vector grows, which the xRType pointers of earlier datasets need.
  std::vector<std::unique_ptr<TXRayType>> types_;
};

TEST_F(MainFormObjectsTest, InViewShowsAndHidesTheSelectedRecordAndTheCurrentPatient)
{
  TRawImage& image = AddImage("photo");
  Select(image);
  EXPECT_TRUE(Form().PopupMenuObject->actions().contains(Form().Action(ActionId::ActionInView)));
  Run("ActionInView");
  EXPECT_FALSE(image.visible());
  EXPECT_FALSE(Form().Action(ActionId::ActionInView)->isChecked());
  Run("ActionInView");
  EXPECT_TRUE(image.visible());
  EXPECT_TRUE(Form().Action(ActionId::ActionInView)->isChecked());

  // The patient has a switch of its own, checked on the patient's Visible and not on the record's.
  Run("ActionPatientInView");
  EXPECT_FALSE(patient_->Visible);
  EXPECT_FALSE(Form().Action(ActionId::ActionPatientInView)->isChecked());
  Run("ActionPatientInView");
  EXPECT_TRUE(patient_->Visible);
  EXPECT_TRUE(Form().Action(ActionId::ActionPatientInView)->isChecked());
}

TEST_F(MainFormObjectsTest, ReferenceTogglesTheSelectedObjectAndTheCurrentDataset)
{
  TRawImage& image = AddImage("photo");
  TXRay& dataset = AddDataset("tracing", "Ceph");
  Select(image);
  Run("ActionObjectSetRef");
  EXPECT_EQ(Open().ReferenceObject, &image);
  EXPECT_TRUE(Form().Action(ActionId::ActionObjectSetRef)->isChecked());
  Run("ActionObjectSetRef");
  EXPECT_EQ(Open().ReferenceObject, nullptr);

  // The dataset is made current as well as selected. Its reference is kept in ReferenceDataset,
  // apart from the ReferenceObject toggled above.
  Open().SetCurrent(&dataset);
  Select(dataset);
  Run("ActionSetRef");
  EXPECT_EQ(Open().ReferenceDataset, &dataset);
  EXPECT_TRUE(Form().Action(ActionId::ActionSetRef)->isChecked());
  Run("ActionSetRef");
  EXPECT_EQ(Open().ReferenceDataset, nullptr);
}

// An image 4 pixels wide and 1 high, at the origin: it is mirrored across x = 2, y = 0.5
// and z = 0, each one undo step.
TEST_F(MainFormObjectsTest, MirrorTurnsTheObjectOverTheMiddleOfItsBoxAsOneUndoStep)
{
  // The places in the flat 4x4 matrix that a mirror changes: the axis's diagonal element and its
  // shift in elements 12 to 14. Mirroring across m maps x to 2m - x, so the scale is -1 and the
  // shift 2m: for X, m = 2 gives 4, and the edges 0 and 4 change places.
  struct Case {
    const char* action;
    size_t scale, shift;
    double offset;
  };
  for (const Case& c :
       {Case{"ActionObjectFlipX", 0, 12, 4.0}, Case{"ActionObjectFlipY", 5, 13, 1.0},
        Case{"ActionObjectFlipZ", 10, 14, 0.0}}) {
    // A fresh image for each axis starts with an unturned matrix and no undo steps, so the count
    // of one belongs to this command alone.
    TRawImage& image = AddImage(c.action);
    Select(image);
    Run(c.action);
    EXPECT_EQ(image.theMatrix[c.scale], -1.0) << c.action;
    EXPECT_EQ(image.theMatrix[c.shift], c.offset) << c.action;
    EXPECT_EQ(image.TotalUndo.size(), 1u) << c.action;
    EXPECT_TRUE(image.Dirty) << c.action;
    EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFF000001u) << "the pixels stay";
  }
}

TEST_F(MainFormObjectsTest, FlipMirrorsTheImagesPixelsInPlaceWithoutAnUndoStep)
{
  // Three pixels hold 1, 2, 3 and become 3, 2, 1 after the X flip; the two ends are checked.
  TRawImage& image = AddImage("photo", 3);
  Select(image);
  EXPECT_TRUE(Form().PopupMenuImageRot->actions().contains(
      Form().Action(ActionId::ActionImageFlipResampleX)));
  Run("ActionImageFlipResampleX");
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFF000003u);
  EXPECT_EQ(image.RI_bitmap.Pixel(2, 0), 0xFF000001u);
  EXPECT_TRUE(image.Dirty);
  Run("ActionImageFlipResampleY");  // one row: nothing moves
  EXPECT_EQ(image.RI_bitmap.Pixel(0, 0), 0xFF000003u);
  // Unlike Mirror, Flip rewrites the bitmap and leaves the matrix alone.
  EXPECT_EQ(image.theMatrix[0], 1.0);
  EXPECT_TRUE(image.TotalUndo.empty());
}

// A modified object asks in the save prompt for it alone, a modified dataset in a
// question; Cancel and No keep it, "Don't Save" and Yes close it, and a clean record
// closes at once. The reference lets go of a closed record.
TEST_F(MainFormObjectsTest, CloseAsksAboutUnsavedChangesAndLetsGoOfTheRecord)
{
  TRawImage& image = AddImage("photo");
  TXRay& dataset = AddDataset("tracing", "Ceph");
  TRawImage& clean = AddImage("clean");
  Select(image);
  Run("ActionObjectSetRef");
  image.Dirty = true;

  bool singleObject = false;
  // The answer is set up before the command runs, because the action does not return until its
  // modal prompt is closed. The panel's visibility is read while the prompt is still open.
  WhenModalShown([&singleObject](QWidget* dialog) {
    auto* prompt = qobject_cast<TDirtyAsk*>(dialog);
    ASSERT_NE(prompt, nullptr);
    singleObject = prompt->findChild<QWidget*>("PanelSingleObj")->isVisible();
    prompt->findChild<QAbstractButton*>("CancelBtn")->click();
  });
  Run("ActionObjectClose");
  EXPECT_TRUE(singleObject);
  ASSERT_EQ(patient_->ChildCount(), 3);

  // Cleared so that the flag checked after the close can only come from removing the object.
  patient_->Dirty = false;
  ClickWhenShown("NoBut");
  Run("ActionObjectClose");
  EXPECT_EQ(Names(), (std::vector<std::string>{"tracing", "clean"}));
  EXPECT_EQ(Open().ReferenceObject, nullptr);
  EXPECT_TRUE(patient_->Dirty) << "the patient file still lists the closed object";

  Open().SetCurrent(&dataset);
  Select(dataset);
  dataset.Dirty = true;
  // "No" here declines closing and keeps the dataset, whereas NoBut in the save prompt above
  // declined saving and closed the object.
  ClickWhenShown("No");
  Run("ActionObjectClose");
  EXPECT_EQ(patient_->ChildCount(), 2);
  // The dataset is still selected and still modified after "No", so the same command asks again.
  // Once it has closed, the reference `dataset` must not be used.
  ClickWhenShown("Yes");
  Run("ActionObjectClose");
  EXPECT_EQ(Names(), (std::vector<std::string>{"clean"}));
  EXPECT_EQ(Open().CurrentRadiograph, nullptr);

  // No answer is set up, since a clean record must close without a question.
  Select(clean);
  Run("ActionObjectClose");
  EXPECT_EQ(patient_->ChildCount(), 0);
}

TEST_F(MainFormObjectsTest, BatchProcessingOffersTheRemovalsOfRecords)
{
  AddDataset("first A", "A");
  AddImage("photo");
  AddDataset("B", "B");
  TXRay& secondA = AddDataset("second A", "A");
  AddImage("scan");
  Open().ObjectSetRef(&secondA, true);

  // Each command works on what the last one left: five records become four, then three, then one.
  // "first A" survives this step although its type object is not the reference's own; the two
  // types share only the name "A".
  Run("ActionCloseExceptRefDatasets");
  EXPECT_EQ(Names(), (std::vector<std::string>{"first A", "photo", "second A", "scan"}));
  Run("ActionCloseDatasetExceptFirst");
  EXPECT_EQ(Names(), (std::vector<std::string>{"first A", "photo", "scan"}));
  EXPECT_EQ(Open().ReferenceDataset, nullptr) << "the removed reference is let go of";
  Run("ActionCloseExceptDatasets");
  EXPECT_EQ(Names(), (std::vector<std::string>{"first A"}));

  // The entries are copied while the dialog is open, and comparing whole lists also catches a
  // missing, extra or moved command.
  QStringList offered;
  WhenModalShown([&offered](QWidget* dialog) {
    auto* batch = qobject_cast<TBatchProcessFrm*>(dialog);
    ASSERT_NE(batch, nullptr);
    for (int i = 0; i < batch->AllActionsCB->count(); ++i)
      offered << batch->AllActionsCB->itemText(i);
    batch->CancelBut->click();
  });
  Run("ActionBatchProcess");
  // Every command of the batch table, in its order.
  const QStringList table{"Slide and Project Semilandmarks",
                          "Reset and Add Digitized Points",
                          "Get Remaining Point Coords from Template via TPS",
                          "Close Patient",
                          "Remove all Objects except Datasets",
                          "Remove all Datasets except compatible to Reference",
                          "Remove all Datasets except first",
                          "Orientate all Datasets (default orientation)",
                          "Mirror Object X",
                          "Mirror Object Y",
                          "Mirror Object Z",
                          "Select all Dataset Points",
                          "Lock all objects together",
                          "Superimpose all datasets on Reference dataset (default superimposition)"};
  EXPECT_EQ(offered, table);
}

}  // namespace
