/*
 * Edits a protocol: an ordered list of points and curves, two advance options and an error margin.
 * Include, remove and drop gather rows, pass them to the protocol edit functions and call
 * MainCBChange, which reloads the widgets from the protocol. The member list has to be filled
 * before the candidates, since FillAllPointsLB reads it to leave out names already chosen. Changes
 * to the options and the margin go the other way, through MiscChange, and updating_ keeps a reload
 * from being written back.
 */
#include "ui/editors/lists/protocols_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <set>

#include "document/elements/area_protocol.h"
#include "document/elements/area_protocol_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/element_row_delegate.h"
#include "ui/editors/widgets/list_page.h"
#include "ui/editors/widgets/ref_list_box.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// The mark telling landmarks (a dot) from curves (a stroke), in the picture's square.
void ProtocolMark(QPainter& painter, const QRect& square, bool curve)
{
  painter.setPen(QPen(Qt::darkBlue, 1.5));
  painter.setRenderHint(QPainter::Antialiasing);
  if (curve) {
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this runs
    // from 30 to 150 degrees, a shallow arch.
    painter.drawArc(square.adjusted(1, 2, -1, 6), 30 * 16, 120 * 16);
  } else {
    painter.setBrush(Qt::darkBlue);
    // The radius is a fifth of the width: a square of 20 gives a dot of radius 4.
    painter.drawEllipse(QPointF(square.center()), square.width() / 5.0, square.width() / 5.0);
  }
}

// The picture 4 design pixels in, the name 4 pixels after it, 2 pixels of room.
constexpr TElementRowDelegate::TPlaces kProtocolRows{4, 24, 2};

// A number with at most one decimal, a trailing zero dropped ("0.#"), in the user's format.
QString FormatTenths(double value)
{
  const QLocale locale;
  QString text = locale.toString(value, 'f', 1);
  // The decimal point is part of the tail that is cut, so 10.0 becomes "10" and not "1", while 2.5
  // stays. It comes from the locale, so a decimal comma works too.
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
  SetHelpContext(214);

  auto* pages = Named(new QTabWidget(ClientArea()), "PgCtrl");
  // There is a single page, so a tab bar would offer no choice.
  pages->tabBar()->hide();
  TListPage list =
      MakeListPage(pages, "TabProtocol", "", {"AreasAllP", "Points and Curves: 0"},
                   "ButAreaInclude", {"AreasInP", "Points/Curves In Protocol: 0"}, "ButAreaRemove");
  AreasAllP = list.all;
  ButAreaInclude = list.include;
  AreasInP = list.in;
  ButAreaRemove = list.remove;
  AreasInP->acceptedSources = {AreasInP};
  // The labels are fetched by object name, the list's name plus "Lbl", once the page exists.
  // Renaming a list means changing the name here too: findChild gives null for an unknown name,
  // and the counts are later written through these pointers.
  AreasAllPLbl = findChild<QLabel*>(QStringLiteral("AreasAllPLbl"));
  AreasInPLbl = findChild<QLabel*>(QStringLiteral("AreasInPLbl"));

  ShowRemainingCB = Named(new QCheckBox(QStringLiteral("Sho&w Remaining Only")), "ShowRemainingCB");
  ShowRemainingCB->setChecked(true);
  ChBoxAutoAdvance = Named(new QCheckBox(QStringLiteral("&Auto Advance")), "ChBoxAutoAdvance");
  ChBoxBeepAdv = Named(new QCheckBox(QStringLiteral("&Beep on Advance")), "ChBoxBeepAdv");
  LblError = Named(new QLabel(QStringLiteral("Error &Margin (mm):")), "LblError");
  EditError = Named(new QLineEdit, "EditError");
  // The shortcut in the label's text moves the focus to the edit.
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

  // A row whose name no longer names a point or curve stays empty.
  const auto candidateAt = [this](const QModelIndex& index) {
    return PointOrCurve(index.data().toString());
  };
  // Candidates are looked up by name at each paint. The picture callback uses the element without
  // a null test, so it depends on the last callback to rule out rows that have none.
  AreasAllP->setItemDelegate(new TElementRowDelegate(
      AreasAllP,
      [candidateAt](QPainter& painter, const QRect& square, const QModelIndex& index) {
        ProtocolMark(painter, square, candidateAt(index)->ElementType() == xrDigSnake);
      },
      kProtocolRows,
      [candidateAt](const QModelIndex& index) { return candidateAt(index) != nullptr; }));
  // Members are found by position, not by name: row 2 is the protocol's points[2], so list and
  // protocol have to keep one order. The bound covers a row painted while the protocol is already
  // shorter than the list.
  const auto memberAt = [this](const QModelIndex& index) -> const TXRayElement* {
    const TXRProtocol* protocol = Protocol();
    const size_t row = static_cast<size_t>(index.row());
    return protocol && row < protocol->points.size() ? protocol->points[row] : nullptr;
  };
  AreasInP->setItemDelegate(new TElementRowDelegate(
      AreasInP,
      [memberAt](QPainter& painter, const QRect& square, const QModelIndex& index) {
        ProtocolMark(painter, square, memberAt(index)->ElementType() == xrDigSnake);
      },
      kProtocolRows, [memberAt](const QModelIndex& index) { return memberAt(index) != nullptr; }));

  connect(ButAreaInclude, &QPushButton::clicked, this, &TProtocolsForm::ButAreaIncludeClick);
  connect(AreasAllP, &QListWidget::itemDoubleClicked, this, &TProtocolsForm::ButAreaIncludeClick);
  connect(ButAreaRemove, &QPushButton::clicked, this, &TProtocolsForm::ButAreaRemoveClick);
  connect(AreasInP, &QListWidget::itemDoubleClicked, this, &TProtocolsForm::ButAreaRemoveClick);
  connect(AreasInP, &TRefListBox::Dropped, this,
          [this](QWidget*, const QPoint& pos) { AreasInPDragDrop(AreasInP->RowAt(pos)); });
  // Runs the full reload, which rebuilds the candidates with or without the chosen names.
  connect(ShowRemainingCB, &QCheckBox::clicked, this, [this] { MainCBChange(ShowRemainingCB); });
  connect(ChBoxAutoAdvance, &QCheckBox::clicked, this, &TProtocolsForm::MiscChange);
  connect(ChBoxBeepAdv, &QCheckBox::clicked, this, &TProtocolsForm::MiscChange);
  // Unlike clicked, textChanged also fires when code sets the text, which is why MainCBChange
  // raises updating_.
  connect(EditError, &QLineEdit::textChanged, this, &TProtocolsForm::MiscChange);
}

TXRProtocol* TProtocolsForm::Protocol() const
{
  return dynamic_cast<TXRProtocol*>(CurrentElement());
}

TXRayElement* TProtocolsForm::PointOrCurve(const QString& name) const
{
  if (!theXRType) return nullptr;
  // Points are tried first, so a name shared by a point and a curve gives the point.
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
  // Stays empty when the box is off, so nothing is left out. With points A and B, curve C and B
  // already in the protocol, the ticked box leaves A and C.
  std::set<QString> chosen;
  if (ShowRemainingCB->isChecked())
    for (int row = 0; row < AreasInP->count(); ++row) chosen.insert(AreasInP->item(row)->text());
  std::vector<TXRayElement*> candidates;
  // Points come before curves, each group in the template's order.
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
    // Has to precede FillAllPointsLB, which takes the chosen names from this list and not from the
    // protocol.
    FillNameList(AreasInP, protocol->points);
    FillAllPointsLB();
    // setText below fires textChanged and so MiscChange. Without the flag a stored margin of 1.26,
    // shown as 1.3, would be written back as 1.3.
    updating_ = true;
    ChBoxAutoAdvance->setChecked(protocol->AutoAdvance);
    ChBoxBeepAdv->setChecked(protocol->Beep);
    EditError->setText(FormatTenths(protocol->ErrorMargin));
    // MiscChange returns early during the reload, so a red edit left from an earlier bad entry has
    // to be reset here.
    MarkEditValid(EditError, true);
    updating_ = false;
  } else {
    // Cleared first, so that no name counts as chosen and the candidates show every point and
    // curve of the template.
    AreasInP->clear();
    FillAllPointsLB();
    DisableAllButNew();
  }
  // Counted after both branches, so it reads 0 when there is no protocol.
  AreasInPLbl->setText(QStringLiteral("Points/Curves In Protocol: %1").arg(AreasInP->count()));
  MainServices().DrawDisplay();
}

void TProtocolsForm::ButAreaIncludeClick()
{
  TXRProtocol* protocol = Protocol();
  if (!protocol) return;
  TElementRefs candidates;
  // Walks the rows from top to bottom, so the points enter in list order whatever the order of
  // selection. The names are resolved as points first, then as curves.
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
  // The rows are collected before the call, so they match the list as the user sees it; the reload
  // after it renumbers them.
  RemoveProtocolPoints(*theXRType, *protocol, AreasInP->SelectedRows());
  MainCBChange(nullptr);
}

void TProtocolsForm::AreasInPDragDrop(int row)
{
  TXRProtocol* protocol = Protocol();
  if (!protocol) return;
  // Row is the place of the drop in the list before the move.
  MoveProtocolPoints(*theXRType, *protocol, AreasInP->SelectedRows(), row);
  MainCBChange(nullptr);
}

void TProtocolsForm::MiscChange()
{
  TXRProtocol* protocol = Protocol();
  // Skips the changes MainCBChange makes itself, and input while no protocol is current.
  if (updating_ || !protocol) return;
  // Text that does not parse gives an empty optional: the edit turns red, the stored margin stays,
  // and the two check boxes are still passed on.
  const std::optional<double> margin = ParseLocalReal(EditError->text());
  MarkEditValid(EditError, margin.has_value());
  // No reload follows, since it would reformat the text during typing: "1.0" would turn into "1"
  // before the next digit of "1.05".
  SetProtocolAdvance(*theXRType, *protocol, ChBoxAutoAdvance->isChecked(),
                     ChBoxBeepAdv->isChecked(), margin);
}
