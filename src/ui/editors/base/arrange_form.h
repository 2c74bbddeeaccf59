#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QLabel;
class QListWidget;
class QPushButton;
class TXRayElement;

// "Rearrange": the order of a template's elements of one kind, changed by dragging a
// line up or down. The editors of one window share one (TEditorDialogs).
class TArrangeForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TArrangeForm(QWidget* owner = nullptr);

  // The list box receives the names in order; line 0 is selected.
  void FillLB(const std::vector<std::unique_ptr<TXRayElement>>& aL);
  // The names in the list box's order.
  std::vector<std::string> Order() const;
  // Moves line `from` to `to` as a drag does: nothing for a negative `from`, a target
  // that is no line, or the same line; the target line is selected.
  void MoveLine(int from, int to);

  QLabel* Label1 = nullptr;
  QListWidget* theListBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int dragIndex_ = -1;
  bool dragging_ = false;
};
