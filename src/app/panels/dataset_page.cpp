/*
 * Shows a radiograph's template name, date and magnification, and writes typed changes back to it.
 * Fill copies the record into the fields; the two exit handlers go the other way, parsing the
 * text, storing it if it is acceptable and ending in Finish, which refills the page either way.
 * The fields' modified flags decide whether leaving a field counts as an edit. The edge-lock
 * actions are handed in separately through PlaceEdgeLockCommands, and Fill works before that call
 * too.
 */
#include "app/panels/dataset_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <cmath>

#include "app/panels/prop_edits.h"
#include "app/panels/xray_prop_dlg.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"

namespace {

const ResourceString STemplateName{"dataset_page.STemplateName", "Template: [%s]"};

}  // namespace

TDatasetPage::TDatasetPage(TOpenPatients& state, TPropertyPageLinks& links,
                           const bool& pageUpdating, QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabDataset"));
  auto* form = new QFormLayout(this);
  RAuxDatasetTemplateLbl = Named(new QLabel(this), "RAuxDatasetTemplateLbl");
  form->addRow(RAuxDatasetTemplateLbl);
  RAuxDatasetDateEd = Named(new QLineEdit(this), "RAuxDatasetDateEd");
  form->addRow(QStringLiteral("Date taken:"), RAuxDatasetDateEd);
  RAuxDatasetMagnEd = Named(new QLineEdit(this), "RAuxDatasetMagnEd");
  form->addRow(QStringLiteral("Magnification:"), RAuxDatasetMagnEd);
  ToolButtonDatasetEdgeLock = Named(new QToolButton(this), "ToolButtonDatasetEdgeLock");
  ToolButtonDatasetEdgeLock->setToolTip(QStringLiteral("Digitizing Help"));
  EdgeLockPopup = Named(new QMenu(this), "EdgeLockPopup");
  ToolButtonDatasetEdgeLock->setMenu(EdgeLockPopup);
  ToolButtonDatasetEdgeLock->setPopupMode(QToolButton::InstantPopup);
  form->addRow(QStringLiteral("Digitizing Help:"), ToolButtonDatasetEdgeLock);
  // editingFinished comes on Enter and again when the focus leaves, so the handlers test the
  // modified flag to take one edit once.
  connect(RAuxDatasetDateEd, &QLineEdit::editingFinished, this,
          &TDatasetPage::RAuxDatasetDateEdExit);
  connect(RAuxDatasetMagnEd, &QLineEdit::editingFinished, this,
          &TDatasetPage::RAuxDatasetMagnEdExit);
}

QString TDatasetPage::Caption() const
{
  return QStringLiteral("Dataset");
}

bool TDatasetPage::Shows(const TRadChild& record) const
{
  return dynamic_cast<const TRadiograph*>(&record) != nullptr;
}

// The cast is unchecked and relies on Shows having accepted the record.
void TDatasetPage::Fill(TRadChild& record)
{
  auto& tracing = static_cast<TRadiograph&>(record);
  // A radiograph without a type gives an empty name, so the label reads "Template: []".
  const std::string templateName = tracing.xRType ? tracing.xRType->name : std::string();
  RAuxDatasetTemplateLbl->setText(
      QString::fromStdString(Format(STemplateName.str(), {templateName})));
  RAuxDatasetDateEd->setText(UserShortDate(tracing.DateTaken));
  RAuxDatasetMagnEd->setText(MagnificationText(tracing.Magn));
  // The entries are null until PlaceEdgeLockCommands has run, hence the test. The button then
  // takes the text of the checked mode.
  for (QAction* mode : edgeLockModes_)
    if (mode && mode->isChecked()) ToolButtonDatasetEdgeLock->setText(mode->text());
}

// All three actions must be non-null. The menu only lists them and does not take ownership, so
// they have to outlive the page's use of them.
void TDatasetPage::PlaceEdgeLockCommands(const std::array<QAction*, 3>& modes)
{
  edgeLockModes_ = modes;
  for (QAction* mode : modes) EdgeLockPopup->addAction(mode);
  ToolButtonDatasetEdgeLock->setText(modes[0]->text());
}

void TDatasetPage::RAuxDatasetDateEdExit()
{
  TRadChild* record = EditedRecord();
  if (!record || !RAuxDatasetDateEd->isModified()) return;
  // Cleared before parsing, so a second editingFinished for the same text does nothing, even if
  // the text was refused.
  RAuxDatasetDateEd->setModified(false);
  TDateTime date = 0;
  const bool ok = ReadDatasetDate(RAuxDatasetDateEd->text(), date);
  if (ok) record->DateTaken = date;
  Finish(*record, ok);
}

void TDatasetPage::RAuxDatasetMagnEdExit()
{
  TRadChild* record = EditedRecord();
  if (!record || !RAuxDatasetMagnEd->isModified()) return;
  RAuxDatasetMagnEd->setModified(false);
  double magnification = 0;
  // The text is read with the locale's number format. Infinity, NaN and sizes above
  // kMagnificationLimit are refused; as the limit applies to the absolute value, zero and negative
  // numbers within it pass.
  const bool ok = TryStrToFloat(RAuxDatasetMagnEd->text().toStdString(), magnification,
                                DefaultLocaleFormatSettings()) &&
                  std::isfinite(magnification) && std::abs(magnification) <= kMagnificationLimit;
  if (ok) static_cast<TRadiograph*>(record)->SetMagn(magnification);
  Finish(*record, ok);
}

void TDatasetPage::Finish(TRadChild& record, bool accepted)
{
  // Refilling comes before the early return, so a refused text is replaced by the stored value and
  // an accepted one is shown in its standard format.
  Fill(record);
  if (!accepted) return;
  // Marked modified, so that closing asks to save the edit.
  record.SetDirty(true, d_ChangedProperties, "");
  links.UpdateIconArea();
  links.DrawDisplay();
}
