#include "app/panels/create_page.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "framework/widgets/color_dialog.h"

TCreatePage::TCreatePage(const TPropertyPageLinks& links, QWidget* parent)
    : QWidget(parent), links_(links)
{
  setObjectName(QStringLiteral("TabCreate"));
  auto* layout = new QVBoxLayout(this);
  RadAuxCreateMeshBut = new QPushButton(QStringLiteral("Mesh..."), this);
  RadAuxCreateMeshBut->setObjectName(QStringLiteral("RadAuxCreateMeshBut"));
  RadAuxCreateMeshBut->setCheckable(true);
  layout->addWidget(RadAuxCreateMeshBut);

  CreateChildPgCtrl = new QTabWidget(this);
  CreateChildPgCtrl->setObjectName(QStringLiteral("CreateChildPgCtrl"));
  CreateChildPgCtrl->tabBar()->hide();
  CreateChildPgCtrl->hide();
  layout->addWidget(CreateChildPgCtrl);
  layout->addStretch();

  CreateMeshTS = new QWidget(CreateChildPgCtrl);
  CreateMeshTS->setObjectName(QStringLiteral("CreateMeshTS"));
  CreateChildPgCtrl->addTab(CreateMeshTS, QStringLiteral("Mesh"));
  auto* form = new QFormLayout(CreateMeshTS);
  MeshCreateNameEd = new QLineEdit(CreateMeshTS);
  MeshCreateNameEd->setObjectName(QStringLiteral("MeshCreateNameEd"));
  form->addRow(QStringLiteral("Name:"), MeshCreateNameEd);
  MeshCreateColorPanel = new QPushButton(CreateMeshTS);
  MeshCreateColorPanel->setObjectName(QStringLiteral("MeshCreateColorPanel"));
  form->addRow(QStringLiteral("Colour:"), MeshCreateColorPanel);
  CreateMeshShapesBut = new QPushButton(QStringLiteral("Create Shape"), CreateMeshTS);
  CreateMeshShapesBut->setObjectName(QStringLiteral("CreateMeshShapesBut"));
  form->addRow(CreateMeshShapesBut);

  connect(RadAuxCreateMeshBut, &QPushButton::toggled, this, [this](bool down) {
    CreateChildPgCtrl->setCurrentWidget(CreateMeshTS);
    CreateChildPgCtrl->setVisible(down);
  });
  connect(MeshCreateColorPanel, &QPushButton::clicked, this, &TCreatePage::CreateColorPanelClick);
  connect(CreateMeshShapesBut, &QPushButton::clicked, this, [this] {
    if (links_.popupMenu) links_.popupMenu(*CreateMeshShapesBut, "PopupMenuCreateShapes");
  });
}

void TCreatePage::SetCreateColor(const QColor& colour)
{
  colour_ = colour;
  MeshCreateColorPanel->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

void TCreatePage::CreateColorPanelClick()
{
  QColor chosen;
  if (SharedColorDialog) {
    SharedColorDialog->setCurrentColor(colour_);
    if (SharedColorDialog->exec() == QDialog::Accepted) chosen = SharedColorDialog->currentColor();
  } else {
    chosen = QColorDialog::getColor(colour_, this);
  }
  if (chosen.isValid()) SetCreateColor(chosen);
}
