#include "stats/widgets/viewer/select_one_dlg.h"

#include <QHBoxLayout>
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
  auto* buttons = new QHBoxLayout;
  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  buttons->addStretch();
  buttons->addWidget(OKBut);
  buttons->addWidget(CancelBut);
  top->addLayout(buttons);
  resize(360, 300);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}
