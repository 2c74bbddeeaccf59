#pragma once

#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QAction;
class QLabel;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TXRayElement;
class TXRayType;

// "Template Browser": the templates in use as a tree of their categories and elements;
// for the chosen element its properties, where every value naming an element is a link,
// and the elements of its template that refer to it. Back retraces the elements visited
// by clicks on tree nodes and links. Nothing is edited.
class TQXRBrowser : public TBaseForm {
  Q_OBJECT
public:
  explicit TQXRBrowser(QWidget* owner = nullptr);

  // Selects the first element node that carries aElem (nothing for null or none).
  void GotoElement(TXRayElement* aElem);
  // Fills the two grids for the element; one empty row for null.
  void FillProperties(TXRayElement* aElem);
  void UpdateActionsMenus();
  // The first of the two texts of aStr ("Yes|No") for true, the second for false.
  static std::string BoolToString(bool aB, const std::string& aStr);

  std::vector<TXRayType*> theTypes;
  std::vector<TXRayElement*> theHistory;
  TXRayElement* elemToCopy = nullptr;

  QTreeWidget* TreeView1 = nullptr;
  QLabel* ImageIcon = nullptr;
  QLabel* HeaderLbl = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QTableWidget* PropGrid = nullptr;
  QTableWidget* ValueGrid = nullptr;
  QListWidget* RefLB = nullptr;
  QAction* ActionBack = nullptr;
  QAction* ActionCopy = nullptr;
  QAction* ActionPaste = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void FillTree();
  void TreeView1Change();
  // A click on an element node or a link: recorded in the history, then shown.
  void Visit(TXRayElement* aElem);
  void ActionBackExecute();
  // icon: the image shown before a link.
  void AddRow(const std::string& name, bool subRow, const std::string& value, TXRayElement* link,
              int icon);
  TXRayElement* SelectedElement() const;
};

// Shows the browser modally over owner with the templates. One browser serves every showing
// (kept by owner), so Back keeps the state it had when the window last closed.
void ShowTemplateBrowser(QWidget* owner, const std::vector<TXRayType*>& types);
