#pragma once

#include "app/commands/patient_questions.h"

class QWidget;
class TDirtyAsk;

// The patient commands' questions answered by the program's message boxes and the save
// prompt, shown over the main window.
class TPatientDialogs : public TPatientQuestions {
public:
  explicit TPatientDialogs(QWidget* owner);
  ~TPatientDialogs() override;

  bool AskToSave(TQXPatient& aPat, TRadChild* aChild, TSaveDlgMode aMode, TCallMode aCall) override;
  bool ConfirmOverwritePatient(const std::string& title) override;
  bool ConfirmReplaceObjectFiles(const std::string& folder) override;
  bool ConfirmSaveWithoutObjects() override;
  bool AskYesNo(const std::string& title, const std::string& text, bool warning) override;
  int AskChoice(const std::string& title, const std::string& text,
                const std::vector<std::string>& buttons) override;
  void ShowMessage(const std::string& title, const std::string& text, bool isError) override;

  // The one save prompt of the program, made at the first use.
  TDirtyAsk& DirtyAsk();

private:
  QWidget* owner;
  TDirtyAsk* dirtyAsk = nullptr;
};
