#include "app/panels/volume_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "volume/record/raw_volume.h"

TVolumePage::TVolumePage(TOpenPatients& state, const TPropertyPageLinks& links,
                         const bool& pageUpdating, QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabVolume"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("R:"), this));
  AuxVolFilterRadius = new QComboBox(this);
  AuxVolFilterRadius->setObjectName(QStringLiteral("AuxVolFilterRadius"));
  AuxVolFilterRadius->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5")});
  AuxVolFilterRadius->setToolTip(QStringLiteral("Filter Radius"));
  AuxVolFilterRadius->setStatusTip(QStringLiteral("Set the filter radius (in voxels)."));
  row->addWidget(AuxVolFilterRadius);
  const auto button = [this, row](const char* name, const QString& caption) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    row->addWidget(b);
    return b;
  };
  VolumeFilterBut = button("VolumeFilterBut", QStringLiteral("Filter"));
  VolumeFilterBut->setToolTip(QStringLiteral("Volume Filter"));
  VolumeFilterBut->setStatusTip(QStringLiteral("Apply a filter to the volume data."));
  connect(VolumeFilterBut, &QToolButton::clicked, this, [this] {
    if (this->links.popupMenu) this->links.popupMenu(*VolumeFilterBut, "PopupMenuVolFilter");
  });
  VolumeCropClippedBut = button("VolumeCropClippedBut", QStringLiteral("Crop"));
  VolumeDownsampleBut = button("VolumeDownsampleBut", QStringLiteral("1/2 Size"));
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
}

QString TVolumePage::Caption() const
{
  return QStringLiteral("Volume");
}

bool TVolumePage::Shows(const TRadChild& record) const
{
  return dynamic_cast<const TRawVolume*>(&record) != nullptr;
}

void TVolumePage::Fill(TRadChild&) {}

int32_t TVolumePage::FilterRadius() const
{
  return AuxVolFilterRadius->currentIndex() + 1;
}
