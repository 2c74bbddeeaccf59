#pragma once
// "&Effect at each iteration:" of the smoothing and fairing dialogs: "Small", "Medium",
// "Large", the step factors 0.05, 0.2 and 0.5.

#include <QGroupBox>
#include <array>

class QRadioButton;

class TSmoothingEffectGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit TSmoothingEffectGroup(QWidget* owner);

  int ItemIndex() const;
  void SetItemIndex(int index);
  // The step factor of the chosen item.
  float Effect() const;

private:
  std::array<QRadioButton*, 3> items_{};
};
