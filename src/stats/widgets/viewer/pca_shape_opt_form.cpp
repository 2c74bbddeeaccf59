/*
 * Edits the viewer's display options in place and redraws after each change. Showing the form
 * loads the controls from the options, and from then on a user's change goes the other way: a
 * handler writes the option and Changed redraws the 2D drawing and the separate shape window. The
 * flag shapeOptionsLoading keeps the two directions apart, so that filling a control is not taken
 * for a user's choice. The view list is rebuilt at each show, because it depends on the template
 * loaded at that moment.
 */
#include "stats/widgets/viewer/pca_shape_opt_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "document/measure/render/position_styles.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/qcolor_conversions.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

// The items of the view style list: the caption, and for "Style n" a sample line of that
// drawing style's colour, width and dashes from after the caption to the item's end.
class TDrawingStyleItems final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    // With the text emptied, the base class paints just the item's background and selection; the
    // caption is drawn by hand below, so that the sample line can start right after it.
    item.text.clear();
    QStyledItemDelegate::paint(painter, item, index);
    const QRect r = option.rect;
    painter->save();
    painter->setPen(option.state & QStyle::State_Selected
                        ? option.palette.color(QPalette::HighlightedText)
                        : option.palette.color(QPalette::Text));
    painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    // Row 0 is "Draw as in Template" and has no sample, so row 1, "Style 0", takes
    // PositionStyles[0]. Rows beyond the table show their caption alone.
    const int n = index.row() - 1;
    if (n >= 0 && n < int(PositionStyles.size())) {
      const TPositionStyle& style = PositionStyles[size_t(n)];
      // A style width of 0 or less is drawn one pixel wide.
      painter->setPen(QPen(ToQColor(style.color), std::max(1, style.width),
                           ToQPenStyle(style.dashStyle)));
      const int y = r.top() + r.height() / 2;
      painter->drawLine(r.left() + option.fontMetrics.horizontalAdvance(text) + 7, y, r.right() - 2, y);
    }
    painter->restore();
  }
};

}  // namespace

TPCAShapeOptForm::TPCAShapeOptForm(TPCAViewForm& viewer, QWidget* owner)
    : TBaseForm(owner), viewer_(viewer)
{
  setObjectName(QStringLiteral("PCAShapeOptForm"));
  setWindowTitle(QStringLiteral("Shape Options"));
  setModal(false);
  auto* top = new QVBoxLayout(this);
  // Makes a check box bound to the shared handler. It listens to clicked, which setChecked does
  // not emit, so loading the boxes in showEvent does not call the handler.
  const auto check = [&](const char* name, const char* caption) {
    auto* box = Named(new QCheckBox(QString::fromUtf8(caption), this), name);
    top->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    return box;
  };
  AxesCB = check("AxesCB", "Axes");
  ConsensusCB = check("ConsensusCB", "Consensus");
  CurrentCB = check("CurrentCB", "Current dataset");
  LabelsCB = check("LabelsCB", "Labels");
  LinesCB = check("LinesCB", "Lines");
  NegExtremesCB = check("NegExtremesCB", "Negative value");
  PosExtremesCB = check("PosExtremesCB", "Positive value");
  TableDataCB = check("TableDataCB", "Data table datasets");

  auto* grid = new QGridLayout;
  LinesWidthCB = Named(new QComboBox(this), "LinesWidthCB");
  for (int w = 1; w <= 8; ++w) LinesWidthCB->addItem(QString::number(w));
  MarkerSizeTB = Named(new QSlider(Qt::Horizontal, this), "MarkerSizeTB");
  MarkerSizeTB->setRange(1, 100);
  MarkerSizeTB->setPageStep(10);
  MarkerSizeTB->setTickInterval(10);
  MarkerSizeTB->setTickPosition(QSlider::TicksBelow);
  DrawingListCB = Named(new QComboBox(this), "DrawingListCB");
  XRayColorsCB = Named(new QComboBox(this), "XRayColorsCB");
  XRayColorsCB->addItem(QStringLiteral("Draw as in Template"));
  for (int s = 0; s <= 9; ++s) XRayColorsCB->addItem(QStringLiteral("Style %1").arg(s));
  XRayColorsCB->setMaxVisibleItems(11);
  // The combo box does not take ownership of a delegate, so the delegate is given the box as its
  // parent and is deleted with it.
  XRayColorsCB->setItemDelegate(new TDrawingStyleItems(XRayColorsCB));
  XRayColorsCB->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Draw as in Template")) + 60);
  grid->addWidget(new QLabel(QStringLiteral("Line width:"), this), 0, 0);
  grid->addWidget(LinesWidthCB, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Marker size:"), this), 1, 0);
  grid->addWidget(MarkerSizeTB, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("View:"), this), 2, 0);
  grid->addWidget(DrawingListCB, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("View style:"), this), 3, 0);
  grid->addWidget(XRayColorsCB, 3, 1);
  top->addLayout(grid);
  OKBut = Named(new QPushButton(QStringLiteral("Close"), this), "OKBut");
  top->addWidget(OKBut);

  connect(OKBut, &QPushButton::clicked, this, &QWidget::close);
  AddHelpKey(this, HelpContext);
  // The lists are filled before these connections are made: adding the first item to an empty
  // combo box makes it current, and that would otherwise write to the viewer's options.
  connect(LinesWidthCB, &QComboBox::currentIndexChanged, this, [this] {
    if (shapeOptionsLoading) return;
    viewer_.options.pcaLineWidth = LinesWidthCB->currentText().toInt();
    Changed();
  });
  connect(MarkerSizeTB, &QSlider::valueChanged, this, [this](int v) {
    if (shapeOptionsLoading) return;
    viewer_.options.pcaMarkerSize = v;
    Changed();
  });
  connect(DrawingListCB, &QComboBox::currentIndexChanged, this, [this] {
    if (shapeOptionsLoading) return;
    viewer_.options.pcaDrawingView = DrawingListCB->currentText().toStdString();
    Changed();
  });
  connect(XRayColorsCB, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (shapeOptionsLoading) return;
    // The list is one ahead of the style number: "Draw as in Template" at index 0 stores -1, and
    // "Style 3" at index 4 stores 3.
    viewer_.options.pcaDrawingStyle = i - 1;
    Changed();
  });
}

void TPCAShapeOptForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Setting the slider and the lists emits their change signals; while the flag is set, the
  // handlers return without writing half-loaded values back or redrawing for each control.
  shapeOptionsLoading = true;
  TShapeDisplayOptions& o = viewer_.options;
  AxesCB->setChecked(o.pcaShowAxes);
  ConsensusCB->setChecked(o.pcaShowConsensus);
  CurrentCB->setChecked(o.pcaShowCurrent);
  LabelsCB->setChecked(o.pcaShowLabels);
  LinesCB->setChecked(o.pcaShowLines);
  NegExtremesCB->setChecked(o.pcaShowNegative);
  PosExtremesCB->setChecked(o.pcaShowPositive);
  TableDataCB->setChecked(o.pcaShowTableData);
  MarkerSizeTB->setValue(o.pcaMarkerSize);
  // A width outside 1 to 8 matches no item and gives index -1, so the box shows no choice and the
  // option keeps its value.
  LinesWidthCB->setCurrentIndex(LinesWidthCB->findText(QString::number(o.pcaLineWidth)));
  // Clearing the list also signals a change, which without the flag would replace the stored view
  // name by an empty text before it is looked up below.
  DrawingListCB->clear();
  DrawingListCB->addItem(QStringLiteral("<none>"));
  DrawingListCB->addItem(QString::fromStdString(SAllViews.str()));
  if (viewer_.theXRType)
    for (const auto& view : viewer_.theXRType->ElementList(xrView))
      DrawingListCB->addItem(QString::fromStdString(view->name));
  const int chosen = DrawingListCB->findText(QString::fromStdString(o.pcaDrawingView),
                                             Qt::MatchExactly | Qt::MatchCaseSensitive);
  DrawingListCB->setCurrentIndex(chosen < 0 ? 0 : chosen);
  o.pcaDrawingView = DrawingListCB->currentText().toStdString();
  XRayColorsCB->setCurrentIndex(o.pcaDrawingStyle + 1);
  viewer_.DrawDisplay();
  shapeOptionsLoading = false;
}

// Copies all eight boxes whichever one was clicked, so a single handler serves them and the
// options match the form afterwards.
void TPCAShapeOptForm::CheckBoxClick()
{
  if (shapeOptionsLoading) return;
  TShapeDisplayOptions& o = viewer_.options;
  o.pcaShowAxes = AxesCB->isChecked();
  o.pcaShowConsensus = ConsensusCB->isChecked();
  o.pcaShowCurrent = CurrentCB->isChecked();
  o.pcaShowLabels = LabelsCB->isChecked();
  o.pcaShowLines = LinesCB->isChecked();
  o.pcaShowNegative = NegExtremesCB->isChecked();
  o.pcaShowPositive = PosExtremesCB->isChecked();
  o.pcaShowTableData = TableDataCB->isChecked();
  Changed();
}

// The shape window is optional; it is asked to repaint only when there is one, after the viewer
// has redrawn.
void TPCAShapeOptForm::Changed()
{
  viewer_.DrawDisplay();
  if (viewer_.shapeWindow) viewer_.shapeWindow->update();
}
