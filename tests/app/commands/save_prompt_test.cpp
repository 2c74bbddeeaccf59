/*
 * Drives the save prompt through its real buttons and checks which panels it shows, what reaches
 * the disk and whether it stays open. The fixture makes a fresh dialog for each test on top of the
 * command test environment. A test opens a patient, hands it to the dialog with a mode and a call
 * mode, clicks widgets found by object name, and then reads the dialog's result, the dirty flags
 * and the files. File and folder choosers, and in some tests the saving of an object, are
 * callbacks set on the dialog, so those clicks need no user.
 */
#include "app/commands/save_prompt.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/commands/patient_close.h"
#include "command_test_support.h"
#include "framework/widgets/base_form.h"

namespace {

// The dialog lives inside the base fixture's lifetime: it is made from `ask` after the base set-up
// and deleted before the base tear-down. Keep that nesting when adding members.
class SavePrompt : public CommandTest {
protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    dialog = CreateForm<TDirtyAsk>(ask);
  }
  void TearDown() override
  {
    delete dialog;
    CommandTest::TearDown();
  }
  // The patient and object are set before SetMode, so the panels are chosen with the data already
  // in place, and showing comes last. `child` may be null when the prompt concerns the whole
  // patient. The same dialog can be shown repeatedly, as the loops below do after hiding it.
  void Show(TQXPatient& p, TRadChild* child, TSaveDlgMode mode, TCallMode call)
  {
    dialog->thePat = &p;
    dialog->theChild = child;
    dialog->SetMode(mode, call);
    dialog->show();
  }
  // A missing widget is reported by name, which tells a renamed widget from a failed check. EXPECT
  // is used because ASSERT needs a function returning void.
  template <class T>
  T* Find(const char* name)
  {
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // isHidden looks at the widget's own state, while isVisible would also be false for a child of
  // something not shown. A label inside a hidden panel can therefore still count as shown, so
  // check the panel as well where that matters.
  bool Shown(const char* name) { return !Find<QWidget>(name)->isHidden(); }

  TDirtyAsk* dialog = nullptr;
};

TEST_F(SavePrompt, ModesShowTheirPanels)
{
  TQXPatient& p = Open("1", "Ann");
  TTestLinkedObject& object = AddObject(p, "x");
  // The bools say which panels the mode shows. Separate is the one mode with two of them, objects
  // and patient; the bottom panel is expected in every row.
  struct Case {
    TSaveDlgMode mode;
    bool pack, objects, patient, single;
  } cases[] = {
      {sdmPack, true, false, false, false},
      {sdmSeparate, false, true, true, false},
      {sdmObject, false, false, false, true},
      {sdmPatient, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Show(p, &object, c.mode, scmClose);
    EXPECT_EQ(Shown("PanelPack"), c.pack);
    EXPECT_EQ(Shown("PanelObjects"), c.objects);
    EXPECT_EQ(Shown("PanelPatient"), c.patient);
    EXPECT_EQ(Shown("PanelSingleObj"), c.single);
    EXPECT_TRUE(Shown("PanelBottom"));
    dialog->hide();
  }
}

// sdmPackOrSeparate is resolved to the mode last passed to SetMode directly, so after sdmPack it
// gives sdmPack. Clicking the link turns the current showing to sdmSeparate, but asking for
// sdmPackOrSeparate again still gives sdmPack.
TEST_F(SavePrompt, PackOrSeparateFollowsTheLastChoiceButNotTheLinks)
{
  TQXPatient& p = Open("1", "Ann");
  dialog->SetMode(sdmPack, scmSave);
  // The mode is remembered but the call is not: scmClose given here replaces the scmSave of the
  // line before.
  dialog->SetMode(sdmPackOrSeparate, scmClose);
  EXPECT_EQ(dialog->FMode, sdmPack);
  EXPECT_EQ(dialog->FCall, scmClose);
  Show(p, nullptr, sdmPackOrSeparate, scmClose);
  QTest::mouseClick(Find<QPushButton>("LinkSeparate"), Qt::LeftButton);
  EXPECT_EQ(dialog->FMode, sdmSeparate);
  EXPECT_TRUE(Shown("PanelObjects"));
  dialog->SetMode(sdmPackOrSeparate, scmClose);
  EXPECT_EQ(dialog->FMode, sdmPack);
  dialog->SetMode(sdmSeparate, scmClose);
}

TEST_F(SavePrompt, SummaryCaptionsAndForcedClose)
{
  TQXPatient& p = Open("", "Ann");
  p.isTemplate = true;
  ForceCloseAll = true;
  Show(p, nullptr, sdmSeparate, scmClose);
  // Only the first line of the label is compared. With an empty ID it is the name alone, "Ann";
  // with ID 7 it becomes "7 - Ann".
  EXPECT_EQ(Find<QLabel>("TextLbl")->text().section('\n', 0, 0), "Ann");
  EXPECT_EQ(Find<QPushButton>("SaveTracingBut")->text(), "&Save Template");
  EXPECT_FALSE(Shown("CancelBtn"));
  dialog->hide();
  // Cleared so that the second showing offers Cancel again; while it is set the button is hidden.
  ForceCloseAll = false;
  p.isTemplate = false;
  p.SetID("7");
  Show(p, nullptr, sdmSeparate, scmClose);
  EXPECT_EQ(Find<QLabel>("TextLbl")->text().section('\n', 0, 0), "7 - Ann");
  EXPECT_EQ(Find<QPushButton>("SaveTracingBut")->text(), "&Save Patient");
  EXPECT_TRUE(Shown("CancelBtn"));
  QTest::mouseClick(Find<QPushButton>("CancelBtn"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(SavePrompt, SavingThePackageClosesOnceNothingIsLeftUnsaved)
{
  TQXPatient& p = Open("1", "Ann");
  TTestLinkedObject& object = AddObject(p, "x");
  Show(p, nullptr, sdmPack, scmClose);
  QTest::mouseClick(Find<QPushButton>("SavePackageBut"), Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(patientsFile));
  // Both files must exist after the one click, and with nothing left dirty the prompt accepts
  // itself without a second button.
  EXPECT_TRUE(std::filesystem::exists(object.fileName));
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
}

// Declining to replace the files of an existing objects folder still saves the patient;
// the prompt stays while the objects are unsaved, with their changes still listed.
TEST_F(SavePrompt, SavingThePackageIntoAFolderTheUserKeepsSavesOnlyThePatient)
{
  TQXPatient& p = Open("1", "Ann");
  TTestLinkedObject& object = AddObject(p, "x");
  object.SetDirty(true, d_ObjectModified, "");
  // The folder has to exist before the click, as this is what makes the save ask about replacing
  // files; the next line sets the answer to no.
  std::filesystem::create_directories(p.GetObjectFolderName());
  ask.replaceObjectFiles = false;
  Show(p, nullptr, sdmPack, scmClose);
  QTest::mouseClick(Find<QPushButton>("SavePackageBut"), Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(patientsFile));
  EXPECT_TRUE(object.Dirty);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(Shown("PanelPack"));
  ask.replaceObjectFiles = true;
  // The same prompt, still open, is clicked again with the answer now yes, so the refusal must not
  // have left it unusable.
  QTest::mouseClick(Find<QPushButton>("SavePackageBut"), Qt::LeftButton);
  EXPECT_FALSE(object.Dirty);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(SavePrompt, SavingAnObjectStaysOpenWhileThePatientHasChanges)
{
  TQXPatient& p = Open("1", "Ann");
  TTestLinkedObject& object = AddObject(p, "x");
  object.SetDirty(true, d_ObjectSaved, "");
  // This save clears only the object's flag and writes nothing. The patient keeps its own changes,
  // which is why the prompt stays open after the object is saved.
  dialog->saveLinkedObject = [](TRadChild& r) { r.SetDirty(false, d_ObjectSaved, ""); };
  Show(p, nullptr, sdmSeparate, scmClose);
  EXPECT_TRUE(Shown("WarningLbl"));
  auto* list = Find<QListWidget>("ListBoxObjects");
  ASSERT_EQ(list->count(), 1);
  EXPECT_TRUE(Shown("WarningImObj"));
  // The selected item of a modified object lies on light blue, of a saved one on light grey.
  const auto itemFill = [list] {
    // The pixel is taken 40 in from the right edge and 2 below the top, to read the item's fill
    // rather than its text.
    const QRect item = list->visualItemRect(list->item(0));
    return list->viewport()->grab().toImage().pixelColor(item.right() - 40, item.top() + 2);
  };
  EXPECT_EQ(itemFill(), QColor(198, 211, 239));
  QTest::mouseClick(Find<QPushButton>("SaveObjectBut"), Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(Shown("WarningLbl"));
  EXPECT_FALSE(Shown("WarningImObj"));
  EXPECT_EQ(itemFill(), QColor(247, 247, 247));
  // Accepted does not mean saved: "No" also ends the prompt with Accepted, and the patient's file
  // is still absent.
  QTest::mouseClick(Find<QPushButton>("NoBut"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(std::filesystem::exists(patientsFile));
}

TEST_F(SavePrompt, SavingThePatientAloneStaysOpenWhileAnObjectIsUnsaved)
{
  TQXPatient& p = Open("1", "Ann");
  AddObject(p, "x");
  Show(p, nullptr, sdmSeparate, scmClose);
  QTest::mouseClick(Find<QPushButton>("SaveTracingBut"), Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(patientsFile));
  EXPECT_TRUE(dialog->isVisible());
  // The patient's file is written, yet GetDeepDirty stays true because it counts the unsaved child
  // object too. Once that object is marked saved by hand, the next click closes the prompt.
  EXPECT_TRUE(p.GetDeepDirty());
  dynamic_cast<TTestLinkedObject&>(*p.Child(0)).SetDirty(false, d_ObjectSaved, "");
  QTest::mouseClick(Find<QPushButton>("SaveTracingBut"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SavePrompt, ChangingTheFileSavesNothing)
{
  TQXPatient& p = Open("1", "Ann");
  const std::string other = work.File("other.xml");
  // The callback checks what the chooser is offered and returns a path at once. Only the patient's
  // FileName and the label follow it; the file itself is not created.
  dialog->chooseFile = [&](const QString& filter, const QString& ext, const QString&) {
    EXPECT_TRUE(filter.startsWith("Dataset (*.xml;*.csv)"));
    EXPECT_EQ(ext, "xml");
    return QString::fromStdString(other);
  };
  Show(p, nullptr, sdmPatient, scmSave);
  QTest::mouseClick(Find<QPushButton>("ChangeFileBut2"), Qt::LeftButton);
  EXPECT_EQ(p.FileName, other);
  EXPECT_EQ(Find<QLabel>("FileNameLbl2")->text().toStdString(), other);
  EXPECT_FALSE(std::filesystem::exists(other));
}

// One object: "Don't Save" is offered only when closing a modified object; the prompt
// stays while the save leaves the object modified and closes once it is saved.
TEST_F(SavePrompt, OneObjectOffersDontSaveOnlyWhenClosingItModified)
{
  TQXPatient& p = Open("1", "Ann");
  TTestLinkedObject& object = AddObject(p, "x");
  struct Case {
    TCallMode call;
    bool dirty, dontSave;
  } cases[] = {{scmSave, true, false}, {scmClose, false, false}, {scmClose, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.call << " " << c.dirty);
    object.SetDirty(c.dirty, c.dirty ? d_ObjectModified : d_ObjectSaved, "");
    Show(p, &object, sdmObject, c.call);
    EXPECT_EQ(Shown("NoBut"), c.dontSave);
    EXPECT_EQ(Find<QListWidget>("ListBoxSingleObject")->count(), 1);
    dialog->hide();
  }
  // Captured by reference, so flipping it later changes how the callback already installed
  // behaves: first it refuses, then it saves.
  bool saves = false;
  dialog->saveLinkedObject = [&saves](TRadChild& r) {
    if (saves) r.SetDirty(false, d_ObjectSaved, "");
  };
  Show(p, &object, sdmObject, scmClose);
  QTest::mouseClick(Find<QPushButton>("SaveSingleObjectBut"), Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible());  // the save was refused: the object is still modified
  saves = true;
  QTest::mouseClick(Find<QPushButton>("SaveSingleObjectBut"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The saved object hid "Don't Save"; closing a patient next offers it again.
  object.SetDirty(true, d_ObjectModified, "");
  for (TSaveDlgMode mode : {sdmSeparate, sdmPack}) {
    Show(p, nullptr, mode, scmClose);
    EXPECT_TRUE(Shown("NoBut")) << mode;
    dialog->hide();
  }
}

TEST_F(SavePrompt, ChangingTheObjectsFolderShowsItAndSavesNothing)
{
  TQXPatient& p = Open("1", "Ann");
  const std::string folder = work.File("objects");
  // Left null, it acts as a cancelled chooser and the folder must stay as it was. The callback
  // reads it by reference, so the second click gets the real path.
  QString answer;
  dialog->chooseFolder = [&](const QString&) { return answer; };
  Show(p, nullptr, sdmPack, scmSave);
  const std::string before = p.ObjectsFolder;
  QTest::mouseClick(Find<QPushButton>("ChangeFolderBut"), Qt::LeftButton);  // cancelled
  EXPECT_EQ(p.ObjectsFolder, before);
  answer = QString::fromStdString(folder);
  QTest::mouseClick(Find<QPushButton>("ChangeFolderBut"), Qt::LeftButton);
  EXPECT_EQ(p.ObjectsFolder, folder);
  // The tooltip carries the patient's own object folder as GetObjectFolderName gives it, not the
  // raw ObjectsFolder that was chosen.
  EXPECT_EQ(Find<QLabel>("FolderNameLbl")->toolTip().toStdString(), p.GetObjectFolderName());
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(std::filesystem::exists(patientsFile));
  EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
