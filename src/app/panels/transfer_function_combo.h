#pragma once
// A list of the ".vtf" transfer functions of a folder, filled again each time it drops
// down so that files added meanwhile appear.

#include <QComboBox>
#include <functional>
#include <string>

class TTransferFunctionCombo : public QComboBox {
  Q_OBJECT
public:
  explicit TTransferFunctionCombo(QWidget* parent = nullptr);

  // The ".vtf" names of the folder (ending with a separator); the item that was
  // selected stays selected when the folder still holds it (case ignored), else item 0.
  void Refill(const std::string& folder);
  // Selects the item of this name (without folder) when the list holds it.
  void SelectName(const std::string& name);

  // Told before the list drops down.
  std::function<void()> droppingDown;

  void showPopup() override;
};
