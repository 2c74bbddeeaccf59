#pragma once

#include <string>
#include <vector>

// The message boxes and file dialogs of the patient-file commands (linked files, images,
// copying and converting patient files, the movement log). The main window answers them
// with the program's dialogs; tests answer them directly. Filters are written
// "Caption|*.a;*.b|Caption|*.c".
class TFileQuestions {
public:
  virtual ~TFileQuestions() = default;

  // A question without icon; true for Yes. withCancel: the buttons are Yes and Cancel,
  // else Yes and No.
  virtual bool AskYes(const std::string& title, const std::string& text, bool withCancel) = 0;
  // The replace question of a datasets-file copy: Yes 6, No 7, Yes to All 14, No to All 13,
  // Cancel 3.
  virtual int AskReplace(const std::string& title) = 0;
  // A message box with one Close button.
  virtual void Message(const std::string& title, const std::string& text, bool isError) = 0;
  // An open-file dialog; the chosen file, empty when cancelled.
  virtual std::string OpenFile(const std::string& title, const std::string& folder,
                               const std::string& proposed, const std::string& filter) = 0;
  // The same with several files.
  virtual std::vector<std::string> OpenFiles(const std::string& title, const std::string& folder,
                                             const std::string& filter) = 0;
  // A save-file dialog (the file need not exist); empty when cancelled.
  virtual std::string SaveFile(const std::string& title, const std::string& folder,
                               const std::string& filter) = 0;
  // A folder picker that accepts only existing folders; empty when cancelled.
  virtual std::string PickFolder(const std::string& title, const std::string& folder) = 0;
};

// Modal results of the replace question.
enum : int { rqCancel = 3, rqYes = 6, rqNo = 7, rqNoToAll = 13, rqYesToAll = 14 };
