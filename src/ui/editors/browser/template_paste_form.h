#pragma once

#include <vector>

#include "framework/widgets/base_form.h"

class QComboBox;
class QTableWidget;
class TXRayElement;
class TXRayType;

// "Template Paste": one row per element gathered for a paste (the copied element, then
// what it refers to), each with the element of the target template that will stand for
// it or "<- create new ->". The combo of the third column edits the choice in place.
class TTemplatePasteForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TTemplatePasteForm(QWidget* owner = nullptr);

  // Set before showing; bList is read back after OK (null: make a new element).
  std::vector<TXRayElement*> aList;
  std::vector<TXRayElement*> bList;
  TXRayType* aTemplate = nullptr;
  TXRayType* bTemplate = nullptr;

  QTableWidget* MainGrid = nullptr;
  QComboBox* MainCB = nullptr;

protected:
  void FormCreate() override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void FillGrid();
  // Fills the combo for the selected row's element kind and shows it over its cell.
  void PlaceCombo();
  void MainCBChange(int index);
  bool filling_ = false;
};

// Shows the dialog modally over owner with the sources and their proposed targets;
// false when cancelled, else targets holds the choices.
bool ChoosePasteTargets(QWidget* owner, const std::vector<TXRayElement*>& sources,
                        std::vector<TXRayElement*>& targets, TXRayType& from, TXRayType& to);
