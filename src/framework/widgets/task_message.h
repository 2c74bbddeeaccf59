#pragma once

#include <QString>
#include <vector>

class QWidget;

// The program's message boxes: a task dialog captioned with the product's name, with a
// main instruction (title), a text, a main icon and the buttons the caller asks for.

enum TTaskDialogIcon {
  tdiNone = 0,
  tdiWarning = 1,
  tdiError = 2,
  tdiInformation = 3,
  tdiShield = 4
};

// Common buttons, a set of bits in this order.
enum TTaskDialogCommonButton : unsigned {
  tcbOk = 1,
  tcbYes = 2,
  tcbNo = 4,
  tcbCancel = 8,
  tcbRetry = 16,
  tcbClose = 32,
};
using TTaskDialogCommonButtons = unsigned;

// Modal results.
enum : int { mrOk = 1, mrCancel = 2, mrRetry = 4, mrYes = 6, mrNo = 7, mrClose = 8 };

// A button of the caller's own: its caption, the hint shown under a command link, and
// the modal result it answers.
struct TTaskButton {
  QString caption;
  QString hint;
  int modalResult = 0;
};

// Shows the message modally over `owner` and answers the modal result of the button
// chosen (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No, 8 Close); Escape or closing the window
// answers 2 and is possible only when Cancel is offered. Answers 8 when no dialog can be
// shown (no application object).
int ShowTaskMessage(QWidget* owner, const QString& title, const QString& text, TTaskDialogIcon icon,
                    TTaskDialogCommonButtons buttons,
                    TTaskDialogCommonButton defaultButton = tcbOk);

// The same with buttons of the caller's own (command links with their hints when asked)
// and an optional footer; the button whose modal result is `defaultButton` is the default.
int ShowTaskMessageButtons(QWidget* owner, const QString& title, const QString& text,
                           TTaskDialogIcon icon, const std::vector<TTaskButton>& buttons,
                           const QString& footer, TTaskDialogIcon footerIcon, bool useCommandLinks,
                           int defaultButton);
