#pragma once
// The bottom bar of the histogram window: the volume's value range at both ends, the
// pending display window's bounds with their up-downs, and "Apply" in the middle. Apply
// is centred in the bar, each bound with its up-down centred in the gap beside it.

#include <QFrame>

class QLabel;
class QPushButton;
class TUpDownButtons;

class TPendingWindowBar : public QFrame {
  Q_OBJECT
public:
  explicit TPendingWindowBar(QWidget* parent = nullptr);

  // Places the controls for the bar's width; labels first fit their texts.
  void LayOut();

  QLabel *GlobalMinLbl, *GlobalMaxLbl, *WinMinLbl, *WinMaxLbl;
  TUpDownButtons *WinMinUD, *WinMaxUD;
  QPushButton* ApplyMinMaxBut;

protected:
  void resizeEvent(QResizeEvent* event) override;
};
