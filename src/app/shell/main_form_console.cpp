#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QHelpEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolTip>

#include "app/shell/console_list_box.h"
#include "app/shell/display_links.h"
#include "app/shell/main_form.h"
#include "app/shell/status_panels.h"
#include "app/state/console_lines.h"
#include "document/tracing/xray.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"

namespace {

constexpr int HintHideTimeout = 6000;  // ms

// Tip icons of the console tip by priority: none, warning, error, information.
int ConsoleTipIcon(uint8_t priority)
{
  static const int icons[] = {0, 2, 3, 1};
  return icons[priority];
}

}  // namespace

void TMainForm::CreateConsoleAndStatus()
{
  ConsoleDock = new QDockWidget(QStringLiteral("Console"), this);
  ConsoleDock->setObjectName(QStringLiteral("PanelConsole"));
  ConsoleListBox = new TConsoleListBox(*console_, ConsoleDock);
  ConsoleDock->setWidget(ConsoleListBox);
  addDockWidget(Qt::BottomDockWidgetArea, ConsoleDock);

  // The strip at the bottom: the window's status bar holds the panels and the gauge
  // under them; it shows no messages of its own (hints go to panel 0, see event()).
  auto* strip = new QStatusBar(this);
  strip->setSizeGripEnabled(false);
  setStatusBar(strip);
  PanelDown = new TPanelDown(strip);
  strip->addWidget(PanelDown, 1);
  TheStatusBar = PanelDown->TheStatusBar;
  TheStatusBar->ToggleLifeSize = [this] {
    if (DisplayLinks.setAutoLifeSize) DisplayLinks.setAutoLifeSize(!ShowLifeSize);
    DrawDisplay();
  };
  PanelDown->FitToStatusBar();
}

bool TMainForm::event(QEvent* event)
{
  // Automatic hints: the hint of the control or menu item under the mouse goes to the
  // first status panel.
  if (event->type() == QEvent::StatusTip && TheStatusBar) {
    TheStatusBar->SetPanelText(0, static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  const bool relayout =
      event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal;
  if (relayout && PanelDown) PanelDown->FitToStatusBar();
  return QMainWindow::event(event);
}

void TMainForm::PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx)
{
  console_->PostToConsole(text, priority, imIdx);
  ConsoleListBox->Refresh();
  // Several posts before the event loop runs give one tip, with the last text.
  if (!consoleTipQueued_) {
    consoleTipQueued_ = true;
    QMetaObject::invokeMethod(this, &TMainForm::ShowConsoleTip, Qt::QueuedConnection);
  }
}

void TMainForm::ShowConsoleTip()
{
  consoleTipQueued_ = false;
  std::string text;
  uint8_t priority = 0;
  if (!console_->TakeTip(text, priority)) return;
  std::string title;
  if (!ConsoleTipTitle(priority, title) || !BalloonTip || !ConsoleDock->isVisible()) return;
  BalloonTip->ShowConsole(ConsoleDock, ConsoleTipIcon(priority), QString::fromStdString(title),
                          QString::fromStdString(text));
}

std::vector<std::string> TMainForm::ConsoleLines() const
{
  std::vector<std::string> texts;
  for (const TConsoleLine& line : console_->Lines()) texts.push_back(line.text);
  return texts;
}

void TMainForm::InitializeGauge(const std::string& aStr, int32_t aMax, bool showCancel)
{
  PanelDown->InitializeGauge(QString::fromStdString(aStr), aMax, showCancel);
}

void TMainForm::SetGauge(int32_t aPos)
{
  PanelDown->SetGauge(aPos);
}

void TMainForm::UpGauge(int32_t aInc)
{
  PanelDown->UpGauge(aInc);
}

void TMainForm::CloseGauge()
{
  PanelDown->CloseGauge();
}

TProgressGauge* TMainForm::MainGauge()
{
  return &PanelDown->Gauge();
}

bool TMainForm::OnShowHint(QWidget* control, const QPoint& globalPos)
{
  QString text = control->toolTip();
  if (text.isEmpty()) return false;
  text.replace(QStringLiteral("##"), QStringLiteral("\n"));
  QPoint at = globalPos;
  if (control == TabSheet2D || TabSheet2D->isAncestorOf(control))
    at = QCursor::pos() + QPoint(16, 16);
  QToolTip::showText(at, text, control, QRect(), HintHideTimeout);
  return true;
}
