#include "stats/widgets/shape_num_end_frm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

TShapeNumEndFrm::TShapeNumEndFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ShapeNumEndFrm"));
  setWindowTitle(QStringLiteral("Shape from Numbers Complete"));
  auto* top = new QVBoxLayout(this);
  top->addWidget(new QLabel(QStringLiteral("Repositioned points:"), this));
  PointsLB = Named(new QListWidget(this), "PointsLB");
  top->addWidget(PointsLB);
  auto* choices = new QHBoxLayout;
  SelectAllBut = Named(new QPushButton(QStringLiteral("Select Points"), this), "SelectAllBut");
  SelectInverseBut =
      Named(new QPushButton(QStringLiteral("Select Unaffected"), this), "SelectInverseBut");
  DeleteInverseBut =
      Named(new QPushButton(QStringLiteral("Delete Unaffected"), this), "DeleteInverseBut");
  for (QPushButton* b : {SelectAllBut, SelectInverseBut, DeleteInverseBut}) choices->addWidget(b);
  top->addLayout(choices);
  auto* buttons = new QHBoxLayout;
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  buttons->addWidget(CancelBut);
  buttons->addWidget(HelpBut);
  top->addLayout(buttons);

  auto choose = [this](int choice) {
    ButtonClicked = choice;
    accept();
  };
  connect(SelectAllBut, &QPushButton::clicked, this, [choose] { choose(SelectPoints); });
  connect(SelectInverseBut, &QPushButton::clicked, this, [choose] { choose(SelectUnaffected); });
  connect(DeleteInverseBut, &QPushButton::clicked, this, [choose] { choose(DeleteUnaffected); });
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

void TShapeNumEndFrm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  ButtonClicked = NoChoice;
}
