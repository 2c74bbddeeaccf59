#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QToolBar;
class QWidget;

// The tool information of a tip: what it points at.
struct TToolInfo {
  enum Flags : unsigned { Track = 0x20, CenterTip = 0x02 };
  unsigned uFlags = 0;
  QPointer<QWidget> hwnd;  // the control the tip belongs to (null when none or gone)
  QString text;
  QRect rect;  // the control's rectangle in screen coordinates
};

// A balloon tip pointing at a control (field-level problems, 5 s) or a plain tip above
// the console pane (2.5 s). One shared instance, BalloonTip, serves every window:
// showing a tip closes the one shown before; moving a window closes it.
class TMyBalloonTip {
public:
  TMyBalloonTip() = default;
  TMyBalloonTip(const TMyBalloonTip&) = delete;
  TMyBalloonTip& operator=(const TMyBalloonTip&) = delete;
  ~TMyBalloonTip();

  // Icon: 0 none, 1 information, 2 warning, 3 error. Points at the control's centre.
  void Show(QWidget* Control, int Icon, const QString& Title, const QString& Text);
  // Points at button ButtonIndex of a tool bar (buttons of the first button's width),
  // horizontally at its centre, vertically a quarter of the bar's height above its bottom.
  void ShowToolButton(QToolBar* Control, int ButtonIndex, int Icon, const QString& Title,
                      const QString& Text);
  // A plain tip centred above the control's top edge, closed after 2.5 s.
  void ShowConsole(QWidget* Control, int Icon, const QString& Title, const QString& Text);
  void Close();

  // The tip window; null when no tip is shown (also once its control was destroyed,
  // which takes the tip with it).
  QPointer<QWidget> hWndTip;
  TToolInfo ti;
  // The closing timer of the tip window (0 when none).
  int timerID = 0;
  // Where the tip points, in screen coordinates.
  QPoint trackPosition;
  // Milliseconds until the shown tip closes.
  int timeout = 0;

private:
  void Open(QWidget* Control, bool balloon, int Icon, const QString& Title, const QString& Text,
            const QRect& rect, const QPoint& position, unsigned flags, int milliseconds);
};

// The one tip of the program (created by InitializeWindowKit).
extern TMyBalloonTip* BalloonTip;

// The shared tip closes when window is resized or the program is activated or deactivated
// (moving a base form closes it already).
void CloseBalloonTipWithWindow(QWidget* window);

// Tip positions from a control's screen rectangle (integer halves truncate).
QPoint BalloonTrackPosition(const QRect& r);
QRect ToolButtonRect(const QRect& toolBar, int buttonIndex, int buttonWidth);
QPoint ToolButtonTrackPosition(const QRect& button);
QPoint ConsoleTrackPosition(const QRect& r);
