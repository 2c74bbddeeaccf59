// The digitize window's edge-search settings and the profile box of the Digitizer tool.
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/traced/dig_point.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "ui/digitize/digitize_form.h"

namespace {

// Height, in painter units, that the value range of a profile is stretched to; the painter's scale
// then fits it to the widget, whatever its pixel size.
constexpr double ProfileHeight = 1000;

// Has no drawing of its own: each paint event goes to the callback, which lets TDigitizeForm draw
// from its own members.
class TProfileBox : public QWidget {
public:
  TProfileBox(QWidget* parent, std::function<void(QWidget&)> paint)
      : QWidget(parent), paint_(std::move(paint))
  {}

protected:
  void paintEvent(QPaintEvent*) override { paint_(*this); }

private:
  std::function<void(QWidget&)> paint_;
};

// The tag is what BrightEdge holds and equals a TProfileKind value. The menu order differs from
// the tag order (the first row has tag 3), so a row index can't stand in for it.
struct TProfileItem {
  const char* caption;
  int32_t tag;
  const char* hint;
};
constexpr TProfileItem ProfileItems[] = {
    {"&Pixel Values", 3, "Show pixels values (raw)"},
    {"&Brightness (smooth)", 0, "Show brightness graph"},
    {"&First Derivative", 1, "Show first derivative of brightness graph"},
    {"&Second Derivative", 2, "Show second derivative of brightness graph"},
};

}  // namespace

void TDigitizeForm::BuildProfileBar(QWidget* panel)
{
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = Named(new QWidget(panel), "ToolBar1");
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  ToolButtonGraph = Named(new QToolButton(bar), "ToolButtonGraph");
  PopupMenuGraph = Named(new QMenu(ToolButtonGraph), "PopupMenuGraph");
  AddMenuTitle(PopupMenuGraph, QStringLiteral("Plot:"), "PlotTitle");
  // An action group is exclusive by default, so checking one kind unchecks the previous one;
  // ChooseProfile relies on this.
  auto* kinds = new QActionGroup(PopupMenuGraph);
  for (const TProfileItem& item : ProfileItems) {
    QAction* action = PopupMenuGraph->addAction(QString::fromUtf8(item.caption));
    action->setCheckable(true);
    action->setData(item.tag);
    action->setToolTip(QString::fromUtf8(item.hint));
    kinds->addAction(action);
    // QAction emits triggered for a user's choice but not for setChecked, so ChooseProfile can
    // check the action without being called again.
    connect(action, &QAction::triggered, this, [this, tag = item.tag] { ChooseProfile(tag); });
  }
  ToolButtonGraph->setMenu(PopupMenuGraph);
  ToolButtonGraph->setPopupMode(QToolButton::InstantPopup);
  barLayout->addWidget(ToolButtonGraph);
  const char* modes[] = {"Most prominent", "Closest", "Between most prominent", "Between closest"};
  auto* group = new QButtonGroup(bar);
  // The tag is a TEdgeSearchMode value, the button's id and its index in edgeButtons_, while name
  // and caption count from 1: tag 2 gives "ToolButton3" with caption "3" and the hint "Between
  // most prominent".
  for (int32_t tag = 0; tag < 4; ++tag) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("ToolButton%1").arg(tag + 1));
    button->setCheckable(true);
    button->setText(QString::number(tag + 1));
    button->setToolTip(QString::fromUtf8(modes[tag]));
    group->addButton(button, tag);
    edgeButtons_[size_t(tag)] = button;
    connect(button, &QToolButton::clicked, this, [this, tag] { ChooseEdgeMode(tag); });
    barLayout->addWidget(button);
  }
  barLayout->addStretch(1);
  layout->addWidget(bar);
  // The profile box: its panel's colour tells whether a profile is shown.
  PanelEdge = Named(new QWidget(panel), "PanelEdge");
  // The colour set by ShowEdgePanel appears only because the panel fills its background; the box
  // inside paints none, so the colour shows through it.
  PanelEdge->setAutoFillBackground(true);
  auto* edgeLayout = new QVBoxLayout(PanelEdge);
  edgeLayout->setContentsMargins(1, 1, 1, 1);
  EdgeDisplay = Named(new TProfileBox(PanelEdge, [this](QWidget& box) { EdgeDisplayPaint(box); }),
                      "EdgeDisplay");
  EdgeDisplay->setMinimumHeight(60);
  edgeLayout->addWidget(EdgeDisplay);
  layout->addWidget(PanelEdge);
}

void TDigitizeForm::ChooseEdgeMode(int32_t tag)
{
  // The tag is used as an index unchecked, so callers must pass 0 to 3.
  edgeButtons_[size_t(tag)]->setChecked(true);
  EdgeSearchMode = tag;
}

// Changes the selection and the button's caption only; the samples in intensity_ stay until
// SetIntensity brings others.
void TDigitizeForm::ChooseProfile(int32_t tag)
{
  BrightEdge = tag;
  // An entry without data reads as 0, which is also the tag of the smooth brightness, so the
  // checkable test keeps such entries from matching.
  for (QAction* action : PopupMenuGraph->actions())
    if (action->isCheckable() && action->data().toInt() == tag) {
      action->setChecked(true);
      ToolButtonGraph->setText(action->text());
      ToolButtonGraph->setToolTip(action->toolTip());
    }
}

double TDigitizeForm::PointEdgeExtent()
{
  auto* p = dynamic_cast<TDigPoint*>(
      type_.FindElement(CBPoints->currentText().toStdString(), xrDigPoint));
  return p ? p->edgeExtent : 0.0;
}

namespace {

// Compares names exactly and returns the first match, so of two landmarks with the same name the
// later one is never reached.
TDigPoint* PointNamed(TXRayType& type, const std::string& name)
{
  for (size_t i = 0; i < type.DigPoints.size(); ++i)
    if (type.DigPoints[i]->name == name) return type.DigPointAt(i);
  return nullptr;
}

}  // namespace

bool TDigitizeForm::PointOrientOnly()
{
  TDigPoint* p = PointNamed(type_, CBPoints->currentText().toStdString());
  // A name without a landmark counts as orientation only.
  return p ? p->orientOnly : true;
}

double TDigitizeForm::PointEdgeAngle(double x, double y)
{
  TDigPoint* p = PointNamed(type_, CBPoints->currentText().toStdString());
  return p ? p->TotalEdgeAngle(x, y) : 0.0;
}

int32_t TDigitizeForm::PointTransition()
{
  TDigPoint* p = PointNamed(type_, CBPoints->currentText().toStdString());
  // The fallback 1 is also the default transition of the edge search, which accepts rising and
  // falling edges alike.
  return p ? p->edgeTrans : 1;
}

int32_t TDigitizeForm::PointLockBias()
{
  TDigPoint* p = PointNamed(type_, CBPoints->currentText().toStdString());
  return p ? p->lockBias : 0;
}

void TDigitizeForm::SetIntensity(const std::vector<double>& values, int32_t p1, int32_t p2,
                                 int32_t pc)
{
  // An empty profile is ignored rather than clearing the box: the previous samples and peaks stay
  // on show.
  if (values.empty()) return;
  intensity_ = values;
  peak1_ = p1;
  peak2_ = p2;
  peakCenter_ = pc;
  ShowEdgePanel();
}

// Only the Window role is overwritten; Button and Base keep their colours, so the panel can switch
// between the two any number of times.
void TDigitizeForm::ShowEdgePanel()
{
  QPalette palette = PanelEdge->palette();
  palette.setColor(QPalette::Window,
                   palette.color(intensity_.empty() ? QPalette::Button : QPalette::Base));
  PanelEdge->setPalette(palette);
  EdgeDisplay->update();
}

void TDigitizeForm::EdgeDisplayPaint(QWidget& box)
{
  if (intensity_.empty()) return;
  const auto [lo, hi] = std::minmax_element(intensity_.begin(), intensity_.end());
  const double low = *lo, high = *hi;
  // A flat profile has no range to stretch, and the factor below would divide by zero.
  if (high == low) return;
  // Scaled for drawing only: the stored profile keeps its zero level for every repaint.
  const double e = ProfileHeight / (high - low);
  // For values from -20 to 30 the factor is 20, so -20 is drawn at 0, 30 at 1000 and the zero
  // level at 400.
  std::vector<double> scaled(intensity_.size());
  std::transform(intensity_.begin(), intensity_.end(), scaled.begin(),
                 [&](double v) { return (v - low) * e; });
  const auto n = static_cast<int32_t>(scaled.size());
  QPainter painter(&box);
  // Sample i at x = 10 i, value 0 at the bottom and H at the top.
  painter.scale(box.width() / (10.0 * n), -box.height() / ProfileHeight);
  // With the negative y scale this puts the origin at the bottom: in a box 100 pixels high, value
  // 0 lands at pixel 100 and value 1000 at pixel 0.
  painter.translate(0, -ProfileHeight);
  const auto vertical = [&](double x, const QColor& colour) {
    // A pen of width 0 is cosmetic and stays one pixel wide; any other width would be stretched by
    // the uneven x and y scales.
    painter.setPen(QPen(colour, 0));
    painter.drawLine(QPointF(x, 0), QPointF(x, ProfileHeight));
  };
  painter.setPen(QPen(Qt::black, 0));
  QPolygonF line;
  for (int32_t i = 0; i < n; ++i) line << QPointF(10.0 * i, std::nearbyint(scaled[size_t(i)]));
  painter.drawPolyline(line);
  // Raw brightness of 50 to 250 puts zero at -250, outside the box, so the line mostly serves the
  // derivatives.
  const double zero = -low * e;
  if (zero >= 0 && zero <= ProfileHeight) {
    painter.setPen(QPen(QColor(0, 128, 0), 0));
    painter.drawLine(QPointF(0, std::nearbyint(zero)), QPointF(10.0 * n, std::nearbyint(zero)));
  }
  // The peaks are offsets from this sample, so it must be the same n / 2 that FindEdge subtracts.
  // Blue is drawn last and covers the red centre line when the offset is 0.
  const int32_t c = n / 2;
  vertical(10.0 * c, Qt::red);
  vertical(10.0 * (c + peak1_), QColor(0, 128, 0));
  vertical(10.0 * (c + peak2_), QColor(0, 128, 0));
  vertical(10.0 * (c + peakCenter_), Qt::blue);
}
