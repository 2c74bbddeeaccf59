#include "framework/widgets/kz_expand_panel.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace {

// The header: a panel that reports a completed left click.
class THeaderButton : public QLabel {
public:
  THeaderButton(QWidget* parent, std::function<void()> onClick)
      : QLabel(parent), onClick_(std::move(onClick))
  {}

protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override
  {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      onClick_();
  }

private:
  std::function<void()> onClick_;
};

}  // namespace

TkzExpandPanel::TkzExpandPanel(QWidget* owner)
    : QFrame(owner), FButton(new THeaderButton(this, [this] { HeaderClick(); }))
{
  resize(161, 81);
  FButton->setObjectName(QStringLiteral("Button"));
  FButton->setGeometry(0, 0, width(), 18);
  FButton->setAlignment(Qt::AlignCenter);
  FButton->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FButton->setLineWidth(1);
  FButton->setAutoFillBackground(true);
  FBCaption = QStringLiteral("Expand/Shrink");
  FButton->setText(FBCaption);
  FBColor = QApplication::palette().color(QPalette::Light);
  SetButtonColor(FBColor);
  FBFont = FButton->font();
  FBParentBack = false;
  FBHeight = FButton->height();
  FExpand = true;
  FOldHeight = 81;
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  FCollapsible = true;
}

void TkzExpandPanel::SetExpand(bool value)
{
  if (value == FExpand) return;
  FExpand = value;
  if (layout()) {
    FButton->setFrameStyle(value ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    for (QObject* child : children())
      if (auto* widget = qobject_cast<QWidget*>(child); widget && widget != FButton)
        widget->setVisible(value);
    Q_EMIT ExpandChanged(value);
    return;
  }
  const int h = height();
  int delta;
  if (value) {
    FButton->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    delta = h - FOldHeight;
    resize(width(), FOldHeight);
  } else {
    FButton->setFrameStyle(QFrame::NoFrame);
    FOldHeight = h;
    resize(width(), FButton->height() + 4);
    delta = h - FButton->height() - 4;
  }
  QWidget* parent = parentWidget();
  if (!parent) {
    Q_EMIT ExpandChanged(value);
    return;
  }
  for (QObject* child : parent->children()) {
    auto* panel = qobject_cast<TkzExpandPanel*>(child);
    if (!panel || panel == this) continue;
    // Panels touching this one's bottom edge belong to the column too.
    if (panel->y() >= y() + h && panel->x() == x() && panel->width() == width())
      panel->move(panel->x(), panel->y() - delta);
  }
  Q_EMIT ExpandChanged(value);
}

void TkzExpandPanel::SetCollapsible(bool value)
{
  FCollapsible = value;
  update();
}

void TkzExpandPanel::SetButtonCaption(const QString& value)
{
  FBCaption = value;
  FButton->setText(value);
  update();
}

void TkzExpandPanel::SetButtonFont(const QFont& value)
{
  FBFont = value;
  FButton->setFont(value);
  update();
}

void TkzExpandPanel::SetButtonColor(const QColor& value)
{
  FBColor = value;
  QPalette palette = FButton->palette();
  palette.setColor(QPalette::Window, value);
  FButton->setPalette(palette);
  update();
}

void TkzExpandPanel::SetButtonParentBackground(bool value)
{
  FBParentBack = value;
  FButton->setAutoFillBackground(!value);
  update();
}

void TkzExpandPanel::SetButtonHeight(int value)
{
  FBHeight = value;
  FButton->resize(FButton->width(), value);
  update();
}

void TkzExpandPanel::resizeEvent(QResizeEvent* event)
{
  QFrame::resizeEvent(event);
  FButton->resize(width(), FButton->height());
  if (FExpand) FOldHeight = height();
}

void TkzExpandPanel::HeaderClick()
{
  if (FCollapsible) SetExpand(!FExpand);
}
