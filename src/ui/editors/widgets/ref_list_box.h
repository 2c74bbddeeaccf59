#pragma once

#include <QListWidget>
#include <vector>

// A list box of element names that the editors fill, drag from and drop onto. A drop is
// accepted only from the listed sources and handed on (Dropped) with the row under the
// mouse; the list itself changes nothing. Space clears the current row and selection.
class TRefListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TRefListBox(QWidget* parent = nullptr);

  // Lists whose drags may drop here.
  std::vector<const QWidget*> acceptedSources;
  // The row at a point of the viewport; -1 below the last row.
  int RowAt(const QPoint& pos) const;
  // The selected rows, top to bottom.
  std::vector<int> SelectedRows() const;
  // The one selected row; -1 unless exactly one row is selected.
  int SingleSelectedRow() const;

Q_SIGNALS:
  // A drag from an accepted source was dropped at the viewport point pos.
  void Dropped(QWidget* source, const QPoint& pos);
  // A drag from an accepted source is over the viewport point pos, or left (no pos).
  void DragAt(const QPoint& pos);
  void DragLeft();

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool Accepts(const QObject* source) const;
};
