#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>
#include <functional>

#include "app/display2d/display_2d.h"
#include "app/display2d/display_navigation.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"

namespace {

// The zoom box's keys: digits, "/", Backspace and Enter; any other character is refused
// with a beep. Keys without a character (the text cursor's moves) pass.
class TZoomBoxKeys : public QObject {
public:
  TZoomBoxKeys(std::function<void()> enter, QObject* parent)
      : QObject(parent), enter_(std::move(enter))
  {}

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      enter_();
      return true;
    }
    const QString text = key->text();
    if (text.size() != 1 || !text.front().isPrint()) return false;
    const char16_t c = text.front().unicode();
    if ((c >= u'0' && c <= u'9') || c == u'/') return false;
    QApplication::beep();
    return true;
  }

private:
  std::function<void()> enter_;
};

}  // namespace

void TMainForm::InstallDisplay2DCommands()
{
  InstallZoomBox();
  OnAction(ActionId::ActionFitAll, [this] { ZoomCBClick(QLatin1String(ZoomEntryFitAll)); });
  OnAction(ActionId::ActionViewBestFit, [this] { ZoomBestFit(); });
  QAction* grid = Action(ActionId::ActionToggleGrid);
  grid->setCheckable(true);
  grid->setChecked(ViewSettings.viewGrid);
  OnAction(ActionId::ActionToggleGrid, [this, grid] {
    ViewSettings.viewGrid = !ViewSettings.viewGrid;
    grid->setChecked(ViewSettings.viewGrid);
    DrawDisplay();
  });
}

void TMainForm::InstallZoomBox()
{
  ZoomCB->clear();
  for (const char* entry : ZoomListEntries) ZoomCB->addItem(QLatin1String(entry));
  ZoomCB->setMaxVisibleItems(int(ZoomListEntries.size()));
  // Typed values are applied on Enter only: no completion, nothing added to the list.
  ZoomCB->setCompleter(nullptr);
  ZoomCB->setInsertPolicy(QComboBox::NoInsert);
  const QFontMetrics metrics(ZoomCB->font());
  int widest = 0;
  for (int i = 0; i < ZoomCB->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(ZoomCB->itemText(i)));
  ZoomCB->setMinimumWidth(widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          8 * logicalDpiX() / 96);
  ZoomCB->installEventFilter(new TZoomBoxKeys([this] { ZoomCBEnter(); }, ZoomCB));
  connect(ZoomCB, &QComboBox::activated, this,
          [this](int index) { ZoomCBClick(ZoomCB->itemText(index)); });
  Display2D->ShowZoom = [this](const std::string& text) {
    ZoomCB->setCurrentText(QString::fromStdString(text));
  };
  ZoomCB->setCurrentText(QString::fromStdString(ZoomText(Display2D->Zoom2D())));
}

void TMainForm::ZoomCBClick(const QString& entry)
{
  ZoomCB->setCurrentText(entry);
  Display2D->ZoomCBClick(entry.toStdString());
  LeaveZoomBox();
}

void TMainForm::ZoomCBEnter()
{
  Display2D->ZoomCBEnter(ZoomCB->currentText().toStdString());
  LeaveZoomBox();
}

void TMainForm::LeaveZoomBox()
{
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == ZoomCB || ZoomCB->isAncestorOf(focus))) focus->clearFocus();
}

void TMainForm::ZoomBestFit()
{
  ZoomCBClick(QLatin1String(ZoomEntryBestFit));
}

void TMainForm::FitAfterLoading()
{
  if (RadiographSettings.bestFitOnLoading)
    ZoomBestFit();
  else
    DrawDisplay();
}
