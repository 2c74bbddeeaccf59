#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "framework/program/progress_gauge.h"
#include "framework/vector_types.h"

class QAction;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QFontMetrics;
class QGroupBox;
class QKeySequence;
class QLineEdit;
class QListWidget;
class QMenu;
class QObject;
class QPainter;
class QPoint;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

// Small helpers windows use to tidy their controls.

// A program text (UTF-8) as a Qt string.
inline QString Q(const std::string& text)
{
  return QString::fromStdString(text);
}

// The control with its objectName set: windows name every control by its design name.
template <class T>
T* Named(T* control, const char* name)
{
  control->setObjectName(QLatin1String(name));
  return control;
}

// A named action with its caption (UTF-8), added to the owner so its shortcut works there.
QAction* MakeAction(QWidget* owner, const char* name, const char* caption);
QAction* MakeAction(QWidget* owner, const char* name, const char* caption,
                    const QKeySequence& shortcut, bool checkable = false);

// A progress bar widget as logic code sees it; calls from other threads are carried out
// on the bar's thread (and wait for it).
class TProgressBarGauge : public TProgressGauge {
public:
  explicit TProgressBarGauge(QProgressBar* bar) : bar_(bar) {}
  int32_t Position() const override;
  void SetPosition(int32_t position) override;
  int32_t Max() const override;
  void SetMax(int32_t max) override;

private:
  QProgressBar* bar_;
};

// The wait cursor for the lifetime of the object (long work on the user-interface thread).
class TWaitCursor {
public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The design Tag of a control or action (0 when never set).
int Tag(const QObject* object);
void SetTag(QObject* object, int tag);

// Sets the mouse to where it is, so the cursor shape is refreshed.
void RefreshMouseCursor();

// Enables or greys the window's Close command: while it is greyed the window refuses to be
// closed by the user (title-bar button, window manager); the program may still close it.
void EnableFormCloseCommand(QWidget* form, bool enable);

// Enables the control when its Tag equals `tag`, and likewise, recursively, every child
// control and every action of the control whose Tag equals it.
void EnableControlsWithTag(QWidget* control, int tag, bool enable);
// Enables the control and every control below it.
void EnableControlTree(QWidget* control, bool enable);

// Index of the first string equal to `text` (exact, case-sensitive); -1 when none.
int IndexOfTextExact(const QStringList& list, const QString& text);

// For a combo box: its drop-down list becomes as wide as the widest item + extra + 10
// (+ a scroll bar when there are more items than visible rows), never narrower than the
// combo box itself. Other controls are left alone.
void FitComboDropDownWidth(QWidget* control, int extra);
// Every combo box below `form` fits its drop-down list to its items (FitComboDropDownWidth
// with no extra width) each time the user is about to drop it down (a click or a key on
// the combo).
void FitComboDropDownsOnDrop(QWidget* form);
// The same for one combo box, with `extra` pixels for what it draws beside its items.
void FitComboDropDownOnDrop(QComboBox* combo, int extra);
// The parts of a hint of the form "short|long": the text before the first "|" and the
// text after it; a hint without "|" is both.
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);
// A control's hint of the form "short|long": the short part (where "##" breaks a line) as
// its tool tip, the long part (the whole text when it has no "|") as its status tip.
void SetControlHint(QWidget* control, const QString& hint);
// The same for a command: its tool tip shows on the tool buttons that carry it.
void SetControlHint(QAction* action, const QString& hint);
// A check box with a caption becomes as wide as its caption needs.
void FitCheckBoxWidth(QCheckBox* checkBox);

// Lets a list box scroll horizontally over its widest item: every item becomes as wide as
// the widest item text + the frame on both sides + margin.
void SetListBoxHorizontalExtent(QListWidget* listBox, int margin);

// Converts `count` device points of the painter to its logical coordinates (in place)
// and answers them divided by `scale`.
TFloatPoints DeviceToFloatPoints(const QPainter& canvas, QPoint* points, int count, double scale);

// The guard of a window's menu buttons: a single-shot 500 ms timer named "TimerPopup".
QTimer* NewPopupGuard(QObject* owner);
// Drops a button's menu under its lower left corner unless the guard runs, and starts the
// guard now and again when the menu closes, so that the click closing a menu does not
// open it again. False when nothing was shown.
bool PopupGuardedMenu(QTimer& guard, QMenu& menu, QWidget& button);

// A named radio button laid out in its group box and joined to the button group.
QRadioButton* Radio(QGroupBox* box, const char* name, const char* caption, QButtonGroup* group);
// A dialog's bottom row: "OK" (OKBut, the default button) and "Cancel" (CancelBut, which
// rejects the dialog) at the right of the layout. The caller connects OK.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
// The path shortened to fit maxWidth pixels of the font: the folders after the root give
// way to "..." one by one from the first, then the root; a name still too wide loses
// its end to an ellipsis.
QString MinimizeName(const QString& path, const QFontMetrics& metrics, int maxWidth);
// Shows a file name (italic for a hint rather than a chosen file) with its end in view.
void SetFileText(QLineEdit* edit, const QString& text, bool italic);
