/*
 * Lays out six radio buttons in one exclusive group and turns the checked one into a size code.
 * The loop index serves as button id, as place in SizeItems and as index into kSizeCodes, so
 * captions and codes must keep the same order. The caller sets up the choices, runs the dialog and
 * then asks for the code.
 */
#include "stats/widgets/viewer/pca_dataset_size_dlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "framework/widgets/control_helpers.h"

TDatasetSizeOptForm::TDatasetSizeOptForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("DatasetSizeOptForm"));
  setWindowTitle(QStringLiteral("Dataset Size"));
  auto* top = new QVBoxLayout(this);
  SizeRG = Named(new QGroupBox(QStringLiteral("Set dataset size to:"), this), "SizeRG");
  auto* items = new QVBoxLayout(SizeRG);
  SizeGroup = new QButtonGroup(this);
  const char* captions[] = {"Consensus size of group", "Consensus size of sample", "1 mm",
                            "10 mm (1 cm)", "100 mm", "1000 mm (1 m)"};
  for (int i = 0; i < 6; ++i) {
    SizeItems[size_t(i)] = Named(new QRadioButton(QString::fromUtf8(captions[i]), SizeRG),
                                 ("SizeItem" + std::to_string(i)).c_str());
    SizeGroup->addButton(SizeItems[size_t(i)], i);
    items->addWidget(SizeItems[size_t(i)]);
  }
  SizeItems[1]->setChecked(true);
  top->addWidget(SizeRG);
  AddOkCancelRow(this, top, OKBut, CancelBut);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
}

void TDatasetSizeOptForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Centred on the screen, not on the viewer.
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

int TDatasetSizeOptForm::ItemIndex() const
{
  return SizeGroup->checkedId();
}

void TDatasetSizeOptForm::SetItemIndex(int index)
{
  // at() throws std::out_of_range for an index outside 0 to 5; a negative one becomes a huge
  // size_t and throws too.
  SizeItems.at(size_t(index))->setChecked(true);
}

void TDatasetSizeOptForm::SetItemEnabled(int index, bool enabled)
{
  SizeItems.at(size_t(index))->setEnabled(enabled);
}

int TDatasetSizeOptForm::SizeCode() const
{
  const int i = ItemIndex();
  // checkedId() is -1 with nothing checked, which gives 1 mm; id 3 gives 10.
  return i >= 0 ? kSizeCodes[size_t(i)] : 1;
}
