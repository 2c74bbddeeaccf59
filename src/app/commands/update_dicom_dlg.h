#pragma once

#include "app/commands/image_open.h"
#include "framework/widgets/base_form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TQXPatient;

// "Update from DICOM data": shows the patient's name, ID, sex and birth date beside the
// values a DICOM file carried and lets the user take some ("&Update", the ticked rows) or
// all ("Update &All") of them. Values the file lacks are offered disabled. The ticks stay
// from one showing to the next.
class TUpdateDICMDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TUpdateDICMDlg(QWidget* owner = nullptr);

  // Fills the rows from the patient and the file's values.
  void Prepare(const TQXPatient& thePat, const TDicomPatientData& theDicom);
  // After the OK result: the file's values the user chose.
  TDicomPatientData Chosen() const;

  QLabel* Label1;
  QLabel* PatIDLbl;
  QLabel* NameLbl;
  QLabel* SexLbl;
  QLabel* DOBLbl;
  QCheckBox* PatientIDCB;
  QCheckBox* NameCB;
  QCheckBox* SexCB;
  QCheckBox* DOBCB;
  QPushButton* UpdateBut;
  QPushButton* AllBut;
  QPushButton* CancelBut;

private:
  TDicomPatientData data;
  bool all = false;
};

// The question "DICOM Patient Data" 1 asks: the dialog (one per owner window) shown
// modally; true with the chosen values left flagged in data.
TDicomUpdateQuestion DicomUpdateDialog(QWidget* owner);
