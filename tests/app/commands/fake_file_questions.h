/*
 * Takes the place of the file dialogs and message boxes, so commands run in a test without waiting
 * for a user. A test sets the answers first, runs the command, then reads what was recorded.
 * Questions, messages and dialogs all add their title to one list, which therefore gives their
 * order across kinds.
 */
#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <deque>
#include <string>
#include <vector>

#include "app/commands/file_questions.h"

// Answers the file commands' questions as a test sets them and records every title.
class TFakeFileQuestions : public TFileQuestions {
public:
  // Answers are used up from the front; with none left the reply is No, so a question the test did
  // not foresee is declined.
  bool AskYes(const std::string& title, const std::string& text, bool) override
  {
    asked.push_back(title);
    boxUnderWaitCursor.push_back(Waiting());
    texts.push_back(text);
    if (yesAnswers.empty()) return false;
    const bool answer = yesAnswers.front();
    yesAnswers.pop_front();
    return answer;
  }
  int AskReplace(const std::string& title) override
  {
    asked.push_back(title);
    if (replaceAnswers.empty()) return rqCancel;
    const int answer = replaceAnswers.front();
    replaceAnswers.pop_front();
    return answer;
  }
  // Message texts are kept apart from the texts of the yes/no questions; messageTexts and
  // messageErrors grow together and share an index.
  void Message(const std::string& title, const std::string& text, bool isError) override
  {
    asked.push_back(title);
    boxUnderWaitCursor.push_back(Waiting());
    messageTexts.push_back(text);
    messageErrors.push_back(isError);
  }
  // The answer is not used up: each call returns the same openFile until the test changes it. Left
  // empty, it plays a cancelled dialog.
  std::string OpenFile(const std::string& title, const std::string& folder,
                       const std::string& proposed, const std::string& filter) override
  {
    asked.push_back(title);
    dialogFolder = folder;
    dialogProposed = proposed;
    dialogFilter = filter;
    return openFile;
  }
  // There is no proposed name here, so dialogProposed keeps the value of an earlier OpenFile.
  std::vector<std::string> OpenFiles(const std::string& title, const std::string& folder,
                                     const std::string& filter) override
  {
    asked.push_back(title);
    dialogFolder = folder;
    dialogFilter = filter;
    return openFiles;
  }
  std::string SaveFile(const std::string& title, const std::string& folder,
                       const std::string& filter) override
  {
    asked.push_back(title);
    dialogFolder = folder;
    dialogFilter = filter;
    return saveFile;
  }

  std::string PickFolder(const std::string& title, const std::string& folder) override
  {
    asked.push_back(title);
    dialogFolder = folder;
    return pickedFolder;
  }

  // overrideCursor() is null when no override is set, hence the test before the shape is read.
  static bool Waiting()
  {
    return QGuiApplication::overrideCursor() &&
           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
  }

  std::deque<bool> yesAnswers;  // then No
  std::deque<int> replaceAnswers;  // then Cancel
  std::string openFile, saveFile, pickedFolder;
  std::vector<std::string> openFiles;
  std::vector<std::string> asked, texts, messageTexts;
  std::vector<bool> messageErrors;  // the error icon of each message
  // Of each question and message in turn: whether the program showed the wait cursor then.
  std::vector<bool> boxUnderWaitCursor;
  // Hold the last dialog only; each new one overwrites them.
  std::string dialogFolder, dialogProposed, dialogFilter;
};
