/*
 * Drives a real main form through the property dialogs and pages for patients, datasets and
 * templates, and checks that what is typed reaches the records, the pages and the saved file. A
 * modal dialog blocks the call that opens it, so each test queues its answers first, through
 * WhenShown, AnswerModals or a zero timer, then triggers the command and checks the records once
 * the call returns. The fixture points process-wide settings such as TemplatePath and the default
 * patient file at a fresh home folder before it builds the form, and puts the saved values back
 * after the form is gone.
 */
#include "app/shell/main_form_properties.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/commands/command_host.h"
#include "app/commands/patient_open.h"
#include "app/commands/save_prompt.h"
#include "app/commands/template_names_combo.h"
#include "app/panels/create_page.h"
#include "app/panels/dataset_page.h"
#include "app/panels/patient_prop_dlg.h"
#include "app/panels/property_pages.h"
#include "app/panels/xr_properties.h"
#include "app/panels/xray_prop_dlg.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/modal_driver.h"
#include "support/command_defaults.h"
#include "support/fresh_home.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"

namespace {

// Replaces the OpenGL setup with clearing both flags, so the form counts it as neither pending nor
// ready and the tests create no GL context here.
class TestForm : public TMainForm {
protected:
  void SetupOpenGL() override
  {
    OpenGLSetupPending = false;
    OpenGLReady = false;
  }
};

// Builds date text with the program's own short date formatter, so typed and expected dates follow
// the user's format instead of a fixed one.
QString Date(int y, int m, int d)
{
  return UserShortDate(EncodeDate(y, m, d));
}

// Runs fill on the dialog of type T once it shows modally. A window that fill leaves
// waiting for an answer fails the test and is closed, so that a fault cannot hang it.
template <class T>
void WhenShown(const std::function<void(T&)>& fill)
{
  // The timer is only queued here and fires inside the event loop that the dialog runs. Call
  // WhenShown directly before the call that opens the dialog: if events were processed in between,
  // the timer would fire with no dialog up.
  QTimer::singleShot(0, [fill] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // A failed assertion returns from this lambda only; the test body goes on afterwards.
    ASSERT_NE(dialog, nullptr);
    // Shared because the inner timer may fire after this lambda has returned. It then reads false
    // and does nothing; it reads true only when it fires in an event loop run from within fill.
    auto filling = std::make_shared<bool>(true);
    QTimer::singleShot(0, [dialog, filling] {
      QWidget* left = QApplication::activeModalWidget();
      // The dialog itself being the active window means fill ran events without opening a second
      // window, which is no fault.
      if (!*filling || !left || left == dialog) return;
      ADD_FAILURE() << "an unexpected window waits: " << left->windowTitle().toStdString();
      if (auto* box = qobject_cast<QDialog*>(left)) box->done(QDialog::Rejected);
    });
    fill(*dialog);
    *filling = false;
    // Still visible means that OK was refused or fill never closed the dialog. Rejecting it ends
    // its event loop, so the blocked call in the test can return.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      dialog->reject();
    }
  });
}

class MainFormPropertiesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    home_ = std::make_unique<FreshHome>();
    savedTemplates_ = TemplatePath;
    // The template folder and the default file are set before the form is built, so whatever it
    // reads from them while starting comes from the test's own folder.
    TemplatePath = home_->Folder().Str() + "/templates";
    std::filesystem::create_directories(TemplatePath);
    std::filesystem::copy_file(
        std::string(MORVANE_TEST_DATA) + "/document/tracing/sample_template.qxrx",
        TemplatePath + "/ceph.qxrx");
    RegisterDatasetRecordKind();
    // The loaded types outlive a single test, so they are emptied before and after each one;
    // otherwise a type loaded by one test could turn up in the next.
    LoadedTypes().clear();
    // Taken before the next line redirects the default file, so TearDown restores the values from
    // before the test.
    savedDefaults_ = PatientDefaultsKept();
    RadiographSettings.defaultFile = home_->Folder().Str() + "/Patients.xml";
    form_ = std::make_unique<TestForm>();
    form_->InstallShellLinks();
    form_->show();
    // Lets the pending show events run, since the tests check the visibility and enabled state of
    // widgets.
    QApplication::processEvents();
  }
  void TearDown() override
  {
    // A test may end with unsaved edits, and a save prompt at this point would wait with nobody to
    // answer it.
    CloseWithoutPrompts = true;
    // The form goes first, while the types its datasets point to, the template path and the home
    // folder still exist.
    form_.reset();
    LoadedTypes().clear();
    savedDefaults_.Restore();
    TemplatePath = savedTemplates_;
    home_.reset();
  }

  std::unique_ptr<FreshHome> home_;
  std::string savedTemplates_;
  PatientDefaultsKept savedDefaults_;
  std::unique_ptr<TestForm> form_;
};

TEST_F(MainFormPropertiesTest, NewPatientPropertiesSaveAndReopenKeepWhatWasTyped)
{
  TMainForm& form = *form_;
  TOpenPatients& open = form.OpenPatients();
  // The first dataset's digitizing starts at once: its template has no protocol, which a
  // message box says.
  QStringList boxTexts;
  // The handler meets two windows in turn: the properties dialog, which it fills and accepts, and
  // then the message box, whose labels it collects before closing it.
  AnswerModals([&form] { form.ActionNewPatient->trigger(); },
               [&boxTexts](QWidget* shown) {
                 if (auto* dialog = qobject_cast<TPatientPropDlg*>(shown)) {
                   EXPECT_TRUE(dialog->CreateDatasetCB->isVisible());
                   dialog->IDEd->setText(QStringLiteral("7"));
                   dialog->NameEd->setText(QStringLiteral("Smith"));
                   dialog->DOBEd->setText(Date(1990, 5, 6));
                   dialog->RBMale->setChecked(true);
                   dialog->CreateDatasetCB->setChecked(true);
                   dialog->DateTakenEd->setText(Date(2010, 1, 2));
                   dialog->MagnEd->setText(QStringLiteral("8"));
                   dialog->CommentsEd->setText(QStringLiteral("first"));
                   dialog->OKBtn->click();
                   return;
                 }
                 for (const QLabel* label : shown->findChildren<QLabel*>())
                   boxTexts << label->text();
                 // The click is queued, so it runs from the event loop after the handler has
                 // returned, not in the middle of it.
                 if (auto* close = shown->findChild<QAbstractButton*>(QStringLiteral("Close")))
                   QMetaObject::invokeMethod(close, "click", Qt::QueuedConnection);
               });
  EXPECT_TRUE(boxTexts.contains(
      QStringLiteral("Cannot digitize. No Protocol has been defined in the Template")))
      << boxTexts.join('|').toStdString();
  ASSERT_EQ(open.NumberOfPatients(), 1);
  TQXPatient* patient = open.CurrentPatient;
  EXPECT_EQ(patient->GetID(), "7");
  EXPECT_EQ(patient->FileName, RadiographSettings.defaultFile);
  ASSERT_EQ(patient->ChildCount(), 1);
  auto* dataset = dynamic_cast<TXRay*>(patient->Child(0));
  ASSERT_NE(dataset, nullptr);
  // No template was picked in the dialog, so this is the one it offers by itself. The ampersand
  // and angle brackets in the name must come through unchanged.
  EXPECT_EQ(dataset->xRType->name, "Ceph & <Test>");
  EXPECT_EQ(open.CurrentRadiograph, dataset);

  WhenShown<TPatientPropDlg>([](TPatientPropDlg& dialog) {
    // The offer to create a dataset belongs to new patients; for an existing patient the same
    // dialog hides it.
    EXPECT_FALSE(dialog.CreateDatasetCB->isVisible());
    EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("Smith"));
    dialog.NameEd->setText(QStringLiteral("Jones"));
    dialog.OKBtn->click();
  });
  form.Action(ActionId::ActionProperties)->trigger();
  EXPECT_EQ(patient->GetName(), "Jones");
  // The command line's request for the properties opens the same dialog.
  QString shownName;
  WhenShown<TPatientPropDlg>([&shownName](TPatientPropDlg& dialog) {
    shownName = dialog.NameEd->text();
    dialog.reject();
  });
  DocumentLink().ShowPatientProperties();
  EXPECT_EQ(shownName, QStringLiteral("Jones"));

  // Saving clears the dirty state, so closing all patients below has nothing to ask about.
  form.ActionSave->trigger();
  EXPECT_FALSE(open.CurrentPatient->GetDeepDirty());
  form.ActionCloseAll->trigger();
  ASSERT_EQ(open.NumberOfPatients(), 0);

  // The id is the one typed into the dialog at the start. Nothing is left open at this point, so
  // the values checked below must come from the saved file.
  form.ProcessParameters("\"/load\" \"id:7\" ", false);
  ASSERT_EQ(open.NumberOfPatients(), 1);
  // The earlier pointers belong to the closed patient, so both patient and dataset are fetched
  // again.
  patient = open.CurrentPatient;
  EXPECT_EQ(patient->GetName(), "Jones");
  EXPECT_EQ(patient->DateOfBirth, EncodeDate(1990, 5, 6));
  // False stands for male, matching the radio button checked in the dialog.
  EXPECT_FALSE(patient->Sex);
  ASSERT_EQ(patient->ChildCount(), 1);
  dataset = dynamic_cast<TXRay*>(patient->Child(0));
  ASSERT_NE(dataset, nullptr);
  EXPECT_EQ(dataset->Magn, 8);
  EXPECT_EQ(dataset->Comments, "first");
  EXPECT_EQ(dataset->DateTaken, EncodeDate(2010, 1, 2));
}

TEST_F(MainFormPropertiesTest, DatasetPageAndDialogEditsMarkModifiedAndClosingAsksToSave)
{
  TMainForm& form = *form_;
  TOpenPatients& open = form.OpenPatients();
  TNewPatientFields fields;
  fields.id = "9";
  fields.dateOfBirth = Date(1990, 5, 6).toStdString();
  fields.fileName = RadiographSettings.defaultFile;
  fields.withDataset = true;
  fields.templateName = "Ceph & <Test>";
  fields.templateFile = TemplatePath + "/ceph.qxrx";
  fields.magnification = "8";
  TQXPatient* patient = ::CreateNewPatient(open, fields);
  ASSERT_NE(patient, nullptr);
  // Saved first so that the dirty state found later can only come from the edit on the page.
  form.ActionSave->trigger();
  ASSERT_FALSE(patient->GetDeepDirty());

  // Selecting the dataset shows its page.
  auto* dataset = static_cast<TXRay*>(patient->Child(0));
  open.SetSelected(patient, dataset);
  const TPropertyPages& pages = form.Properties().Pages();
  EXPECT_EQ(form.ToolsPg->currentWidget(), pages.TabDataset);
  EXPECT_EQ(pages.TabDataset->RAuxDatasetMagnEd->text(), QStringLiteral("8"));
  QLineEdit* dateEd = pages.TabDataset->RAuxDatasetDateEd;
  // Selecting the old text makes the typed date replace it, and Return commits the edit; the
  // record is checked right after.
  dateEd->selectAll();
  QTest::keyClicks(dateEd, Date(2011, 2, 3));
  QTest::keyClick(dateEd, Qt::Key_Return);
  EXPECT_EQ(dataset->DateTaken, EncodeDate(2011, 2, 3));
  EXPECT_TRUE(patient->GetDeepDirty());

  // Closing asks to save; cancelling the prompt keeps the patient open.
  bool prompted = false;
  // Records whether the prompt came up instead of asserting inside the timer. If closing asked
  // nothing, the flag would still be false when the trigger returns.
  QTimer::singleShot(0, [&prompted] {
    auto* prompt = qobject_cast<TDirtyAsk*>(QApplication::activeModalWidget());
    prompted = prompt != nullptr;
    if (prompt) prompt->reject();
  });
  form.ActionClose->trigger();
  EXPECT_TRUE(prompted);
  EXPECT_EQ(open.NumberOfPatients(), 1);

  // The dataset's own dialog, opened as object properties, writes back through the seam.
  WhenShown<TXRayPropDlg>([](TXRayPropDlg& dialog) {
    EXPECT_EQ(dialog.MagnEd->text(), QStringLiteral("8"));
    EXPECT_EQ(dialog.DateTakenEd->text(), Date(2011, 2, 3));
    // The type of an existing dataset is fixed, so its list is disabled here.
    EXPECT_FALSE(dialog.TypeNamesCB->isEnabled());
    // A negative magnification is accepted: the text "-20" is stored as the number -20.
    dialog.MagnEd->setText(QStringLiteral("-20"));
    dialog.CommentsEd->setText(QStringLiteral("second"));
    dialog.OKBtn->click();
  });
  form.Action(ActionId::ActionObjectProperties)->trigger();
  EXPECT_EQ(dataset->Magn, -20);
  EXPECT_EQ(dataset->Comments, "second");
  // The page was already showing this dataset with 8, so it must refresh after the dialog writes
  // the record.
  EXPECT_EQ(pages.TabDataset->RAuxDatasetMagnEd->text(), QStringLiteral("-20"));
}

TEST_F(MainFormPropertiesTest, LoadingAnObjectAsksForAPatientAndNewDatasetAndTemplateDialogsServe)
{
  TMainForm& form = *form_;
  TOpenPatients& open = form.OpenPatients();
  WhenShown<TPatientPropDlg>([](TPatientPropDlg& dialog) {
    EXPECT_FALSE(dialog.CreateDatasetCB->isVisible());
    EXPECT_TRUE(dialog.InfoLbl->isVisible());
    EXPECT_TRUE(dialog.InfoLbl->text().startsWith(
        QStringLiteral("You need to create a Patient to hold the object you are loading.")));
    dialog.IDEd->setText(QStringLiteral("11"));
    dialog.DOBEd->setText(Date(1990, 5, 6));
    dialog.OKBtn->click();
  });
  form.CommandContext().NewPatientForObject();
  ASSERT_NE(open.CurrentPatient, nullptr);
  EXPECT_EQ(open.CurrentPatient->GetID(), "11");
  // The patient is made only to hold the object being loaded, so it starts without a dataset.
  EXPECT_EQ(open.CurrentPatient->ChildCount(), 0);

  WhenShown<TXRayPropDlg>([](TXRayPropDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Dataset"));
    dialog.MagnEd->setText(QStringLiteral("4"));
    dialog.DateTakenEd->setText(Date(2010, 1, 2));
    dialog.OKBtn->click();
  });
  TNewPatientFields fields;
  // Fills the fields from the dialog. The template name was not touched there, so it is the
  // preselected one from a folder that holds a single template.
  ASSERT_TRUE(form.AskNewDataset(fields));
  EXPECT_EQ(fields.templateName, "Ceph & <Test>");
  EXPECT_EQ(fields.magnification, "4");

  // A template record opens the template dialog through the tracing seam.
  auto* type = static_cast<TXRayType*>(open.CurrentPatient->AddChild(&NewRecord<TXRayType>));
  type->name = "Old";
  open.SetSelected(open.CurrentPatient, type);
  // A selected template record is shown on the same page as a dataset.
  EXPECT_EQ(form.ToolsPg->currentWidget(), form.Properties().Pages().TabDataset);
  WhenShown<TXRProperties>([](TXRProperties& dialog) {
    EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("Old"));
    dialog.NameEd->setText(QStringLiteral("New"));
    dialog.OKBut->click();
  });
  form.Action(ActionId::ActionObjectProperties)->trigger();
  EXPECT_EQ(type->name, "New");
  EXPECT_TRUE(type->Dirty);
}

// The Create page's "Dataset..." button runs "New Dataset...": the dataset dialog, then a
// dataset of the chosen template as the current dataset (this template has no protocol,
// which the error box says). Without a patient the button is disabled with the command.
TEST_F(MainFormPropertiesTest, TheCreatePagesDatasetButtonMakesANewDataset)
{
  TMainForm& form = *form_;
  TOpenPatients& open = form.OpenPatients();
  // The button's enabled state is brought up to date by this call, so it is repeated after the
  // patient is created.
  form.UpdateActionsAndMenus();
  QPushButton* button = form.Properties().Pages().TabCreate->RadAuxCreateDatasetBut;
  EXPECT_EQ(button->text(), QStringLiteral("Dataset..."));
  EXPECT_FALSE(button->isEnabled());

  ASSERT_GE(NewPatientByCommand(open, "5", "Case"), 0);
  form.UpdateActionsAndMenus();
  ASSERT_EQ(form.ToolsPg->currentWidget(), form.Properties().Pages().TabCreate);
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(button->isEnabled());
  QStringList shown;
  AnswerModals([button] { QTest::mouseClick(button, Qt::LeftButton); },
               [&shown](QWidget* dialog) {
                 if (auto* datasetDialog = qobject_cast<TXRayPropDlg*>(dialog)) {
                   shown << datasetDialog->windowTitle();
                   QMetaObject::invokeMethod(datasetDialog->OKBtn, &QPushButton::click,
                                             Qt::QueuedConnection);
                   return;
                 }
                 auto* title = dialog->findChild<QLabel*>(QStringLiteral("MainInstruction"));
                 // A window without that label is listed by its title, so an unexpected one shows
                 // up by name in the comparison below.
                 shown << (title ? title->text() : dialog->windowTitle());
                 if (auto* close = dialog->findChild<QPushButton*>())
                   QMetaObject::invokeMethod(close, &QPushButton::click, Qt::QueuedConnection);
               });
  // Compares the whole list, so a missing, extra or reordered window fails the test.
  EXPECT_EQ(shown, QStringList({QStringLiteral("New Dataset"),
                                QStringLiteral("Cannot digitize. No Protocol has been defined "
                                               "in the Template")}));
  // The error box stops only the digitizing: the dataset has been created, belongs to the current
  // patient and is the current one.
  auto* dataset = dynamic_cast<TXRay*>(open.CurrentRadiograph);
  ASSERT_NE(dataset, nullptr);
  EXPECT_EQ(dataset->parent, open.CurrentPatient);
  ASSERT_NE(dataset->xRType, nullptr);
  EXPECT_EQ(dataset->xRType->name, "Ceph & <Test>");
}

}  // namespace
