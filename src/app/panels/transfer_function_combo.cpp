#include "app/panels/transfer_function_combo.h"

#include <QSignalBlocker>

#include "volume/render/transfer_file.h"

TTransferFunctionCombo::TTransferFunctionCombo(QWidget* parent) : QComboBox(parent) {}

void TTransferFunctionCombo::Refill(const std::string& folder)
{
  const QSignalBlocker quiet(this);
  const std::string previous = currentIndex() >= 0 ? currentText().toStdString() : std::string();
  const std::vector<std::string> names = TransferFunctionFileNames(folder);
  clear();
  for (const std::string& name : names) addItem(QString::fromStdString(name));
  setCurrentIndex(TransferFunctionComboIndex(names, previous));
}

void TTransferFunctionCombo::SelectName(const std::string& name)
{
  const int found = findText(QString::fromStdString(name), Qt::MatchFixedString);
  if (found >= 0) setCurrentIndex(found);
}

void TTransferFunctionCombo::showPopup()
{
  if (droppingDown) droppingDown();
  QComboBox::showPopup();
}
