#include "ui/editors/lists/protocols_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <set>

#include "document/elements/area_protocol.h"
#include "document/elements/area_protocol_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/list_page.h"
#include "ui/editors/widgets/ref_list_box.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// Items on white, the selected one filled and framed in light blue, a mark telling
// landmarks (a dot) from curves (a stroke) before the name.
class TProtocolItemDelegate : public QStyledItemDelegate {
public:
  TProtocolItemDelegate(QObject* parent, std::function<bool(int row, const QString&)> isCurve)
      : QStyledItemDelegate(parent), isCurve_(std::move(isCurve))
  {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, Qt::white);
    if (option.state & QStyle::State_Selected) {
      painter->setPen(QColor(198, 211, 239));
      painter->setBrush(QColor(198, 211, 239));
      painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QString text = index.data().toString();
    const int mark = r.height() - 4;
    const QRect icon(r.left() + 4, r.top() + 2, mark, mark);
    painter->setPen(QPen(Qt::darkBlue, 1.5));
    painter->setRenderHint(QPainter::Antialiasing);
    if (isCurve_(index.row(), text)) {
      painter->setBrush(Qt::NoBrush);
      painter->drawArc(icon, 30 * 16, 120 * 16);
    } else {
      painter->setBrush(Qt::darkBlue);
      painter->drawEllipse(icon.center(), mark / 5, mark / 5);
    }
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(r.adjusted(8 + mark, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter->restore();
  }

  // The larger of the font's and a 16-pixel picture's height, and 2 design pixels.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const int dpi = option.widget ? option.widget->logicalDpiY() : 96;
    const int height = std::max(option.fontMetrics.height(), 16 * dpi / 96) + 2 * dpi / 96;
    return {QStyledItemDelegate::sizeHint(option, index).width(), height};
  }

private:
  std::function<bool(int, const QString&)> isCurve_;
};

// A number with at most one decimal, a trailing zero dropped ("0.#"), in the user's format.
QString FormatTenths(double value)
{
  const QLocale locale;
  QString text = locale.toString(value, 'f', 1);
  const QString zero = locale.decimalPoint() + QLatin1Char('0');
  if (text.endsWith(zero)) text.chop(zero.size());
  return text;
}

}  // namespace

TProtocolsForm::TProtocolsForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("ProtocolsForm"));
  setWindowTitle(QStringLiteral("Protocols"));
  theElementType = xrProtocol;

  auto* pages = Named(new QTabWidget(ClientArea()), "PgCtrl");
  pages->tabBar()->hide();
  TListPage list =
      MakeListPage(pages, "TabProtocol", "", {"AreasAllP", "Points and Curves: 0"},
                   "ButAreaInclude", {"AreasInP", "Points/Curves In Protocol: 0"}, "ButAreaRemove");
  AreasAllP = list.all;
  ButAreaInclude = list.include;
  AreasInP = list.in;
  ButAreaRemove = list.remove;
  AreasInP->acceptedSources = {AreasInP};
  AreasAllPLbl = findChild<QLabel*>(QStringLiteral("AreasAllPLbl"));
  AreasInPLbl = findChild<QLabel*>(QStringLiteral("AreasInPLbl"));

  ShowRemainingCB = Named(new QCheckBox(QStringLiteral("Sho&w Remaining Only")), "ShowRemainingCB");
  ShowRemainingCB->setChecked(true);
  ChBoxAutoAdvance = Named(new QCheckBox(QStringLiteral("&Auto Advance")), "ChBoxAutoAdvance");
  ChBoxBeepAdv = Named(new QCheckBox(QStringLiteral("&Beep on Advance")), "ChBoxBeepAdv");
  LblError = Named(new QLabel(QStringLiteral("Error &Margin (mm):")), "LblError");
  EditError = Named(new QLineEdit, "EditError");
  LblError->setBuddy(EditError);

  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(pages, 1);
  auto* options = new QGridLayout;
  options->addWidget(ShowRemainingCB, 0, 0);
  options->addWidget(ChBoxAutoAdvance, 0, 1);
  options->addWidget(ChBoxBeepAdv, 0, 2);
  options->addWidget(LblError, 1, 1);
  options->addWidget(EditError, 1, 2);
  client->addLayout(options);

  AreasAllP->setItemDelegate(new TProtocolItemDelegate(AreasAllP, [this](int, const QString& name) {
    return theXRType && !theXRType->FindElement(name.toStdString(), xrDigPoint) &&
           theXRType->FindElement(name.toStdString(), xrDigSnake);
  }));
  AreasInP->setItemDelegate(new TProtocolItemDelegate(AreasInP, [this](int row, const QString&) {
    TXRProtocol* protocol = Protocol();
    if (!protocol || row < 0 || static_cast<size_t>(row) >= protocol->points.size()) return false;
    const TXRayElement* e = protocol->points[static_cast<size_t>(row)];
    return e && e->ElementType() == xrDigSnake;
  }));

  connect(ButAreaInclude, &QPushButton::clicked, this, &TProtocolsForm::ButAreaIncludeClick);
  connect(AreasAllP, &QListWidget::itemDoubleClicked, this, &TProtocolsForm::ButAreaIncludeClick);
  connect(ButAreaRemove, &QPushButton::clicked, this, &TProtocolsForm::ButAreaRemoveClick);
  connect(AreasInP, &QListWidget::itemDoubleClicked, this, &TProtocolsForm::ButAreaRemoveClick);
  connect(AreasInP, &TRefListBox::Dropped, this,
          [this](QWidget*, const QPoint& pos) { AreasInPDragDrop(AreasInP->RowAt(pos)); });
  connect(ShowRemainingCB, &QCheckBox::clicked, this, [this] { MainCBChange(ShowRemainingCB); });
  connect(ChBoxAutoAdvance, &QCheckBox::clicked, this, &TProtocolsForm::MiscChange);
  connect(ChBoxBeepAdv, &QCheckBox::clicked, this, &TProtocolsForm::MiscChange);
  connect(EditError, &QLineEdit::textChanged, this, &TProtocolsForm::MiscChange);
}

TXRProtocol* TProtocolsForm::Protocol() const
{
  return dynamic_cast<TXRProtocol*>(CurrentElement());
}

TXRayElement* TProtocolsForm::PointOrCurve(const QString& name) const
{
  if (!theXRType) return nullptr;
  if (TXRayElement* point = theXRType->FindElement(name.toStdString(), xrDigPoint)) return point;
  return theXRType->FindElement(name.toStdString(), xrDigSnake);
}

void TProtocolsForm::FormShow()
{
  FormActivateExtra();
  TTemplateForm::FormShow();
}

void TProtocolsForm::FormActivateExtra()
{
  FillAllPointsLB();
}

void TProtocolsForm::FillAllPointsLB()
{
  if (!theXRType) return;
  std::set<QString> chosen;
  if (ShowRemainingCB->isChecked())
    for (int row = 0; row < AreasInP->count(); ++row) chosen.insert(AreasInP->item(row)->text());
  std::vector<TXRayElement*> candidates;
  for (const TElementOwnList* list : {&theXRType->DigPoints, &theXRType->DigSnakes})
    for (const auto& e : *list)
      if (!chosen.count(QString::fromStdString(e->name))) candidates.push_back(e.get());
  FillNameList(AreasAllP, candidates);
  AreasAllPLbl->setText(QStringLiteral("Points and Curves: %1").arg(AreasAllP->count()));
}

void TProtocolsForm::MainCBChange(QObject*)
{
  if (TXRProtocol* protocol = Protocol()) {
    EnableAll();
    FillNameList(AreasInP, protocol->points);
    FillAllPointsLB();
    updating_ = true;
    ChBoxAutoAdvance->setChecked(protocol->AutoAdvance);
    ChBoxBeepAdv->setChecked(protocol->Beep);
    EditError->setText(FormatTenths(protocol->ErrorMargin));
    MarkEditValid(EditError, true);
    updating_ = false;
  } else {
    AreasInP->clear();
    FillAllPointsLB();
    DisableAllButNew();
  }
  AreasInPLbl->setText(QStringLiteral("Points/Curves In Protocol: %1").arg(AreasInP->count()));
  MainServices().DrawDisplay();
}

void TProtocolsForm::ButAreaIncludeClick()
{
  TXRProtocol* protocol = Protocol();
  if (!protocol) return;
  TElementRefs candidates;
  for (int row = 0; row < AreasAllP->count(); ++row)
    if (AreasAllP->item(row)->isSelected())
      candidates.push_back(PointOrCurve(AreasAllP->item(row)->text()));
  IncludeProtocolPoints(*theXRType, *protocol, candidates, AreasInP->SingleSelectedRow());
  MainCBChange(nullptr);
}

void TProtocolsForm::ButAreaRemoveClick()
{
  TXRProtocol* protocol = Protocol();
  if (!protocol) return;
  RemoveProtocolPoints(*theXRType, *protocol, AreasInP->SelectedRows());
  MainCBChange(nullptr);
}

void TProtocolsForm::AreasInPDragDrop(int row)
{
  TXRProtocol* protocol = Protocol();
  if (!protocol) return;
  MoveProtocolPoints(*theXRType, *protocol, AreasInP->SelectedRows(), row);
  MainCBChange(nullptr);
}

void TProtocolsForm::MiscChange()
{
  TXRProtocol* protocol = Protocol();
  if (updating_ || !protocol) return;
  const std::optional<double> margin = ParseLocalReal(EditError->text());
  MarkEditValid(EditError, margin.has_value());
  SetProtocolAdvance(*theXRType, *protocol, ChBoxAutoAdvance->isChecked(),
                     ChBoxBeepAdv->isChecked(), margin);
}
