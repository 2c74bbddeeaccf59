/*
 * Turns drags between lists into signals and leaves the change itself to whoever receives them.
 * Enter, move and drop events are checked against acceptedSources, so a list with no sources
 * registered refuses them. The base class's move and drop handling is bypassed, which keeps Qt
 * from inserting items by itself.
 */
#include "ui/editors/widgets/ref_list_box.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <algorithm>

TRefListBox::TRefListBox(QWidget* parent) : QListWidget(parent)
{
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  setDropIndicatorShown(false);
}

int TRefListBox::RowAt(const QPoint& pos) const
{
  const QModelIndex index = indexAt(pos);
  return index.isValid() ? index.row() : -1;
}

std::vector<int> TRefListBox::SelectedRows() const
{
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
  // Qt does not promise selectedIndexes in row order, as it can follow the order of selection.
  std::sort(rows.begin(), rows.end());
  return rows;
}

int TRefListBox::SingleSelectedRow() const
{
  const std::vector<int> rows = SelectedRows();
  return rows.size() == 1 ? rows[0] : -1;
}

bool TRefListBox::Accepts(const QObject* source) const
{
  return std::find(acceptedSources.begin(), acceptedSources.end(), source) != acceptedSources.end();
}

void TRefListBox::dragEnterEvent(QDragEnterEvent* event)
{
  if (Accepts(event->source()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TRefListBox::dragMoveEvent(QDragMoveEvent* event)
{
  if (!Accepts(event->source())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  Q_EMIT DragAt(event->position().toPoint());
}

void TRefListBox::dragLeaveEvent(QDragLeaveEvent* event)
{
  QListWidget::dragLeaveEvent(event);
  Q_EMIT DragLeft();
}

void TRefListBox::dropEvent(QDropEvent* event)
{
  if (!Accepts(event->source())) {
    event->ignore();
    return;
  }
  // The drop is the editor's to carry out; the lists are refilled from the element.
  event->setDropAction(Qt::CopyAction);
  // Keeps the copy action set above; after a move, the source view would delete its dragged rows.
  event->accept();
  Q_EMIT Dropped(qobject_cast<QWidget*>(event->source()), event->position().toPoint());
}

void TRefListBox::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    // Space is consumed even when nothing is selected, so the base class does not act on it.
    if (currentRow() >= 0 || !selectedItems().isEmpty()) {
      clearSelection();
      // clearSelection leaves the current row in place, so that is reset separately.
      setCurrentRow(-1);
    }
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}
