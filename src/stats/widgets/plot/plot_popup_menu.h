#pragma once
// The plot's pop-up menu (PopupMenuPlot): "Set Group" moves the specimen under the mouse
// to group 0..9, "Add as Keyframe" adds its scores to the movie's keyframes, "View" turns
// the plot to one of eight standard views, "Plot Options..." opens the options. It acts on
// the pick found when it opens.

#include <QMenu>
#include <array>

class QAction;
class TPCAViewForm;

class TPlotPopupMenu : public QMenu {
  Q_OBJECT
public:
  explicit TPlotPopupMenu(TPCAViewForm& viewer);

  int32_t plotMenuPick = 0;
  QMenu* PopMPlotGroups;
  std::array<QAction*, 10> PopMPlotG{};
  QAction* ActionKeyframeAddSelect;
  QMenu* PopMPlotView;

private:
  void Prepare();
  // The row of the pick, or -1 for nothing or a group average.
  int32_t PickedRow() const;
  void SetGroup(int32_t g);
  void AddKeyframe();
  void StandardView(int32_t tag);

  TPCAViewForm& viewer_;
};
