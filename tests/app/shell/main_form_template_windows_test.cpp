// The template windows as the main window opens them: the element editors from the
// Template menu, the template browser and the paste dialog, each through the real
// window's commands and dialogs.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "app/commands/tracing/tracing_state.h"
#include "app/state/open_patients.h"
#include "document/derived/der_point.h"
#include "document/elements/template_editor.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/patient_template_file.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "support/menu_entry.h"
#include "ui/editors/browser/template_browser_form.h"
#include "ui/editors/browser/template_paste_form.h"
#include "volume/slices/vol_slice.h"

namespace {

// Each test works on its own copies of two templates: SetUp puts them into a temporary folder and
// points the global TemplatePath there, so a file that a test saves, such as sliced.qxrx, stays
// out of the shared test data. Tests open a template with OpenTemplate and start further commands
// with Run.
class TemplateWindowsTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    savedTemplatePath_ = TemplatePath;
    TemplatePath = templates_.Str();
    // This overload of copy_file throws when the source is missing, so a wrong data folder fails
    // the test here and not later in a file dialog.
    for (const char* name : {"every_kind_template.qxrx", "sample_template.qxrx"})
      std::filesystem::copy_file(std::string(MORVANE_TEST_DATA) + "/document/tracing/" + name,
                                 templates_.File(name));
  }
  void TearDown() override
  {
    // The loop looks at slot 0 only and ends when that slot is empty. It needs the window's
    // patient list, so it comes before the base class takes the window down.
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    // The paste test points these globals at a template of an open patient. Left set, they would
    // dangle into the next test once that patient is gone.
    CopiedElement = nullptr;
    CopiedElementTemplate = nullptr;
    TemplatePath = savedTemplatePath_;
    MainWindowTest::TearDown();
  }
  // The trigger runs the command at once, and a modal command returns only after its dialog has
  // closed. The handler for the dialog must therefore be armed with WhenModalShown before Run is
  // called.
  void Run(const char* action)
  {
    QAction* a = Form().Action(ActionNamed(action));
    // QAction::trigger does nothing on a disabled action. Forcing it on means that a test using
    // Run says nothing about when the window itself enables the command.
    a->setEnabled(true);
    a->trigger();
  }
  // "Open Template...", the file chosen in the dialog, which opens in the templates folder.
  TXRayType* OpenTemplate(const std::string& file)
  {
    QString folder;
    WhenModalShown([&](QWidget* dialog) {
      auto* chooser = qobject_cast<QFileDialog*>(dialog);
      // A failed ASSERT leaves only this lambda, not the test. folder then stays empty, and the
      // comparison after Run reports the failure as well.
      ASSERT_NE(chooser, nullptr);
      folder = chooser->directory().absolutePath();
      ChooseFile(*chooser, QString::fromStdString(templates_.File(file)));
    });
    Run("ActionOpenType");
    EXPECT_EQ(std::filesystem::path(folder.toStdString()), templates_.Path());
    // The cast gives null when there is no current radiograph or when it is not a template, so
    // callers check the result before using it.
    return dynamic_cast<TXRayType*>(Form().OpenPatients().CurrentRadiograph);
  }

  TempFolder templates_;
  std::string savedTemplatePath_;
};

TEST_F(TemplateWindowsTest, TheTemplateMenuOpensEachElementEditorForTheCurrentTemplate)
{
  TXRayType* type = OpenTemplate("every_kind_template.qxrx");
  ASSERT_NE(type, nullptr);
  // Each command stands beside the kind of element its editor must show. The loop expects a
  // current element for each pair, so the template file has to keep at least one element of each
  // kind listed.
  const std::pair<const char*, TElementType> editors[] = {{"ActionOrientations", xrOrient},
                                                          {"ActionSupImps", xrSupImp},
                                                          {"ActionVTORel", xrHardSoft},
                                                          {"ActionSlidingGroups", xrSlidingGroup},
                                                          {"ActionPCAs", xrPCA},
                                                          {"ActionAreas", xrArea},
                                                          {"ActionViews", xrView}};
  for (const auto& [action, kind] : editors) {
    SCOPED_TRACE(action);
    Run(action);
    TTemplateEditor* editor = type->Editor(kind);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Kind(), kind);
    // The window shows the template's first element of its kind.
    ASSERT_NE(editor->CurrentElement(), nullptr);
    EXPECT_EQ(editor->CurrentElement()->ElementType(), kind);
  }
}

// "Flip Left-Right" of the Template menu mirrors the current template about the middle of
// its points' x range (1 .. 30 here, so 15.5): S at x 10 goes to 21, N at 30 to 1.
TEST_F(TemplateWindowsTest, FlipLeftRightMirrorsTheCurrentTemplate)
{
  TXRayType* type = OpenTemplate("sample_template.qxrx");
  ASSERT_NE(type, nullptr);
  // Opening may have left the flag set, so it is cleared to make sure that the check below sees
  // the change made by the flip.
  type->Dirty = false;
  // The flip is triggered without Run, so its real enabled state counts and has to be brought up
  // to date for the template just opened.
  Form().UpdateActionsAndMenus();
  QAction* flip = MenuEntry(*Form().MenuTemplate, QStringLiteral("Flip Left-Right"));
  ASSERT_NE(flip, nullptr);
  ASSERT_TRUE(flip->isEnabled());
  flip->trigger();
  EXPECT_DOUBLE_EQ(type->DigPointAt(0)->GetX(), 21);
  EXPECT_DOUBLE_EQ(type->DigPointAt(1)->GetX(), 1);
  EXPECT_DOUBLE_EQ(type->DigPointAt(1)->GetY(), 40);
  EXPECT_TRUE(type->Dirty);
  // The mirrored points span 1 to 30 again, so the second flip uses the same middle and undoes the
  // first: 31 - 21 = 10 and 31 - 1 = 30.
  flip->trigger();
  EXPECT_DOUBLE_EQ(type->DigPointAt(0)->GetX(), 10);
  EXPECT_DOUBLE_EQ(type->DigPointAt(1)->GetX(), 30);
}

// A template patient's slice names the records it is attached to; opened again, it is
// attached to every record of that name, two images of one name here.
TEST_F(TemplateWindowsTest, OpenTemplateAttachesASliceToEveryRecordItNames)
{
  RegisterVolumeSliceRecordType();
  {
    // This patient exists only inside the block. It is destroyed before the file is opened, so the
    // attachments checked later can come only from what was saved.
    TQXPatient made;
    made.isTemplate = true;
    auto* type = static_cast<TXRayType*>(made.AddChild(&NewRecord<TXRayType>));
    ASSERT_TRUE(type->ReadFromFile(templates_.File("sample_template.qxrx")));
    made.CurrentRad = type;
    auto* slice = static_cast<TVolSlice*>(made.AddChild(&NewRecord<TVolSlice>));
    slice->name = "cut";
    for (int i = 0; i < 2; ++i) {
      TRadChild* image = made.AddChild(&NewRecord<TRawImage>);
      image->name = "part";
      // Nothing creates this image file. The records are matched by name, so images without a
      // picture are enough.
      image->fileName = templates_.File("missing.png");
      slice->AddAttached(image);
    }
    ASSERT_EQ(SavePatientTemplateXml(made, templates_.File("sliced.qxrx")), 0);
  }
  ASSERT_NE(OpenTemplate("sliced.qxrx"), nullptr);
  const TQXPatient* patient = Form().OpenPatients().CurrentPatient;
  ASSERT_NE(patient, nullptr);
  const TVolSlice* slice = nullptr;
  std::vector<const TRadChild*> parts;
  for (const auto& child : patient->Children) {
    if (auto* s = dynamic_cast<const TVolSlice*>(child.get())) slice = s;
    if (child->name == "part") parts.push_back(child.get());
  }
  ASSERT_NE(slice, nullptr);
  // The count comes first because the loop below would also pass with one image, or with none, and
  // then show nothing about records that share a name.
  ASSERT_EQ(parts.size(), 2u);
  for (const TRadChild* part : parts) EXPECT_TRUE(slice->IsAttached(part));
}

TEST_F(TemplateWindowsTest, TheBrowserListsTheTemplatesOpenedFromTheFolder)
{
  TXRayType* every = OpenTemplate("every_kind_template.qxrx");
  TXRayType* ceph = OpenTemplate("sample_template.qxrx");
  ASSERT_TRUE(every && ceph);
  QStringList listed;
  WhenModalShown([&](QWidget* dialog) {
    auto* browser = qobject_cast<TQXRBrowser*>(dialog);
    ASSERT_NE(browser, nullptr);
    for (int i = 0; i < browser->TreeView1->topLevelItemCount(); ++i)
      listed << browser->TreeView1->topLevelItem(i)->text(0);
    // Closing the dialog ends its modal loop; until then Run does not return.
    browser->reject();
  });
  Run("ActionTypeBrowser");
  // The sample template is expected first although it was opened last, so the list does not follow
  // the order of opening.
  EXPECT_EQ(listed,
            (QStringList{QString::fromStdString(ceph->name), QString::fromStdString(every->name)}));
}

TEST_F(TemplateWindowsTest, TheBrowserIsOneWindowWhoseBackKeepsItsStateAcrossShowings)
{
  TXRayType* ceph = OpenTemplate("sample_template.qxrx");
  ASSERT_TRUE(ceph);
  TQXRBrowser* first = nullptr;
  WhenModalShown([&](QWidget* dialog) {
    first = qobject_cast<TQXRBrowser*>(dialog);
    ASSERT_NE(first, nullptr);
    first->GotoElement(ceph->DigPoints.front().get());
    QTreeWidgetItem* node = first->TreeView1->currentItem();
    ASSERT_NE(node, nullptr);
    // An item under a collapsed parent has no visible rectangle, and the click below goes to a
    // place on the screen, so the parent is expanded and the item scrolled into view first.
    node->parent()->setExpanded(true);
    first->TreeView1->scrollToItem(node);
    const QRect at = first->TreeView1->visualItemRect(node);
    QTest::mouseClick(first->TreeView1->viewport(), Qt::LeftButton, {}, at.center());
    // The jump by GotoElement and the click on the same node together leave one entry in the
    // history, so a single Back empties it.
    EXPECT_EQ(first->theHistory.size(), 1u);
    EXPECT_TRUE(first->ActionBack->isEnabled());
    first->ActionBack->trigger();
    EXPECT_FALSE(first->ActionBack->isEnabled()) << "Back emptied the history";
    first->reject();
  });
  Run("ActionTypeBrowser");
  TQXRBrowser* second = nullptr;
  // Both start values are ones the checks at the end reject, so a dialog that never appears cannot
  // pass for one with an empty history.
  bool backEnabled = true;
  size_t history = 99;
  WhenModalShown([&](QWidget* dialog) {
    second = qobject_cast<TQXRBrowser*>(dialog);
    ASSERT_NE(second, nullptr);
    backEnabled = second->ActionBack->isEnabled();
    history = second->theHistory.size();
    second->reject();
  });
  Run("ActionTypeBrowser");
  EXPECT_EQ(second, first);
  EXPECT_EQ(history, 0u);
  EXPECT_FALSE(backEnabled) << "Back keeps its state until the first visit of the new showing";
}

TEST_F(TemplateWindowsTest, PasteAsksForTheTargetsThenCopiesWithTheChosenReferences)
{
  TXRayType* every = OpenTemplate("every_kind_template.qxrx");
  TXRayType* ceph = OpenTemplate("sample_template.qxrx");
  ASSERT_TRUE(every && ceph);
  // The copied element is set directly, without a Copy command. It comes from the template opened
  // first, while the paste goes into the current one, opened last.
  CopiedElementTemplate = every;
  CopiedElement = every->FindElement("Mid S-N", xrDerPoint);
  QStringList rows;
  WhenModalShown([&](QWidget* dialog) {
    auto* paste = qobject_cast<TTemplatePasteForm*>(dialog);
    ASSERT_NE(paste, nullptr);
    // The grid lists the pasted point and then the two points it refers to. Accepting without a
    // change takes the targets that the dialog proposes.
    for (int row = 0; row < paste->MainGrid->rowCount(); ++row)
      rows << paste->MainGrid->item(row, 1)->text();
    paste->accept();
  });
  Run("ActionTemplatePaste");
  EXPECT_EQ(rows, (QStringList{"Mid S-N", "S", "N"}));
  auto* pasted = dynamic_cast<TDerPoint*>(ceph->FindElement("Mid S-N", xrDerPoint));
  ASSERT_NE(pasted, nullptr);
  // The references are compared by address. A copy that still pointed at S and N of the source
  // template would show the right names but fail here.
  EXPECT_EQ(pasted->points[0], ceph->FindElement("S", xrDigPoint));
  EXPECT_EQ(pasted->points[1], ceph->FindElement("N", xrDigPoint));
}

}  // namespace
