#pragma once
// The page "Data" of the PCA viewer: the specimen table of the current shape model in a
// grid edited cell by cell, its pop-up menu of commands on the selected cells, the
// equations of the group regressions, "Fill Random..." and "Create Datasets...".

#include <QObject>

#include "stats/shape/data_grid.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TPCAViewForm;

class TPCADataPage : public QObject {
  Q_OBJECT
public:
  explicit TPCADataPage(TPCAViewForm& form);

  QTableWidget* StringGrid1;
  QPlainTextEdit* MemoRegress;
  QPushButton* CreateRandomBut;
  QPushButton* CreateDatasetsFromDataBut;
  QMenu* PopupMenu1;
  QAction *ActionDataCopy, *ActionDataClear, *ActionDataDelete, *ActionDataPaste,
      *ActionDataPasteNewRows, *PopMenuFill, *ActionDataSelectAll, *ActionDataSortAsc,
      *ActionDataSortDesc;

  // The column of the last right click and whether it hit the header.
  int32_t GridMenuCol = 0;
  bool GridMenuOnHeader = false;

  // The current table into the grid, and the regressions' equations into their memo.
  void FillGrid();
  void ShowRegressions();

  // The grid as the commands see it (row 0 the headers, column 0 the numbers).
  const TDataGrid& Grid() const { return grid_; }

private:
  void ShowGrid();
  void CellEdited(QTableWidgetItem* item);
  void ClearCurrentCell();
  // The selection in grid coordinates; the header rule makes it the menu's column.
  TGridRect Selection(bool headerRule) const;
  void SelectCells(const TGridRect& r);
  // After a command changed the table through the grid.
  void TableChanged();

  void ActionDataCopyExecute();
  void ActionDataClearExecute();
  void ActionDataDeleteExecute();
  void ActionDataPasteExecute(bool newRows);
  void PopMenuFillClick();
  void ActionDataSelectAllExecute();
  void DataSort(bool ascending);
  void CreateRandomButClick();
  void CreateDatasetsFromDataButClick();

  TPCAViewForm& form_;
  TDataGrid grid_;
  bool filling_ = false;
};
