#include "app/panels/volume_labels_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_combo.h"
#include "volume/record/raw_volume.h"

namespace {

// The label's colour as the swatch in front of its name.
QIcon Swatch(const tagRGBTRIPLE& colour)
{
  QPixmap swatch(18, 12);
  swatch.fill(QColor(colour.rgbtRed, colour.rgbtGreen, colour.rgbtBlue));
  QPainter(&swatch).drawRect(0, 0, 17, 11);
  return QIcon(swatch);
}

using TLabelSource = std::function<const TRawVolume*()>;

// The label of row `row` in the source's table; null when there is none.
const VolumeLabelInfoStruct* LabelOf(const TLabelSource& source, int row)
{
  const TRawVolume* volume = source ? source() : nullptr;
  if (!volume || row < 0 || row >= int(volume->theLabelsInfo.size())) return nullptr;
  return &volume->theLabelsInfo[size_t(row)];
}

// The rows of the dropped list, drawn from the label table.
class TLabelRows final : public QStyledItemDelegate {
public:
  TLabelRows(const TLabelSource& source, QObject* parent)
      : QStyledItemDelegate(parent), source_(source)
  {}

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
  {
    QStyledItemDelegate::initStyleOption(option, index);
    if (const VolumeLabelInfoStruct* label = LabelOf(source_, index.row())) {
      option->text = QString::fromStdString(label->name);
      option->icon = Swatch(label->color);
    }
  }

private:
  const TLabelSource& source_;
};

// The closed list shows the current label as the table holds it.
class TLabelList final : public TOwnerDrawnCombo {
public:
  explicit TLabelList(QWidget* parent) : TOwnerDrawnCombo(parent)
  {
    setItemDelegate(new TLabelRows(source, this));
  }
  TLabelSource source;

protected:
  void PaintCurrent(QPainter& painter, const QRect& field, int row) override
  {
    const VolumeLabelInfoStruct* label = LabelOf(source, row);
    const QIcon icon = label ? Swatch(label->color) : itemIcon(row);
    QRect text = field;
    if (!icon.isNull()) {
      const QSize size = iconSize();
      icon.paint(&painter,
                 QRect(field.left() + 2, field.top() + (field.height() - size.height()) / 2,
                       size.width(), size.height()));
      text.setLeft(field.left() + size.width() + 6);
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     label ? QString::fromStdString(label->name) : itemText(row));
  }
};

}  // namespace

TVolumeLabelsPanel::TVolumeLabelsPanel(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("VolLabelsPanel"));
  // Two compact rows, so that the page grows little: the list with the window's button,
  // then the check boxes and the tool bar.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* top = new QHBoxLayout;
  column->addLayout(top);
  VolLabelsCB = Named(new TLabelList(this), "VolLabelsCB");
  top->addWidget(VolLabelsCB, 1);
  VolSegmentationWinBut = Named(new QToolButton(this), "VolSegmentationWinBut");
  top->addWidget(VolSegmentationWinBut);
  ToolButtonVolSeg3 = Named(new QToolButton(this), "ToolButtonVolSeg3");
  ToolButtonVolSeg3->setText(QStringLiteral("Adaptive"));
  ToolButtonVolSeg3->setToolTip(QStringLiteral("Set Adaptive Threshold"));
  ToolButtonVolSeg3->setContextMenuPolicy(Qt::CustomContextMenu);
  top->addWidget(ToolButtonVolSeg3);
  auto* bottom = new QHBoxLayout;
  column->addLayout(bottom);
  VolShowLabelsCB = Named(new QCheckBox(QStringLiteral("Show"), this), "VolShowLabelsCB");
  VolShowLabelsCB->setToolTip(QStringLiteral("Show Selection"));
  bottom->addWidget(VolShowLabelsCB);
  VolMultiSelCB = Named(new QCheckBox(QStringLiteral("Multiple"), this), "VolMultiSelCB");
  VolMultiSelCB->setToolTip(QStringLiteral("Multiple Selection"));
  bottom->addWidget(VolMultiSelCB);
  for (QToolButton** button :
       {&ToolButVolSegLoad, &ToolButVolSegSave, &ToolButVolSegClear, &ToolButVolSegUndo}) {
    *button = new QToolButton(this);
    bottom->addWidget(*button);
  }
  ToolButVolSegLoad->setObjectName(QStringLiteral("ToolButVolSegLoad"));
  ToolButVolSegSave->setObjectName(QStringLiteral("ToolButVolSegSave"));
  ToolButVolSegClear->setObjectName(QStringLiteral("ToolButVolSegClear"));
  ToolButVolSegUndo->setObjectName(QStringLiteral("ToolButVolSegUndo"));
  bottom->addStretch();
}

void TVolumeLabelsPanel::Fill(const TRawVolume& volume)
{
  const QSignalBlocker quiet(VolLabelsCB);
  VolLabelsCB->clear();
  // In the segmentation's undo mode there is no label to choose.
  const bool choosable = volume.HasLabels && !volume.undoSegMode;
  VolLabelsCB->setEnabled(choosable);
  if (!choosable) return;
  for (const VolumeLabelInfoStruct& label : volume.theLabelsInfo)
    VolLabelsCB->addItem(Swatch(label.color), QString::fromStdString(label.name));
  VolLabelsCB->setCurrentIndex(volume.currentLabel);
}

void TVolumeLabelsPanel::SetLabelSource(std::function<const TRawVolume*()> source)
{
  static_cast<TLabelList*>(VolLabelsCB)->source = std::move(source);
  VolLabelsCB->update();
}
