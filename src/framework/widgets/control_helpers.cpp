#include "framework/widgets/control_helpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include "framework/widgets/base_form.h"

namespace {

const char* const TagProperty = "Tag";
const char* const CloseCommandOffProperty = "closeCommandOff";

// Refuses the user's closing (the title bar's button, the window manager) of a window whose
// Close command is greyed. The window's flags stay as they are: changing them hides a shown
// window, which ends a modal dialog's run.
class TCloseCommandGuard : public QObject {
public:
  explicit TCloseCommandGuard(QObject* window) : QObject(window) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::Close || !event->spontaneous() ||
        !watched->property(CloseCommandOffProperty).toBool())
      return false;
    event->ignore();
    return true;
  }
};

// Runs `work` on the bar's thread, waiting for it when called from another thread.
template <class F>
void OnBarThread(QProgressBar* bar, F work)
{
  if (QThread::currentThread() == bar->thread())
    work();
  else
    QMetaObject::invokeMethod(bar, work, Qt::BlockingQueuedConnection);
}

const char* const DropDownExtraProperty = "dropDownExtra";

// Fits a combo's drop-down list (with the combo's own extra width) before the press that
// drops it is handled.
class TDropDownFitter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
        type == QEvent::KeyPress)
      FitComboDropDownWidth(qobject_cast<QWidget*>(watched),
                            watched->property(DropDownExtraProperty).toInt());
    return false;
  }
};

// The one fitter of a window, made on first use.
QObject* DropDownFitterOf(QWidget* form)
{
  const QString fitterName = QStringLiteral("qt_dropDownFitter");
  QObject* fitter = form->findChild<QObject*>(fitterName, Qt::FindDirectChildrenOnly);
  if (!fitter) {
    fitter = new TDropDownFitter(form);
    fitter->setObjectName(fitterName);
  }
  return fitter;
}

}  // namespace

int32_t TProgressBarGauge::Position() const
{
  int32_t value = 0;
  OnBarThread(bar_, [&] { value = bar_->value(); });
  return value;
}

void TProgressBarGauge::SetPosition(int32_t position)
{
  OnBarThread(bar_, [&] { bar_->setValue(position); });
}

int32_t TProgressBarGauge::Max() const
{
  int32_t value = 0;
  OnBarThread(bar_, [&] { value = bar_->maximum(); });
  return value;
}

void TProgressBarGauge::SetMax(int32_t max)
{
  OnBarThread(bar_, [&] { bar_->setMaximum(max); });
}

QAction* MakeAction(QWidget* owner, const char* name, const char* caption)
{
  return MakeAction(owner, name, caption, QKeySequence());
}

QAction* MakeAction(QWidget* owner, const char* name, const char* caption,
                    const QKeySequence& shortcut, bool checkable)
{
  auto* action = Named(new QAction(QString::fromUtf8(caption), owner), name);
  action->setShortcut(shortcut);
  action->setCheckable(checkable);
  owner->addAction(action);
  return action;
}

int Tag(const QObject* object)
{
  return object->property(TagProperty).toInt();
}

void SetTag(QObject* object, int tag)
{
  object->setProperty(TagProperty, tag);
}

void RefreshMouseCursor()
{
  QCursor::setPos(QCursor::pos());
}

void EnableFormCloseCommand(QWidget* form, bool enable)
{
  if (!form->isWindow()) return;
  form->setProperty(CloseCommandOffProperty, !enable);
  if (!form->findChild<TCloseCommandGuard*>(QString(), Qt::FindDirectChildrenOnly))
    form->installEventFilter(new TCloseCommandGuard(form));
}

void EnableControlsWithTag(QWidget* control, int tag, bool enable)
{
  if (Tag(control) == tag) control->setEnabled(enable);
  for (QObject* child : control->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) {
      if (!widget->isWindow()) EnableControlsWithTag(widget, tag, enable);
    } else if (auto* action = qobject_cast<QAction*>(child)) {
      if (Tag(action) == tag) action->setEnabled(enable);
    }
  }
}

void EnableControlTree(QWidget* control, bool enable)
{
  control->setEnabled(enable);
  for (QObject* child : control->children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
      EnableControlTree(widget, enable);
}

int IndexOfTextExact(const QStringList& list, const QString& text)
{
  for (int i = 0; i < list.size(); ++i)
    if (list[i].compare(text, Qt::CaseSensitive) == 0) return i;
  return -1;
}

void FitComboDropDownWidth(QWidget* control, int extra)
{
  auto* combo = qobject_cast<QComboBox*>(control);
  if (!combo) return;
  const QFontMetrics metrics(combo->font());
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i)
    widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)));
  int w = widest + extra + 10;
  if (combo->count() > combo->maxVisibleItems())
    w += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
  w = qMax(w, combo->width());
  combo->view()->setMinimumWidth(w);
}

void FitComboDropDownsOnDrop(QWidget* form)
{
  QObject* fitter = DropDownFitterOf(form);
  for (QComboBox* combo : form->findChildren<QComboBox*>()) {
    combo->removeEventFilter(fitter);
    combo->installEventFilter(fitter);
  }
}

void FitComboDropDownOnDrop(QComboBox* combo, int extra)
{
  // Kept when the combo's window fits all its combos: the fitter reads the extra width.
  combo->setProperty(DropDownExtraProperty, extra);
  QObject* fitter = DropDownFitterOf(combo);
  combo->removeEventFilter(fitter);
  combo->installEventFilter(fitter);
}

QString ShortHint(const QString& hint)
{
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint)
{
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.mid(bar + 1);
}

namespace {

template <class Control>
void SetHintOf(Control* control, const QString& hint)
{
  control->setToolTip(ShortHint(hint).replace(QLatin1String("##"), QLatin1String("\n")));
  control->setStatusTip(LongHint(hint));
}

}  // namespace

void SetControlHint(QWidget* control, const QString& hint)
{
  SetHintOf(control, hint);
}

void SetControlHint(QAction* action, const QString& hint)
{
  SetHintOf(action, hint);
}

void FitCheckBoxWidth(QCheckBox* checkBox)
{
  if (!checkBox->text().isEmpty())
    checkBox->setFixedWidth(CheckBoxFitWidth(checkBox, checkBox->text()));
}

void SetListBoxHorizontalExtent(QListWidget* listBox, int margin)
{
  const QFontMetrics metrics(listBox->font());
  int widest = 0;
  for (int i = 0; i < listBox->count(); ++i)
    widest = qMax(widest, metrics.horizontalAdvance(listBox->item(i)->text()));
  const int extent = widest + 2 * listBox->frameWidth() + margin;
  for (int i = 0; i < listBox->count(); ++i)
    listBox->item(i)->setSizeHint(QSize(extent, listBox->sizeHintForRow(i)));
}

TFloatPoints DeviceToFloatPoints(const QPainter& canvas, QPoint* points, int count, double scale)
{
  const QTransform toLogical = canvas.deviceTransform().inverted();
  TFloatPoints result(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const QPointF logical = toLogical.map(QPointF(points[i]));
    points[i] = logical.toPoint();
    result[i] = {points[i].x() / scale, points[i].y() / scale};
  }
  return result;
}

TWaitCursor::TWaitCursor()
{
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
  QApplication::restoreOverrideCursor();
}

QTimer* NewPopupGuard(QObject* owner)
{
  auto* guard = new QTimer(owner);
  guard->setObjectName(QStringLiteral("TimerPopup"));
  guard->setSingleShot(true);
  guard->setInterval(500);
  return guard;
}

bool PopupGuardedMenu(QTimer& guard, QMenu& menu, QWidget& button)
{
  if (guard.isActive()) return false;
  QObject::connect(&menu, &QMenu::aboutToHide, &guard, qOverload<>(&QTimer::start),
                   Qt::UniqueConnection);
  menu.popup(button.mapToGlobal(QPoint(0, button.height())));
  guard.start();
  return true;
}

QRadioButton* Radio(QGroupBox* box, const char* name, const char* caption, QButtonGroup* group)
{
  auto* b = Named(new QRadioButton(QString::fromUtf8(caption), box), name);
  box->layout()->addWidget(b);
  group->addButton(b);
  return b;
}

void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
  ok = Named(new QPushButton(QStringLiteral("OK"), dialog), "OKBut");
  ok->setDefault(true);
  cancel = Named(new QPushButton(QStringLiteral("Cancel"), dialog), "CancelBut");
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void SetFileText(QLineEdit* edit, const QString& text, bool italic)
{
  QFont font = edit->font();
  font.setItalic(italic);
  edit->setFont(font);
  edit->setText(text);
  edit->setCursorPosition(static_cast<int>(text.size()));
}

QString MinimizeName(const QString& path, const QFontMetrics& metrics, int maxWidth)
{
  const auto fits = [&](const QString& s) { return metrics.horizontalAdvance(s) <= maxWidth; };
  if (fits(path)) return path;
  const QChar sep = path.contains('\\') && !path.contains('/') ? QChar('\\') : QChar('/');
  QStringList parts = path.split(sep);
  const QString name = parts.takeLast();
  const QString root = parts.isEmpty() ? QString() : parts.takeFirst();
  const QString ellipsis = QStringLiteral("...");
  for (qsizetype dropped = 1; dropped <= parts.size(); ++dropped) {
    QStringList kept = parts.mid(dropped);
    kept.prepend(ellipsis);
    kept.prepend(root);
    kept.append(name);
    const QString candidate = kept.join(sep);
    if (fits(candidate)) return candidate;
  }
  const QString bare = ellipsis + sep + name;
  if (fits(bare)) return bare;
  return metrics.elidedText(bare, Qt::ElideRight, maxWidth);
}
