#pragma once
// "Save Image Stack": writes the z slices of a volume as numbered PNG or BMP files into a
// chosen folder, never over existing files. Prefix, folder and file type keep their
// values between openings.

#include "document/patient/record_link.h"
#include "framework/widgets/base_form.h"
#include "ui/volume/image_stack.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TRawVolume;

class TVolumeSaveStackForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TVolumeSaveStackForm(QWidget* owner = nullptr);

  // The volume to save, set before the dialog is shown; empty once it is closed.
  TRecordLink<TRawVolume> theVolume;

  QLineEdit* PrefixEd;
  QPushButton* FolderBut;
  QLineEdit* DirEd;
  QButtonGroup* FileTypeRG;
  QLabel* ExampleLbl;
  QProgressBar* ProgressBar1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  TImageStackType FileType() const;
  void UpdateExample();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FolderButClick();
  void OKBtnClick();
};
