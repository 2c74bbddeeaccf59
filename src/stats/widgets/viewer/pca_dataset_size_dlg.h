#pragma once
// "Dataset Size": the size given to datasets made from shapes of unit size, from the
// consensus size of a group or of the sample, or a fixed size in millimetres. Callers
// enable the first two choices as they apply; the dialog keeps its settings.

#include <array>

#include "framework/widgets/base_form.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TDatasetSizeOptForm : public TBaseForm {
  Q_OBJECT
public:
  // The size code of each choice: -2 the group's consensus size, -1 the sample's,
  // otherwise millimetres.
  static constexpr std::array<int, 6> kSizeCodes{-2, -1, 1, 10, 100, 1000};

  explicit TDatasetSizeOptForm(QWidget* owner = nullptr);

  QGroupBox* SizeRG;
  std::array<QRadioButton*, 6> SizeItems{};
  QButtonGroup* SizeGroup;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  int ItemIndex() const;
  void SetItemIndex(int index);
  void SetItemEnabled(int index, bool enabled);
  // The size code of the chosen item.
  int SizeCode() const;

protected:
  void showEvent(QShowEvent* event) override;
};
