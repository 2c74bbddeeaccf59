/*
 * Drives the patient, dataset and template property dialogs with real key, mouse and button input,
 * then reads back their fields, the balloon tip, the dialog result and the values handed on. The
 * dialogs are shown non-modally, so a test can go on acting on one while it is open. What a dialog
 * is to edit, its options and its stored defaults are set before it is shown, because showing it
 * is what fills the fields and the template list. Questions, messages and file choosers are
 * replaced by lambdas that record the call and answer at once. The fixture resets the settings,
 * the template folder and the shared balloon tip around each test.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/template_names_combo.h"
#include "app/panels/patient_prop_dlg.h"
#include "app/panels/xr_properties.h"
#include "app/panels/xray_prop_dlg.h"
#include "app/settings/settings_values.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/widgets/balloon_tip.h"
#include "support/help_topics.h"
#include "support/temp_folder.h"

namespace {

// Goes through the program's own formatter, so the tests hold for whatever short date format the
// user has. Within this namespace the name hides the global Date() without arguments, which must
// be called as ::Date().
QString Date(int y, int m, int d)
{
  return UserShortDate(EncodeDate(y, m, d));
}

// The title and the text of the balloon tip shown; empty when none is shown.
QString TipTitle()
{
  // A missing tip window and a tip without a title label both give an empty string, so comparing
  // with the expected title covers both cases.
  if (!BalloonTip->hWndTip) return {};
  const auto* title = BalloonTip->hWndTip->findChild<QLabel*>(QStringLiteral("TipTitle"));
  return title ? title->text() : QString();
}
// Reads the text from the tip's ti record, but only while a tip window exists, so an empty result
// means that nothing is on screen.
QString TipShown()
{
  return BalloonTip->hWndTip ? BalloonTip->ti.text : QString();
}

// Templates folder with two files of one template name and one of another.
class PropertyDialogTest : public ::testing::Test {
protected:
  // Runs before each test on a new fixture object, and so with a template folder of its own. The
  // first line of a template file is the template's name. The two files named "Lateral ceph" are
  // the twins that the template list has to tell apart.
  void SetUp() override
  {
    ResetSettingsValues();
    savedTemplatePath_ = TemplatePath;
    TemplatePath = templates_.Str();
    for (auto [file, name] :
         {std::pair{"b_lateral.qxr", "Lateral ceph"}, std::pair{"a_lateral.qxr", "Lateral ceph"},
          std::pair{"frontal.qxr", "Frontal"}})
      std::ofstream(templates_.File(file)) << name << "\nVersion 4.0\n";
    // The balloon tip is one object shared by all tests, so one left open would be taken for a tip
    // of the test about to start.
    BalloonTip->Close();
  }
  void TearDown() override
  {
    BalloonTip->Close();
    TemplatePath = savedTemplatePath_;
    ResetSettingsValues();
  }
  // Shows the dialog (non-modal) and waits until it is on screen.
  template <class T>
  void Open(T& dialog)
  {
    // The assertion only leaves this function, not the test that called it. It also needs a
    // function returning void, which is why nothing is returned here.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // From here on, a tip that is found was brought up by the test's own input and not by the
    // opening of the dialog.
    BalloonTip->Close();
  }

  // The pointer onto the button and off it again, onto the dialog's corner; each waits
  // until the window system has told the button.
  static void Hover(QWidget* button)
  {
    // Starting from the corner makes the next move a real change of position. If the pointer
    // already rested on the button, moving it there would bring no enter event.
    QTest::mouseMove(button->window(), QPoint(1, 1));
    QTest::mouseMove(button, button->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->underMouse(); }));
  }
  // The corner belongs to the same window, so the button is left without the pointer leaving the
  // dialog.
  static void Unhover(QWidget* button)
  {
    QTest::mouseMove(button->window(), QPoint(1, 1));
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->underMouse(); }));
  }

  TempFolder templates_;
  std::string savedTemplatePath_;
};

// The five text fields share one filter and one tip, while the magnification has a filter of its
// own. The length limits are checked here as well.
TEST_F(PropertyDialogTest, PatientFieldsRefuseQuotesAndCommasWithATipButMagnificationTakesCommas)
{
  TPatientPropDlg dialog;
  dialog.Options = TPatientPropDlg::ppOfferDataset;
  Open(dialog);
  for (QLineEdit* edit :
       {dialog.IDEd, dialog.NameEd, dialog.DOBEd, dialog.DateTakenEd, dialog.CommentsEd}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    dialog.CreateDatasetCB->setChecked(true);
    edit->clear();
    BalloonTip->Close();
    // The keys arrive one at a time, so each bad character is refused by itself: "a", then the
    // comma dropped, "b", the quote dropped, "c", leaving "abc".
    QTest::keyClicks(edit, "a,b\"c");
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(TipTitle(), QStringLiteral("Character not valid"));
    EXPECT_EQ(TipShown(), QStringLiteral("These characters are not allowed here:\n    , \""));
    // Inserted text is taken or refused as a whole: "x,y" adds nothing, not even its allowed
    // letters, so the field does not become "abcxy".
    edit->insert(QStringLiteral("x,y"));  // pasted text
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
  }
  BalloonTip->Close();
  dialog.MagnEd->clear();
  QTest::keyClicks(dialog.MagnEd, "1,5\"");
  EXPECT_EQ(dialog.MagnEd->text(), QStringLiteral("1,5"));
  EXPECT_TRUE(TipShown().isEmpty()) << "a quote in the magnification is dropped silently";
  EXPECT_EQ(dialog.NameEd->maxLength(), 30);
  EXPECT_EQ(dialog.DOBEd->maxLength(), 20);
  EXPECT_EQ(dialog.DateTakenEd->maxLength(), 12);
  EXPECT_EQ(dialog.CommentsEd->maxLength(), 30);
}

// A tip at a field closes when the dialog moves (its size is fixed by its layout) and
// when the program is switched away from.
TEST_F(PropertyDialogTest, PatientTipClosesWhenTheDialogMovesOrTheProgramIsLeft)
{
  TPatientPropDlg dialog;
  dialog.Options = TPatientPropDlg::ppOfferDataset;
  Open(dialog);
  // The refused comma is merely the quickest way to bring up a tip at a field.
  QTest::keyClicks(dialog.NameEd, ",");
  ASSERT_EQ(TipTitle(), QStringLiteral("Character not valid"));
  // The window system reports a move later, so the closing of the tip has to be waited for.
  dialog.move(dialog.pos() + QPoint(40, 30));
  EXPECT_TRUE(QTest::qWaitFor([] { return TipShown().isEmpty(); }));

  QTest::keyClicks(dialog.NameEd, ",");
  ASSERT_EQ(TipTitle(), QStringLiteral("Character not valid"));
  // Emitting the signal by hand stands for switching to another program, without the test really
  // losing the focus. The handler runs during the emit, so no wait is needed.
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_TRUE(TipShown().isEmpty());
}

// OK stops at the first check that fails. Each part below makes one check fail while the others
// would pass, so the tip or question that appears belongs to that check alone.
TEST_F(PropertyDialogTest, PatientOkChecksDatesMagnificationAndIdentityInOrder)
{
  TPatientPropDlg dialog;
  std::vector<QString> asked;
  bool answerYes = false;
  // Questions and messages go into one list, so a single comparison shows both which came and that
  // no other did. The answer stays No throughout.
  dialog.askYesNo = [&](const QString& title, const QString&) {
    asked.push_back(title);
    return answerYes;
  };
  dialog.showMessage = [&](const QString& text) { asked.push_back(text); };
  dialog.Options = TPatientPropDlg::ppOfferDataset;
  Open(dialog);
  dialog.CreateDatasetCB->setChecked(true);
  dialog.IDEd->setText(QStringLiteral("7"));
  dialog.DOBEd->setText(Date(2001, 3, 4));
  dialog.DateTakenEd->setText(Date(2011, 3, 4));

  struct Case {
    const char* magnification;
    bool accepted;
  };
  // Both limits belong to the range: 1000 and -1000 pass, 1000.5 and -1000.5 do not. Text that is
  // no number gets the same tip as a number out of range.
  for (const Case& c : {Case{"1000.5", false}, Case{"abc", false}, Case{"-1000.5", false},
                        Case{"1000", true}, Case{"-1000", true}, Case{"12.5", true}}) {
    SCOPED_TRACE(c.magnification);
    // The result of the round before would otherwise remain, and a refused OK would still read as
    // accepted.
    dialog.setResult(0);
    BalloonTip->Close();
    dialog.MagnEd->setText(QString::fromLatin1(c.magnification));
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(BalloonTip->ti.hwnd, dialog.MagnEd);
      EXPECT_EQ(TipTitle(), QStringLiteral("Entry is not valid"));
      EXPECT_EQ(TipShown(), QStringLiteral("Magnification must range from -1000 to 1000"));
    }
    // Accepting hides the dialog, so it has to be shown again for the next round.
    if (c.accepted) dialog.show();
  }
  // A wrong magnification is reported by the tip alone, without a question or message.
  EXPECT_TRUE(asked.empty());

  // Without the dataset the magnification is not looked at.
  dialog.setResult(0);
  // The same text was refused above while the box was checked.
  dialog.MagnEd->setText(QStringLiteral("abc"));
  dialog.CreateDatasetCB->setChecked(false);
  dialog.OKBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  dialog.show();

  // A birth after the date taken asks once; No keeps the dialog open.
  dialog.CreateDatasetCB->setChecked(true);
  dialog.MagnEd->setText(QStringLiteral("0"));
  dialog.DOBEd->setText(Date(2012, 1, 1));
  dialog.setResult(0);
  dialog.OKBtn->click();
  EXPECT_EQ(asked,
            std::vector<QString>{QStringLiteral("Date taken is earlier than date of birth")});
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.isVisible());

  // Dates that are none: the tip at the field concerned.
  for (QLineEdit* edit : {dialog.DOBEd, dialog.DateTakenEd}) {
    // Both dates are made valid again in each round, so only the field under test is wrong.
    // "31.31.31" is no date in any order of day, month and year, since there is no month 31.
    dialog.DOBEd->setText(Date(2001, 3, 4));
    dialog.DateTakenEd->setText(Date(2011, 3, 4));
    edit->setText(QStringLiteral("31.31.31"));
    BalloonTip->Close();
    dialog.OKBtn->click();
    EXPECT_EQ(BalloonTip->ti.hwnd, edit);
    EXPECT_EQ(TipTitle(), QStringLiteral("Incorrect date format"));
    EXPECT_EQ(TipShown(),
              QStringLiteral("For example: today should be: ") + UserShortDate(::Date()));
  }

  // Blank ID and name (blanks only count as blank).
  asked.clear();
  dialog.DOBEd->setText(Date(2001, 3, 4));
  dialog.DateTakenEd->setText(Date(2011, 3, 4));
  // Spaces in the ID field and nothing in the name must count as neither being given. This comes
  // as a message, not as a tip.
  dialog.IDEd->setText(QStringLiteral("  "));
  dialog.NameEd->setText(QString());
  dialog.OKBtn->click();
  EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("An ID or Name is required")});
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  // The ID still holds only spaces: one of the two fields is enough.
  dialog.NameEd->setText(QStringLiteral("Smith"));
  dialog.OKBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // No step above picks a template, so this is the one the dialog selected by itself. The name is
  // handed on without the mark that the list adds to twins.
  EXPECT_EQ(dialog.theType.templateName, "Lateral ceph");
}

TEST_F(PropertyDialogTest, NewPatientDefaultsFollowRemember)
{
  // While defaults are remembered, they only go into fields that are empty on showing: the ID is
  // taken from here, but the typed name and comments stay.
  RadiographSettings.defaultID = "id0";
  RadiographSettings.defaultComments = "plain";
  RadiographSettings.defaultSex = false;
  TPatientPropDlg dialog;
  dialog.defaultFile = [] { return std::string("/data/Sample.xml"); };
  dialog.NameEd->setText(QStringLiteral("Typed"));
  dialog.CommentsEd->setText(QStringLiteral("kept"));
  Open(dialog);
  EXPECT_EQ(dialog.IDEd->text(), QStringLiteral("id0"));
  EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("Typed"));
  EXPECT_EQ(dialog.DOBEd->text(), Date(2000, 1, 1));
  EXPECT_EQ(dialog.FileNameEd->text(), QStringLiteral("/data/Sample.xml"));
  EXPECT_EQ(dialog.CommentsEd->text(), QStringLiteral("kept"));
  // A defaultSex of false selects male, as the end of this test shows. Female being checked here
  // means the default was not applied.
  EXPECT_TRUE(dialog.RBFemale->isChecked()) << "remembered use keeps the sex";
  EXPECT_FALSE(dialog.CreateDatasetCB->isVisible());
  dialog.hide();

  // The same dialog is shown again with its fields still filled. Without remembering, the defaults
  // replace those texts, so "Typed" becomes "New patient" and "kept" becomes "plain".
  RadiographSettings.defaultRemember = false;
  Open(dialog);
  EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("New patient"));
  EXPECT_EQ(dialog.CommentsEd->text(), QStringLiteral("plain"));
  EXPECT_TRUE(dialog.RBMale->isChecked());
}

// Entering the button puts the defaults into the fields, and leaving it brings back what was
// there. A click in between makes the defaults stay, and leaving then only takes off the bold
// type.
TEST_F(PropertyDialogTest, DefaultsPreviewShowsDefaultsInBoldUntilLeftAndClickKeepsThem)
{
  TPatientPropDlg dialog;
  dialog.Options = TPatientPropDlg::ppEditPatient;
  dialog.NameEd->setText(QStringLiteral("Typed"));
  dialog.RBMale->setChecked(true);
  Open(dialog);
  Hover(dialog.DefBut);
  EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("New patient"));
  EXPECT_TRUE(dialog.NameEd->font().bold());
  // The settings were reset and not changed here, so female is the default sex. Male was chosen
  // above to make the preview visible on the radio buttons too.
  EXPECT_TRUE(dialog.RBFemale->isChecked());
  Unhover(dialog.DefBut);
  EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("Typed"));
  EXPECT_FALSE(dialog.NameEd->font().bold());
  EXPECT_TRUE(dialog.RBMale->isChecked());
  Hover(dialog.DefBut);
  QTest::mouseClick(dialog.DefBut, Qt::LeftButton);
  Unhover(dialog.DefBut);
  EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("New patient"));
  EXPECT_FALSE(dialog.NameEd->font().bold());
  dialog.hide();

  // A template patient's identity and defaults cannot be changed: hovering the disabled
  // button shows no defaults.
  dialog.Options |= TPatientPropDlg::ppTemplatePatient;
  // Hover still requires that the pointer is registered on the disabled button, so an unchanged
  // name shows that the dialog held back the preview, not that the pointer missed.
  dialog.NameEd->setText(QStringLiteral("Typed"));
  Open(dialog);
  Hover(dialog.DefBut);
  EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("Typed"));
  EXPECT_FALSE(dialog.NameEd->font().bold());
  Unhover(dialog.DefBut);
}

TEST_F(PropertyDialogTest, FileForSavingStartsInTheFolderOfTheShownFile)
{
  TPatientPropDlg dialog;
  std::vector<QString> startFolders;
  QString chosen;
  // An empty return value stands for a cancelled choice, which is what chosen holds until a path
  // is assigned.
  dialog.chooseFile = [&](const QString& folder) {
    startFolders.push_back(folder);
    return chosen;
  };
  // A new patient's default file may lie elsewhere: the chooser starts in the
  // default patient-file folder.
  dialog.defaultFile = [] { return std::string("/elsewhere/Sample.xml"); };
  // The fixture does not look after this folder setting, so the test puts it back itself.
  const std::string savedDataPath = DataFilePath;
  DataFilePath = "/data";
  dialog.Options = TPatientPropDlg::ppEditPatient;
  dialog.FileNameEd->setText(QStringLiteral("/clinic/2024/patients.xml"));
  Open(dialog);
  chosen = QStringLiteral("/clinic/other.xml");
  dialog.ButFile->click();
  EXPECT_EQ(dialog.FileNameEd->text(), chosen);
  // With the cursor at the end, the file name stays in view when the path is wider than the field.
  EXPECT_EQ(dialog.FileNameEd->cursorPosition(), chosen.size());
  chosen.clear();
  // With no file shown there is no folder to start from, so the chooser falls back to the default
  // folder, "/data".
  dialog.FileNameEd->clear();
  dialog.ButFile->click();
  EXPECT_EQ(dialog.FileNameEd->text(), QString()) << "a cancelled choice changes nothing";
  DataFilePath = savedDataPath;
  // "/elsewhere" must not turn up: defaultFile has no say in where the chooser starts.
  EXPECT_EQ(startFolders,
            (std::vector<QString>{QStringLiteral("/clinic/2024"), QStringLiteral("/data")}));
}

// The Help button and F1 open each property dialog's help topic.
TEST_F(PropertyDialogTest, PropertyDialogsHelpByButtonAndF1)
{
  const HelpTopics help;
  TPatientPropDlg patient;
  patient.Options = TPatientPropDlg::ppEditPatient;
  TXRayPropDlg dataset;
  TXRayType type;
  TXRProperties templateDialog;
  // The template dialog is given a template before it is shown, while the dataset dialog opens
  // here without patient or dataset.
  templateDialog.theXRType = &type;
  struct Case {
    TBaseForm* dialog;
    QPushButton* helpBut;
    int32_t topic;
  };
  for (const Case& c : {Case{&patient, patient.HelpBut, 213}, Case{&dataset, dataset.HelpBut, 121},
                        Case{&templateDialog, templateDialog.HelpBut, 126}}) {
    SCOPED_TRACE(c.topic);
    Open(*c.dialog);
    // F1 is sent as a key press, so the dialog is first made the active window, as it would be for
    // a user.
    c.dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
    c.helpBut->click();
    QTest::keyClick(c.dialog, Qt::Key_F1);
    c.dialog->hide();
  }
  // Each topic comes twice in a row, first from the button and then from F1, in the order of the
  // cases.
  EXPECT_EQ(help.topics, (std::vector<int32_t>{213, 213, 121, 121, 126, 126}));
}

TEST_F(PropertyDialogTest, TemplatePatientKeepsItsIdentityAndStartsInTheBirthDate)
{
  TPatientPropDlg dialog;
  dialog.Options = TPatientPropDlg::ppEditPatient | TPatientPropDlg::ppTemplatePatient;
  Open(dialog);
  // The list type is written out because the widgets are of different classes, from which the
  // compiler cannot deduce a common element type.
  for (QWidget* w :
       std::initializer_list<QWidget*>{dialog.IDEd, dialog.NameEd, dialog.DefBut, dialog.ButFile})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // ID and name come first but are disabled, so the focus moves on to the first field that can be
  // edited.
  EXPECT_EQ(dialog.focusWidget(), dialog.DOBEd);
  EXPECT_FALSE(dialog.RadiographDataGB->isVisible());
}

TEST_F(PropertyDialogTest, TemplateListSortsByNameAndMarksTwinsWithTheirFiles)
{
  RadiographSettings.defaultType = "Lateral ceph";
  TPatientPropDlg dialog;
  dialog.Options = TPatientPropDlg::ppOfferDataset;
  Open(dialog);
  TTemplateNamesCombo& combo = *dialog.TypeNamesCB;
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.ItemName(0), QStringLiteral("Frontal"));
  // The mark » is added to both names, because neither of the twins is the proper one.
  EXPECT_EQ(combo.ItemName(1), QStringLiteral("Lateral ceph \u00bb"));
  EXPECT_EQ(combo.ItemName(2), QStringLiteral("Lateral ceph \u00bb"));
  // Which twin comes first is left open; the list only has to keep their files apart.
  EXPECT_NE(combo.ItemFile(1), combo.ItemFile(2));
  EXPECT_EQ(combo.ItemFile(0), QStringLiteral("frontal.qxr"));
  // The default is stored as the plain name and still finds the marked entry.
  EXPECT_EQ(combo.ItemName(combo.currentIndex()), QStringLiteral("Lateral ceph \u00bb"));
  EXPECT_FALSE(combo.grab().isNull());
  combo.showPopup();
  const QFontMetrics metrics(combo.font());
  // The longest name with three dashes as a gap, the longest file name and 10 pixels of margin
  // must fit side by side.
  EXPECT_GE(combo.view()->minimumWidth(),
            metrics.horizontalAdvance(QStringLiteral("Lateral ceph---")) +
                metrics.horizontalAdvance(QStringLiteral("b_lateral.qxr")) + 10)
      << "the drop-down leaves room for the names and their files";
  combo.hidePopup();

  // The chosen file is what OK hands on; with no default installed the first is chosen.
  dialog.CreateDatasetCB->setChecked(true);
  dialog.NameEd->setText(QStringLiteral("A"));
  combo.setCurrentIndex(2);
  // Read before OK is clicked, because OK empties the list and the entry would be gone.
  const std::string chosenFile = templates_.File(combo.ItemFile(2).toStdString());
  dialog.OKBtn->click();
  EXPECT_EQ(dialog.theType.templateName, "Lateral ceph");
  EXPECT_EQ(dialog.theType.fileName, chosenFile);
  EXPECT_EQ(combo.count(), 0) << "the list is emptied on OK";

  // Showing the dialog again fills the list anew, here with a default that matches no entry.
  RadiographSettings.defaultType = "Not installed";
  Open(dialog);
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(PropertyDialogTest, DatasetDialogShowsTheDatasetAndFlagsAMissingTemplate)
{
  AgeFormatMode = 0;
  TQXPatient patient;
  patient.DateOfBirth = EncodeDate(2000, 1, 1);
  auto* dataset = static_cast<TXRay*>(patient.AddChild(&NewRecord<TXRay>));
  TXRayType gone;
  gone.name = "Lateral ceph";
  // This file is never written to the folder, so the list cannot contain the dataset's template.
  gone.FileName = templates_.File("deleted.qxr");
  dataset->xRType = &gone;
  dataset->DateTaken = EncodeDate(2010, 7, 1);
  dataset->Comments = "first";

  TXRayPropDlg dialog;
  std::vector<QString> shown;
  dialog.showMessage = [&](const QString& title, const QString&) { shown.push_back(title); };
  dialog.thePat = &patient;
  dialog.theXRay = dataset;
  struct Case {
    double magnification;
    const char* shown;
  };
  // The number is shown with at most two decimals and without trailing zeros: 12.345 becomes
  // "12.35" and 10 stays "10".
  for (const Case& c : {Case{12.5, "12.5"}, Case{10, "10"}, Case{12.345, "12.35"}}) {
    dataset->Magn = c.magnification;
    Open(dialog);
    EXPECT_EQ(dialog.MagnEd->text(), QString::fromLatin1(c.shown));
    dialog.hide();
  }
  Open(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Properties"));
  // No entry is selected rather than a wrong one, and the list is disabled because an existing
  // dataset keeps its template.
  EXPECT_EQ(dialog.TypeNamesCB->currentIndex(), -1);
  EXPECT_FALSE(dialog.TypeNamesCB->isEnabled());
  EXPECT_TRUE(dialog.WarningIm->isVisible());
  dialog.WarningIm->click();
  EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("Template not found")});
  EXPECT_EQ(dialog.DateTakenEd->text(), Date(2010, 7, 1));
  EXPECT_EQ(dialog.CommentsEd->text(), QStringLiteral("first"));

  // 3834 days = 10.497 years of 365.2425 days: 10 years and 5.96 months, shown "10:6".
  EXPECT_EQ(dialog.AgeAtObjLbl->text(), QStringLiteral("Age on this date: 10:6"));
  // The age follows each change of the text, and a text that is no date leaves the space after the
  // colon empty.
  dialog.DateTakenEd->setText(QStringLiteral("no date"));
  EXPECT_EQ(dialog.AgeAtObjLbl->text(), QStringLiteral("Age on this date: "));
  // 2000 was a leap year, so this is 366 days: 366 / 365.2425 = 1.002 years, shown as "1:0".
  dialog.DateTakenEd->setText(Date(2001, 1, 1));
  EXPECT_EQ(dialog.AgeAtObjLbl->text(), QStringLiteral("Age on this date: 1:0"));

  dialog.OKBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // OK hands on no template for this dataset, so both parts of theType stay empty, and the missing
  // template does not keep the dialog from closing.
  EXPECT_TRUE(dialog.theType.templateName.empty());
  EXPECT_TRUE(dialog.theType.fileName.empty());
  // The type is declared after the patient and so is destroyed before it. Removing the dataset
  // here keeps it from outliving the type that its xRType points to.
  patient.DeleteChildbyRef(dataset);
}

// The template of the dataset is found by its name (exact case) and its file (any case).
TEST_F(PropertyDialogTest, DatasetDialogSelectsTheTemplateOfTheDataset)
{
  TQXPatient patient;
  auto* dataset = static_cast<TXRay*>(patient.AddChild(&NewRecord<TXRay>));
  TXRayType type;
  dataset->xRType = &type;
  TXRayPropDlg dialog;
  dialog.thePat = &patient;
  dialog.theXRay = dataset;
  struct Case {
    const char* name;
    const char* file;
    const char* selectedFile;  // nullptr: none selected, the warning shown
  };
  // Both name and file must fit. The third case fails by the case of its name alone; in the
  // fourth, name and file each exist but belong to different templates.
  for (const Case& c : {Case{"Lateral ceph", "b_lateral.qxr", "b_lateral.qxr"},
                        Case{"Lateral ceph", "A_LATERAL.QXR", "a_lateral.qxr"},
                        Case{"lateral ceph", "a_lateral.qxr", nullptr},
                        Case{"Frontal", "b_lateral.qxr", nullptr}}) {
    SCOPED_TRACE(std::string(c.name) + " " + c.file);
    // The dataset points to this one type object, so changing it in place gives the next showing
    // another template to look for.
    type.name = c.name;
    type.FileName = templates_.File(c.file);
    Open(dialog);
    const int index = dialog.TypeNamesCB->currentIndex();
    if (c.selectedFile) {
      EXPECT_EQ(dialog.TypeNamesCB->ItemFile(index), QLatin1String(c.selectedFile));
      EXPECT_FALSE(dialog.WarningIm->isVisible());
    } else {
      EXPECT_EQ(index, -1);
      EXPECT_TRUE(dialog.WarningIm->isVisible());
    }
    dialog.hide();
  }
  patient.DeleteChildbyRef(dataset);
}

// A new dataset takes the defaults into empty fields while they are remembered, into
// all three otherwise; keeping the defaults with the button shows the age on their date.
TEST_F(PropertyDialogTest, NewDatasetDefaultsFollowRememberAndShowTheirAge)
{
  AgeFormatMode = 0;
  RadiographSettings.defaultDateTaken = Date(2010, 1, 1).toStdString();
  RadiographSettings.defaultMagnification = "8";
  RadiographSettings.defaultComments = "plain";
  TQXPatient patient;
  patient.DateOfBirth = EncodeDate(2000, 1, 1);
  TXRayPropDlg dialog;
  // Leaving theXRay unset makes this a dialog for a new dataset; the patient is still needed for
  // the birth date behind the age.
  dialog.thePat = &patient;
  // Date and comments are filled before showing and only the magnification is empty, so it alone
  // takes its default, 8.
  dialog.DateTakenEd->setText(Date(2005, 1, 1));
  dialog.CommentsEd->setText(QStringLiteral("kept"));
  Open(dialog);
  EXPECT_EQ(dialog.DateTakenEd->text(), Date(2005, 1, 1));
  EXPECT_EQ(dialog.MagnEd->text(), QStringLiteral("8"));
  EXPECT_EQ(dialog.CommentsEd->text(), QStringLiteral("kept"));
  EXPECT_EQ(dialog.AgeAtObjLbl->text(), QStringLiteral("Age on this date: 5:0"));

  dialog.DateTakenEd->setText(Date(2001, 1, 1));
  Hover(dialog.DefBut);
  EXPECT_EQ(dialog.CommentsEd->text(), QStringLiteral("plain"));
  // The magnification reads "8" with and without the preview, so only the bold type shows that the
  // default is on display.
  EXPECT_TRUE(dialog.MagnEd->font().bold());
  Unhover(dialog.DefBut);
  EXPECT_EQ(dialog.CommentsEd->text(), QStringLiteral("kept"));
  EXPECT_EQ(dialog.DateTakenEd->text(), Date(2001, 1, 1));
  EXPECT_FALSE(dialog.MagnEd->font().bold());
  Hover(dialog.DefBut);
  QTest::mouseClick(dialog.DefBut, Qt::LeftButton);
  Unhover(dialog.DefBut);
  EXPECT_EQ(dialog.DateTakenEd->text(), Date(2010, 1, 1));
  // The age must follow a date that the button put in, not just one that was typed: 3653 days /
  // 365.2425 = 10.002 years, shown as "10:0".
  EXPECT_EQ(dialog.AgeAtObjLbl->text(), QStringLiteral("Age on this date: 10:0"));
  dialog.hide();

  RadiographSettings.defaultRemember = false;
  dialog.MagnEd->setText(QStringLiteral("3"));
  dialog.CommentsEd->setText(QStringLiteral("kept"));
  Open(dialog);
  EXPECT_EQ(dialog.DateTakenEd->text(), Date(2010, 1, 1));
  EXPECT_EQ(dialog.MagnEd->text(), QStringLiteral("8"));
  EXPECT_EQ(dialog.CommentsEd->text(), QStringLiteral("plain"));
}

TEST_F(PropertyDialogTest, DatasetDialogAsksBeforeADateTakenBeforeBirth)
{
  TQXPatient patient;
  patient.DateOfBirth = EncodeDate(2000, 1, 1);
  TXRayPropDlg dialog;
  int asked = 0;
  dialog.askYesNo = [&](const QString& title, const QString& text) {
    EXPECT_EQ(title, QStringLiteral("Date taken is earlier than date of birth"));
    EXPECT_EQ(text, QStringLiteral("Are you sure?"));
    ++asked;
    return false;
  };
  dialog.thePat = &patient;
  Open(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Dataset"));
  EXPECT_TRUE(dialog.TypeNamesCB->isEnabled());
  // One day before the birth is enough to bring up the question, and answering No keeps the dialog
  // from being accepted.
  dialog.DateTakenEd->setText(Date(1999, 12, 31));
  dialog.MagnEd->setText(QStringLiteral("0"));
  dialog.OKBtn->click();
  EXPECT_EQ(asked, 1);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // Now the date is in order and the magnification is not, so the tip appears without a second
  // question.
  dialog.MagnEd->setText(QStringLiteral("2000"));
  dialog.DateTakenEd->setText(Date(2000, 1, 2));
  dialog.OKBtn->click();
  EXPECT_EQ(TipShown(), QStringLiteral("Magnification must range from -1000 to 1000"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  // The day of birth itself asks nothing, whatever time of that day the birth carries.
  BalloonTip->Close();
  // As plain numbers, the date taken, at midnight, lies before a birth at 18:00 that day. Only a
  // comparison of whole days lets it pass without a question.
  patient.DateOfBirth = EncodeDate(2000, 1, 1) + EncodeTime(18, 0, 0, 0);
  dialog.MagnEd->setText(QStringLiteral("0"));
  dialog.DateTakenEd->setText(Date(2000, 1, 1));
  dialog.OKBtn->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PropertyDialogTest, TemplateDialogFiltersTheNameAndLoadsPicturesByType)
{
  const std::string data = std::string(MORVANE_TEST_DATA) + "/app/panels/";
  TXRayType type;
  type.name = "Ceph";
  {
    // An untouched template brings a picture 32 pixels wide of its own, unlike the one below,
    // whose picture is emptied on purpose.
    TXRayType fresh;
    TXRProperties shown;
    shown.theXRType = &fresh;
    Open(shown);
    EXPECT_EQ(shown.ImagePict->pixmap().width(), 32) << "a new template shows its own picture";
    shown.close();
  }
  type.SetIconData({}, false);  // a template without a picture
  // The fixture does not restore this folder, so the test does so after the last picture is
  // chosen.
  const std::string savedIcons = TemplateIconsFolder;
  TemplateIconsFolder = data + "icons/";
  TXRProperties dialog;
  std::vector<QString> errors;
  dialog.showError = [&](const QString& text) { errors.push_back(text); };
  QString chosen;
  std::vector<QString> startFolders;
  dialog.choosePicture = [&](const QString& start) {
    startFolders.push_back(start);
    return chosen;
  };
  dialog.theXRType = &type;
  Open(dialog);
  EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("Ceph"));
  EXPECT_TRUE(dialog.ImagePict->pixmap().isNull()) << "no picture: an empty image area";
  QTest::keyClicks(dialog.NameEd, ",\"");
  EXPECT_EQ(dialog.NameEd->text(), QStringLiteral("Ceph"));
  EXPECT_EQ(TipTitle(), QStringLiteral("Template name cannot contain the following characters:"));
  EXPECT_EQ(TipShown(), QStringLiteral("        , \""));
  EXPECT_EQ(dialog.NameEd->maxLength(), 20);

  struct Case {
    const char* file;
    bool loads;
    bool isIcon;
  };
  // The order matters: the damaged icon comes after a bitmap, so a dialog that switched ImageType
  // before loading succeeded would be caught with true instead of false.
  for (const Case& c : {Case{"blue16.ico", true, true}, Case{"red16.bmp", true, false},
                        Case{"damaged.ico", false, true}}) {
    SCOPED_TRACE(c.file);
    errors.clear();
    chosen = QString::fromStdString(data + c.file);
    dialog.ImageBut->click();
    if (c.loads) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(dialog.ImageType, c.isIcon);
      EXPECT_EQ(dialog.ImagePict->pixmap().width(), 16);
    } else {
      EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("Error loading file ") + chosen});
      EXPECT_FALSE(dialog.ImageType) << "the bitmap chosen before stays";
      EXPECT_FALSE(dialog.ImagePict->pixmap().isNull());
    }
  }
  // The start folder is the same all three times, although the chosen files lie one level above
  // it: the dialog does not move on to the folder of the last choice.
  EXPECT_EQ(startFolders, std::vector<QString>(3, QString::fromStdString(data + "icons/")))
      << "the picture dialog starts in the template icons folder";
  TemplateIconsFolder = savedIcons;
  dialog.close();

  // A stored picture that does not show is not lost by renaming the template.
  const std::vector<uint8_t> unreadable = {'B', 'M', 1, 2, 3};
  // The bytes begin like a bitmap but end far too early to be one, so the image area stays empty
  // while the data itself is still there.
  type.SetIconData(unreadable, false);
  Open(dialog);
  EXPECT_TRUE(dialog.ImagePict->pixmap().isNull());
  QTest::keyClicks(dialog.NameEd, "2");
  dialog.OKBut->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // OK hands on the stored bytes as they were, not something made from the empty image area.
  EXPECT_EQ(dialog.ImageData, unreadable);
  EXPECT_FALSE(dialog.ImageType);
}

// Texts read from a file that are longer than what may be typed into their field are shown
// whole and kept on OK; typing cannot lengthen them.
TEST_F(PropertyDialogTest, StoredTextsLongerThanTheTypingLimitStayWhole)
{
  // Each text is longer than its field lets a user type, for instance 35 characters in a name
  // field limited to 30. A line edit cuts text at its maximum length, so the dialog has to raise
  // that limit before filling the field.
  const QString name35(35, QLatin1Char('n'));
  const QString comments40(40, QLatin1Char('c'));
  const QString template25(25, QLatin1Char('t'));

  TQXPatient patient;
  patient.SetName(name35.toStdString());
  patient.DateOfBirth = EncodeDate(2000, 1, 1);
  TPatientPropDlg patientDialog;
  QString shownName;
  // PatientProperties returns only when its dialog is closed, so the input is queued beforehand
  // and runs inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    shownName = patientDialog.NameEd->text();
    // This key must change nothing: the raised limit makes room for the stored text but not for
    // one more character.
    QTest::keyClicks(patientDialog.NameEd, "x");
    patientDialog.OKBtn->click();
  });
  ASSERT_TRUE(PatientProperties(patientDialog, patient));
  EXPECT_EQ(shownName, name35);
  EXPECT_EQ(patient.GetName(), name35.toStdString());
  patient.SetName("Short");
  // The second run only has to show the dialog with a short name, so it is cancelled at once and
  // its return value is not used.
  QTimer::singleShot(0, [&] { patientDialog.reject(); });
  PatientProperties(patientDialog, patient);
  EXPECT_EQ(patientDialog.NameEd->maxLength(), 30) << "a short text brings the limit back";

  auto* dataset = static_cast<TXRay*>(patient.AddChild(&NewRecord<TXRay>));
  dataset->DateTaken = EncodeDate(2010, 7, 1);
  dataset->Comments = comments40.toStdString();
  TXRayPropDlg datasetDialog;
  datasetDialog.thePat = &patient;
  datasetDialog.theXRay = dataset;
  Open(datasetDialog);
  QTest::keyClicks(datasetDialog.CommentsEd, "x");
  datasetDialog.OKBtn->click();
  EXPECT_EQ(datasetDialog.result(), QDialog::Accepted);
  EXPECT_EQ(datasetDialog.CommentsEd->text(), comments40);
  patient.DeleteChildbyRef(dataset);

  TXRayType type;
  type.name = template25.toStdString();
  TXRProperties templateDialog;
  templateDialog.theXRType = &type;
  Open(templateDialog);
  QTest::keyClicks(templateDialog.NameEd, "x");
  templateDialog.OKBut->click();
  EXPECT_EQ(templateDialog.result(), QDialog::Accepted);
  EXPECT_EQ(templateDialog.NameEd->text(), template25);
}

}  // namespace
