#pragma once

#include <cstdint>
#include <functional>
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
enum class TViewsCommand { HideAllOthers, ShowAll, ApplyView };

// The view items of a record's views menu: only a tracing has them.
struct TViewsMenu {
  bool viewItems = false;
  // "<all>", "<none>", then the views of the record's template in file order.
  std::vector<std::string> views;
  // The item showing the check mark: the record's current view, "<all>" when it has none.
  int32_t checked = -1;
};
TViewsMenu ViewsMenuFor(const TRadChild& aRecord);

// What the tree calls on the main window and on itself after a change.
struct TObjectTreeLinks {
  std::function<void()> updateActionsAndMenus;
  std::function<void()> drawDisplay;
  // "Best Fit on Selecting" is on and the 2D page is shown.
  std::function<bool()> bestFitOnSelecting;
  // Sets the zoom to "Best Fit", which fits and redraws.
  std::function<void()> zoomBestFit;
  std::function<void()> patientProperties;
  std::function<void()> objectProperties;
  // Opens a context menu at the mouse; the record is the one clicked (null for a patient).
  std::function<void(TTreePopup, TRadChild*)> openPopup;
  // Runs a command of the views menu for the record it was opened for.
  std::function<void(TViewsCommand, TRadChild*, const std::string&)> viewsCommand;
  // Interactive morphing follows records moved between patients.
  std::function<void()> prepareMorphing;
  // Installed by the tree: rebuild all rows, repaint one row.
  std::function<void()> rebuild;
  std::function<void(int32_t)> repaintRow;
};

// What a click or a drop on the object tree does to the open patients and their records.
class TObjectTreeActions {
public:
  TObjectTreeActions(TOpenPatients& state, TObjectTreeLinks& links) : state(state), links(links) {}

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
  void Call(const std::function<void()>& f) const
  {
    if (f) f();
  }

  TOpenPatients& state;
  TObjectTreeLinks& links;
};
