#pragma once
// "Select Area": the areas and the additional points and curves that make up a dataset's
// selection, chosen by name.

#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QListWidget;
class QPushButton;

class TSelectArea : public TBaseForm {
  Q_OBJECT
public:
  explicit TSelectArea(QWidget* owner = nullptr);
  // Lists the areas and the points then curves, each list sorted, with the names of the
  // current selection chosen (a name no longer listed chooses nothing), and shows the
  // dialog modally. True on OK, with the chosen names of each list in list order.
  bool Execute(const std::vector<std::string>& areas, const std::vector<std::string>& points,
               std::vector<std::string>& chosenAreas, std::vector<std::string>& chosenPoints);

  void HelpButClick();

  static constexpr int HelpContext = 228;
  QListWidget* AreasLB;
  QListWidget* PointsLB;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;
};
