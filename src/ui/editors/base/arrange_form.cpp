/*
 * Shows element names in a list and lets the user drag a line to a new place. FillLB loads the
 * names, the event filter turns a press and a release into one MoveLine call, and Order reads the
 * result back. The template itself is not touched: the caller applies Order once the dialog is
 * accepted.
 */
#include "ui/editors/base/arrange_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/elements/xray_element.h"
#include "framework/widgets/control_helpers.h"

TArrangeForm::TArrangeForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ArrangeForm"));
  setWindowTitle(QStringLiteral("Rearrange"));
  Label1 = Named(new QLabel(QStringLiteral("Rearrange by dragging up or down:"), this), "Label1");
  theListBox = Named(new QListWidget(this), "theListBox");
  // An item view receives its mouse events on the viewport, so a filter on the list box itself
  // would miss them.
  theListBox->viewport()->installEventFilter(this);
  OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* column = new QVBoxLayout(this);
  column->addWidget(Label1);
  column->addWidget(theListBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  column->addLayout(buttons);
}

void TArrangeForm::FillLB(const std::vector<std::unique_ptr<TXRayElement>>& aL)
{
  theListBox->clear();
  for (const auto& e : aL) theListBox->addItem(Q(e->name));
  // An empty list keeps the current row at -1, which MoveLine later refuses.
  if (theListBox->count() > 0) theListBox->setCurrentRow(0);
}

std::vector<std::string> TArrangeForm::Order() const
{
  std::vector<std::string> names;
  for (int line = 0; line < theListBox->count(); ++line)
    names.push_back(theListBox->item(line)->text().toStdString());
  return names;
}

void TArrangeForm::MoveLine(int from, int to)
{
  if (from < 0 || to < 0 || to >= theListBox->count() || from >= theListBox->count() || from == to)
    return;
  QListWidgetItem* item = theListBox->takeItem(from);
  theListBox->insertItem(to, item);
  theListBox->setCurrentRow(to);
}

bool TArrangeForm::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == theListBox->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      // The press selects the line under the mouse; the drag starts from the selection.
      const int pressed = theListBox->indexAt(static_cast<QMouseEvent*>(event)->pos()).row();
      // A press below the last line hits no row, so the line already selected becomes the one
      // dragged.
      if (pressed >= 0) theListBox->setCurrentRow(pressed);
      dragIndex_ = theListBox->currentRow();
      dragging_ = true;
      theListBox->viewport()->setCursor(Qt::DragMoveCursor);
      // Swallowing the press keeps the list box from starting its own selection or drag handling.
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      theListBox->viewport()->unsetCursor();
      if (dragging_) {
        dragging_ = false;
        // A release outside the lines gives row -1, and MoveLine then leaves the order as it was.
        const int target = theListBox->indexAt(static_cast<QMouseEvent*>(event)->pos()).row();
        MoveLine(dragIndex_, target);
        return true;
      }
    }
  }
  return TBaseForm::eventFilter(watched, event);
}
