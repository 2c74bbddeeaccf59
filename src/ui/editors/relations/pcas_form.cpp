#include "ui/editors/relations/pcas_form.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "document/measure/shape_model_edits.h"
#include "document/measure/shape_model_import.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/editors/relations/element_editor_helpers.h"
#include "ui/editors/widgets/template_names.h"

TPCAsForm::TPCAsForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("PCAsForm"));
  setWindowTitle(QStringLiteral("Shapes"));
  theElementType = xrPCA;
  SetHelpContext(207);
  RearrangeBut->hide();
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  AreasAllPLbl = Named(new QLabel(QStringLiteral("Point&s:"), ClientArea()), "AreasAllPLbl");
  PointsCLB = Named(new QListWidget(ClientArea()), "PointsCLB");
  AreasAllPLbl->setBuddy(PointsCLB);
  PopupMenuSelect =
      Named(CheckListMenu(PointsCLB, [this](int c) { MenuClick(c); }), "PopupMenuSelect");
  layout->addWidget(AreasAllPLbl);
  layout->addWidget(PointsCLB, 1);
  auto* row = new QHBoxLayout;
  GetDataBut =
      Named(new QPushButton(QStringLiteral("Import &Data..."), ClientArea()), "GetDataBut");
  DimensionsRG = Named(new QGroupBox(QStringLiteral("Data are:"), ClientArea()), "DimensionsRG");
  auto* dims = new QHBoxLayout(DimensionsRG);
  DimensionsButtons = new QButtonGroup(DimensionsRG);
  const char* captions[] = {"2-D (XY)", "3-D"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = Named(new QRadioButton(QString::fromLatin1(captions[i]), DimensionsRG),
                        ("DimensionsRG" + QByteArray::number(i)).constData());
    DimensionsButtons->addButton(radio, i);
    dims->addWidget(radio);
  }
  row->addWidget(GetDataBut);
  row->addWidget(DimensionsRG);
  layout->addLayout(row);
  DataLbl = Named(new QLabel(QStringLiteral("No data are available."), ClientArea()), "DataLbl");
  DataLbl->setStyleSheet(QStringLiteral("color: red;"));
  layout->addWidget(DataLbl);

  OpenDialog = [this]() -> std::optional<std::string> {
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("Text files (*.txt);;Data files (*.dat);;All files (*)"));
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  };
  connect(PointsCLB, &QListWidget::itemChanged, this, [this] {
    if (!updating_) PointsCLBClickCheck();
  });
  connect(GetDataBut, &QPushButton::clicked, this, &TPCAsForm::GetDataButClick);
  connect(DimensionsButtons, &QButtonGroup::idClicked, this, &TPCAsForm::DimensionsRGClick);
}

TXRPCA* TPCAsForm::Current() const
{
  return dynamic_cast<TXRPCA*>(CurrentElement());
}

void TPCAsForm::FormActivateExtra()
{
  if (!theXRType) return;
  updating_ = true;
  PointsCLB->setUpdatesEnabled(false);
  FillLBNames(PointsCLB, theXRType->DigPoints);
  AddLBNames(PointsCLB, theXRType->DerPoints);
  for (int i = 0; i < PointsCLB->count(); ++i) {
    PointsCLB->item(i)->setFlags(PointsCLB->item(i)->flags() | Qt::ItemIsUserCheckable);
    PointsCLB->item(i)->setCheckState(Qt::Unchecked);
  }
  SetListBoxHorizontalExtent(PointsCLB, CheckMarkWidth(PointsCLB));
  PointsCLB->setUpdatesEnabled(true);
  updating_ = false;
}

void TPCAsForm::MainCBChange(QObject*)
{
  if (PointsCLB->count() == 0) FormActivateExtra();
  TXRPCA* s = Current();
  updating_ = true;
  for (int i = 0; i < PointsCLB->count(); ++i) {
    QListWidgetItem* item = PointsCLB->item(i);
    const bool member = s && std::any_of(s->points.begin(), s->points.end(), [item](auto* p) {
                          return p && Q(p->name) == item->text();
                        });
    item->setCheckState(member ? Qt::Checked : Qt::Unchecked);
  }
  AreasAllPLbl->setText(QStringLiteral("Points: %1").arg(s ? s->points.size() : 0));
  if (s) {
    EnableAll();
    DataLbl->setVisible(!s->dataValid());
    DimensionsButtons->button(s->data3D ? 1 : 0)->setChecked(true);
  } else {
    DisableAllButNew();
    DataLbl->hide();
  }
  updating_ = false;
  MainServices().DrawDisplay();
}

void TPCAsForm::PointsCLBClickCheck()
{
  TXRPCA* s = Current();
  if (!s) return;
  std::vector<TXRayElement*> points;
  for (int i = 0; i < PointsCLB->count(); ++i)
    if (PointsCLB->item(i)->checkState() == Qt::Checked)
      if (TXRayElement* p =
              theXRType->FindElement(PointsCLB->item(i)->text().toStdString(), xrAllPoints))
        points.push_back(p);
  SetShapePoints(*theXRType, *s, points);
  MainCBChange(nullptr);
}

void TPCAsForm::MenuClick(int command)
{
  TXRPCA* s = Current();
  if (!s) return;
  std::vector<TXRayElement*> points;
  updating_ = true;
  for (int i = 0; i < PointsCLB->count(); ++i) {
    QListWidgetItem* item = PointsCLB->item(i);
    TXRayElement* p = theXRType->FindElement(item->text().toStdString(), xrAllPoints);
    if (!p) continue;
    const bool ticked = TickedAfter(command, item->checkState() == Qt::Checked, item->isSelected());
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (ticked) points.push_back(p);
  }
  updating_ = false;
  SetShapePoints(*theXRType, *s, points);
  MainCBChange(nullptr);
}

void TPCAsForm::GetDataButClick()
{
  TXRPCA* s = Current();
  if (!s) return;
  if (s->points.size() < 3) {
    ShowTaskMessage(this, QStringLiteral("Not enough points: at least 3 points are required"),
                    QString(), tdiError, tcbClose, tcbClose);
    return;
  }
  const std::optional<std::string> file = OpenDialog();
  if (!file) return;
  if (ReadShapeModel(*theXRType, *s, *file) & kShapeImportModelFailed)
    ShowTaskMessage(this, QStringLiteral("Error loading Shape file."), QString(), tdiError,
                    tcbClose, tcbClose);
  else
    ShowTaskMessage(this, QStringLiteral("Data successfully imported"), QString(), tdiNone,
                    tcbClose, tcbClose);
  MainCBChange(nullptr);
}

void TPCAsForm::DimensionsRGClick(int index)
{
  TXRPCA* s = Current();
  if (updating_ || !s) return;
  // Marked changed, unlike a plain click: otherwise closing would lose the switch.
  SetShapeDimensions(*theXRType, *s, index == 1);
}
