/*
 * Two arrow buttons report each click as a step of -1 or +1 through the clicked callback and leave
 * the stored position alone; the owner moves it with SetPosition, within the limits given to
 * SetRange.
 */
#include "ui/volume/up_down_buttons.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

TUpDownButtons::TUpDownButtons(QWidget* parent) : QWidget(parent)
{
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  Previous = new QToolButton(this);
  Previous->setObjectName(QStringLiteral("Previous"));
  Previous->setArrowType(Qt::LeftArrow);
  Next = new QToolButton(this);
  Next->setObjectName(QStringLiteral("Next"));
  Next->setArrowType(Qt::RightArrow);
  for (QToolButton* b : {Previous, Next}) {
    b->setFixedSize(17, 17);
    b->setAutoRepeat(true);
    row->addWidget(b);
  }
  connect(Previous, &QToolButton::clicked, this, [this] {
    if (clicked) clicked(-1);
  });
  connect(Next, &QToolButton::clicked, this, [this] {
    if (clicked) clicked(1);
  });
}

void TUpDownButtons::SetRange(int min, int max)
{
  min_ = min;
  // A max below min is raised to min, because std::clamp needs ordered bounds: 10 and 5 become
  // 10..10.
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
}

void TUpDownButtons::SetPosition(int position)
{
  position_ = std::clamp(position, min_, max_);
}
