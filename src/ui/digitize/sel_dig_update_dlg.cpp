/*
 * Lists the template's updatable landmarks with check boxes and recomputes the checked ones. The
 * list is rebuilt at each show, and the names in it are the only link back to the landmarks, which
 * are looked up again on update. The computation runs on the template: the dataset is copied into
 * it, the landmarks are recomputed there, and the result is copied back.
 */
#include "ui/digitize/sel_dig_update_dlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/patient/rad_dirty.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

namespace {

constexpr int kSelDigUpdateDlgHelpContext = 131;

}  // namespace

TSelDigUpdateDlg::TSelDigUpdateDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("SelDigUpdateDlg"));
  setWindowTitle(QStringLiteral("Select Points to Update"));
  AddHelpKey(this, kSelDigUpdateDlgHelpContext);
  auto* layout = new QHBoxLayout(this);
  DigPtLB = Named(new QListWidget(this), "DigPtLB");
  layout->addWidget(DigPtLB, 1);
  auto* buttons = new QVBoxLayout;
  const auto button = [&](const char* caption, const char* name, auto handler) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption), this), name);
    // Buttons in a Qt dialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    buttons->addWidget(b);
  };
  button("&Update", "UpdateBut", [this] { UpdateClick(); });
  button("Select &All", "SelectAllBut", [this] { CheckAll(false); });
  button("Select &Inverse", "SelectInverseBut", [this] { CheckAll(true); });
  button("&Help", "HelpBut", [] { MainServices().ShowHelpTopic(kSelDigUpdateDlgHelpContext); });
  button("Close", "CloseBut", [this] { close(); });
  buttons->addStretch(1);
  layout->addLayout(buttons);
}

void TSelDigUpdateDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Cleared before the test below, so that a show without a dataset gives an empty list and not
  // the previous one.
  DigPtLB->clear();
  if (!theXRay || !theXRay->xRType) return;
  for (size_t i = 0; i < theXRay->xRType->DigPoints.size(); ++i) {
    const TDigPoint* p = theXRay->xRType->DigPointAt(i);
    if (!p->Updatable()) continue;
    // Passing the list as parent appends the item and gives the list its ownership.
    auto* item = new QListWidgetItem(Q(p->name), DigPtLB);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Needed even for "unchecked": Qt draws no check box for an item that has no check state.
    item->setCheckState(Qt::Unchecked);
  }
}

void TSelDigUpdateDlg::CheckAll(bool invert)
{
  for (int i = 0; i < DigPtLB->count(); ++i) {
    QListWidgetItem* item = DigPtLB->item(i);
    // Without invert this is true for every item; with it, a checked item becomes unchecked and
    // the reverse.
    const bool on = !invert || item->checkState() != Qt::Checked;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

void TSelDigUpdateDlg::UpdateClick()
{
  if (!theXRay || !theXRay->xRType) return;
  TXRayType& type = *theXRay->xRType;
  // Must come first: TransferFrom below copies the template back, and without this step older
  // template positions would replace the dataset's.
  theXRay->TransferTo();
  std::vector<TDigPoint*> checked;
  for (int i = 0; i < DigPtLB->count(); ++i) {
    if (DigPtLB->item(i)->checkState() != Qt::Checked) continue;
    auto* p = dynamic_cast<TDigPoint*>(
        type.FindElement(DigPtLB->item(i)->text().toStdString(), xrDigPoint));
    if (!p) continue;
    // All checked landmarks are marked before the first calcXY, so one that is computed from
    // another finds it already marked, whatever their order in the list.
    p->MakeDirty();
    checked.push_back(p);
  }
  for (TDigPoint* p : checked) p->calcXY();
  theXRay->TransferFrom();
  theXRay->UpdateMarkers();
  theXRay->SetDirty(true, d_DigitizeDirtyPoint, "");
  MainServices().DrawDisplay();
}
