#pragma once

#include <string>
#include <vector>

class TQXPatient;
class TRadChild;

// Which panels the save prompt shows: the patient and all objects into one folder, the
// objects and the patient one by one, one object, the patient alone, or whichever of the
// first two the user chose last.
enum TSaveDlgMode { sdmPack, sdmSeparate, sdmObject, sdmPatient, sdmPackOrSeparate };
// Why the prompt is shown: the caller is closing, or saving.
enum TCallMode { scmClose, scmSave };

// The questions and messages of the patient commands. The main window answers them with
// its dialogs; tests answer them directly.
class TPatientQuestions {
public:
  virtual ~TPatientQuestions() = default;

  // The save prompt for a patient (and, in sdmObject, one of its records); false when
  // the user cancelled. The prompt saves through SavePatientComplete itself.
  virtual bool AskToSave(TQXPatient& aPat, TRadChild* aChild, TSaveDlgMode aMode,
                         TCallMode aCall) = 0;
  // "Update existing patient?" for the patient's title; true for "Overwrite".
  virtual bool ConfirmOverwritePatient(const std::string& title) = 0;
  // "Replace existing object files?" for the objects folder; true for "Overwrite".
  virtual bool ConfirmReplaceObjectFiles(const std::string& folder) = 0;
  // "Objects cannot be linked to CSV files. Continue anyway?"; true for "Continue".
  virtual bool ConfirmSaveWithoutObjects() = 0;
  // A question answered with Yes (true) or No, with the warning icon when warning.
  virtual bool AskYesNo(const std::string& title, const std::string& text,
                        bool warning = false) = 0;
  // A question with buttons of its own: the index of the button chosen, -1 when the box
  // was closed otherwise (what answerers without such boxes give).
  virtual int AskChoice(const std::string&, const std::string&, const std::vector<std::string>&)
  {
    return -1;
  }
  // A message box with one Close button.
  virtual void ShowMessage(const std::string& title, const std::string& text, bool isError) = 0;
};
