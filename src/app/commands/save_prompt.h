#pragma once

#include <functional>

#include "app/commands/patient_questions.h"
#include "framework/widgets/base_form.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// The modal "Save" prompt for a patient, a template patient or one linked object with
// unsaved changes: saves the patient and its objects into one folder ("package"), or the
// objects and the patient one by one, or one object; or discards the changes, changes the
// file or the objects folder, or cancels. The result is Rejected only through Cancel or
// closing the window.
class TDirtyAsk : public TBaseForm {
  Q_OBJECT
public:
  // ask receives the questions of the saves started here.
  TDirtyAsk(TPatientQuestions& ask, QWidget* owner = nullptr);

  // sdmPackOrSeparate takes the remembered choice; sdmPack and sdmSeparate become it.
  void SetMode(TSaveDlgMode aMode, TCallMode aCallMode);
  // Lays the window out for the mode and fills it (also after a save or a link).
  void FormShow();

  TQXPatient* thePat = nullptr;
  TRadChild* theChild = nullptr;
  TSaveDlgMode FMode = sdmSeparate;
  TCallMode FCall = scmClose;
  // Saves one linked object to a file the user chooses; installed by the object commands.
  std::function<void(TRadChild&)> saveLinkedObject;
  // The file and folder pickers (replaced in tests); empty text: the user cancelled.
  std::function<QString(const QString& filter, const QString& defaultExt, const QString& start)>
      chooseFile;
  std::function<QString(const QString& start)> chooseFolder;

  void ActionSavePackageExecute();
  void ActionSavePatientExecute();
  void ActionSaveObjectExecute();
  void ActionDontSaveExecute();
  void ActionChangeFileExecute();
  void ActionChangeObjFolderExecute();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FillObjects();
  void ShowSelectedChanges();
  QString PatientSummary() const;
  void ShowPatientIcons();
  void ShowFileNames();
  TRadChild* SelectedObject() const;

  TPatientQuestions& ask;
  QWidget *PanelPack, *PanelObjects, *PanelPatient, *PanelSingleObj, *PanelBottom;
  QLabel *SaveLbl1, *SaveLbl2, *FileNameLbl1, *FileNameLbl2, *TextLbl, *TextLbl2, *FolderNameLbl;
  QLabel *WarningLbl, *WarningImObj, *PatientGB, *ImageIcon, *ImageIcon2;
  QListWidget *ListBoxObjects, *ChangesLB, *PatChangesLB, *ListBoxSingleObject, *ChangesObjLB;
  QPushButton *SavePackageBut, *SaveTracingBut, *SaveObjectBut, *SaveSingleObjectBut, *NoBut,
      *CancelBtn;
};
