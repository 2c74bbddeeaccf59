// The "Ortho Slices" group of the volume page: which orthogonal slices of the selected
// volume are drawn, and where along their axes.

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolTip>

#include "app/panels/volume_page.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "volume/record/raw_volume.h"

// Adds one form row for each axis: the check box stands as the row's label, the slider and its
// number share the field. Index a means the same axis in all three arrays and in the volume's own
// arrays.
void TVolumePage::BuildOrthoSlices(QFormLayout& form)
{
  const char* axes[3] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; ++a) {
    const QString axis = QString::fromLatin1(axes[a]);
    Draw3DSlice[a] = new QCheckBox(axis + QLatin1Char(' '), this);
    Draw3DSlice[a]->setObjectName(QStringLiteral("Draw3DSlice") + axis);
    Draw3DSliceTrack[a] = new QSlider(Qt::Horizontal, this);
    Draw3DSliceTrack[a]->setObjectName(QStringLiteral("Draw3DSliceTrack") + axis);
    Draw3DSliceTrack[a]->setRange(1, 200);
    Draw3DSliceTrack[a]->setValue(1);
    Draw3DSliceTrack[a]->setPageStep(20);
    Draw3DSliceTrack[a]->setTickInterval(20);
    Draw3DSliceTrack[a]->setTickPosition(QSlider::TicksAbove);
    Draw3DSliceLbl[a] = new QLabel(QStringLiteral("1"), this);
    Draw3DSliceLbl[a]->setObjectName(QStringLiteral("Draw3DSliceLbl") + axis);
    Draw3DSliceLbl[a]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for four digits keeps the slider's length steady as the number grows, say from 9 to 10
    // to 100.
    Draw3DSliceLbl[a]->setMinimumWidth(Draw3DSliceLbl[a]->fontMetrics().horizontalAdvance("0000"));
    auto* row = new QHBoxLayout;
    row->addWidget(Draw3DSliceTrack[a], 1);
    row->addWidget(Draw3DSliceLbl[a]);
    form.addRow(Draw3DSlice[a], row);
    // Connected after the range and value are set. setRange(1, 200) already moves a new slider
    // from 0 to 1, and the handler reads the sliders and labels of all three axes, which do not
    // exist yet on the first pass.
    connect(Draw3DSliceTrack[a], &QSlider::valueChanged, this,
            [this, a] { Draw3DSliceTrackChange(a); });
    // The position shows in a tip above the bar while it is dragged.
    QSlider* track = Draw3DSliceTrack[a];
    connect(track, &QSlider::sliderMoved, track, [track](int value) {
      const QPoint above = track->mapToGlobal(QPoint(track->width() / 2, 0));
      QToolTip::showText(above, QString::number(value), track);
    });
    // clicked, unlike toggled, is not emitted by setChecked, so ticking a box from code does not
    // write to the volume.
    connect(Draw3DSlice[a], &QCheckBox::clicked, this, &TVolumePage::Draw3DSliceCheckClick);
  }
}

void TVolumePage::Draw3DSliceTrackChange(int axis)
{
  for (int a = 0; a < 3; ++a) {
    Draw3DSliceLbl[a]->setText(QString::number(Draw3DSliceTrack[a]->value()));
    // Paints the number at once instead of waiting for the event loop, which the redraw below may
    // keep busy.
    Draw3DSliceLbl[a]->repaint();
  }
  TRawVolume* v = EditedVolume();
  if (!v) return;
  for (int a = 0; a < 3; ++a) v->sliceTrackPositions[a] = Draw3DSliceTrack[a]->value();
  links.RulerCrossingsChanged();
  // The moved axis goes as a bit: 1 for x, 2 for y, 4 for z.
  links.DrawDisplayConditional(dcpSliceTrack, 1 << axis);
}

void TVolumePage::Draw3DSliceCheckClick()
{
  TRawVolume* v = EditedVolume();
  if (!v) return;
  for (int a = 0; a < 3; ++a) v->sliceVisibility[a] = Draw3DSlice[a]->isChecked();
  links.RulerCrossingsChanged();
  links.DrawDisplay();
}
