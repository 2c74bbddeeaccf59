/*
 * Creates the bar's controls and places them by hand, without a Qt layout. Positions are worked
 * out again on each resize; since label widths enter into them, LayOut also has to run after a
 * label's text changes.
 */
#include "ui/volume/pending_window_bar.h"

#include <QLabel>
#include <QPushButton>

#include "framework/widgets/control_helpers.h"
#include "ui/volume/up_down_buttons.h"

TPendingWindowBar::TPendingWindowBar(QWidget* parent) : QFrame(parent)
{
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setFixedHeight(30);
  GlobalMinLbl = Named(new QLabel(this), "GlobalMinLbl");
  GlobalMaxLbl = Named(new QLabel(this), "GlobalMaxLbl");
  WinMinLbl = Named(new QLabel(this), "WinMinLbl");
  WinMaxLbl = Named(new QLabel(this), "WinMaxLbl");
  GlobalMaxLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  WinMinLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  WinMinUD = Named(new TUpDownButtons(this), "WinMinUD");
  WinMaxUD = Named(new TUpDownButtons(this), "WinMaxUD");
  // No layout sizes these, and LayOut needs their widths and heights.
  for (TUpDownButtons* ud : {WinMinUD, WinMaxUD}) ud->adjustSize();
  ApplyMinMaxBut = Named(new QPushButton(QStringLiteral("Apply"), this), "ApplyMinMaxBut");
  ApplyMinMaxBut->resize(75, 22);
}

void TPendingWindowBar::resizeEvent(QResizeEvent* event)
{
  QFrame::resizeEvent(event);
  LayOut();
}

void TPendingWindowBar::LayOut()
{
  for (QLabel* label : {GlobalMinLbl, GlobalMaxLbl, WinMinLbl, WinMaxLbl}) label->adjustSize();
  const int w = width(), h = height();
  const auto place = [h](QWidget* control, int left) {
    control->move(left, (h - control->height()) / 2);
  };
  const auto right = [](const QWidget* control) { return control->x() + control->width(); };
  // Apply and the two outer labels go first, because the gaps below are measured between their
  // edges.
  place(ApplyMinMaxBut, (w - ApplyMinMaxBut->width()) / 2);
  place(GlobalMinLbl, 4);
  place(GlobalMaxLbl, w - GlobalMaxLbl->width() - 4);
  int gap = ApplyMinMaxBut->x() - right(GlobalMinLbl);
  int group = WinMinLbl->width() + WinMinUD->width();
  // With a gap of 200 and a group of 80, (200 - 80 - 4) / 2 leaves 58 pixels on either side; the 4
  // is the space between label and up-down.
  place(WinMinLbl, right(GlobalMinLbl) + (gap - group - 4) / 2);
  place(WinMinUD, right(WinMinLbl) + 4);
  gap = GlobalMaxLbl->x() - right(ApplyMinMaxBut);
  group = WinMaxLbl->width() + WinMaxUD->width();
  place(WinMaxUD, right(ApplyMinMaxBut) + (gap - group - 4) / 2);
  place(WinMaxLbl, right(WinMaxUD) + 4);
}
