/*
 * Runs the update dialog on one patient and one set of file values, checking the row captions
 * first and then what Chosen() returns after each accepting button. FileData() never sets a birth
 * date or its flag, so that row covers a value the file lacks.
 */
#include "app/commands/update_dicom_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "command_test_support.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"

namespace {

class UpdateDicom : public CommandTest {
protected:
  TDicomPatientData FileData()
  {
    TDicomPatientData d;
    d.nameFlag = d.idFlag = d.sexFlag = true;
    d.name = "DOE^JANE";
    d.id = "D-7";
    d.female = true;
    return d;  // no birth date in the file
  }
};

TEST_F(UpdateDicom, RowsOfferTheFilesValuesAndButtonsChooseThem)
{
  TQXPatient& p = Open("1", "Ann");
  p.Sex = false;
  p.DateOfBirth = EncodeDate(1990, 7, 3);
  TUpdateDICMDlg dlg;
  dlg.Prepare(p, FileData());
  EXPECT_EQ(dlg.NameLbl->text(), "Name: Ann");
  EXPECT_EQ(dlg.SexLbl->text(), "Sex: Male");
  EXPECT_EQ(dlg.DOBLbl->text().toStdString(),
            "Date of Birth: " + DateToStr(EncodeDate(1990, 7, 3), DefaultLocaleFormatSettings()));
  EXPECT_EQ(dlg.NameCB->text(), "Update to: DOE^JANE");
  EXPECT_EQ(dlg.SexCB->text(), "Update to: Female");
  EXPECT_FALSE(dlg.DOBCB->isEnabled());
  EXPECT_EQ(dlg.DOBCB->text(), "Update to: ");

  struct Case {
    QPushButton* button;
    bool name, id, sex;
  };
  // Only the ID row and the disabled birth date row are ticked. UpdateBut must therefore yield the
  // ID alone, while AllBut yields name, ID and sex whatever the ticks; neither may yield a birth
  // date.
  dlg.PatientIDCB->setChecked(true);
  dlg.DOBCB->setChecked(true);
  for (const Case& c :
       {Case{dlg.UpdateBut, false, true, false}, Case{dlg.AllBut, true, true, true}}) {
    // exec() blocks in its own event loop, so the click is queued beforehand and fires once that
    // loop runs.
    QTimer::singleShot(0, c.button, &QPushButton::click);
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    const TDicomPatientData chosen = dlg.Chosen();
    EXPECT_EQ(chosen.nameFlag, c.name);
    EXPECT_EQ(chosen.idFlag, c.id);
    EXPECT_EQ(chosen.sexFlag, c.sex);
    EXPECT_FALSE(chosen.dobFlag);
  }
  // The ticks stay for the next showing.
  dlg.Prepare(p, FileData());
  EXPECT_TRUE(dlg.PatientIDCB->isChecked());
}

}  // namespace
