#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// Answers the next modal dialogs in order, one step per dialog.
using TDialogStep = std::function<void(QWidget* dialog)>;
void AnswerDialogs(std::vector<TDialogStep> steps);

// The name dialog: types the name and, when given, ticks "copy" with that count text,
// then confirms (or cancels).
TDialogStep TypeName(const QString& name, std::optional<QString> copies = std::nullopt,
                     bool confirm = true);
// A message box: records its title (main instruction) and clicks the named button.
TDialogStep Answer(const QString& button, QString* title = nullptr);
