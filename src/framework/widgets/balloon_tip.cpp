/*
 * Shows a small tip window and closes it by timer, on request or through TBalloonCloser. The Show
 * methods turn a control into a screen rectangle and a target point, and Open builds the window,
 * places it and starts its timer. The timer event reaches TBalloonWindow, which calls back to its
 * owner's Close. The tip window is a child of the control, so hWndTip can become null on its own.
 */
#include "framework/widgets/balloon_tip.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimerEvent>
#include <QToolBar>
#include <QVBoxLayout>

TMyBalloonTip* BalloonTip = nullptr;

namespace {

const int StemHeight = 10;
const int StemOffset = 18;  // from the balloon's left edge to the stem's point

QStyle::StandardPixmap TitleIcon(int icon)
{
  switch (icon) {
    case 1: return QStyle::SP_MessageBoxInformation;
    case 2: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxCritical;
  }
}

// Closes the shared tip when its window is resized.
class TBalloonCloser : public QObject {
public:
  explicit TBalloonCloser(QWidget* window) : QObject(window)
  {
    window->installEventFilter(this);
    // Passing this as context ends the connection together with the closer, which the window owns,
    // so the captured window is not used after it is gone.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [window] {
      if (window->isVisible() && BalloonTip) BalloonTip->Close();
    });
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Resize && BalloonTip) BalloonTip->Close();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void CloseBalloonTipWithWindow(QWidget* window)
{
  new TBalloonCloser(window);
}

// The tip's own window: title with icon and text, a balloon with a stem or a plain box.
class TBalloonWindow : public QWidget {
public:
  TBalloonWindow(TMyBalloonTip* owner, QWidget* control, bool balloon)
      : QWidget(control, Qt::ToolTip | Qt::FramelessWindowHint), owner_(owner), balloon_(balloon)
  {
    // Lets the area outside the painted outline, beside the stem and the rounded corners, stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }

  bool Balloon() const { return balloon_; }

protected:
  void timerEvent(QTimerEvent* event) override
  {
    // The owner is compared before it is dereferenced, so only the current shared instance is
    // read.
    if (owner_ == BalloonTip && event->timerId() == owner_->timerID) owner_->Close();
  }

  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixels centre the one-pixel outline on the pixels. A balloon's body starts at 10.5,
    // leaving the strip above for the stem.
    const QRectF body = QRectF(rect()).adjusted(0.5, balloon_ ? StemHeight + 0.5 : 0.5, -0.5, -0.5);
    QPainterPath path;
    if (balloon_) {
      path.addRoundedRect(body, 6, 6);
      QPainterPath stem;
      stem.moveTo(StemOffset, 0.5);
      stem.lineTo(StemOffset - 6, body.top() + 1);
      // The base lies 1 below the body's top edge, so united() merges both shapes without a line
      // between them.
      stem.lineTo(StemOffset + 6, body.top() + 1);
      stem.closeSubpath();
      path = path.united(stem);
    } else {
      path.addRect(body);
    }
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(path);
  }

private:
  TMyBalloonTip* owner_;
  bool balloon_;
};

QPoint BalloonTrackPosition(const QRect& r)
{
  return QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2);
}

QRect ToolButtonRect(const QRect& toolBar, int buttonIndex, int buttonWidth)
{
  // The buttons are taken as equally wide: with the bar at x = 100 and a width of 24, button 2
  // starts at 148.
  return QRect(toolBar.left() + buttonIndex * buttonWidth, toolBar.top(), buttonWidth,
               toolBar.height());
}

QPoint ToolButtonTrackPosition(const QRect& button)
{
  return QPoint(button.left() + button.width() / 2,
                button.top() + button.height() - button.height() / 4);
}

QPoint ConsoleTrackPosition(const QRect& r)
{
  return QPoint(r.left() + r.width() / 2, r.top());
}

TMyBalloonTip::~TMyBalloonTip()
{
  Close();
}

namespace {

QRect ScreenRect(const QWidget* control)
{
  // Without a control the empty rectangle puts the tip's target at the screen origin.
  return control ? QRect(control->mapToGlobal(QPoint(0, 0)), control->size()) : QRect();
}

}  // namespace

void TMyBalloonTip::Show(QWidget* Control, int Icon, const QString& Title, const QString& Text)
{
  const QRect r = ScreenRect(Control);
  Open(Control, true, Icon, Title, Text, r, BalloonTrackPosition(r), TToolInfo::Track, 5000);
}

void TMyBalloonTip::ShowToolButton(QToolBar* Control, int ButtonIndex, int Icon,
                                   const QString& Title, const QString& Text)
{
  int buttonWidth = 0;
  if (Control && !Control->actions().isEmpty())
    if (const QWidget* first = Control->widgetForAction(Control->actions().first()))
      buttonWidth = first->width();
  const QRect r = ToolButtonRect(ScreenRect(Control), ButtonIndex, buttonWidth);
  Open(Control, true, Icon, Title, Text, r, ToolButtonTrackPosition(r), TToolInfo::Track, 5000);
}

void TMyBalloonTip::ShowConsole(QWidget* Control, int Icon, const QString& Title,
                                const QString& Text)
{
  const QRect r = ScreenRect(Control);
  Open(Control, false, Icon, Title, Text, r, ConsoleTrackPosition(r),
       TToolInfo::Track | TToolInfo::CenterTip, 2500);
}

void TMyBalloonTip::Close()
{
  if (!hWndTip) return;
  // The timer stops first, because the window lives on until deleteLater takes effect.
  hWndTip->killTimer(timerID);
  hWndTip->hide();
  // The tip may be closing from inside its own timer event.
  hWndTip->deleteLater();
  hWndTip = nullptr;
  timerID = 0;
  timeout = 0;
}

void TMyBalloonTip::Open(QWidget* Control, bool balloon, int Icon, const QString& Title,
                         const QString& Text, const QRect& rect, const QPoint& position,
                         unsigned flags, int milliseconds)
{
  // hWndTip and timerID describe a single window, so the old one goes before they are overwritten.
  Close();
  hWndTip = new TBalloonWindow(this, Control, balloon);
  ti = TToolInfo{flags, Control, Text, rect};
  trackPosition = position;
  timeout = milliseconds;

  auto* layout = new QVBoxLayout(hWndTip);
  layout->setContentsMargins(8, balloon ? StemHeight + 6 : 4, 8, 6);
  auto* titleRow = new QHBoxLayout;
  if (Icon >= 1 && Icon <= 3) {
    auto* icon = new QLabel(hWndTip);
    icon->setPixmap(hWndTip->style()->standardIcon(TitleIcon(Icon)).pixmap(16, 16));
    titleRow->addWidget(icon);
  }
  if (!Title.isEmpty()) {
    auto* title = new QLabel(Title, hWndTip);
    title->setObjectName(QStringLiteral("TipTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title, 1);
  }
  layout->addLayout(titleRow);
  auto* text = new QLabel(Text, hWndTip);
  text->setObjectName(QStringLiteral("TipText"));
  text->setTextFormat(Qt::PlainText);
  layout->addWidget(text);
  // The size must be settled before the move, since a plain tip is placed by its width and height.
  hWndTip->adjustSize();

  const QSize size = hWndTip->size();
  // A balloon for (140, 215) gets its left edge at 122, which puts the stem's point on the target.
  // A plain tip of 200 by 40 for (500, 600) goes to (400, 560), with its bottom at the target.
  hWndTip->move(balloon ? QPoint(position.x() - StemOffset, position.y())
                        : QPoint(position.x() - size.width() / 2, position.y() - size.height()));
  hWndTip->show();
  // The timer is started on the tip window, not the owner, because timerEvent there compares this
  // id.
  timerID = hWndTip->startTimer(milliseconds, Qt::PreciseTimer);
}
