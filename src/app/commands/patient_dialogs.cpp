/*
 * Puts the questions of the patient commands to the user over the owner window and turns the
 * pressed button into a bool or an index. AskToSave reuses one save prompt, which is filled anew
 * before each showing; the other questions go through the shared message box helpers. In the
 * confirmations only mrYes yields true, so any other result counts as a refusal.
 */
#include "app/commands/patient_dialogs.h"

#include "app/commands/save_prompt.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"

TPatientDialogs::TPatientDialogs(QWidget* owner) : owner(owner) {}

TPatientDialogs::~TPatientDialogs()
{
  // delete does nothing on a null pointer, which is the case when the save prompt was never
  // needed.
  delete dirtyAsk;
}

TDirtyAsk& TPatientDialogs::DirtyAsk()
{
  if (!dirtyAsk) dirtyAsk = CreateForm<TDirtyAsk>(*this, owner);
  return *dirtyAsk;
}

bool TPatientDialogs::AskToSave(TQXPatient& aPat, TRadChild* aChild, TSaveDlgMode aMode,
                                TCallMode aCall)
{
  // The form keeps its values between calls, so patient, child and mode must all be set before
  // exec, or it would ask about the previous patient. aChild may be null, as when a whole patient
  // is closed.
  TDirtyAsk& dialog = DirtyAsk();
  dialog.thePat = &aPat;
  dialog.theChild = aChild;
  dialog.SetMode(aMode, aCall);
  return dialog.exec() == QDialog::Accepted;
}

bool TPatientDialogs::ConfirmOverwritePatient(const std::string& title)
{
  return ShowTaskMessageButtons(
             owner, "Update existing patient?",
             Q("Patient \"" + title + "\" is already present in file"), tdiWarning,
             {{"Overwrite", "Patient already present in the file will be replaced.", mrYes},
              {"Cancel", "Patient will not be saved.", mrCancel}},
             QString(), tdiNone, true, mrCancel) == mrYes;
}

bool TPatientDialogs::ConfirmReplaceObjectFiles(const std::string& folder)
{
  // A refusal concerns only the object files. The patient data is saved either way, as the box
  // says, so a caller must not take false for a cancelled save.
  return ShowTaskMessageButtons(
             owner, "Replace existing object files?",
             Q("Objects will be saved in folder:\r\n" + folder +
               ".\r\n\r\nAny existing files in this folder will be deleted."),
             tdiWarning,
             {{"Overwrite", "Objects will be saved and any existing files will be deleted.", mrYes},
              {"Do not save objects",
               "Files in folder will be left intact and objects will not be saved.", mrNo}},
             "Patient data will be saved anyway.", tdiInformation, true, mrNo) == mrYes;
}

bool TPatientDialogs::ConfirmSaveWithoutObjects()
{
  return ShowTaskMessageButtons(
             owner, "Objects cannot be linked to CSV files. Continue anyway?",
             "CSV files are deprecated; objects cannot be linked to patients in such files.\r\nIt "
             "is recommended to save to an XML file instead.\r\nTo save to an XML file, change "
             "the file name extension.",
             tdiWarning,
             {{"Continue", "Only the Dataset will be saved. Links to objects will not be saved.",
               mrYes},
              {"Cancel", "Do not save patient.", mrCancel}},
             QString(), tdiNone, true, mrCancel) == mrYes;
}

bool TPatientDialogs::AskYesNo(const std::string& title, const std::string& text, bool warning)
{
  return ShowTaskMessage(owner, Q(title), Q(text), warning ? tdiWarning : tdiNone, tcbYes | tcbNo,
                         tcbNo) == mrYes;
}

int TPatientDialogs::AskChoice(const std::string& title, const std::string& text,
                               const std::vector<std::string>& buttons)
{
  std::vector<TTaskButton> choices;
  // Button i gets the result code 100 + i, which leaves the lower codes to the box itself. Three
  // buttons get 100, 101 and 102, and the last of them is also passed as the final argument below.
  for (size_t i = 0; i < buttons.size(); ++i)
    choices.push_back({Q(buttons[i]), QString(), 100 + static_cast<int>(i)});
  const int result =
      ShowTaskMessageButtons(owner, Q(title), Q(text), tdiNone, choices, QString(), tdiNone, false,
                             100 + static_cast<int>(buttons.size()) - 1);
  // Turns the code back into an index: with three buttons 101 gives 1, while 103 or a code below
  // 100 gives -1, meaning no choice. An empty button list can only give -1.
  return result >= 100 && result < 100 + static_cast<int>(buttons.size()) ? result - 100 : -1;
}

void TPatientDialogs::ShowMessage(const std::string& title, const std::string& text, bool isError)
{
  ShowTaskMessage(owner, Q(title), Q(text), isError ? tdiError : tdiNone, tcbClose, tcbClose);
}
