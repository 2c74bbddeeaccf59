#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// Acts on the next modal dialog once it is shown: `act` receives the dialog (it may
// inspect it, click a button or close it). Gives up after ten seconds.
void WhenModalShown(std::function<void(QWidget* dialog)> act);

// Clicks the button named `name` of the next modal dialog.
void ClickWhenShown(const QString& name);

// Runs run while every modal dialog that shows (also one shown again after a dialog over
// it closed, and one still showing 1.5 s after its answer) is handed to answer, which acts
// on it with queued calls (a dialog it opens is then answered in turn).
void AnswerModals(const std::function<void()>& run, const std::function<void(QWidget*)>& answer);

// Chooses `file` in a shown file dialog and accepts it (queued). The name box is filled
// even when it already has the focus, where selecting a file leaves it as it is.
void ChooseFile(QFileDialog& chooser, const QString& file);
