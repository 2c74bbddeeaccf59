/*
 * Builds a dialog of a label over a list, both left empty for the caller to fill; OK and a double
 * click both accept.
 */
#include "stats/widgets/viewer/select_one_dlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/widgets/control_helpers.h"

TSelectOneDlg::TSelectOneDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("SelectOneDlg"));
  setWindowTitle(QStringLiteral("Select"));
  auto* top = new QVBoxLayout(this);
  Label1 = Named(new QLabel(this), "Label1");
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  top->addWidget(Label1);
  top->addWidget(ListBox1, 1);
  AddOkCancelRow(this, top, OKBut, CancelBut);
  resize(360, 300);
  // Has to follow AddOkCancelRow, which is handed OKBut to fill in.
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}
