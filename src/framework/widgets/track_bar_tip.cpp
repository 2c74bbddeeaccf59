/*
 * Shows a slider's position in a small label above its thumb during a drag. Press and move place
 * the label, release hides it. It is looked up by object name among the bar's direct children, so
 * one label serves all later drags.
 */
#include "framework/widgets/track_bar_tip.h"

#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

const char* const TipName = "PositionTip";

QRect ThumbRect(const QSlider* bar)
{
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  // A vertical bar normally has its maximum at the top, which styles call upside down: vertical
  // and not inverted gives true, horizontal and not inverted gives false.
  option.upsideDown = bar->invertedAppearance() != (bar->orientation() == Qt::Vertical);
  option.tickPosition = bar->tickPosition();
  option.tickInterval = bar->tickInterval();
  option.pageStep = bar->pageStep();
  option.singleStep = bar->singleStep();
  return bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar);
}

void PlaceTip(QSlider* bar, QLabel* tip, int position)
{
  tip->setText(QString::number(position));
  tip->adjustSize();
  const QRect thumb = ThumbRect(bar);
  const QPoint topCentre = bar->mapToGlobal(QPoint(thumb.center().x(), thumb.top()));
  // Centred over the thumb with a 2-pixel gap: a thumb top at (300, 200) and a 24 by 18 tip give
  // (288, 180). The size must already fit the new text, so adjustSize comes first.
  tip->move(topCentre.x() - tip->width() / 2, topCentre.y() - tip->height() - 2);
  tip->show();
  tip->raise();
}

}  // namespace

void ShowPositionTipWhileDragged(QSlider* bar)
{
  const auto place = [bar](int position) {
    QLabel* tip = TrackBarPositionTip(bar);
    if (!tip) {
      // A top-level tip window owned by the bar (deleted with it), styled as a tool tip.
      tip = new QLabel(bar, Qt::ToolTip | Qt::FramelessWindowHint);
      tip->setObjectName(QLatin1String(TipName));
      tip->setForegroundRole(QPalette::ToolTipText);
      tip->setBackgroundRole(QPalette::ToolTipBase);
      tip->setAutoFillBackground(true);
      tip->setMargin(2);
      tip->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    PlaceTip(bar, tip, position);
  };
  // A press alone emits no sliderMoved, so this places the tip for a thumb held still.
  QObject::connect(bar, &QSlider::sliderPressed, bar, [bar, place] { place(bar->sliderPosition()); });
  QObject::connect(bar, &QSlider::sliderMoved, bar, place);
  QObject::connect(bar, &QSlider::sliderReleased, bar, [bar] {
    if (QLabel* tip = TrackBarPositionTip(bar)) tip->hide();
  });
}

QLabel* TrackBarPositionTip(const QSlider* bar)
{
  return bar->findChild<QLabel*>(QLatin1String(TipName), Qt::FindDirectChildrenOnly);
}
