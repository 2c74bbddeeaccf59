#pragma once

class QAction;
class QString;

// What the segmentation window asks of the program around it; the main window implements
// it and tests give their own.
class TSegmentFormLinks {
public:
  virtual ~TSegmentFormLinks() = default;
  // Redraws the views after the labels or voxels changed.
  virtual void RedrawViews() = 0;
  // The program's actions and menus follow the current label.
  virtual void UpdateActions() = 0;
  // The volume's thresholds changed: the histogram window follows.
  virtual void ThresholdsChanged() = 0;
  // Runs the program's "Multiple Selection" when it is enabled (it asks, then switches the
  // selected volume's mode).
  virtual void ToggleMultipleSelections() = 0;
  // The program's "Multiple Selection" shows as on: nothing runs and nothing is asked.
  virtual void ShowMultipleSelectionsOn() = 0;
  // A Yes / No question (No by default); true for Yes.
  virtual bool AskYesNo(const QString& question) = 0;
  // The program's action by its name (the tools of the sticky buttons, the selection's
  // Undo); null when it has none.
  virtual QAction* ToolAction(const char* name) = 0;
};
