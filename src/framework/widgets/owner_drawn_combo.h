#pragma once

#include <QComboBox>

class QPainter;

// A drop-down list whose closed box draws its current item itself: the frame and arrow
// come from the style, the item from PaintCurrent in the box's edit field.
class TOwnerDrawnCombo : public QComboBox {
public:
  using QComboBox::QComboBox;

protected:
  void paintEvent(QPaintEvent* event) override;
  // Draws item row (the current one, never -1) into field.
  virtual void PaintCurrent(QPainter& painter, const QRect& field, int row) = 0;
};
