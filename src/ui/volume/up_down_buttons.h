#pragma once
// Horizontal up-down buttons without a text field: "previous" (left) and "next" (right)
// steps of a position kept within Min..Max.

#include <QWidget>
#include <functional>

class QToolButton;

class TUpDownButtons : public QWidget {
  Q_OBJECT
public:
  explicit TUpDownButtons(QWidget* parent = nullptr);

  void SetRange(int min, int max);
  void SetPosition(int position);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }

  // Told with +1 for "next", -1 for "previous".
  std::function<void(int step)> clicked;
  QToolButton* Previous;
  QToolButton* Next;

private:
  int min_ = 0, max_ = 100, position_ = 0;
};
