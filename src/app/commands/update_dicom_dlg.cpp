/*
 * Asks the user which patient values read from a DICOM file should replace the stored ones.
 * DicomUpdateDialog returns a callable that finds or creates the dialog, fills it with Prepare,
 * runs it modally and, after acceptance, writes the result of Chosen back to the caller's data.
 * The choice travels in the presence flags: a value that was not taken keeps its content but loses
 * its flag. The dialog is reused under an owner, so state from an earlier showing has to be
 * overwritten or made harmless.
 */
#include "app/commands/update_dicom_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/patient/patient.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/arrow_over_wait.h"
#include "framework/widgets/control_helpers.h"

namespace {

QString DateText(double date)
{
  return Q(DateToStr(date, DefaultLocaleFormatSettings()));
}

// Leaves the tick itself alone, so a disabled row may still be ticked from an earlier showing.
// Chosen combines each tick with the presence flag, which makes such a tick count for nothing.
void Offer(QLabel* label, QCheckBox* box, bool present, const QString& value)
{
  label->setEnabled(present);
  box->setEnabled(present);
  box->setText("Update to: " + (present ? value : QString()));
  box->adjustSize();
}

}  // namespace

TUpdateDICMDlg::TUpdateDICMDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("UpdateDICMDlg");
  setWindowTitle("Update from DICOM data");
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(
      "The following information was read from the DICOM file.\r\nDo you want to update the "
      "Patient's properties?");
  layout->addWidget(Label1);
  auto* group = new QGroupBox;
  group->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(group);
  // The arrays hold the addresses of the member pointers, so the loop can create each widget and
  // store it in its member. The three arrays must keep the same order: row 2 makes SexLbl and
  // SexCB and names them so.
  QLabel** labels[] = {&PatIDLbl, &NameLbl, &SexLbl, &DOBLbl};
  QCheckBox** boxes[] = {&PatientIDCB, &NameCB, &SexCB, &DOBCB};
  const char* const names[][2] = {
      {"PatIDLbl", "PatientIDCB"}, {"NameLbl", "NameCB"}, {"SexLbl", "SexCB"}, {"DOBLbl", "DOBCB"}};
  for (int row = 0; row < 4; ++row) {
    *labels[row] = new QLabel;
    (*labels[row])->setObjectName(names[row][0]);
    *boxes[row] = new QCheckBox;
    (*boxes[row])->setObjectName(names[row][1]);
    grid->addWidget(*labels[row], row, 0);
    grid->addWidget(*boxes[row], row, 1);
  }
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  UpdateBut = new QPushButton("&Update");
  UpdateBut->setDefault(true);
  AllBut = new QPushButton("Update &All");
  CancelBut = new QPushButton("Cancel");
  buttons->addStretch(1);
  for (QPushButton* b : {UpdateBut, AllBut, CancelBut}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // The flag is set before accept, because the caller reads it through Chosen once exec has
  // returned. It must be set to false here, or an "Update All" of an earlier showing would still
  // hold.
  connect(UpdateBut, &QPushButton::clicked, this, [this] {
    all = false;
    accept();
  });
  connect(AllBut, &QPushButton::clicked, this, [this] {
    all = true;
    accept();
  });
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps a copy of the file's values, since Chosen builds its answer from them after the dialog has
// closed.
void TUpdateDICMDlg::Prepare(const TQXPatient& thePat, const TDicomPatientData& theDicom)
{
  data = theDicom;
  NameLbl->setText("Name: " + Q(thePat.GetName()));
  PatIDLbl->setText("ID: " + Q(thePat.GetID()));
  SexLbl->setText("Sex: " + QString::fromStdString(SexText(thePat.Sex)));
  DOBLbl->setText("Date of Birth: " + DateText(thePat.DateOfBirth));
  Offer(NameLbl, NameCB, data.nameFlag, Q(data.name));
  Offer(PatIDLbl, PatientIDCB, data.idFlag, Q(data.id));
  Offer(SexLbl, SexCB, data.sexFlag, QString::fromStdString(SexText(data.female)));
  Offer(DOBLbl, DOBCB, data.dobFlag, DateText(data.dob));
}

TDicomPatientData TUpdateDICMDlg::Chosen() const
{
  TDicomPatientData chosen = data;
  // Needs no look at the ticks: values the file lacks already have a false flag in the copy.
  if (all) return chosen;
  // With name and sex in the file and ticks on name and birth date, nameFlag stays true, sexFlag
  // becomes false for want of a tick, and dobFlag stays false for want of a value.
  chosen.nameFlag = chosen.nameFlag && NameCB->isChecked();
  chosen.idFlag = chosen.idFlag && PatientIDCB->isChecked();
  chosen.sexFlag = chosen.sexFlag && SexCB->isChecked();
  chosen.dobFlag = chosen.dobFlag && DOBCB->isChecked();
  return chosen;
}

TDicomUpdateQuestion DicomUpdateDialog(QWidget* owner)
{
  // The callable keeps the plain owner pointer, so the owner must still exist when the question is
  // asked.
  return [owner](const TQXPatient& pat, TDicomPatientData& data) {
    // Found by the object name the constructor sets; changing that name in one place would create
    // a new dialog at every question.
    auto* dialog = owner ? owner->findChild<TUpdateDICMDlg*>("UpdateDICMDlg") : nullptr;
    if (!dialog) dialog = CreateForm<TUpdateDICMDlg>(owner);
    dialog->Prepare(pat, data);
    bool ok = false;
    {
      const TArrowOverWait arrow;  // asked while the image loads under the wait cursor
      ok = dialog->exec() == QDialog::Accepted;
    }
    // After a cancel the caller's data keeps all its flags, so the caller has to go by the
    // returned value.
    if (ok) data = dialog->Chosen();
    // Without an owner there is no parent to find the dialog in or to delete it later, so it lives
    // for one question.
    if (!owner) delete dialog;
    return ok;
  };
}
