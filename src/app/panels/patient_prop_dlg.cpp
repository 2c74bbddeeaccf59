/*
 * Builds the patient properties dialog, fills it with default values or with those of an existing
 * patient, and checks the input on OK. The caller sets Options before showing the dialog, because
 * FormShow reads them to decide which parts appear and whether defaults are put in. OKBtnClick
 * only checks the input and keeps the chosen template in theType; PatientProperties, which edits
 * an existing patient, copies the fields back after the dialog was accepted. Questions, messages
 * and the file choice go through function members that the constructor sets.
 */
#include "app/panels/patient_prop_dlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/commands/template_names_combo.h"
#include "app/settings/settings_values.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/date_text.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"

namespace {

// The line break is \r\n here; FormShow turns it into \n for the label.
const ResourceString SObjectNotice{
    "patient_prop_dlg.SObjectNotice",
    "You need to create a Patient to hold the object you are loading.\r\nObjects cannot exist "
    "by themselves."};
const ResourceString SDateOrder{"patient_prop_dlg.SDateOrder",
                                "Date taken is earlier than date of birth"};
const ResourceString SAreYouSure{"patient_prop_dlg.SAreYouSure", "Are you sure?"};
const ResourceString SIdOrName{"patient_prop_dlg.SIdOrName", "An ID or Name is required"};
const ResourceString SPatientsFilter{
    "patient_prop_dlg.SPatientsFilter",
    "Patients (*.xml *.csv);;Patients (*.xml);;Datasets (old format) (*.csv);;All files (*)"};

constexpr int32_t kPatientPropDlgHelpContext = 213;

QString Text(const ResourceString& text)
{
  return QString::fromStdString(text.str());
}

// A maxLength of 0 leaves the edit without a typing limit, as for the ID, the file name and the
// magnification.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 0)
{
  auto* edit = Named(new QLineEdit(parent), name);
  if (maxLength > 0) LimitTyping(edit, maxLength);
  return edit;
}

void AddRow(QFormLayout* form, const char* caption, QLineEdit* edit)
{
  // The buddy makes the letter after the & in the caption a shortcut that moves the focus to the
  // edit.
  auto* label = new QLabel(QString::fromUtf8(caption));
  label->setBuddy(edit);
  form->addRow(label, edit);
}

}  // namespace

TPatientPropDlg::TPatientPropDlg(QWidget* owner) : TPropertyDialog(owner)
{
  setObjectName(QStringLiteral("PatientPropDlg"));
  setWindowTitle(QStringLiteral("Patient Properties"));
  // Only the Yes button gives true; closing the message in another way counts as No.
  askYesNo = [this](const QString& title, const QString& text) {
    return ShowTaskMessage(this, title, text, tdiNone, tcbYes | tcbNo, tcbYes) == mrYes;
  };
  showMessage = [this](const QString& text) {
    ShowTaskMessage(this, text, QString(), tdiNone, tcbClose, tcbClose);
  };
  // AnyFile lets the user name a file that does not exist yet, which a file for saving needs. A
  // name typed without an extension gets xml, and cancelling returns an empty string.
  chooseFile = [this](const QString& startFolder) {
    QFileDialog dialog(this, QStringLiteral("Open"), startFolder, Text(SPatientsFilter));
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setFileMode(QFileDialog::AnyFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  // Reads the setting at each call, so a default changed after the dialog was made is still picked
  // up.
  defaultFile = [] { return RadiographSettings.defaultFile; };
  BuildControls();
  AddHelpKey(this, kPatientPropDlgHelpContext);
}

TPatientPropDlg::~TPatientPropDlg() = default;

void TPatientPropDlg::BuildControls()
{
  auto* layout = new QVBoxLayout(this);
  PatientDataGB = Named(new QGroupBox(QStringLiteral("Patient data"), this), "PatientDataGB");
  auto* patientForm = new QFormLayout(PatientDataGB);
  IDEd = Edit(PatientDataGB, "IDEd");
  NameEd = Edit(PatientDataGB, "NameEd", 30);
  DOBEd = Edit(PatientDataGB, "DOBEd", 20);
  AddRow(patientForm, "&ID:", IDEd);
  AddRow(patientForm, "&Name:", NameEd);
  AddRow(patientForm, "Date of &birth:", DOBEd);
  RBFemale = Named(new QRadioButton(QStringLiteral("&Female"), PatientDataGB), "RBFemale");
  RBMale = Named(new QRadioButton(QStringLiteral("&Male"), PatientDataGB), "RBMale");
  // One of the two buttons is checked from the start, so reading RBFemale alone is enough to know
  // the sex.
  RBFemale->setChecked(true);
  auto* sexRow = new QHBoxLayout;
  sexRow->addWidget(RBFemale);
  sexRow->addWidget(RBMale);
  patientForm->addRow(sexRow);
  ButFile = Named(new QPushButton(QStringLiteral("File for Saving..."), PatientDataGB), "ButFile");
  ButFile->setToolTip(QStringLiteral("File where patient will be saved"));
  FileNameEd = Edit(PatientDataGB, "FileNameEd");
  // The path changes through the file button or from code, not by typing.
  FileNameEd->setReadOnly(true);
  patientForm->addRow(ButFile, FileNameEd);
  layout->addWidget(PatientDataGB);

  CreateDatasetCB =
      Named(new QCheckBox(QStringLiteral("Also create new Dataset:"), this), "CreateDatasetCB");
  layout->addWidget(CreateDatasetCB);
  RadiographDataGB = Named(new QGroupBox(QStringLiteral("Dataset"), this), "RadiographDataGB");
  auto* datasetForm = new QFormLayout(RadiographDataGB);
  TypeNamesCB = Named(new TTemplateNamesCombo(RadiographDataGB), "TypeNamesCB");
  auto* typeLabel = new QLabel(QStringLiteral("&Template:"));
  typeLabel->setBuddy(TypeNamesCB);
  datasetForm->addRow(typeLabel, TypeNamesCB);
  DateTakenEd = Edit(RadiographDataGB, "DateTakenEd", 12);
  MagnEd = Edit(RadiographDataGB, "MagnEd");
  CommentsEd = Edit(RadiographDataGB, "CommentsEd", 30);
  AddRow(datasetForm, "Date &taken:", DateTakenEd);
  AddRow(datasetForm, "Ma&gnification:", MagnEd);
  AddRow(datasetForm, "&Comments:", CommentsEd);
  layout->addWidget(RadiographDataGB);

  InfoPanel = Named(new QWidget(this), "InfoPanel");
  auto* infoLayout = new QVBoxLayout(InfoPanel);
  InfoLbl = Named(new QLabel(InfoPanel), "InfoLbl");
  InfoLbl->setWordWrap(true);
  infoLayout->addWidget(InfoLbl);
  layout->addWidget(InfoPanel);

  auto* buttons = Named(new QWidget(this), "PanelButtons");
  auto* buttonRow = new QHBoxLayout(buttons);
  DefBut = Named(new QPushButton(QStringLiteral("Fill with Def&aults"), buttons), "DefBut");
  DefBut->setToolTip(QStringLiteral("Click to set these default values"));
  OKBtn = Named(new QPushButton(QStringLiteral("OK"), buttons), "OKBtn");
  OKBtn->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), buttons), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), buttons), "HelpBut");
  buttonRow->addWidget(DefBut);
  buttonRow->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttonRow->addWidget(b);
  layout->addWidget(buttons);
  // Ties the dialog to the size its layout asks for, so it shrinks or grows when FormShow hides or
  // shows the notice and the dataset parts.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (QLineEdit* edit : {IDEd, NameEd, DOBEd, DateTakenEd, CommentsEd}) RefuseQuoteAndComma(edit);
  DropQuote(MagnEd);

  const TRadiographSettings& r = RadiographSettings;
  // The returned function keeps a reference to the setting, not a copy, so it gives the value
  // current when it is called. It must be given a member of the global settings, which outlives
  // the dialog; a temporary string would leave the reference dangling.
  auto setting = [](const std::string& value) { return [&value] { return Q(value); }; };
  Defaults = new TDefaultsPreview(DefBut,
                                  {{IDEd, setting(r.defaultID)},
                                   {NameEd, setting(r.defaultName)},
                                   {DOBEd, setting(r.defaultDOB)},
                                   {FileNameEd, [this] { return Q(defaultFile()); }},
                                   {DateTakenEd, setting(r.defaultDateTaken)},
                                   {MagnEd, setting(r.defaultMagnification)},
                                   {CommentsEd, setting(r.defaultComments)}},
                                  RBFemale, RBMale, [] { return RadiographSettings.defaultSex; });

  connect(OKBtn, &QPushButton::clicked, this, &TPatientPropDlg::OKBtnClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, &TPatientPropDlg::HelpButClick);
  connect(ButFile, &QPushButton::clicked, this, &TPatientPropDlg::ButFileClick);
  // toggled is emitted only when the state changes, so FormShow also calls the slot itself to
  // bring the group in line with an unchanged check box.
  connect(CreateDatasetCB, &QCheckBox::toggled, this, &TPatientPropDlg::CreateDatasetCBClick);
}

// The controls are filled and arranged before the base class handles the event. Whatever FormShow
// depends on, Options above all, has to be set before exec.
void TPatientPropDlg::showEvent(QShowEvent* event)
{
  FormShow();
  TPropertyDialog::showEvent(event);
}

void TPatientPropDlg::FormShow()
{
  // Listing the templates folder can take a moment.
  const TWaitCursor wait;
  const bool notice = Options & ppObjectNotice;
  InfoLbl->setText(notice
                       ? Text(SObjectNotice).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                       : QString());
  InfoPanel->setVisible(notice);

  // Without the offer the dataset group is disabled as well as hidden, because OKBtnClick goes by
  // its enabled state when it decides whether to read a template.
  const bool offer = Options & ppOfferDataset;
  if (offer) {
    TypeNamesCB->Fill(GetTemplates(), RadiographSettings.defaultType);
    CreateDatasetCBClick();
  } else {
    TypeNamesCB->ClearTemplates();
    RadiographDataGB->setEnabled(false);
  }
  CreateDatasetCB->setEnabled(offer);
  CreateDatasetCB->setVisible(offer);
  RadiographDataGB->setVisible(offer);

  // When a patient is edited, PatientProperties has filled the fields before exec, and the
  // defaults would overwrite them.
  if (!(Options & ppEditPatient)) PutDefaults();
  // With the cursor at the end, a path too long for the edit shows its file name rather than its
  // first folders.
  FileNameEd->setCursorPosition(FileNameEd->text().size());

  // A template patient keeps its name, ID and file; date of birth and sex stay editable. The focus
  // then goes to the date of birth, as a disabled ID edit can't take it.
  const bool fixed = Options & ppTemplatePatient;
  for (QWidget* control : {static_cast<QWidget*>(NameEd), static_cast<QWidget*>(IDEd),
                           static_cast<QWidget*>(DefBut), static_cast<QWidget*>(ButFile)})
    control->setEnabled(!fixed);
  (fixed ? DOBEd : IDEd)->setFocus();
}

// Without defaultRemember every field is overwritten. With it, text from the last use stays and
// only empty edits are filled: an ID of "12" is kept while an empty magnification gets its
// default.
void TPatientPropDlg::PutDefaults()
{
  const TRadiographSettings& r = RadiographSettings;
  const bool remember = r.defaultRemember;
  auto put = [remember](QLineEdit* edit, const std::string& value) {
    if (!remember || edit->text().isEmpty()) SetLimitedText(edit, Q(value));
  };
  put(FileNameEd, defaultFile());
  put(IDEd, r.defaultID);
  put(NameEd, r.defaultName);
  put(DOBEd, r.defaultDOB);
  put(DateTakenEd, r.defaultDateTaken);
  put(MagnEd, r.defaultMagnification);
  // Comments and sex are left as they are when remembering, even if the comments are empty.
  if (remember) return;
  SetLimitedText(CommentsEd, Q(r.defaultComments));
  (r.defaultSex ? RBFemale : RBMale)->setChecked(true);
}

void TPatientPropDlg::CreateDatasetCBClick()
{
  RadiographDataGB->setEnabled(CreateDatasetCB->isChecked());
}

void TPatientPropDlg::ButFileClick()
{
  // The folder of the shown file, else the default patient-file folder.
  const std::string current = FileNameEd->text().toStdString();
  // "data/a.xml" opens the chooser in "data". A bare file name has no parent, so the folder passed
  // on is then empty.
  const std::string folder =
      current.empty() ? DataFilePath : std::filesystem::path(current).parent_path().string();
  const QString chosen = chooseFile(Q(folder));
  // Cancelled: the file shown so far stays.
  if (chosen.isEmpty()) return;
  FileNameEd->setText(chosen);
  FileNameEd->setCursorPosition(chosen.size());
}

// Checks the fields one after another. The first failure returns without accept, so the dialog
// stays open with the input intact.
void TPatientPropDlg::OKBtnClick()
{
  TDateTime birth = 0;
  if (!TryParseDateText(DOBEd->text().toStdString(), birth)) {
    ShowDateFormatTip(DOBEd);
    return;
  }
  // The box can still be checked from an earlier use while it is hidden now, so both conditions
  // are needed before the dataset fields are checked.
  if (CreateDatasetCB->isChecked() && CreateDatasetCB->isVisible()) {
    TDateTime taken = 0;
    if (!TryParseDateText(DateTakenEd->text().toStdString(), taken)) {
      ShowDateFormatTip(DateTakenEd);
      return;
    }
    // Only a birth later than the date taken asks; the same day passes. Yes lets the unusual order
    // through, and the remaining checks still follow.
    if (birth > taken && !askYesNo(Text(SDateOrder), Text(SAreYouSure))) return;
    // The number itself is not used here; reading it only tests that the text is a valid
    // magnification.
    double magnification = 0;
    if (!ReadMagnification(MagnEd, magnification)) return;
  }
  // One of the two is enough, and blanks alone count as empty.
  if (NameEd->text().trimmed().isEmpty() && IDEd->text().trimmed().isEmpty()) {
    showMessage(Text(SIdOrName));
    return;
  }
  // The selection has to be read before the next line clears the list. The group is enabled only
  // when a dataset was offered and its box is checked; otherwise theType is left as it was.
  if (RadiographDataGB->isEnabled()) TypeNamesCB->SelectedEntry(theType);
  TypeNamesCB->ClearTemplates();
  // A tip from an earlier failed attempt may still be open.
  if (BalloonTip) BalloonTip->Close();
  accept();
}

void TPatientPropDlg::HelpButClick()
{
  MainServices().ShowHelpTopic(kPatientPropDlgHelpContext);
}

bool PatientProperties(TPatientPropDlg& dialog, TQXPatient& patient)
{
  // Assigned rather than added, so flags from an earlier use of the dialog, such as the dataset
  // offer, are dropped.
  dialog.Options = TPatientPropDlg::ppEditPatient;
  if (patient.isTemplate) dialog.Options |= TPatientPropDlg::ppTemplatePatient;
  dialog.IDEd->setText(Q(patient.GetID()));
  SetLimitedText(dialog.NameEd, Q(patient.GetName()));
  SetLimitedText(dialog.DOBEd, UserShortDate(patient.DateOfBirth));
  (patient.Sex ? dialog.RBFemale : dialog.RBMale)->setChecked(true);
  dialog.FileNameEd->setText(Q(patient.FileName));
  // Cancelling leaves the patient untouched, since the values have so far lived only in the
  // dialog.
  if (dialog.exec() != QDialog::Accepted) return false;
  // Setting the identity makes a new objects folder name: only when it changed.
  const std::string id = dialog.IDEd->text().toStdString();
  const std::string name = dialog.NameEd->text().toStdString();
  if (id != patient.GetID()) patient.SetID(id);
  if (name != patient.GetName()) patient.SetName(name);
  // The result can be ignored: OKBtnClick accepts the dialog only after this same text has parsed
  // as a date.
  TryParseDateText(dialog.DOBEd->text().toStdString(), patient.DateOfBirth);
  patient.Sex = dialog.RBFemale->isChecked();
  patient.FileName = dialog.FileNameEd->text().toStdString();
  // Runs after each accepted dialog, without comparing old and new values.
  patient.SetDirty(true, d_PatientChangedProp, "");
  return true;
}
