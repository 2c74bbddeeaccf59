#pragma once

#include <QString>

#include "app/commands/file_questions.h"

class QWidget;

// The file commands' questions answered by the program's message boxes and Qt's file
// dialogs, shown over the owner window.
class TFileDialogs : public TFileQuestions {
public:
  explicit TFileDialogs(QWidget* owner) : owner(owner) {}

  bool AskYes(const std::string& title, const std::string& text, bool withCancel) override;
  int AskReplace(const std::string& title) override;
  void Message(const std::string& title, const std::string& text, bool isError) override;
  std::string OpenFile(const std::string& title, const std::string& folder,
                       const std::string& proposed, const std::string& filter) override;
  std::vector<std::string> OpenFiles(const std::string& title, const std::string& folder,
                                     const std::string& filter) override;
  std::string SaveFile(const std::string& title, const std::string& folder,
                       const std::string& filter) override;
  std::string PickFolder(const std::string& title, const std::string& folder) override;

private:
  QWidget* owner;
};

// A chosen name without an extension gets the dialog's default one (".xml").
std::string WithDefaultExtension(const std::string& file, const char* extension);

// "Caption|*.a;*.b|Other|*.c" as Qt's "Caption (*.a *.b);;Other (*.c)".
QString QtFileFilter(const std::string& filter);
