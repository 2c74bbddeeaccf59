/*
 * Runs the digitizing window: it records the clicks made for each point of the dataset's type and
 * keeps the point at their mean. pointList_ runs parallel to the type's DigPoints, and its entries
 * decide the mark in the element list, the scatter display and whether a point may be computed
 * automatically. redigFlag_ governs what a click does: -3 and -2 await the two orientation points,
 * -1 awaits Proceed, and 0 is normal digitizing. TransferTo precedes work on the type's points and
 * TransferFrom follows a click. Closing by any route passes through FormCloseQuery.
 */
#include "ui/digitize/digitize_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/construct/point_constructions.h"
#include "document/elements/area_protocol.h"
#include "document/elements/movement.h"
#include "document/elements/value_text.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/owner_drawn_combo.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/window_utilities.h"
#include "ui/digitize/dig_statistics.h"
#include "ui/digitize/guess_placement.h"
#include "ui/digitize/sel_dig_update_dlg.h"

int32_t EdgeSearchMode = 0;

namespace {

// A paint box whose painting the window does.
class TPaintBox : public QWidget {
public:
  TPaintBox(QWidget* parent, std::function<void(QWidget&)> paint)
      : QWidget(parent), paint_(std::move(paint))
  {}

protected:
  void paintEvent(QPaintEvent*) override { paint_(*this); }

private:
  std::function<void(QWidget&)> paint_;
};

// One element of the list: its mark (curve "S", click count, "+." taken over) in front of
// its name, in the given rectangle.
void DrawElementItem(QPainter& painter, const QRect& r, const QFont& font, const QColor& text,
                     const TDigitizeForm::TElementMark& mark, const QString& name)
{
  QFont bold = font;
  bold.setBold(true);
  // The column is as wide as a bold two-digit count, so names start at the same place whatever
  // their mark. BuildControls adds this width plus the gap of 2 to the dropped-down list.
  const int w = QFontMetrics(bold).horizontalAdvance(QStringLiteral("88."));
  painter.save();
  QFont markFont = font;
  markFont.setBold(mark.bold);
  painter.setFont(markFont);
  painter.setPen(mark.red ? Qt::red : QColor(0, 128, 0));
  const bool curve = mark.text == QStringLiteral("S");
  painter.drawText(QRect(r.left() + 1, r.top(), w, r.height()),
                   Qt::AlignVCenter | (curve ? Qt::AlignLeft : Qt::AlignRight), mark.text);
  painter.setFont(font);
  painter.setPen(text);
  painter.drawText(QRect(r.left() + w + 2, r.top(), r.width() - w - 2, r.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, name);
  painter.restore();
}

// The element list as it drops down.
class TElementDelegate : public QStyledItemDelegate {
public:
  TElementDelegate(TDigitizeForm& form, QObject* parent) : QStyledItemDelegate(parent), form_(form)
  {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString name = plain.text;
    // With the text removed the style draws only the background and selection; DrawElementItem
    // then puts mark and name on top.
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter);
    const QColor text = option.palette.color(
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    // The mark is worked out at paint time and not stored in the item, so an update of the list is
    // enough to show a new click count.
    DrawElementItem(*painter, option.rect, option.font, text, form_.ElementMark(index.row()), name);
  }

private:
  TDigitizeForm& form_;
};

// The closed list shows its current element as the dropped-down list does.
class TElementCombo : public TOwnerDrawnCombo {
public:
  TElementCombo(TDigitizeForm& form, QWidget* parent) : TOwnerDrawnCombo(parent), form_(form) {}

protected:
  void PaintCurrent(QPainter& painter, const QRect& field, int row) override
  {
    DrawElementItem(painter, field, font(), palette().color(QPalette::ButtonText),
                    form_.ElementMark(row), itemText(row));
  }

private:
  TDigitizeForm& form_;
};

// Needs at least one record, since it starts from front(). The spread is the largest minus the
// smallest value on each axis: x values 100, 104 and 102 give a mean of 102 and a spread of 4.
vectord3 Mean(const std::vector<vectord3>& records, vectord3& spread)
{
  vectord3 sum{0, 0, 0}, lo = records.front(), hi = records.front();
  for (const vectord3& r : records)
    for (int a = 0; a < 3; ++a) {
      sum[a] += r[a];
      lo[a] = std::min(lo[a], r[a]);
      hi[a] = std::max(hi[a], r[a]);
    }
  const double n = static_cast<double>(records.size());
  for (int a = 0; a < 3; ++a) spread[a] = hi[a] - lo[a];
  return {sum[0] / n, sum[1] / n, sum[2] / n};
}

}  // namespace

// The dataset must already have a type, as it is dereferenced here, and the dataset, the type and
// the links must outlive the window. Lists stay empty until the first showEvent.
TDigitizeForm::TDigitizeForm(QWidget* owner, TXRay& dataset, int32_t redigFlag,
                             TDigitizeLinks& links)
    : TBaseForm(owner),
      xray_(dataset),
      type_(*dataset.xRType),
      links_(links),
      redigFlag_(redigFlag)
{
  setObjectName(QStringLiteral("DigitizeForm"));
  setWindowTitle(QStringLiteral("Digitize"));
  setWindowFlag(Qt::Tool);
  setModal(false);
  BuildControls();
  AddHelpKey(this, HelpContext);
  adjustSize();
  std::optional<std::pair<int, int>> position = links_.RememberedPosition();
  // The default position is asked for only when none is remembered; with neither, the window is
  // not moved and KeepOnScreen corrects whatever place it has.
  if (!position) position = links_.DefaultPosition();
  if (position) move(position->first, position->second);
  KeepOnScreen();
}

void TDigitizeForm::KeepOnScreen()
{
  KeepFormInWorkArea(this);
  // Stored after the correction, so the remembered place is one that fits the work area.
  links_.RememberPosition(x(), y());
}

TDigitizeForm::~TDigitizeForm()
{
  links_.RememberPosition(x(), y());
}

// Creates every control once; SetAppearance later just shows and hides panels. It must come last
// here because it touches all of them.
void TDigitizeForm::BuildControls()
{
  auto* layout = new QVBoxLayout(this);
  auto* panelWithPanel = Named(new QWidget(this), "PanelWithPanel");
  BuildProfileBar(panelWithPanel);
  layout->addWidget(panelWithPanel);

  auto* protocolRow = new QHBoxLayout;
  auto* protocolLabel = new QLabel(QStringLiteral("Pro&tocol:"), this);
  CBProtocols = Named(new QComboBox(this), "CBProtocols");
  protocolLabel->setBuddy(CBProtocols);
  protocolRow->addWidget(protocolLabel);
  protocolRow->addWidget(CBProtocols, 1);
  layout->addLayout(protocolRow);
  // The activated signal comes only from the user's choice. Code that sets an index itself, such
  // as NextButClick, therefore has to call the change handler too.
  connect(CBProtocols, &QComboBox::activated, this, [this] { CBProtocolsChange(); });

  CBPoints = Named(new TElementCombo(*this, this), "CBPoints");
  CBPoints->setItemDelegate(new TElementDelegate(*this, CBPoints));
  layout->addWidget(CBPoints);
  connect(CBPoints, &QComboBox::activated, this, [this] {
    xray_.TransferTo();
    CBPointsChange();
  });

  auto* navigation = new QHBoxLayout;
  auto* previous = Named(new QPushButton(QStringLiteral("Previous"), this), "PreviousBut");
  auto* next = Named(new QPushButton(QStringLiteral("Next"), this), "NextBut");
  previous->setToolTip(previous->text());
  next->setToolTip(next->text());
  connect(previous, &QPushButton::clicked, this, [this] { PreviousButClick(); });
  connect(next, &QPushButton::clicked, this, [this] { NextButClick(); });
  navigation->addWidget(previous);
  navigation->addWidget(next);
  layout->addLayout(navigation);

  auto* commands = new QHBoxLayout;
  AutoButton = Named(new QToolButton(this), "AutoButton");
  AutoButton->setText(QStringLiteral("&Auto"));
  AutoButton->setPopupMode(QToolButton::MenuButtonPopup);
  auto* autoMenu = Named(new QMenu(AutoButton), "PopupMenuAuto");
  autoAllAction_ = autoMenu->addAction(QStringLiteral("Auto-locate Always On"));
  autoAllAction_->setCheckable(true);
  autoAllAction_->setChecked(true);
  // Connected after setChecked, so only later toggles reach autoAllFlag_.
  connect(autoAllAction_, &QAction::toggled, this, [this](bool on) { autoAllFlag_ = on; });
  autoMenu->addAction(QStringLiteral("Auto-locate &Points..."), this,
                      [this] { AutoLocatePointsClick(); });
  autoMenu->addAction(QStringLiteral("&Reset Points Linked to Curves or Objects"), this,
                      [this] { ResetLinkedPoints(); });
  AutoButton->setMenu(autoMenu);
  connect(AutoButton, &QToolButton::clicked, this, [this] { AutoButtonClick(); });
  commands->addWidget(AutoButton);
  BuildReferenceControls(commands);
  layout->addLayout(commands);

  PanelPoint = Named(new QWidget(this), "PanelPoint");
  auto* pointLayout = new QVBoxLayout(PanelPoint);
  Display =
      Named(new TPaintBox(PanelPoint, [this](QWidget& box) { DisplayPaint(box); }), "Display");
  Display->setMinimumSize(120, 120);
  LblErrorSize = Named(new QLabel(PanelPoint), "LblErrorSize");
  auto* pointButtons = new QHBoxLayout;
  auto* nextPt =
      Named(new QPushButton(QStringLiteral("Select next point"), PanelPoint), "NextPtBut");
  nextPt->setToolTip(nextPt->text());
  auto* deletePt = Named(new QToolButton(PanelPoint), "DeletePtBut");
  deletePt->setText(QStringLiteral("Delete"));
  deletePt->setPopupMode(QToolButton::MenuButtonPopup);
  deletePt->setToolTip(QStringLiteral("Delete selected point"));
  auto* deleteMenu = new QMenu(deletePt);
  deleteMenu->addAction(QStringLiteral("Delete &All"), this, [this] { DeleteAll(false); });
  deleteMenu->addAction(QStringLiteral("Delete All Points in &Protocol"), this,
                        [this] { DeleteAll(true); });
  deletePt->setMenu(deleteMenu);
  connect(nextPt, &QPushButton::clicked, this, [this] { NextPtButClick(); });
  connect(deletePt, &QToolButton::clicked, this, [this] { DeletePtButClick(); });
  pointButtons->addWidget(nextPt);
  pointButtons->addWidget(deletePt);
  pointLayout->addWidget(Display, 1);
  pointLayout->addWidget(LblErrorSize);
  pointLayout->addLayout(pointButtons);
  layout->addWidget(PanelPoint, 1);

  PanelSnake = Named(new QWidget(this), "PanelSnake");
  BuildSnakePanel(PanelSnake);
  layout->addWidget(PanelSnake);

  PanelRedig = Named(new QWidget(this), "PanelRedig");
  auto* redigLayout = new QVBoxLayout(PanelRedig);
  RedigLbl = Named(new QLabel(PanelRedig), "RedigLbl");
  QFont bold = RedigLbl->font();
  bold.setBold(true);
  RedigLbl->setFont(bold);
  auto* undo = Named(new QPushButton(QStringLiteral("Back"), PanelRedig), "UndoButton");
  auto* proceed = Named(new QPushButton(QStringLiteral("Proceed"), PanelRedig), "ProceedButton");
  connect(undo, &QPushButton::clicked, this, [this] { UndoButClick(); });
  connect(proceed, &QPushButton::clicked, this, [this] { ProceedButClick(); });
  redigLayout->addWidget(RedigLbl);
  auto* redigButtons = new QHBoxLayout;
  redigButtons->addWidget(undo);
  redigButtons->addWidget(proceed);
  redigLayout->addLayout(redigButtons);
  layout->addWidget(PanelRedig);

  auto* finish = Named(new QPushButton(QStringLiteral("&Finish"), this), "CloseBut");
  // Goes through close and thus closeEvent, so Finish asks the same question as the window's close
  // button.
  connect(finish, &QPushButton::clicked, this, [this] { close(); });
  layout->addWidget(finish);
  // Enter in the number edits must not press a button of the window.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  // Dropped down, the lists show their longest item; the points' list also its marks.
  FitComboDropDownOnDrop(CBProtocols, 0);
  QFont boldList = CBPoints->font();
  boldList.setBold(true);
  FitComboDropDownOnDrop(CBPoints,
                         QFontMetrics(boldList).horizontalAdvance(QStringLiteral("88.")) + 2);
  DrawMenusByProgram(this);
  SetAppearance();
}

void TDigitizeForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Initialize empties all click records, so it may run only at the first show; hiding and showing
  // the window again must not lose them.
  if (hasInitialized_) return;
  hasInitialized_ = true;
  Initialize();
  ChooseEdgeMode(0);
  ChooseProfile(2);
  // The first step's controls may have grown the window past the screen's edge.
  adjustSize();
  KeepOnScreen();
}

void TDigitizeForm::Initialize()
{
  // One empty record list per digitized point, at the same index. PointIndex depends on this
  // match, so it has to be set up before any protocol or point is selected.
  pointList_.assign(type_.DigPoints.size(), {});
  CBProtocols->clear();
  for (auto& protocol : type_.Protocols) CBProtocols->addItem(Q(protocol->name));
  CBProtocols->setCurrentIndex(CBProtocols->count() > 0 ? 0 : -1);
  CBProtocolsChange();
  // In this state there are no orientation points to enter, so the window goes straight to normal
  // digitizing with the positions the dataset already has.
  if (redigFlag_ == -1) ProceedButClick();
}

TXRProtocol* TDigitizeForm::CurrentProtocol()
{
  return dynamic_cast<TXRProtocol*>(
      type_.FindElement(CBProtocols->currentText().toStdString(), xrProtocol));
}

// Refills the element list from the protocol and selects its first element. Null entries are
// skipped, so a row in the list need not equal the index in the protocol.
void TDigitizeForm::CBProtocolsChange()
{
  CBPoints->clear();
  if (TXRProtocol* protocol = CurrentProtocol()) {
    for (TXRayElement* element : protocol->points)
      if (element) CBPoints->addItem(Q(element->name));
    if (CBPoints->count() > 0) {
      CBPoints->setCurrentIndex(0);
      CBPointsChange();
    }
  }
}

// Everything that is not a curve counts as point mode, even an empty list, which is why
// SetAppearance also checks the count.
TElementType TDigitizeForm::DigMode()
{
  return type_.FindElement(CBPoints->currentText().toStdString(), xrDigSnake) ? xrDigSnake
                                                                              : xrDigPoint;
}

TDigPoint* TDigitizeForm::CurrentPoint()
{
  if (DigMode() == xrDigSnake) return nullptr;
  return dynamic_cast<TDigPoint*>(
      type_.FindElement(CBPoints->currentText().toStdString(), xrDigPoint));
}

TDigSnake* TDigitizeForm::CurrentSnake()
{
  return dynamic_cast<TDigSnake*>(
      type_.FindElement(CBPoints->currentText().toStdString(), xrDigSnake));
}

// Compares addresses, not names. A pointer that is not among the type's points, null included,
// gives -1, and callers use that as the test for having a point at all.
int32_t TDigitizeForm::PointIndex(const TDigPoint* p)
{
  for (size_t i = 0; i < type_.DigPoints.size(); ++i)
    if (type_.DigPoints[i].get() == p) return static_cast<int32_t>(i);
  return -1;
}

void TDigitizeForm::SetAppearance()
{
  const bool curve = DigMode() == xrDigSnake && CBPoints->count() > 0;
  // A curve gets its own panel only in normal digitizing. While orientation points are being
  // entered, the panel with Back and Proceed takes precedence over both others.
  if (curve && redigFlag_ == 0) {
    PanelPoint->hide();
    PanelRedig->hide();
    PanelSnake->show();
    AutoButton->show();
    GetRBut->show();
    return;
  }
  const bool redig = redigFlag_ != 0;
  PanelRedig->setVisible(redig);
  PanelSnake->hide();
  PanelPoint->setVisible(!redig);
  AutoButton->setVisible(!redig);
  GetRBut->setVisible(!redig);
  if (redigFlag_ == -3) RedigLbl->setText(QStringLiteral("Enter:\r\nFirst Orientation Point"));
  if (redigFlag_ == -2) RedigLbl->setText(QStringLiteral("Enter:\r\nSecond Orientation Point"));
  if (redigFlag_ == -1) RedigLbl->setText(QStringLiteral("Proceed with Digitization?"));
}

// Brings the whole window in line with the newly selected element. It is also run after a curve
// gains a point, to refresh that curve's panel.
void TDigitizeForm::CBPointsChange()
{
  nowChanging_ = true;
  SetAppearance();
  intensity_.clear();
  ShowEdgePanel();
  if (TDigSnake* curve = CurrentSnake()) {
    SelectSnake(*curve);
    CBPoints->setToolTip(Q(curve->description));
  } else if (TDigPoint* point = CurrentPoint()) {
    if (links_.AutoCentre()) CenterOnPoint(*point);
    CBPoints->setToolTip(Q(point->description));
  }
  nowChanging_ = false;
  Repaint();
  xray_.CorrectedPoint();
}

void TDigitizeForm::NextButClick()
{
  const int n = CBPoints->count();
  if (n == 0 || CBPoints->currentIndex() < 0) return;
  xray_.TransferTo();
  // Wraps round: from index 4 of 5 the next is 0. The automatic pass comes before CBPointsChange,
  // so the new element is shown after recomputation.
  CBPoints->setCurrentIndex((CBPoints->currentIndex() + 1) % n);
  if (autoAllFlag_) AutoButtonClick();
  CBPointsChange();
}

void TDigitizeForm::PreviousButClick()
{
  const int n = CBPoints->count();
  if (n == 0 || CBPoints->currentIndex() < 0) return;
  xray_.TransferTo();
  // Adding n before subtracting keeps the remainder from going negative: from index 0 of 5 this
  // gives 4.
  CBPoints->setCurrentIndex((CBPoints->currentIndex() + n - 1) % n);
  if (autoAllFlag_) AutoButtonClick();
  CBPointsChange();
}

// Must follow each removal of a record. With none left the point becomes invalid, and Mean, which
// cannot take an empty list, is not called.
void TDigitizeForm::SetPointToMean(size_t i)
{
  TDigPoint* p = type_.DigPointAt(i);
  if (pointList_[i].empty()) {
    p->SetValid(false);
    return;
  }
  vectord3 spread{};
  const vectord3 m = Mean(pointList_[i], spread);
  p->SetXYZ(m[0], m[1], m[2]);
}

// The entry for every position picked on the image. While Proceed is awaited the click is dropped,
// and during orientation it moves the dataset instead of being recorded.
void TDigitizeForm::AddPoint(double X, double Y, double Z, TRadChild* aChild)
{
  if (redigFlag_ == -1) return;
  if (redigFlag_ == -2 || redigFlag_ == -3) {
    Reposition(X, Y);
    return;
  }
  vectord3 spread{0, 0, 0};
  TDigPoint* p = CurrentPoint();
  const int32_t i = PointIndex(p);
  if (p && i >= 0) {
    std::vector<vectord3>& records = pointList_[size_t(i)];
    // Such a point keeps a single record, the position after calcXY, so a new click replaces the
    // old one. Its spread stays zero and cannot trigger the scatter warning.
    if (p->RequiresObject()) {
      p->refObject = aChild;
      p->SetXYZ(X, Y, Z);
      p->calcXY();
      records.assign(1, {p->GetX(), p->GetY(), p->GetZ()});
    } else {
      // Other points collect clicks and sit at their mean: clicks at x 100 and 104 put the point
      // at 102.
      records.push_back({X, Y, Z});
      const vectord3 m = Mean(records, spread);
      p->SetXYZ(m[0], m[1], m[2]);
    }
  }
  // Passes the new position on to the dataset. It has to precede the automatic advance, because
  // NextButClick begins with TransferTo in the other direction.
  xray_.TransferFrom();
  if (TXRProtocol* protocol = CurrentProtocol()) {
    if (protocol->Beep) Beep();
    // Coordinates are ten to the millimetre, as the label in Repaint shows. A margin of 0.5 gives
    // a limit of 5, so a spread of 7 on one axis sounds the two extra beeps.
    const double limit = protocol->ErrorMargin * 10;
    if (spread[0] > limit || spread[1] > limit || spread[2] > limit) {
      Beep();
      Beep();
    }
    if (protocol->AutoAdvance) NextButClick();
  }
  Repaint();
}

void TDigitizeForm::AddPointForSnake(double X, double Y, double Z, bool intermediate)
{
  TDigSnake* curve = CurrentSnake();
  if (!curve) return;
  // An index of -1 is passed for a point that is not intermediate, and also when no nearest place
  // on the curve is found.
  int32_t idx = -1;
  if (intermediate) {
    vectord3 closest{};
    if (!curve->ClosestToCurvePt(X, Y, Z, closest, idx)) idx = -1;
  }
  curve->AddPoint(X, Y, Z, idx);
  curve->isDirty = true;
  CBPointsChange();
}

// Moves the stored clicks along with a transformation of the dataset. Without it the next click
// would be averaged with positions from before the move. Points that were not collected from the
// dataset keep their records.
void TDigitizeForm::TransformPointList(const TMatrix4d& m)
{
  for (TXRayElement* element : xray_.CollectPoints()) {
    const int32_t i = PointIndex(dynamic_cast<TDigPoint*>(element));
    if (i < 0) continue;
    for (vectord3& r : pointList_[size_t(i)]) {
      const double x = r[0], y = r[1], z = r[2];
      // The record is a row vector multiplied from the left, so the translation is in m[12] to
      // m[14]: an identity matrix with m[12] = 5 takes (1, 2, 3) to (6, 2, 3). A zero w is
      // replaced by 1 to avoid the division.
      double w = x * m[3] + y * m[7] + z * m[11] + m[15];
      if (w == 0) w = 1;
      r = {(x * m[0] + y * m[4] + z * m[8] + m[12]) / w,
           (x * m[1] + y * m[5] + z * m[9] + m[13]) / w,
           (x * m[2] + y * m[6] + z * m[10] + m[14]) / w};
    }
  }
}

void TDigitizeForm::Reposition(double X, double Y)
{
  TDigPoint* p = CurrentPoint();
  // The current point is the one being oriented and needs a position to move from; without one the
  // click has no effect and the step stays the same.
  if (!p || !p->GetValid()) return;
  if (redigFlag_ == -3) {
    // Kept as the centre for the rotation in the second step. The translation is click minus
    // point: from (100, 50) to a click at (130, 45) the dataset moves by (30, -5).
    firstPoint_ = {X, Y};
    aMov1_ = TMovement::BuildTranslation(mTransAll, nullptr, X - p->GetX(), Y - p->GetY(), 0);
    aMov1_->Redo(xray_);
    redigFlag_ = -2;
  } else {
    // Turns the dataset about the first click by the angle between the line to the current point
    // and the line to the new click. The first orientation point is the centre, so it stays in
    // place.
    TXRPoint first, clicked;
    first.SetXY(firstPoint_.x, firstPoint_.y);
    clicked.SetXY(X, Y);
    TRotationSpec spec;
    spec.centre = {firstPoint_.x, firstPoint_.y, 0};
    spec.axis = {0, 0, 1};
    spec.axisIsDirection = true;
    spec.theta = AngleBetweenLines2D(p, &first, &clicked, &first);
    aMov2_ = TMovement::BuildRotation(mRotAll, nullptr, spec);
    aMov2_->Redo(xray_);
    redigFlag_ = -1;
  }
  // The movement changed the dataset, so the template's points are refreshed before anything reads
  // them, including the next orientation step.
  xray_.TransferTo();
  SetAppearance();
  if (TXRProtocol* protocol = CurrentProtocol(); protocol && protocol->AutoAdvance) NextButClick();
  Repaint();
}

// Goes back one step: from -1 the rotation is undone, from -2 the translation. The order mirrors
// Reposition, and at -3 there is nothing to undo.
void TDigitizeForm::UndoButClick()
{
  if (redigFlag_ == -2 && aMov1_) {
    aMov1_->Undo(xray_);
    redigFlag_ = -3;
  } else if (redigFlag_ == -1 && aMov2_) {
    aMov2_->Undo(xray_);
    redigFlag_ = -2;
  }
  xray_.TransferTo();
  SetAppearance();
  xray_.CorrectedPoint();
}

// Leaves the orientation steps and makes each valid position the first record of its point. A
// later click is averaged with it: 100 taken over and 104 clicked give 102. With a record present,
// AutoButtonClick no longer recomputes the point.
void TDigitizeForm::ProceedButClick()
{
  xray_.TransferTo();
  redigFlag_ = 0;
  SetAppearance();
  for (size_t i = 0; i < type_.DigPoints.size() && i < pointList_.size(); ++i) {
    TDigPoint* p = type_.DigPointAt(i);
    if (p->GetValid()) pointList_[i].push_back({p->GetX(), p->GetY(), p->GetZ()});
  }
  Repaint();
}

// Estimates where the point should lie from its place in the stored template and the landmark
// pairs of this dataset. The template point is matched by name. In the 3D display, or when no
// estimate is possible, the view is left alone.
void TDigitizeForm::CenterOnPoint(TDigPoint& aPoint)
{
  if (links_.Display3D()) return;
  TXRPoint* stored = nullptr;
  for (auto& element : type_.DigPointsTmpl)
    if (element->name == aPoint.name) {
      stored = dynamic_cast<TXRPoint*>(element.get());
      break;
    }
  if (!stored) return;
  const auto p = ExpectedPosition(LandmarkPairs(xray_), {stored->GetX(), stored->GetY()});
  if (p) links_.CentreDisplay(std::nearbyint(p->x), std::nearbyint(p->y));
}

// Computes the points that can be updated and have no clicks; a recorded click always takes
// precedence over the computed position. Next, Previous and closing also run this while the
// automatic option is on.
void TDigitizeForm::AutoButtonClick()
{
  std::vector<TDigPoint*> computed;
  for (size_t i = 0; i < type_.DigPoints.size() && i < pointList_.size(); ++i) {
    TDigPoint* p = type_.DigPointAt(i);
    if (p->Updatable() && pointList_[i].empty()) {
      // All candidates are marked before the first is computed, so no calculation meets another
      // candidate still counted as up to date from an earlier pass.
      p->MakeDirty();
      computed.push_back(p);
    }
  }
  for (TDigPoint* p : computed) p->calcXY();
  Repaint();
  xray_.UpdateMarkers();
  xray_.SetDirty(true, d_DigitizeDirtyPoint, "");
  xray_.CorrectedPoint();
}

void TDigitizeForm::AutoLocatePointsClick()
{
  // The dialog is created at first use and kept; only the dataset is set again for each run.
  if (!selDigUpdateDlg_) selDigUpdateDlg_ = CreateForm<TSelDigUpdateDlg>(this);
  selDigUpdateDlg_->theXRay = &xray_;
  selDigUpdateDlg_->exec();
  Repaint();
}

// Gives up the clicks on points that can be computed, which makes them candidates for
// AutoButtonClick again. Points that cannot be computed keep their records.
void TDigitizeForm::ResetLinkedPoints()
{
  for (size_t i = 0; i < type_.DigPoints.size() && i < pointList_.size(); ++i) {
    TDigPoint* p = type_.DigPointAt(i);
    if (!p->Updatable()) continue;
    pointList_[i].clear();
    p->MakeDirty();
  }
  AutoButtonClick();
}

void TDigitizeForm::NextPtButClick()
{
  const int32_t i = PointIndex(CurrentPoint());
  if (i < 0 || pointList_[size_t(i)].size() < 2) return;
  auto& records = pointList_[size_t(i)];
  // The last record is the selected one: it is drawn in red and removed by Delete. Rotating turns
  // a, b, c into b, c, a, so repeated presses visit each click, and the mean does not change.
  std::rotate(records.begin(), records.begin() + 1, records.end());
  Display->update();
}

void TDigitizeForm::DeletePtButClick()
{
  const int32_t i = PointIndex(CurrentPoint());
  if (i < 0 || pointList_[size_t(i)].empty()) return;
  pointList_[size_t(i)].pop_back();
  // The remaining clicks determine the point anew; removing the last one makes it invalid.
  SetPointToMean(size_t(i));
  xray_.SetDirty(true, d_DigitizeDirtyPoint, "");
  xray_.CorrectedPoint();
  Repaint();
}

void TDigitizeForm::DeleteAll(bool protocolOnly)
{
  TXRProtocol* protocol = CurrentProtocol();
  // Checked before asking, and it also guarantees that the search in the loop has a protocol to
  // look in.
  if (protocolOnly && !protocol) return;
  const char* question =
      protocolOnly ? "This will delete all points in the current Protocol.\r\n\r\nAre you sure?"
                   : "This will delete all points.\r\n\r\nAre you sure?";
  if (!links_.AskYesNo(this, question)) return;
  xray_.TransferTo();
  for (size_t i = 0; i < type_.DigPoints.size() && i < pointList_.size(); ++i) {
    TDigPoint* p = type_.DigPointAt(i);
    if (protocolOnly &&
        std::find(protocol->points.begin(), protocol->points.end(), p) == protocol->points.end())
      continue;
    pointList_[i].clear();
    // Applies to computed and taken-over points as well as clicked ones, since none of them is
    // asked for its origin.
    p->SetValid(false);
  }
  xray_.SetDirty(true, d_DigitizeDirtyPoint, "");
  xray_.CorrectedPoint();
  Repaint();
}

// Curves show "S", points their click count such as "3.", and a valid point without clicks "+.".
// Anything else gets an empty mark.
TDigitizeForm::TElementMark TDigitizeForm::ElementMark(int index)
{
  const std::string name = CBPoints->itemText(index).toStdString();
  if (auto* curve = dynamic_cast<TDigSnake*>(type_.FindElement(name, xrDigSnake)))
    return {QStringLiteral("S"), curve->isDirty, !curve->isDirty};
  auto* point = dynamic_cast<TDigPoint*>(type_.FindElement(name, xrDigPoint));
  const int32_t i = PointIndex(point);
  if (i < 0) return {};
  // The size is checked because the list may be painted before Initialize has sized pointList_.
  if (size_t(i) < pointList_.size() && !pointList_[size_t(i)].empty())
    return {QString::number(pointList_[size_t(i)].size()) + '.', true, true};
  if (point->GetValid()) return {QStringLiteral("+."), false, true};
  return {};
}

// Refreshes the scatter label, the click display and the marks in the list. The spread is rounded
// to whole tenths of a millimetre: 12.6 becomes 13 and is shown as 1.3.
void TDigitizeForm::Repaint()
{
  LblErrorSize->clear();
  const int32_t i = PointIndex(CurrentPoint());
  if (i >= 0 && size_t(i) < pointList_.size() && !pointList_[size_t(i)].empty()) {
    vectord3 spread{};
    Mean(pointList_[size_t(i)], spread);
    LblErrorSize->setText(Q(Format("dx: %g dy: %g mm",
                                   {std::nearbyint(spread[0]) / 10, std::nearbyint(spread[1]) / 10},
                                   ValueFormatSettings)));
  }
  Display->update();
  CBPoints->update();
}

// Draws the current point's clicks in a square region centred on them, scaled to fit the box.
void TDigitizeForm::DisplayPaint(QWidget& box)
{
  const int32_t i = PointIndex(CurrentPoint());
  if (i < 0 || size_t(i) >= pointList_.size() || pointList_[size_t(i)].empty()) return;
  const std::vector<vectord3>& records = pointList_[size_t(i)];
  double minx = records[0][0], maxx = minx, miny = records[0][1], maxy = miny;
  for (const vectord3& r : records) {
    minx = std::min(minx, r[0]);
    maxx = std::max(maxx, r[0]);
    miny = std::min(miny, r[1]);
    maxy = std::max(maxy, r[1]);
  }
  const double dx = std::nearbyint(std::fabs(maxx - minx));
  const double dy = std::nearbyint(std::fabs(maxy - miny));
  // The side is 1.2 times the larger extent but at least 20, which keeps a single click from
  // giving a zero side and a division by zero. For x 100 to 140 and y 50 to 60 the side is 48,
  // left is 96 and bottom 79.
  const double s = std::max(20.0, std::nearbyint(1.2 * std::max(dx, dy)));
  const double left = std::nearbyint((minx + maxx - s) / 2);
  const double bottom = std::nearbyint((miny + maxy + s) / 2);
  QPainter painter(&box);
  const double k = std::min(box.width(), box.height()) / s;
  painter.scale(k, k);
  // Set after the scale, so the shift is in the units of the records and not in pixels.
  painter.translate(-left, -(bottom - s));
  // A pen of width 0 stays one pixel wide at any scale. The lines are 10 units apart, which is one
  // millimetre.
  QPen grid(Qt::gray, 0, Qt::DotLine);
  painter.setPen(grid);
  for (double gx = left; gx <= left + s; gx += 10)
    painter.drawLine(QPointF(gx, bottom - s), QPointF(gx, bottom));
  for (double gy = bottom - s; gy <= bottom; gy += 10)
    painter.drawLine(QPointF(left, gy), QPointF(left + s, gy));
  for (size_t r = 0; r < records.size(); ++r) {
    // Dividing by the scale cancels the painter's magnification and leaves lines about one pixel
    // wide.
    painter.setPen(QPen(r + 1 == records.size() ? Qt::red : Qt::black, 1.0 / k));
    const double x = std::nearbyint(records[r][0]), y = std::nearbyint(records[r][1]);
    painter.drawLine(QPointF(x - 4, y), QPointF(x + 4, y));
    painter.drawLine(QPointF(x, y - 4), QPointF(x, y + 4));
  }
}

// Brings the points up to date before counting, so the summary includes what the automatic pass
// could still locate. The counts are in DigPoints order, as DigitizingStatistics expects. On a
// refusal nothing is ended and the records remain.
bool TDigitizeForm::FormCloseQuery()
{
  xray_.TransferTo();
  if (autoAllFlag_) AutoButtonClick();
  std::vector<size_t> clicks;
  for (const auto& records : pointList_) clicks.push_back(records.size());
  const TDigStatistics stats = DigitizingStatistics(type_, clicks);
  const bool end = links_.AskEndDigitizing(this, stats);
  if (end) {
    xray_.EndDigitize();
    links_.DigitizingEnded();
  }
  return end;
}

// Decides the event by itself and does not call the base handler; QDialog's own version calls
// reject, which here leads back to close.
void TDigitizeForm::closeEvent(QCloseEvent* event)
{
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

// Escape reaches a dialog as reject, which would normally hide it without a close event. Routing
// it through close makes sure the question is asked and digitizing is ended properly.
void TDigitizeForm::reject()
{
  close();
}

void TDigitizeForm::Beep()
{
  links_.Beep();
}
