/*
 * Builds the drawing editor and keeps its controls in step with the current TXRGraphic.
 * MainCBChange is the central reload: it copies the drawing into the controls under the updating_
 * flag, and the handlers that change the kind, the point list or the draw options call it again
 * after editing. Handlers for the number edits, the memo and the marker shape write through the
 * SetDrawing functions and then redraw without a reload. The list delegate and the preview box
 * hold no copy of the state; they read roles_, dropIndex_ and the controls when they paint, so a
 * change needs only an update() to show.
 */
#include "ui/editors/drawings/drawing_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/measure/drawing.h"
#include "document/measure/drawing_edits.h"
#include "document/measure/variable.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "platform/bitmap.h"
#include "ui/editors/drawings/drawing_form_parts.h"
#include "ui/editors/drawings/drawing_pickers.h"
#include "ui/editors/drawings/drawing_preview.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/list_page.h"
#include "ui/editors/widgets/ref_list_box.h"
#include "ui/editors/widgets/template_names.h"

namespace {

// The preview box: the sample of the editor's kind on white.
class TPreviewBox : public QWidget {
public:
  // The input is a callback instead of a stored value, so a repaint picks up whatever the controls
  // hold at that moment.
  TPreviewBox(QWidget* parent, std::function<TKindPreviewInput()> input)
      : QWidget(parent), input_(std::move(input))
  {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    // The QImage below wraps this bitmap's memory without copying it, so picture has to stay alive
    // until drawImage has finished. The row stride is width times 4 bytes, and Format_RGB32
    // ignores the top byte of each pixel.
    Bitmap picture(width(), height(), 0xFFFFFFFFu);
    DrawKindPreview(picture, input_());
    const QImage image(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                       picture.Height(), picture.Width() * 4, QImage::Format_RGB32);
    QPainter(this).drawImage(0, 0, image);
  }

private:
  std::function<TKindPreviewInput()> input_;
};

// The rows of the drawing's list: with roles, the role column on the button face before
// the name, a line above each group but the first; the row under a drag marked.
class TRoleRowDelegate : public QStyledItemDelegate {
public:
  // Both integers are kept as references to the owner's variables. The owner changes them and
  // repaints the viewport; they must outlive any painting done through this delegate.
  TRoleRowDelegate(QObject* parent, const int& roles, const int& drop)
      : QStyledItemDelegate(parent), roles_(roles), drop_(drop)
  {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const QRect r = option.rect;
    const QPalette& pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QString text = index.data().toString();
    p->save();
    // Without roles the row text is just the name. With roles it is "role, tab, name", which is
    // the form FillRows writes when the drawing has role names, so roles_ and the row texts have
    // to be changed together.
    if (roles_ <= 0) {
      p->fillRect(r, selected ? pal.highlight() : pal.base());
      p->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
      p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    } else {
      const QString role = text.section(QLatin1Char('\t'), 0, 0);
      // Takes everything after the first tab, so a name that itself contains a tab is still shown
      // whole.
      const QString name = text.section(QLatin1Char('\t'), 1);
      const QFontMetrics fm(option.font);
      const int column = RoleColumnWidth(fm, index);
      if (selected) {
        p->fillRect(r, pal.highlight());
      } else {
        p->fillRect(QRect(r.left(), r.top(), column, r.height()), pal.button());
        p->fillRect(r.adjusted(column, 0, 0, 0), pal.base());
      }
      p->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
      p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, role);
      p->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
      p->drawText(r.adjusted(column + 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
      // Rows come in groups of roles_ entries. With 3 roles the line is drawn above rows 3, 6, 9
      // and so on; row 0 is left out by the first test.
      if (index.row() > 0 && index.row() % roles_ == 0) {
        p->setPen(pal.color(QPalette::Dark));
        p->drawLine(r.topLeft(), r.topRight());
      }
    }
    // A negative drop index means no drag is over the list. With roles, the target row is boxed,
    // as it stands for a slot; without roles, a line above the row shows the insertion place. An
    // index equal to the row count means the end of the list and is drawn as a line under the last
    // row.
    if (drop_ >= 0) {
      p->setPen(QPen(pal.color(QPalette::Link), 1));
      const int rows = index.model()->rowCount();
      if (roles_ > 0 && drop_ < rows && index.row() == drop_)
        p->drawRect(r.adjusted(0, 0, -1, -1));
      else if (index.row() == drop_)
        p->drawLine(r.topLeft(), r.topRight());
      else if (drop_ == rows && index.row() == rows - 1)
        p->drawLine(r.bottomLeft(), r.bottomRight());
    }
    p->restore();
  }

private:
  // Role names repeat from group to group, so measuring the first roles_ rows is enough to find
  // the widest one. The width of one W is added as a gap before the name.
  int RoleColumnWidth(const QFontMetrics& fm, const QModelIndex& index) const
  {
    int widest = 0;
    for (int row = 0; row < std::min(roles_, index.model()->rowCount()); ++row)
      widest = std::max(
          widest,
          fm.horizontalAdvance(index.model()->index(row, 0).data().toString().section('\t', 0, 0)));
    return widest + fm.horizontalAdvance(QLatin1Char('W'));
  }
  const int& roles_;
  const int& drop_;
};

// Accepts exactly one character: backspace, space, + , - . / or an ASCII digit or letter. Empty
// text and longer sequences are refused, as are accented letters.
bool IsMemoKey(const QString& text)
{
  if (text.size() != 1) return false;
  const QChar c = text[0];
  return c == QLatin1Char('\b') || c == QLatin1Char(' ') || c == QLatin1Char('+') ||
         c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
         c == QLatin1Char('/') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

}  // namespace

TDrawingForm::TDrawingForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("DrawingForm"));
  setWindowTitle(QStringLiteral("Graphics"));
  theElementType = xrDrawing;
  SetHelpContext(141);

  // The kind and its inputs, with the preview beside them.
  Label8 = Named(new QLabel(QStringLiteral("Type:")), "Label8");
  GrKindCB = Named(new QComboBox, "GrKindCB");
  GrKindCB->setMaxVisibleItems(10);
  // Kinds are added in numeric order from 0, with the last one included, so a combo index equals
  // the kind number. GrKindCBChange and the preview use the index as the kind directly and rely on
  // this.
  for (int kind = 0; kind <= gk_LowerMolarFrontal; ++kind) {
    TXRGraphic sample;
    sample.SetKind(kind);
    GrKindCB->addItem(Q(sample.GetUserKindStr()));
  }
  Label8->setBuddy(GrKindCB);
  Aux1Lbl = Named(new QLabel, "Aux1Lbl");
  Aux1Ed = Named(new QLineEdit, "Aux1Ed");
  Aux2Lbl = Named(new QLabel, "Aux2Lbl");
  Aux2Ed = Named(new QLineEdit, "Aux2Ed");
  // The three radio buttons start without text. LoadAuxInputs titles the group, names the buttons
  // and hides those the current kind has no option for.
  AuxRadioGroup = RadioGroup(nullptr, "AuxRadioGroup", "", {"", "", ""}, auxOptions_);
  for (int i = 0; i < 3; ++i)
    AuxRadios[static_cast<size_t>(i)] = qobject_cast<QRadioButton*>(auxOptions_->button(i));
  ShapeLbl = Named(new QLabel(QStringLiteral("S&hape:")), "ShapeLbl");
  MarkerShapeCB = Named(new TPickerCombo, "MarkerShapeCB");
  MakeMarkerShapePicker(MarkerShapeCB);
  ShapeLbl->setBuddy(MarkerShapeCB);
  Aux3Lbl = Named(new QLabel, "Aux3Lbl");
  AuxMemo = Named(new QPlainTextEdit, "AuxMemo");
  AuxMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  AuxMemo->installEventFilter(this);
  DisplayPanel = Named(new QFrame, "DisplayPanel");
  DisplayPanel->setFrameShape(QFrame::StyledPanel);
  DisplayPanel->setFixedSize(104, 104);
  DisplayImage = Named(new TPreviewBox(DisplayPanel,
                                       [this] {
                                         // The preview takes its input from the controls, not from
                                         // the drawing, so they must be up to date before
                                         // DisplayImage->update(). checkedId() gives -1 when no
                                         // button is checked, which becomes option 0 here.
                                         TKindPreviewInput in;
                                         in.kind = GrKindCB->currentIndex();
                                         in.markerType = MarkerShapeCB->currentIndex();
                                         in.option = std::max(0, auxOptions_->checkedId());
                                         in.auxTxt = AuxMemo->toPlainText().toStdString();
                                         return in;
                                       }),
                       "DisplayImage");
  DisplayImage->setGeometry(2, 2, 100, 100);

  auto* kindGrid = new QGridLayout;
  kindGrid->addWidget(Label8, 0, 0);
  kindGrid->addWidget(GrKindCB, 0, 1);
  kindGrid->addWidget(Aux1Lbl, 1, 0);
  kindGrid->addWidget(Aux1Ed, 1, 1);
  kindGrid->addWidget(Aux2Lbl, 2, 0);
  kindGrid->addWidget(Aux2Ed, 2, 1);
  kindGrid->addWidget(ShapeLbl, 3, 0);
  kindGrid->addWidget(MarkerShapeCB, 3, 1);
  kindGrid->addWidget(Aux3Lbl, 4, 0);
  kindGrid->addWidget(AuxMemo, 5, 0, 1, 2);
  kindGrid->addWidget(AuxRadioGroup, 0, 2, 6, 1);
  kindGrid->addWidget(DisplayPanel, 0, 3, 6, 1, Qt::AlignTop);

  // The pages.
  PageControl1 = Named(new QTabWidget, "PageControl1");
  TListPage list = MakeListPage(PageControl1, "TabPoints", "&Points - Curves",
                                {"DrawAllP", "&All points or curves:"}, "ButDrawInclude",
                                {"DrawInP", "Point&s or curves in graphic: 0"}, "ButDrawRemove");
  DrawAllP = static_cast<TRefListBox*>(list.all);
  ButDrawInclude = list.include;
  DrawInP = list.in;
  ButDrawRemove = list.remove;
  DrawAllPLbl = PageControl1->findChild<QLabel*>(QStringLiteral("DrawAllPLbl"));
  DrawInPLbl = PageControl1->findChild<QLabel*>(QStringLiteral("DrawInPLbl"));
  DrawAllP->setAcceptDrops(true);
  // Accepted drag sources decide what a drop can mean: the list of all points takes rows from the
  // drawing, which removes them, while the drawing's list takes its own rows to reorder and rows
  // from the other list to include.
  DrawAllP->acceptedSources = {DrawInP};
  DrawInP->acceptedSources = {DrawInP, DrawAllP};
  DrawInP->setItemDelegate(new TRoleRowDelegate(DrawInP, roles_, dropIndex_));
  DrawInP->installEventFilter(this);
  auto* options = Named(new QWidget, "TabOptions");
  PageControl1->addTab(options, QStringLiteral("Options - &Format"));
  BuildStylePage(options);

  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addLayout(kindGrid);
  client->addWidget(PageControl1, 1);

  // The activated and idClicked signals come from user action only, so setting an index or
  // checking a button during a reload does not call these handlers. textChanged does fire on
  // setText, which is why its handlers test updating_.
  connect(GrKindCB, &QComboBox::activated, this, &TDrawingForm::GrKindCBChange);
  connect(Aux1Ed, &QLineEdit::textChanged, this, [this] { AuxChange(Aux1Ed); });
  connect(Aux2Ed, &QLineEdit::textChanged, this, [this] { AuxChange(Aux2Ed); });
  connect(Aux1Ed, &QLineEdit::editingFinished, this, [this] { AuxEdExit(Aux1Ed); });
  connect(Aux2Ed, &QLineEdit::editingFinished, this, [this] { AuxEdExit(Aux2Ed); });
  connect(AuxMemo, &QPlainTextEdit::textChanged, this, &TDrawingForm::AuxMemoChange);
  connect(auxOptions_, &QButtonGroup::idClicked, this, &TDrawingForm::StyleCBChange);
  connect(MarkerShapeCB, &QComboBox::activated, this, [this](int index) {
    TXRGraphic* g = Graphic();
    if (updating_ || !g) return;
    SetDrawingMarker(*theXRType, *g, index);
    MainServices().DrawDisplay();
    DisplayImage->update();
  });
  connect(ButDrawInclude, &QPushButton::clicked, this, &TDrawingForm::ButDrawIncludeClick);
  connect(DrawAllP, &QListWidget::itemDoubleClicked, this, &TDrawingForm::ButDrawIncludeClick);
  connect(ButDrawRemove, &QPushButton::clicked, this, &TDrawingForm::ButDrawRemoveClick);
  connect(DrawInP, &QListWidget::itemDoubleClicked, this, &TDrawingForm::ButDrawRemoveClick);
  connect(DrawInP, &TRefListBox::DragAt, this, [this](const QPoint& pos) {
    const int row = DrawInP->RowAt(pos);
    // A position below the last row gives a negative row, which is turned into the row count,
    // meaning the end of the list. With 5 rows the target there is 5.
    dropIndex_ = row < 0 ? DrawInP->count() : row;
    DrawInP->viewport()->update();
  });
  connect(DrawInP, &TRefListBox::DragLeft, this, [this] {
    dropIndex_ = -1;
    DrawInP->viewport()->update();
  });
  connect(DrawInP, &TRefListBox::Dropped, this, [this](QWidget* source, const QPoint& pos) {
    const int row = DrawInP->RowAt(pos) < 0 ? DrawInP->count() : DrawInP->RowAt(pos);
    // The source tells the two actions apart: rows from DrawAllP are added to the drawing at the
    // target row, and rows from the list itself are moved there.
    if (source == DrawAllP)
      IncludeAt(row);
    else
      DrawInPDragDrop(row);
    dropIndex_ = -1;
  });
  connect(DrawAllP, &TRefListBox::Dropped, this, [this] {
    dropIndex_ = -1;
    ButDrawRemoveClick();
  });

  // Colours are packed with red in the lowest byte, then green, then blue. For 0x336699 that gives
  // red 0x99, green 0x66 and blue 0x33. If there is no shared dialog or the user cancels, the
  // result is false and the caller's colour is left as it was.
  ChooseColor = [this](uint32_t& color) {
    if (!SharedColorDialog) return false;
    SharedColorDialog->setCurrentColor(
        QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    if (SharedColorDialog->exec() != QDialog::Accepted) return false;
    const QColor c = SharedColorDialog->currentColor();
    color = static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
            static_cast<uint32_t>(c.blue()) << 16;
    return true;
  };
}

TDrawingForm::~TDrawingForm() = default;

// Gives null when nothing is current or the current element is not a TXRGraphic, so callers test
// the result before they use it.
TXRGraphic* TDrawingForm::Graphic() const
{
  return dynamic_cast<TXRGraphic*>(CurrentElement());
}

void TDrawingForm::FormShow()
{
  // The variable lists are filled before the base class runs its own show step.
  FormActivateExtra();
  TTemplateForm::FormShow();
}

void TDrawingForm::FormActivateExtra()
{
  if (!theXRType) return;
  for (QComboBox* combo : {LineLinkVarCB, FillLinkVarCB}) {
    FillCBNames(combo, theXRType->Variables);
    // Inserted after the names, this entry takes row 0 and moves every variable down by one: the
    // first variable is at index 1.
    combo->insertItem(0, QStringLiteral("[Not linked]"));
    combo->setCurrentIndex(0);
  }
  LineWidthEd->setToolTip(
      QStringLiteral("Set a width between 0 and %1").arg(100 / int(kDrawingUnitsPerMM)));
  DashFactorEd->setToolTip(QStringLiteral("Set a number between %1 and %2")
                               .arg(QLocale().toString(0.1), QLocale().toString(10)));
}

// Reloads the whole form from the current drawing; the argument is not used. Without a drawing it
// hides the kind inputs, empties both lists and sets roles_ to -1, so the delegate paints plain
// rows.
void TDrawingForm::MainCBChange(QObject*)
{
  TXRGraphic* g = Graphic();
  if (!g) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Aux1Lbl, Aux1Ed, Aux2Lbl, Aux2Ed, ShapeLbl, MarkerShapeCB,
                                         AuxRadioGroup, Aux3Lbl, AuxMemo})
      w->hide();
    roles_ = -1;
    DrawAllP->clear();
    DrawInP->clear();
    DisableAllButNew();
  } else {
    // Filling the edits and the memo fires their change signals. While this flag is set those
    // handlers return at once; otherwise loading would write the formatted text back into the
    // drawing as if the user had typed it.
    updating_ = true;
    EnableAll();
    // The drawing decides which elements it can be built from. For kinds that use points,
    // digitized points are listed first and derived points after them; IncludeAt later finds the
    // elements again by these names.
    const TElementType candidates = g->GetPointsType();
    if (candidates == xrPCA) {
      FillNameList(DrawAllP, ElementPtrs(theXRType->PCAs));
    } else if (candidates == xrDigSnake) {
      FillNameList(DrawAllP, ElementPtrs(theXRType->DigSnakes));
    } else {
      TElementRefs points = ElementPtrs(theXRType->DigPoints);
      for (const auto& d : theXRType->DerPoints) points.push_back(d.get());
      FillNameList(DrawAllP, points);
    }
    roles_ = g->TemplateCount();
    FillRows(*g);
    GrKindCB->setCurrentIndex(g->GetKind());
    LoadStyles(*g);
    if (auto* b = drawOptions_->button(g->drawOption)) b->setChecked(true);
    if (auto* b = displayOptions_->button(g->displayOption)) b->setChecked(true);
    MorphCB->setEnabled(g->CanMorph());
    MorphCB->setChecked(g->morphing);
    LoadAuxInputs(*g);
    updating_ = false;
  }
  DrawInPLbl->setText(QStringLiteral("Point&s or curves in graphic: %1").arg(DrawInP->count()));
  MainServices().DrawDisplay();
  DisplayImage->update();
}

// Shows one row per point, with row i standing for g.points[i]. With role names the list is padded
// to whole groups, and slots that are empty or past the end show the role with no name.
void TDrawingForm::FillRows(TXRGraphic& g)
{
  const std::vector<std::string> roleNames = g.TemplateStrings();
  const int n = static_cast<int>(roleNames.size());
  int rows = static_cast<int>(g.points.size());
  // Rounds up to a multiple of n, with at least one full group. With 3 roles, 4 points give (4 +
  // 2) / 3 * 3 = 6 rows, and no points give (3 + 2) / 3 * 3 = 3 rows.
  if (n > 0) rows = (std::max(rows, n) + n - 1) / n * n;
  DrawInP->setUpdatesEnabled(false);
  DrawInP->clear();
  for (int i = 0; i < rows; ++i) {
    const TXRayElement* e =
        static_cast<size_t>(i) < g.points.size() ? g.points[static_cast<size_t>(i)] : nullptr;
    const QString name = e ? QString::fromStdString(e->name) : QString();
    DrawInP->addItem(
        n > 0 ? QString::fromStdString(roleNames[static_cast<size_t>(i % n)]) + '\t' + name : name);
  }
  SetListBoxHorizontalExtent(DrawInP, 0);
  DrawInP->setUpdatesEnabled(true);
}

// HasAux() is a set of bits, each showing one input: 1 the first number, 2 the radio options, 4
// the marker shape, 8 the second number, 16 the text. A value of 9 shows both number edits and
// nothing else. Called with updating_ set, since it writes into edits whose signals change the
// drawing.
void TDrawingForm::LoadAuxInputs(TXRGraphic& g)
{
  const int flags = g.HasAux();
  const bool first = flags & 1;
  Aux1Lbl->setVisible(first);
  Aux1Ed->setVisible(first);
  if (first) {
    Aux1Lbl->setText(QString::fromStdString(g.AuxLbl(1)));
    MarkEditValid(Aux1Ed, true);
    // The first parameter is stored in drawing units and shown divided by kDrawingUnitsPerMM;
    // AuxChange multiplies it back. The second parameter is shown and stored without scaling.
    Aux1Ed->setText(FormatTrimmed(g.aux1 / kDrawingUnitsPerMM, 2));
  }
  std::string header;
  std::vector<std::string> options;
  g.OptionsStrings(header, options);
  // The bit alone is not enough: a kind that reports options but returns no strings gets no group.
  const bool group = (flags & 2) && !options.empty();
  AuxRadioGroup->setVisible(group);
  if (group) {
    AuxRadioGroup->setTitle(QString::fromStdString(header));
    for (size_t i = 0; i < AuxRadios.size(); ++i) {
      AuxRadios[i]->setVisible(i < options.size());
      if (i < options.size()) AuxRadios[i]->setText(QString::fromStdString(options[i]));
    }
    if (auto* b = auxOptions_->button(g.option1)) b->setChecked(true);
  }
  const bool shape = flags & 4;
  ShapeLbl->setVisible(shape);
  MarkerShapeCB->setVisible(shape);
  if (shape) MarkerShapeCB->setCurrentIndex(g.markerType);
  const bool second = flags & 8;
  Aux2Lbl->setVisible(second);
  Aux2Ed->setVisible(second);
  if (second) {
    Aux2Lbl->setText(QString::fromStdString(g.AuxLbl(2)));
    MarkEditValid(Aux2Ed, true);
    Aux2Ed->setText(FormatTrimmed(g.aux2, 2));
  }
  const bool text = flags & 16;
  Aux3Lbl->setVisible(text);
  AuxMemo->setVisible(text);
  if (text) {
    Aux3Lbl->setText(QString::fromStdString(g.AuxLbl(1)));
    // setPlainText moves the cursor to the start and drops the undo history, so the memo is left
    // alone when it already holds this text.
    if (AuxMemo->toPlainText().toStdString() != g.auxTxt)
      AuxMemo->setPlainText(QString::fromStdString(g.auxTxt));
  }
}

// A new kind can change the roles, the candidate elements and the visible inputs, so the whole
// form is reloaded after the edit.
void TDrawingForm::GrKindCBChange(int index)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  SetDrawingKind(*theXRType, *g, index);
  MainCBChange(nullptr);
}

void TDrawingForm::ButDrawIncludeClick()
{
  // dropIndex_ is -1 once a drag has left the list or been dropped, so the button and a double
  // click then pass -1 as the row.
  IncludeAt(dropIndex_);
}

// Turns the selected names back into elements and hands them to IncludeDrawingPoints together with
// the target row. The type limits the lookup; for points, a digitized point is preferred to a
// derived one of the same name.
void TDrawingForm::IncludeAt(int row)
{
  TXRGraphic* g = Graphic();
  if (!g) return;
  const TElementType kind = g->GetPointsType();
  TElementRefs candidates;
  for (int i = 0; i < DrawAllP->count(); ++i) {
    if (!DrawAllP->item(i)->isSelected()) continue;
    const std::string name = DrawAllP->item(i)->text().toStdString();
    TXRayElement* e = nullptr;
    if (kind == xrPCA || kind == xrDigSnake) {
      e = theXRType->FindElement(name, kind);
    } else {
      e = theXRType->FindElement(name, xrDigPoint);
      if (!e) e = theXRType->FindElement(name, xrDerPoint);
    }
    candidates.push_back(e);
  }
  // The call returns the elements it refused, and one message is shown for each. The form is
  // reloaded afterwards in any case, so the list shows what was really included.
  for (const TXRayElement* refused :
       IncludeDrawingPoints(*theXRType, *g, roles_ > 0 ? roles_ : 0, candidates, row))
    ShowTaskMessage(
        this, QStringLiteral("Circular reference detected"),
        QStringLiteral("You attempted to derive \"%1\" using itself.").arg(Q(refused->name)),
        tdiError, tcbClose, tcbClose);
  MainCBChange(nullptr);
}

void TDrawingForm::ButDrawRemoveClick()
{
  TXRGraphic* g = Graphic();
  if (!g) return;
  // A roles_ of -1 or 0 is passed as 0, meaning no groups. Rows and points share their index, but
  // padded rows can lie beyond the end of g.points, so selected rows may have no point behind
  // them.
  RemoveDrawingPoints(*theXRType, *g, roles_ > 0 ? roles_ : 0, DrawInP->SelectedRows());
  MainCBChange(nullptr);
}

void TDrawingForm::DrawInPDragDrop(int row)
{
  TXRGraphic* g = Graphic();
  if (!g) return;
  MoveDrawingPoints(*theXRType, *g, roles_ > 0 ? roles_ : 0, DrawInP->SelectedRows(), row);
  MainCBChange(nullptr);
}

void TDrawingForm::AuxChange(QLineEdit* edit)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  const std::optional<double> value = ParseLocalReal(edit->text());
  // Runs on every change of the text. Text that does not parse marks the edit and leaves the
  // drawing at its last accepted value, so a half-typed number does no harm.
  MarkEditValid(edit, value.has_value(), true);
  if (!value) return;
  if (edit == Aux1Ed)
    SetDrawingParameter(*theXRType, *g, 0, *value * kDrawingUnitsPerMM);
  else
    SetDrawingParameter(*theXRType, *g, 1, *value);
  MainServices().DrawDisplay();
}

// On leaving the edit, the mark is cleared and the text is replaced by the stored value, so text
// that did not parse gives way to the number in use.
void TDrawingForm::AuxEdExit(QLineEdit* edit)
{
  TXRGraphic* g = Graphic();
  if (!g) return;
  MarkEditValid(edit, true);
  edit->setText(FormatTrimmed(edit == Aux1Ed ? g->aux1 / kDrawingUnitsPerMM : g->aux2, 2));
}

void TDrawingForm::AuxMemoChange()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  SetDrawingText(*theXRType, *g, AuxMemo->toPlainText().toStdString());
  MainServices().DrawDisplay();
  DisplayImage->update();
}

void TDrawingForm::DrawOptionClick()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  // checkedId() is -1 when a group has no checked button; max turns that into option 0.
  SetDrawingOptions(*theXRType, *g, std::max(0, drawOptions_->checkedId()),
                    std::max(0, displayOptions_->checkedId()), MorphCB->isChecked());
  MainCBChange(nullptr);
}

// Handles mouse releases on the colour panels and pen samples, Delete in the drawing's list, and
// the memo's key filter. Returning true swallows the event; whatever is not handled that way goes
// on to the base class.
bool TDrawingForm::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == LineColorPanel) LineColorPanelClick();
    if (watched == FillColorPanel) FillColorPanelClick();
    // Pen samples are matched from index 1; a release on entry 0 is not handled here.
    for (size_t i = 1; i < PenStyles.size(); ++i)
      if (watched == PenStyles[i]) PenStyleClick(static_cast<int>(i));
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == DrawInP && key->key() == Qt::Key_Delete) {
      ButDrawRemoveClick();
      return true;
    }
    if (watched == AuxMemo) {
      // Dropped before the memo sees them, so Tab neither inserts a tab character nor moves the
      // focus.
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return true;
      const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                           key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                           key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                           key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                           (key->modifiers() & Qt::ControlModifier);
      // Keys that produce no text, such as Shift alone, pass through, and so do the editing keys
      // and Ctrl combinations above. Delete has to be listed there because its text is a control
      // character that IsMemoKey refuses. Enter is not listed, so it is swallowed and adds no
      // line.
      if (!editing && !key->text().isEmpty() && !IsMemoKey(key->text())) return true;
    }
  }
  return TTemplateForm::eventFilter(watched, event);
}
