#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QHelpEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolTip>

#include "app/panels/object_tree.h"
#include "app/panels/record_caution.h"
#include "app/shell/console_list_box.h"
#include "app/shell/main_form.h"
#include "app/shell/status_panels.h"
#include "app/state/console_lines.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/image_list.h"
#include "framework/widgets/owner_drawn_menus.h"

namespace {

constexpr int HintHideTimeout = 6000;  // ms

// Tip icons of the console tip by priority: none, warning, error, information.
int ConsoleTipIcon(uint8_t priority)
{
  static const int icons[] = {0, 2, 3, 1};
  return icons[priority];
}

// The index of the warning sign among the main window's pictures.
constexpr int WarningImage = 164;

// The main window's pictures up to the highest index its messages name: the warning
// sign from the platform's style; the other indices hold no picture and draw nothing.
void FillImageListMain(TImageList& list, const QStyle& style)
{
  QImage empty(list.Width(), list.Height(), QImage::Format_ARGB32);
  empty.fill(Qt::transparent);
  for (int i = 0; i < WarningImage; ++i) list.Add(empty);
  list.Add(style.standardIcon(QStyle::SP_MessageBoxWarning)
               .pixmap(list.Width(), list.Height())
               .toImage()
               .scaled(list.Width(), list.Height()));
}

}  // namespace

void TMainForm::CreateConsoleAndStatus()
{
  ImageListMain = new TImageList(this);
  ImageListMain->setObjectName(QStringLiteral("ImageListMain"));
  FillImageListMain(*ImageListMain, *style());
  ConsoleDock = new QDockWidget(QStringLiteral("Console"), this);
  ConsoleDock->setObjectName(QStringLiteral("PanelConsole"));
  // The console lives as long as the window: its pane can be moved or floated, not closed.
  ConsoleDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  ConsoleListBox = new TConsoleListBox(*console_, ConsoleDock);
  ConsoleListBox->ImageListMain = ImageListMain;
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
    DisplayControl().SetAutoLifeSize(!ShowLifeSize);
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
  // The owner-drawn menus take their colours from the system palette.
  if (event->type() == QEvent::ApplicationPaletteChange) SetMenuColors();
  const bool handled = QMainWindow::event(event);
  // A moving window leaves no tip pointing beside its control.
  if (event->type() == QEvent::Move && BalloonTip) BalloonTip->Close();
  return handled;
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
  if (control == IconListBox) return ShowTreeRowHint(globalPos);
  const QString hint = control->toolTip();
  if (hint.isEmpty()) return false;
  // A hint kept as "short|long" shows its short part; one with only a long part (for the
  // status bar) shows no tip.
  QString text = ShortHint(hint);
  if (text.isEmpty()) {
    QToolTip::hideText();
    return true;
  }
  text.replace(QStringLiteral("##"), QStringLiteral("\n"));
  QPoint at = globalPos;
  if (control == TabSheet2D || TabSheet2D->isAncestorOf(control))
    at = QCursor::pos() + QPoint(16, 16);
  QToolTip::setFont(QApplication::font());
  QToolTip::showText(at, text, control, QRect(), HintHideTimeout);
  return true;
}

bool TMainForm::ShowTreeRowHint(const QPoint& globalPos)
{
  // The row under the mouse; the hint lies exactly over the row's title (drawn as the
  // tree draws it) when the title does not fit or the record carries a caution.
  TObjectTree& tree = *IconListBox;
  const QPoint at = tree.mapFromGlobal(globalPos);
  const double scale = tree.logicalDpiY() / 96.0;
  const auto design = [scale](int32_t pixels) { return static_cast<int>(pixels * scale); };
  const std::vector<TTreeRow>& rows = tree.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const TTreeRow& row = rows[i];
    const int top = tree.RowTop(static_cast<int32_t>(i));
    const int height = design(TreeRowHeight(row));
    if (at.y() < top || at.y() >= top + height) continue;

    const int content = design(PatientContentHeight);
    QFont font = tree.font();
    font.setPixelSize(std::max(design(TreeTextPixelSize(row)), 1));
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    const int x = design(row.record ? 117 : 61);
    const int y = row.record ? std::max(top + height / 2 - textHeight, top + 1)
                             : top + height - content + content / 2 - textHeight;
    const QString title =
        QString::fromStdString(row.record ? row.record->Title() : row.patient->Title());
    const std::string caution = row.record ? RecordCaution(*row.record) : std::string();
    if (x + metrics.horizontalAdvance(title) <= tree.width() && caution.empty())
      return true;  // the title fits: the tree has no hint of its own
    QString text = title;
    if (!caution.empty()) text += QStringLiteral("\n") + QString::fromStdString(caution);
    const int frame = tree.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    QToolTip::setFont(font);
    QToolTip::showText(tree.mapToGlobal(QPoint(x - frame - 2, y - frame - 2)), text, &tree,
                       QRect(0, top, tree.width(), height), HintHideTimeout);
    return true;
  }
  return false;
}
