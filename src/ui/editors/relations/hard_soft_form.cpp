#include "ui/editors/relations/hard_soft_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "document/elements/hard_soft_edits.h"
#include "document/elements/xray_point.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/editors/relations/element_editor_helpers.h"
#include "ui/editors/widgets/template_names.h"

namespace {

QLabel* BuddyLabel(const char* caption, QWidget* buddy, QWidget* parent)
{
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setBuddy(buddy);
  return label;
}

void SelectNameOrNone(QComboBox* combo, const TXRayElement* e)
{
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(e ? combo->findText(Q(e->name), Qt::MatchExactly) : -1);
}

}  // namespace

THardSoftForm::THardSoftForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("HardSoftForm"));
  setWindowTitle(QStringLiteral("VTO Relationships"));
  theElementType = xrHardSoft;
  SetHelpContext(275);
  RearrangeBut->hide();
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = Named(new QTabWidget(ClientArea()), "PageControl1");
  layout->addWidget(PageControl1);

  auto* points = Named(new QWidget(PageControl1), "TabPoints");
  auto* grid = new QGridLayout(points);
  AnchorPtCB = Named(new QComboBox(points), "AnchorPtCB");
  AnchorPtCB->setMaxVisibleItems(15);
  SetSortedCombo(AnchorPtCB);
  grid->addWidget(BuddyLabel("M&aster Point:", AnchorPtCB, points), 0, 0);
  grid->addWidget(AnchorPtCB, 0, 1, 1, 3);
  AreasAllP = Named(new QListWidget(points), "AreasAllP");
  AreasAllP->setSortingEnabled(true);
  AreasInP = Named(new QListWidget(points), "AreasInP");
  ButAreaInclude = Named(new QPushButton(QStringLiteral("&Include"), points), "ButAreaInclude");
  ButAreaRemove = Named(new QPushButton(QStringLiteral("Remo&ve"), points), "ButAreaRemove");
  grid->addWidget(BuddyLabel("A&ll Points:", AreasAllP, points), 1, 0);
  grid->addWidget(BuddyLabel("Points A&ffected:", AreasInP, points), 1, 2);
  grid->addWidget(AreasAllP, 2, 0, 1, 2);
  grid->addWidget(AreasInP, 2, 2, 1, 2);
  grid->addWidget(ButAreaInclude, 3, 0, 1, 2);
  grid->addWidget(ButAreaRemove, 3, 2, 1, 2);
  PageControl1->addTab(points, QStringLiteral("&Points"));

  auto* movement = Named(new QWidget(PageControl1), "TabMovement");
  auto* movementLayout = new QVBoxLayout(movement);
  movementLayout->addWidget(new QLabel(QStringLiteral("Percent Translation:"), movement));
  // The four translation shares around a cross: -X left, +X right, -Y above, +Y below.
  auto* cross = new QGridLayout;
  movementLayout->addLayout(cross);
  struct TShareEdit {
    QLineEdit** edit;
    const char* name;
    const char* caption;
    int row, column;
  };
  const TShareEdit edits[] = {{&EditMX, "EditMX", "-X", 1, 0},
                              {&EditPX, "EditPX", "+X", 1, 2},
                              {&EditMY, "EditMY", "-Y", 0, 1},
                              {&EditPY, "EditPY", "+Y", 2, 1}};
  for (const TShareEdit& e : edits) {
    *e.edit = Named(new QLineEdit(QStringLiteral("90"), movement), e.name);
    auto* cell = new QHBoxLayout;
    cell->addWidget(BuddyLabel(e.caption, *e.edit, movement));
    cell->addWidget(*e.edit);
    cross->addLayout(cell, e.row, e.column);
  }
  for (const auto& [name, shape] :
       {std::pair{"Shape1", QFrame::HLine}, std::pair{"Shape2", QFrame::VLine}}) {
    auto* line = Named(new QFrame(movement), name);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(2);
    cross->addWidget(line, 1, 1);
  }
  auto* form = new QFormLayout;
  movementLayout->addLayout(form);
  movementLayout->addStretch(1);
  EditR = Named(new QLineEdit(QStringLiteral("90"), movement), "EditR");
  form->addRow(BuddyLabel("% R&otation:", EditR, movement), EditR);
  RotationCB = Named(new QCheckBox(QStringLiteral("Treat Rotation as &Translation"), movement),
                     "RotationCB");
  form->addRow(RotationCB);
  VarCB1 = Named(new QComboBox(movement), "VarCB1");
  VarCB2 = Named(new QComboBox(movement), "VarCB2");
  SetTag(VarCB1, 1);
  SetTag(VarCB2, 2);
  VarCB1->hide();
  VarCB2->hide();
  PageControl1->addTab(movement, QStringLiteral("&Movement"));

  connect(ButAreaInclude, &QPushButton::clicked, this, &THardSoftForm::ButAreaIncludeClick);
  connect(AreasAllP, &QListWidget::itemDoubleClicked, this, &THardSoftForm::ButAreaIncludeClick);
  connect(ButAreaRemove, &QPushButton::clicked, this, &THardSoftForm::ButAreaRemoveClick);
  connect(AreasInP, &QListWidget::itemDoubleClicked, this, &THardSoftForm::ButAreaRemoveClick);
  connect(AnchorPtCB, &QComboBox::activated, this, &THardSoftForm::AnchorPtCBChange);
  connect(VarCB1, &QComboBox::activated, this, [this] { PointChange(1); });
  connect(VarCB2, &QComboBox::activated, this, [this] { PointChange(2); });
  for (QLineEdit* edit : {EditMX, EditPX, EditMY, EditPY, EditR})
    connect(edit, &QLineEdit::textChanged, this, &THardSoftForm::EditXYChange);
  connect(RotationCB, &QCheckBox::clicked, this, &THardSoftForm::RotationCBClick);
}

TXRHardSoft* THardSoftForm::Current() const
{
  return dynamic_cast<TXRHardSoft*>(CurrentElement());
}

void THardSoftForm::FormActivateExtra()
{
  if (!theXRType) return;
  FillLBNames(AreasAllP, theXRType->DigPoints);
  const QSignalBlocker block(AnchorPtCB);
  FillCBNames(AnchorPtCB, theXRType->DigPoints);
  for (QComboBox* combo : {VarCB1, VarCB2}) {
    const QSignalBlocker blockVar(combo);
    FillCBNames(combo, theXRType->DigPoints);
    AddCBNames(combo, theXRType->DerPoints);
  }
}

void THardSoftForm::MainCBChange(QObject*)
{
  TXRHardSoft* h = Current();
  if (!h) {
    AreasInP->clear();
    DisableAllButNew();
    MainServices().DrawDisplay();
    return;
  }
  EnableAll();
  FillLBNames(AreasInP, h->points);
  SelectNameOrNone(AnchorPtCB, h->Master);
  SelectNameOrNone(VarCB1, h->X1Point);
  SelectNameOrNone(VarCB2, h->X2Point);
  updating_ = true;
  EditMX->setText(ShownNumber(h->XMinus, "0.#"));
  EditPX->setText(ShownNumber(h->XPlus, "0.#"));
  EditMY->setText(ShownNumber(h->YMinus, "0.#"));
  EditPY->setText(ShownNumber(h->YPlus, "0.#"));
  EditR->setText(ShownNumber(h->Rotation, "0.#"));
  RotationCB->setChecked(h->RotAsTrans);
  updating_ = false;
  MainServices().DrawDisplay();
}

void THardSoftForm::ButAreaIncludeClick()
{
  TXRHardSoft* h = Current();
  QListWidgetItem* item = AreasAllP->currentItem();
  if (!h || !item) return;
  TXRayElement* point = theXRType->FindElement(item->text().toStdString(), xrDigPoint);
  if (!point) return;
  const int k = AreasInP->currentRow();
  if (!IncludeHardSoftPoint(*theXRType, *h, point, k)) {
    ShowTaskMessage(
        this, QStringLiteral("Cannot include this point.\r\n\r\nIt is used as the Master Point."),
        QString(), tdiNone, tcbClose, tcbClose);
    return;
  }
  MainCBChange(nullptr);
  if (k >= 0) AreasInP->setCurrentRow(k);
}

void THardSoftForm::ButAreaRemoveClick()
{
  TXRHardSoft* h = Current();
  const int k = AreasInP->currentRow();
  if (!h || k < 0 || size_t(k) >= h->points.size()) return;
  RemoveHardSoftPoint(*theXRType, *h, k);
  MainCBChange(nullptr);
}

void THardSoftForm::AnchorPtCBChange()
{
  TXRHardSoft* h = Current();
  if (!h) return;
  auto* point = dynamic_cast<TXRPoint*>(
      theXRType->FindElement(AnchorPtCB->currentText().toStdString(), xrDigPoint));
  if (!SetHardSoftMaster(*theXRType, *h, point))
    ShowTaskMessage(this,
                    QStringLiteral("Cannot use this point as Master Point.\r\n\r\n"
                                   "It is included in the Affected Points."),
                    QString(), tdiNone, tcbClose, tcbClose);
  MainCBChange(nullptr);
}

void THardSoftForm::PointChange(int tag)
{
  TXRHardSoft* h = Current();
  if (!h) return;
  QComboBox* combo = tag == 1 ? VarCB1 : VarCB2;
  auto* point = dynamic_cast<TXRPoint*>(
      theXRType->FindElement(combo->currentText().toStdString(), xrAllPoints));
  SetHardSoftDirectionPoint(*theXRType, *h, tag == 1 ? 0 : 1, point);
}

void THardSoftForm::EditXYChange()
{
  TXRHardSoft* h = Current();
  if (updating_ || !h) return;
  const std::pair<QLineEdit*, THardSoftShare> fields[] = {{EditMX, THardSoftShare::XMinus},
                                                          {EditPX, THardSoftShare::XPlus},
                                                          {EditMY, THardSoftShare::YMinus},
                                                          {EditPY, THardSoftShare::YPlus},
                                                          {EditR, THardSoftShare::Rotation}};
  for (const auto& [edit, share] : fields) {
    double percent = 0;
    if (ReadNumberEdit(edit, percent)) SetHardSoftShare(*theXRType, *h, share, percent);
  }
}

void THardSoftForm::RotationCBClick()
{
  TXRHardSoft* h = Current();
  if (updating_ || !h) return;
  SetHardSoftRotationAsTranslation(*theXRType, *h, RotationCB->isChecked());
}
