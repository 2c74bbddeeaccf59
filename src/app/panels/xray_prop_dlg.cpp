/*
 * Edits the properties of an existing dataset or collects those of a new one, depending on whether
 * theXRay is set. The caller sets theXRay and thePat before showing; FormShow then fills the
 * fields from the dataset or from the radiograph settings, and typing a date keeps the age line
 * current through UpdateAge. OK checks the entries, stores the chosen template in theType and
 * accepts. The date, magnification and comment are not written to the dataset here but stay as
 * text in their fields for the caller.
 */
#include "app/panels/xray_prop_dlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/commands/template_names_combo.h"
#include "app/settings/settings_values.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"
#include "math/text/age_format.h"

namespace {

const ResourceString SAgeOnDate{"xray_prop_dlg.SAgeOnDate", "Age on this date: %s"};
const ResourceString SNewDataset{"xray_prop_dlg.SNewDataset", "New Dataset"};
const ResourceString SProperties{"xray_prop_dlg.SProperties", "Properties"};
const ResourceString SXrayDateOrder{"xray_prop_dlg.SDateOrder",
                                "Date taken is earlier than date of birth"};
const ResourceString SXrayAreYouSure{"xray_prop_dlg.SAreYouSure", "Are you sure?"};
const ResourceString STemplateNotFound{"xray_prop_dlg.STemplateNotFound", "Template not found"};
const ResourceString STemplateMissing{
    "xray_prop_dlg.STemplateMissing",
    "The template file associated with this dataset could not be found.\r\nMake sure the "
    "Templates folder has been correctly set and no files have been deleted or renamed."};
const ResourceString SMagnHint{"xray_prop_dlg.SMagnHint",
                               "Magnification as a percentage value. A number from -1000 to "
                               "1000 without the % sign.\r\nEnter 0 (zero) for no magnification."};

constexpr int32_t kXrayPropDlgHelpContext = 121;

// Resource texts break lines with a carriage return and line feed, as STemplateMissing does; Qt
// texts need the line feed alone.
QString ResText(const ResourceString& text)
{
  return QString::fromStdString(text.str()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

// Spaces around the date are ignored. False means that the text is no date, and callers must not
// use the date then.
bool ReadDatasetDate(const QString& text, TDateTime& date)
{
  return TryParseDateTakenText(text.trimmed().toStdString(), date);
}

TXRayPropDlg::TXRayPropDlg(QWidget* owner) : TPropertyDialog(owner)
{
  setObjectName(QStringLiteral("XRayPropDlg"));
  setWindowTitle(QStringLiteral("Dataset"));
  // Any answer but Yes, closing the message included, counts as no.
  askYesNo = [this](const QString& title, const QString& text) {
    return ShowTaskMessage(this, title, text, tdiNone, tcbYes | tcbNo, tcbYes) == mrYes;
  };
  showMessage = [this](const QString& title, const QString& text) {
    ShowTaskMessage(this, title, text, tdiNone, tcbClose, tcbClose);
  };
  BuildControls();
  AddHelpKey(this, kXrayPropDlgHelpContext);
}

// Builds the controls once, for both uses of the dialog. What differs between a new and an
// existing dataset, such as the title and the warning button, is set by FormShow at each showing.
void TXRayPropDlg::BuildControls()
{
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  TypeNamesCB = Named(new TTemplateNamesCombo(this), "TypeNamesCB");
  WarningIm = Named(new QToolButton(this), "WarningIm");
  WarningIm->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
  WarningIm->setAutoRaise(true);
  WarningIm->setToolTip(ResText(STemplateNotFound));
  WarningIm->hide();
  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(TypeNamesCB, 1);
  typeRow->addWidget(WarningIm);
  auto* typeLabel = new QLabel(QStringLiteral("&Template:"));
  typeLabel->setBuddy(TypeNamesCB);
  form->addRow(typeLabel, typeRow);

  DateTakenEd = Named(new QLineEdit(this), "DateTakenEd");
  LimitTyping(DateTakenEd, 12);
  auto* dateLabel = new QLabel(QStringLiteral("&Date taken:"));
  dateLabel->setBuddy(DateTakenEd);
  form->addRow(dateLabel, DateTakenEd);
  AgeAtObjLbl = Named(new QLabel(this), "AgeAtObjLbl");
  form->addRow(QString(), AgeAtObjLbl);
  MagnEd = Named(new QLineEdit(this), "MagnEd");
  MagnEd->setToolTip(ResText(SMagnHint));
  auto* magnLabel = new QLabel(QStringLiteral("&Magnification:"));
  magnLabel->setBuddy(MagnEd);
  form->addRow(magnLabel, MagnEd);
  CommentsEd = Named(new QLineEdit(this), "CommentsEd");
  LimitTyping(CommentsEd, 30);
  auto* commentsLabel = new QLabel(QStringLiteral("&Comments:"));
  commentsLabel->setBuddy(CommentsEd);
  form->addRow(commentsLabel, CommentsEd);
  layout->addLayout(form);

  auto* buttonRow = new QHBoxLayout;
  DefBut = Named(new QPushButton(QStringLiteral("De&faults"), this), "DefBut");
  DefBut->setToolTip(QStringLiteral("Click to set these default values."));
  OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttonRow->addWidget(DefBut);
  buttonRow->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttonRow->addWidget(b);
  layout->addLayout(buttonRow);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  RefuseQuoteAndComma(DateTakenEd);
  RefuseQuoteAndComma(CommentsEd);
  DropQuote(MagnEd);
  const TRadiographSettings& r = RadiographSettings;
  // Makes a function that reads a setting when it is called, so defaults changed in the options
  // later are picked up without rebuilding the dialog. It holds a reference: pass it a field of
  // the lasting RadiographSettings, not a temporary string.
  auto setting = [](const std::string& value) { return [&value] { return Q(value); }; };
  Defaults = new TDefaultsPreview(DefBut, {{DateTakenEd, setting(r.defaultDateTaken)},
                                           {MagnEd, setting(r.defaultMagnification)},
                                           {CommentsEd, setting(r.defaultComments)}});
  // Keeping the defaults may put another date in the field, so the age is worked out again.
  Defaults->onDefaultsKept = [this] { UpdateAge(); };

  connect(OKBtn, &QPushButton::clicked, this, &TXRayPropDlg::OKBtnClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, &TXRayPropDlg::HelpButClick);
  connect(WarningIm, &QToolButton::clicked, this, &TXRayPropDlg::WarningImClick);
  connect(DateTakenEd, &QLineEdit::textChanged, this, &TXRayPropDlg::UpdateAge);
}

void TXRayPropDlg::showEvent(QShowEvent* event)
{
  FormShow();
  TPropertyDialog::showEvent(event);
}

// Prepares the dialog for one showing. Because the same instance is used again, anything left from
// the previous showing has to be reset or deliberately kept here.
void TXRayPropDlg::FormShow()
{
  const TRadiographSettings& r = RadiographSettings;
  // Hidden first, since the branch for a new dataset does not touch it and a warning from an
  // earlier dataset would remain.
  WarningIm->hide();
  TypeNamesCB->Fill(GetTemplates(), r.defaultType);
  if (theXRay) {
    const TXRayType* type = theXRay->xRType;
    // The template is looked up by name and file name together. A dataset without a type, or one
    // whose template is not in the list, gives -1: no entry is selected and the warning button
    // appears.
    const int item = type ? TypeNamesCB->FindEntry(type->name, type->FileName) : -1;
    TypeNamesCB->setCurrentIndex(item);
    WarningIm->setVisible(item < 0);
    TypeNamesCB->setEnabled(false);
    setWindowTitle(ResText(SProperties));
    SetLimitedText(DateTakenEd, UserShortDate(theXRay->DateTaken));
    SetLimitedText(CommentsEd, Q(theXRay->Comments));
    MagnEd->setText(MagnificationText(theXRay->Magn));
  } else {
    setWindowTitle(ResText(SNewDataset));
    // With remembering on, the date and magnification from the last showing stay unless they are
    // empty, in which case the default fills them. The comment differs: an empty one stays empty,
    // as having no comment is a valid choice. With remembering off, all three go back to the
    // defaults.
    const bool remember = r.defaultRemember;
    if (!remember || DateTakenEd->text().isEmpty())
      SetLimitedText(DateTakenEd, Q(r.defaultDateTaken));
    if (!remember || MagnEd->text().isEmpty()) MagnEd->setText(Q(r.defaultMagnification));
    if (!remember) SetLimitedText(CommentsEd, Q(r.defaultComments));
  }
  // Needed although the date field already triggers UpdateAge: setting the same text again emits
  // no textChanged, yet the patient may have changed since the last showing.
  UpdateAge();
}

// Works out the age from the date as typed so far. With no patient, or while the text is not yet a
// date, the age stays empty and the label shows its wording alone.
void TXRayPropDlg::UpdateAge()
{
  std::string age;
  TDateTime taken = 0;
  if (thePat && ReadDatasetDate(DateTakenEd->text(), taken))
    age = FormatAge(taken, thePat->DateOfBirth, AgeFormatMode);
  AgeAtObjLbl->setText(Q(Format(SAgeOnDate.str(), {age})));
}

void TXRayPropDlg::WarningImClick()
{
  showMessage(ResText(STemplateNotFound), ResText(STemplateMissing));
}

// Checks the date, then its order against the date of birth, then the magnification. The first
// check that fails returns with the dialog still open and theType unchanged.
void TXRayPropDlg::OKBtnClick()
{
  TDateTime taken = 0;
  if (!ReadDatasetDate(DateTakenEd->text(), taken)) {
    ShowDateFormatTip(DateTakenEd);
    return;
  }
  // An existing dataset is checked against the patient it belongs to, a new one against thePat;
  // with neither, the check is skipped. Birth at 14:00 and an image dated 0:00 the same day
  // compare as equal, so no question is asked, while an image from the day before asks.
  const TQXPatient* patient = theXRay ? theXRay->parent : thePat;
  // Days are compared: a patient born today may have a dataset taken today.
  if (patient && DateOf(patient->DateOfBirth) > DateOf(taken) &&
      !askYesNo(ResText(SXrayDateOrder), ResText(SXrayAreYouSure)))
    return;
  double magnification = 0;
  // The number read serves only as a check and is then dropped.
  if (!ReadMagnification(MagnEd, magnification)) return;
  // The choice is taken before ClearTemplates empties what the list was filled with.
  TypeNamesCB->SelectedEntry(theType);
  TypeNamesCB->ClearTemplates();
  if (BalloonTip) BalloonTip->Close();
  accept();
}

void TXRayPropDlg::HelpButClick()
{
  MainServices().ShowHelpTopic(kXrayPropDlgHelpContext);
}
