#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/panels/object_tree_actions.h"
#include "app/panels/object_tree_rows.h"

class TOpenPatients;

// The object tree on the left of the main window: every open patient with its records,
// one row each. It paints the rows from the open patients, hands clicks and drops to
// TObjectTreeActions and shows the hand cursor over the clickable areas. The main window
// calls UpdateIconArea after every change of the open patients.
class TObjectTree : public QWidget, private TObjectTreeView {
  Q_OBJECT
public:
  TObjectTree(TOpenPatients& state, TObjectTreeHost& host, QWidget* parent = nullptr);

  // Rebuilds the rows from the open patients, repaints and tells RowsRebuilt.
  void UpdateIconArea();
  const std::vector<TTreeRow>& Rows() const { return rows; }
  // The row under a drag in progress, -1 when none.
  int32_t DragOverIndex() const { return dragOverIndex; }
  // The top of a row, in widget pixels.
  int32_t RowTop(int32_t index) const;
  // The row under a point of the tree's client area; null where no row is.
  const TTreeRow* RowAtPoint(QPoint pos) const;
  QSize sizeHint() const override;
  // The record kinds the tree lists, installed by their owners at start.
  TTreeRowKinds& RowKinds() { return rowKinds; }
  // While a command waits for a record to be picked from the tree, the tree shows in the
  // highlight colour; it is white otherwise.
  void SetPickHighlight(bool on);
  bool PickHighlight() const { return pickHighlight; }
  // The views menu of the record whose eye was right-clicked last.
  class QMenu* ViewsMenu() const { return viewsMenu; }

Q_SIGNALS:
  // The rows were rebuilt: lists of the open patients' records may follow.
  void RowsRebuilt();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  double Scale() const;
  // The row under a widget point and the point in design pixels relative to its top.
  int32_t RowAt(QPoint pos, int32_t& x, int32_t& y) const;
  void Press(QMouseEvent* event, bool doubleClick);
  // Rebuilds the rows when a record they show went without a rebuild (a record added and
  // removed again by a command that failed); true when it did.
  bool RebuildIfARecordWent();
  void Rebuild() override { UpdateIconArea(); }
  void RepaintRow(int32_t index) override;
  void ShowViewsMenu(TRadChild* record) override;
  void PaintPatientRow(class QPainter& painter, const TTreeRow& row) const;
  void PaintRecordRow(class QPainter& painter, int32_t index) const;
  void PaintMainIconUnder(class QPainter& painter, const TTreeRow& row, TMainIconUnder under,
                          const QString& secondLine) const;

  TOpenPatients& state;
  TObjectTreeHost& host;
  TObjectTreeActions actions;
  TTreeRowKinds rowKinds;
  std::vector<TTreeRow> rows;
  int32_t dragSourceIndex = -1;
  int32_t dragOverIndex = -1;
  QPoint pressPos;
  bool dragging = false;
  bool pickHighlight = false;
  class QMenu* viewsMenu = nullptr;
};
