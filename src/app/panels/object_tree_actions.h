#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/panels/object_tree_rows.h"

class TOpenPatients;
class TRadChild;

// The context menus the tree opens at the mouse; their commands belong to the main window.
enum class TTreePopup { Patient, Template, Dataset, Object, Views };
enum class TTreeButton { Left, Right, Other };
// The commands of the views menu of a record: "Hide All Others", "Show All", and applying
// the view named by the item ("<all>", "<none>" or a view of the template).
// ApplyView: a view item clicked; PreviewView: a view item highlighted, which makes the
// view current and redraws without refreshing the actions.
enum class TViewsCommand { HideAllOthers, ShowAll, ApplyView, PreviewView };

// The view items of a record's views menu: only a tracing has them.
struct TViewsMenu {
  bool viewItems = false;
  // "<all>", "<none>", then the views of the record's template in file order.
  std::vector<std::string> views;
  // The item showing the check mark: the record's current view, "<all>" when it has none.
  int32_t checked = -1;
};
TViewsMenu ViewsMenuFor(const TRadChild& aRecord);

// What the tree asks of the main window; the main window installs its answers when it
// makes the tree.
class TObjectTreeHost {
public:
  virtual ~TObjectTreeHost() = default;
  virtual void UpdateActionsAndMenus() = 0;
  virtual void DrawDisplay() = 0;
  // "Best Fit on Selecting" is on and the 2D page is shown.
  virtual bool BestFitOnSelecting() = 0;
  // Sets the zoom to "Best Fit", which fits and redraws.
  virtual void ZoomBestFit() = 0;
  virtual void PatientProperties() = 0;
  virtual void ObjectProperties() = 0;
  // Opens the patient, template, dataset or object menu at the mouse; the record is the one
  // clicked (null for a patient).
  virtual void OpenPopup(TTreePopup which, TRadChild* record) = 0;
  // Runs a command of the views menu for the record it was opened for.
  virtual void ViewsCommand(TViewsCommand which, TRadChild* record, const std::string& view) = 0;
  // Interactive morphing follows records moved between patients.
  virtual void PrepareMorphing() = 0;
};

// What the clicks ask of the tree itself.
class TObjectTreeView {
public:
  virtual ~TObjectTreeView() = default;
  // Rebuilds all rows; repaints one row.
  virtual void Rebuild() = 0;
  virtual void RepaintRow(int32_t index) = 0;
  // Opens the views menu of a record at the mouse.
  virtual void ShowViewsMenu(TRadChild* record) = 0;
};

// What a click or a drop on the object tree does to the open patients and their records.
class TObjectTreeActions {
public:
  TObjectTreeActions(TOpenPatients& state, TObjectTreeHost& host, TObjectTreeView& view)
      : state(state), host(host), view(view)
  {}

  // A mouse-down on row index at (x, y relative to the row top), in design pixels.
  void Click(const std::vector<TTreeRow>& rows, int32_t index, int32_t x, int32_t y,
             TTreeButton button, bool doubleClick);
  // Drops the row source onto the row target: reorders patients, moves a record within
  // its patient or to another patient. False when nothing changed.
  bool Drop(const std::vector<TTreeRow>& rows, int32_t source, int32_t target);

private:
  void ClickPatient(const TTreeRow& row, TTreeHitArea area, TTreeButton button);
  void ClickRecord(const std::vector<TTreeRow>& rows, int32_t index, TTreeHitArea area,
                   TTreeButton button);
  void ToggleLink(const std::vector<TTreeRow>& rows, int32_t index, int32_t other);
  void SelectRecord(const TTreeRow& row, TTreeButton button);
  void ShowSelection();

  TOpenPatients& state;
  TObjectTreeHost& host;
  TObjectTreeView& view;
};
