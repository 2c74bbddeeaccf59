#pragma once

#include <functional>
#include <vector>

#include "ui/editors/base/template_form.h"

class QListWidget;
class QListWidgetItem;
class QMenu;

// Editors whose element is a set of other elements of the template: check lists whose
// ticks mean membership (a line is ticked when the member list holds an element of its
// name). A tick toggles its element (appended when absent, removed when present); a menu
// command rebuilds the member list in the check list's order.
class TMembershipForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TMembershipForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;
  // Toggles the element of the list's current line.
  void ClickCheck(QListWidget* list);
  // A check-list command (1 all, 2 none, 3 invert, 4 check selected, 5 uncheck selected).
  void MenuClick(QListWidget* list, int command);

protected:
  struct TCheckList {
    QListWidget* list;
    // The candidates, in the order the list shows them.
    std::function<std::vector<TXRayElement*>()> candidates;
    // The element a line names; null when none.
    std::function<TXRayElement*(const std::string&)> lookup;
    // The member list of the current element.
    std::function<const std::vector<TXRayElement*>&(TXRayElement&)> members;
    // The edit that gives the current element its new member list.
    std::function<void(TXRayElement&, const std::vector<TXRayElement*>&)> store;
  };
  // Adds a labelled check list with its pop-up menu (its items' tags counted on past those
  // of the lists before it).
  QListWidget* AddCheckList(const char* name, const char* caption, TCheckList spec);

private:
  TCheckList* Spec(QListWidget* list);
  std::vector<TCheckList> lists_;
  bool updating_ = false;
};

// "Areas": the digitized points and curves that outline the current area.
class TAreasForm : public TMembershipForm {
  Q_OBJECT
public:
  explicit TAreasForm(QWidget* owner = nullptr);
  void MainCBChange(QObject* Sender) override;
  QListWidget* PointsCLB = nullptr;
};

// "Views": the drawings and variables the current view shows.
class TViewsForm : public TMembershipForm {
  Q_OBJECT
public:
  explicit TViewsForm(QWidget* owner = nullptr);
  QListWidget* GraphicsCLB = nullptr;
  QListWidget* VarsCLB = nullptr;
};
