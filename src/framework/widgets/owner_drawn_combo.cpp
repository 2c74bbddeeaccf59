#include "framework/widgets/owner_drawn_combo.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

void TOwnerDrawnCombo::paintEvent(QPaintEvent*)
{
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const int row = currentIndex();
  if (row < 0) return;
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  PaintCurrent(painter, field, row);
}
