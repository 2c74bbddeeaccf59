/*
 * Builds the bottom line of the main window, where four status panels and a progress gauge share
 * one place. TPanelDown stacks both in one grid cell: InitializeGauge hides the panels to uncover
 * the gauge, SetGauge and UpGauge move it, and CloseGauge covers it again. TStatusPanels derives
 * its height and fixed widths from the font at every resize, and FitToStatusBar gives that height
 * to the whole line.
 */
#include "app/shell/status_panels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <cmath>

#include "framework/program/progress_bar_step.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"

namespace {

const ResourceString SLifeSize{"status_panels.SLifeSize", "LIFE"};
const ResourceString SImageSize{"status_panels.SImageSize", "XRAY"};

QString Text(const ResourceString& text)
{
  return QString::fromStdString(text.str());
}

QLabel* MakePanel(QWidget* parent, int index, Qt::Alignment alignment)
{
  auto* panel = new QLabel(parent);
  panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setAlignment(alignment | Qt::AlignVCenter);
  return panel;
}

}  // namespace

TStatusPanels::TStatusPanels(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("TheStatusBar"));
  setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < 4; ++i) {
    Panels[i] = MakePanel(this, i, i == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    layout->addWidget(Panels[i], i == 0 ? 1 : 0);
  }
  // Panel 0 takes the space the fixed panels leave. Ignoring its size hint keeps a long text from
  // widening the window.
  Panels[0]->setMinimumWidth(0);
  Panels[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  const int initial[] = {200, 150, 100, 100};
  // These widths hold only until TheStatusBarResize measures the font.
  for (int i = 1; i < 4; ++i) Panels[i]->setFixedWidth(initial[i]);
}

void TStatusPanels::SetPanelText(int panel, const QString& text)
{
  Panels.at(panel)->setText(text);
}

void TStatusPanels::ShowLifeSize(bool lifeSize)
{
  SetPanelText(2, Text(lifeSize ? SLifeSize : SImageSize));
}

int TStatusPanels::TheStatusBarResize()
{
  // Setting the fixed height can send a resize event, which calls this method again; the inner
  // call returns here instead of recursing.
  if (layingOut_) return height();
  layingOut_ = true;
  const QFontMetrics metrics(font());
  // One and a half text lines, rounded: a font height of 16 gives 24, and 17 gives 26.
  const int barHeight = static_cast<int>(std::lround(1.5 * metrics.height()));
  setFixedHeight(barHeight);
  Panels[3]->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("_x: 888.8 y: 888.8_")) + 5);
  const auto framed = [&metrics](const ResourceString& text) {
    return metrics.horizontalAdvance(QStringLiteral("_") + Text(text) + QStringLiteral("_"));
  };
  // Sized for the wider of both translated words, so switching between them does not shift the
  // panels.
  Panels[2]->setFixedWidth(std::max(framed(SLifeSize), framed(SImageSize)) + 5);
  Panels[1]->setFixedWidth(
      metrics.horizontalAdvance(QStringLiteral("Multiple Selection Maxilla Mandible")) + 5);
  layingOut_ = false;
  return barHeight;
}

void TStatusPanels::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  TheStatusBarResize();
}

void TStatusPanels::mouseDoubleClickEvent(QMouseEvent* event)
{
  // Strictly between the right edges of panels 1 and 2, edges taken as the x just past
  // each panel.
  const int x = static_cast<int>(event->position().x());
  const int rightOf1 = Panels[1]->x() + Panels[1]->width();
  const int rightOf2 = Panels[2]->x() + Panels[2]->width();
  // With panel 1 ending at 400 and panel 2 at 500, x from 401 to 499 toggles. An unset callback is
  // skipped.
  if (x > rightOf1 && x < rightOf2 && ToggleLifeSize) ToggleLifeSize();
}

TPanelDown::TPanelDown(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("PanelDown"));
  PanelGauge = new QWidget(this);
  PanelGauge->setObjectName(QStringLiteral("PanelGauge"));
  auto* gaugeRow = new QHBoxLayout(PanelGauge);
  gaugeRow->setContentsMargins(0, 0, 0, 0);
  GaugeLbl = new QLabel(PanelGauge);
  GaugeLbl->setObjectName(QStringLiteral("GaugeLbl"));
  GaugeLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  GaugeMain = new QProgressBar(PanelGauge);
  GaugeMain->setObjectName(QStringLiteral("GaugeMain"));
  GaugeMain->setTextVisible(false);
  gaugeRow->addWidget(GaugeLbl);
  gaugeRow->addWidget(GaugeMain, 1);
  // The gauge wraps GaugeMain, so the bar has to exist first.
  gauge_ = std::make_unique<TProgressBarGauge>(GaugeMain);

  TheStatusBar = new TStatusPanels(this);
  // Both fill the same cell; the status panels lie on top and hide the gauge.
  auto* stack = new QGridLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(PanelGauge, 0, 0);
  stack->addWidget(TheStatusBar, 0, 0);
  TheStatusBar->raise();
}

// Defaulted here, where TProgressBarGauge is a complete type, as its deletion through gauge_
// requires. The gauge goes before the bar, which the base class deletes.
TPanelDown::~TPanelDown() = default;

void TPanelDown::FitToStatusBar()
{
  setFixedHeight(TheStatusBar->TheStatusBarResize());
}

void TPanelDown::InitializeGauge(const QString& aStr, int32_t aMax, bool)
{
  // Hiding the panels uncovers the gauge below them. The value returns to 0 because CloseGauge
  // leaves the last position standing.
  TheStatusBar->hide();
  GaugeMain->setMaximum(aMax);
  GaugeMain->setValue(0);
  GaugeLbl->setText(aStr);
  // Draws the caption at once, as the caller's work may keep the event loop from running.
  GaugeLbl->repaint();
}

void TPanelDown::SetGauge(int32_t aPos)
{
  ProgressBarStep(gauge_.get(), aPos);
}

void TPanelDown::UpGauge(int32_t aInc)
{
  // Counts from the gauge's own position: 5 more at 30 asks for 35.
  ProgressBarStep(gauge_.get(), gauge_->Position() + aInc);
}

void TPanelDown::CloseGauge()
{
  // The panels were raised above the gauge at creation, so showing them is enough to cover it.
  TheStatusBar->show();
}
