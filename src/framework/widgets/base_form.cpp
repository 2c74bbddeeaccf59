#include "framework/widgets/base_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <cmath>
#include <vector>

#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/dpi_scale.h"
#include "framework/widgets/form_translation.h"
#include "framework/widgets/image_list.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/kz_expand_panel.h"
#include "framework/widgets/screen_placement.h"
#include "framework/widgets/window_order.h"

namespace {

bool ManagedByLayout(const QWidget* widget)
{
  const QWidget* parent = widget->parentWidget();
  return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

void ScaleSizeLimits(QWidget* widget, int m, int d)
{
  const QSize minimum = widget->minimumSize();
  if (minimum.width() > 0 || minimum.height() > 0)
    widget->setMinimumSize(MulDivRound(minimum.width(), m, d), MulDivRound(minimum.height(), m, d));
  const QSize maximum = widget->maximumSize();
  widget->setMaximumSize(
      maximum.width() >= QWIDGETSIZE_MAX ? maximum.width() : MulDivRound(maximum.width(), m, d),
      maximum.height() >= QWIDGETSIZE_MAX ? maximum.height() : MulDivRound(maximum.height(), m, d));
}

// Fonts given in points already follow the screen; pixel fonts set on a widget scale.
void ScaleOwnFont(QWidget* widget, int m, int d)
{
  if (!widget->testAttribute(Qt::WA_SetFont) || widget->font().pixelSize() <= 0) return;
  QFont font = widget->font();
  font.setPixelSize(MulDivRound(font.pixelSize(), m, d));
  widget->setFont(font);
}

// Whether widget lies in a window of its own below form (a tool window the form owns),
// which scales its controls itself.
bool InOwnedWindow(const QWidget* widget, const QWidget* form)
{
  for (const QWidget* w = widget; w && w != form; w = w->parentWidget())
    if (w->isWindow()) return true;
  return false;
}

void ScaleControls(QWidget* form, int m, int d)
{
  ScaleSizeLimits(form, m, d);
  ScaleOwnFont(form, m, d);
  form->resize(MulDivRound(form->width(), m, d), MulDivRound(form->height(), m, d));
  // Only design controls (named ones) are scaled: the parts inside composite widgets
  // are laid out by their widget.
  for (QWidget* child : form->findChildren<QWidget*>()) {
    const QString name = child->objectName();
    if (InOwnedWindow(child, form) || name.isEmpty() || name.startsWith(QLatin1String("qt_")))
      continue;
    ScaleSizeLimits(child, m, d);
    ScaleOwnFont(child, m, d);
    if (!ManagedByLayout(child)) {
      const QRect g = child->geometry();
      child->setGeometry(MulDivRound(g.x(), m, d), MulDivRound(g.y(), m, d),
                         MulDivRound(g.width(), m, d), MulDivRound(g.height(), m, d));
    }
  }
}

// The designed column widths and the default one; a new default would reset every column.
void ScaleColumnWidths(QHeaderView* columns, int m, int d)
{
  std::vector<int> widths;
  for (int i = 0; i < columns->count(); ++i) widths.push_back(columns->sectionSize(i));
  columns->setDefaultSectionSize(MulDivRound(columns->defaultSectionSize(), m, d));
  for (int i = 0; i < columns->count(); ++i) {
    const QHeaderView::ResizeMode mode = columns->sectionResizeMode(i);
    if (mode == QHeaderView::Interactive || mode == QHeaderView::Fixed)
      columns->resizeSection(i, MulDivRound(widths[size_t(i)], m, d));
  }
}

// Lays a window out as its showing would (the layout's minimum, the size it adjusts to
// when nobody sized it), so that it is placed at the size it shows with.
void SettleSize(QWidget& window)
{
  if (QLayout* l = window.layout()) l->activate();
  if (window.testAttribute(Qt::WA_Resized) || window.isVisible()) return;
  window.adjustSize();
  // As the showing's own adjustment does: the window still follows its contents next time.
  window.setAttribute(Qt::WA_Resized, false);
}

// Moves a window, and narrows or lowers it when it is larger, into the work area of its
// nearest monitor, not below its minimum size; maximized and full-screen windows stay.
void KeepOnScreen(QWidget& window)
{
  if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return;
  const QRect bounds = WindowBounds(&window);
  const QSize frame = bounds.size() - window.size();
  const QRect work = NearestMonitor(CurrentMonitors(), bounds).workArea;
  const QRect inside = FitInWorkAreaBounds(bounds, work, window.minimumSize() + frame);
  if (inside.size() != bounds.size()) window.resize(inside.size() - frame);
  if (inside.topLeft() != bounds.topLeft()) window.move(inside.topLeft());
}

// Every window opens inside the screen's work area, wherever it was placed or saved.
class TScreenKeeper : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Show && !event->spontaneous())
      if (auto* window = qobject_cast<QWidget*>(watched)) KeepOnScreen(*window);
    return false;
  }
};

QString WithoutMnemonics(QString text)
{
  text.replace(QLatin1String("&&"), QString(QChar(0x1)));
  text.remove('&');
  text.replace(QChar(0x1), QLatin1Char('&'));
  return text;
}

}  // namespace

int CheckMarkWidth(const QWidget* widget)
{
  return widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
}

int CheckBoxFitWidth(const QWidget* checkBox, const QString& caption)
{
  const int gap =
      checkBox->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, checkBox);
  return checkBox->fontMetrics().horizontalAdvance(WithoutMnemonics(caption)) +
         CheckMarkWidth(checkBox) + gap + 4;
}

TBaseForm::TBaseForm(QWidget* owner) : QDialog(owner)
{
  setObjectName(QStringLiteral("BaseForm"));
  setWindowTitle(QStringLiteral("BaseForm"));
  installEventFilter(new TScreenKeeper(this));
  TrackWindowOrder();
}

void TBaseForm::AfterConstruction()
{
  if (constructed_) return;
  constructed_ = true;
  FormCreate();
  TranslateForm(this);
  for (QCheckBox* box : findChildren<QCheckBox*>())
    box->setFixedWidth(box->text().isEmpty() ? CheckMarkWidth(box)
                                             : CheckBoxFitWidth(box, box->text()));
  for (TkzExpandPanel* panel : findChildren<TkzExpandPanel*>())
    if (!panel->testAttribute(Qt::WA_SetFont)) panel->SetButtonFont(panel->font());
}

void TBaseForm::FormCreate()
{
  QFont uiFont = font();
  uiFont.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  setFont(uiFont);
  PixelsPerInch = 96;
  const int screenPPI = ScreenPixelsPerInch();
  if (screenPPI != 96) ReplaceScalableImageLists(screenPPI);
  FormDPIScale(screenPPI, 96, QRect());
}

void TBaseForm::ReplaceScalableImageLists(int screenPPI)
{
  static const QRegularExpression percentSuffix(QStringLiteral("^.\\d\\d\\d$"));
  for (TImageList* list : findChildren<TImageList*>()) {
    const QString name = list->objectName();
    if (!name.endsWith(QLatin1String("_000"))) continue;
    std::vector<TScaleVariant> variants;
    std::vector<QLabel*> pictures;
    for (QLabel* picture : findChildren<QLabel*>()) {
      const QString pictureName = picture->objectName();
      if (variants.size() >= 5 || !pictureName.startsWith(name) ||
          !percentSuffix.match(pictureName.mid(name.size())).hasMatch())
        continue;
      variants.push_back({static_cast<int>(pictures.size()), pictureName.right(3).toInt()});
      pictures.push_back(picture);
    }
    const int chosen = ChooseScaleVariant(variants, screenPPI);
    if (chosen >= 0) {
      const int p = variants[chosen].percent;
      // The picture's cells are the list's size at the variant's percentage, halves to even.
      LoadImageListFromImage(list, pictures[chosen]->pixmap().toImage(),
                             MulDivRound(list->Width(), screenPPI, 96),
                             MulDivRound(list->Height(), screenPPI, 96),
                             int(std::nearbyint(list->Width() * p / 100.0)),
                             int(std::nearbyint(list->Height() * p / 100.0)));
    } else if (variants.empty()) {
      ScaleImageList(list, screenPPI, 96);
    }
    RefreshToolBarsForImages(this, list);
  }
}

void TBaseForm::FormDPIScale(int m, int d, const QRect& aRect)
{
  if (m != d && d != 0) ScaleControls(this, m, d);
  if (aRect.width() > 0) setGeometry(aRect);
  PixelsPerInch = m;
  if (m == d || d == 0) return;
  for (QToolBar* toolBar : findChildren<QToolBar*>()) {
    if (TImageList* images = ToolBarImages(toolBar))
      toolBar->setIconSize(QSize(images->Width(), images->Height()));
  }
  for (TkzOwnerDrawListBox* list : findChildren<TkzOwnerDrawListBox*>())
    if (list->OnMeasureItem)
      list->doItemsLayout();  // asks the handler for every item's height again
  for (QTableView* grid : findChildren<QTableView*>()) {
    QHeaderView* rows = grid->verticalHeader();
    rows->setDefaultSectionSize(MulDivRound(rows->defaultSectionSize(), m, d));
    // A fixed-width row header is the grid's number column.
    if (rows->minimumWidth() > 0 && rows->minimumWidth() == rows->maximumWidth())
      rows->setFixedWidth(MulDivRound(rows->minimumWidth(), m, d));
    ScaleColumnWidths(grid->horizontalHeader(), m, d);
  }
}

int TBaseForm::MulDivDPI(int value) const
{
  return MulDivRound(value, PixelsPerInch, 96);
}

void TBaseForm::MakeScreenVisible()
{
  const QRect bounds = WindowBounds(this);
  const QRect visible = MakeScreenVisibleBounds(bounds, CurrentMonitors());
  if (visible != bounds) move(visible.topLeft());
}

void TBaseForm::CenterInOwner()
{
  SettleSize(*this);
  const QSize size = WindowBounds(this).size();
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (owner) {
    move(CenteredBounds(WindowBounds(owner), size).topLeft());
  } else if (const QScreen* monitor = screen()) {
    const QRect m = monitor->geometry();
    move(m.left() + m.width() / 2 - size.width() / 2, m.top() + m.height() / 2 - size.height() / 2);
  }
  MakeScreenVisible();
}

void TBaseForm::PopupMenuLoopEntered(QMenu*) {}
void TBaseForm::PopupMenuClosed(QMenu*) {}
void TBaseForm::PopupMenuLoopExited(QMenu*) {}

void TBaseForm::moveEvent(QMoveEvent* event)
{
  QDialog::moveEvent(event);
  if (BalloonTip) BalloonTip->Close();
}
