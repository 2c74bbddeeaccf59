#include "ui/editors/drawing_form.h"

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
#include "document/measure/variable.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "platform/bitmap.h"
#include "ui/editors/drawing_pickers.h"
#include "ui/editors/drawing_preview.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/element_list_edits.h"
#include "ui/editors/list_page.h"
#include "ui/editors/ref_list_box.h"
#include "ui/editors/template_names.h"

namespace {

constexpr double kUnitsPerMM = 10.0;

// Up-down arrows that change nothing themselves and report each step.
class TStepArrows : public QSpinBox {
public:
  TStepArrows(QWidget* parent, std::function<void(int)> stepped)
      : QSpinBox(parent), stepped_(std::move(stepped))
  {
    setRange(-1, 1);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFixedWidth(18);
  }
  void stepBy(int steps) override { stepped_(steps); }

protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
  std::function<void(int)> stepped_;
};

// The preview box: the sample of the editor's kind on white.
class TPreviewBox : public QWidget {
public:
  TPreviewBox(QWidget* parent, std::function<TKindPreviewInput()> input)
      : QWidget(parent), input_(std::move(input))
  {}

protected:
  void paintEvent(QPaintEvent*) override
  {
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
    if (roles_ <= 0) {
      p->fillRect(r, selected ? pal.highlight() : pal.base());
      p->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
      p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    } else {
      const QString role = text.section(QLatin1Char('\t'), 0, 0);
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
      if (index.row() > 0 && index.row() % roles_ == 0) {
        p->setPen(pal.color(QPalette::Dark));
        p->drawLine(r.topLeft(), r.topRight());
      }
    }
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

QString Format(double value, int decimals)
{
  const QLocale locale;
  QString text = locale.toString(value, 'f', decimals);
  if (text.contains(locale.decimalPoint())) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(locale.decimalPoint())) text.chop(1);
  }
  return text;
}

QGroupBox* RadioGroup(QWidget* parent, const char* name, const char* caption,
                      std::initializer_list<const char*> items, QButtonGroup*& group)
{
  auto* box = Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
  auto* column = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  int id = 0;
  for (const char* item : items) {
    auto* radio = new QRadioButton(QString::fromUtf8(item), box);
    radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(id));
    group->addButton(radio, id++);
    column->addWidget(radio);
  }
  return box;
}

void SetPanelColor(QFrame* panel, uint32_t bgr, bool linked)
{
  const QColor c = linked ? panel->palette().color(QPalette::Button)
                          : QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  panel->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
  if (auto* label = panel->findChild<QLabel*>())
    label->setText(linked ? QStringLiteral("XXXX") : QString());
}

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

  // The kind and its inputs, with the preview beside them.
  Label8 = Named(new QLabel(QStringLiteral("Type:")), "Label8");
  GrKindCB = Named(new QComboBox, "GrKindCB");
  GrKindCB->setMaxVisibleItems(10);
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
    g->markerType = index;
    theXRType->SetDirty(true, d_ChangedGraphic, g->name);
    MainServices().DrawDisplay();
    DisplayImage->update();
  });
  connect(ButDrawInclude, &QPushButton::clicked, this, &TDrawingForm::ButDrawIncludeClick);
  connect(DrawAllP, &QListWidget::itemDoubleClicked, this, &TDrawingForm::ButDrawIncludeClick);
  connect(ButDrawRemove, &QPushButton::clicked, this, &TDrawingForm::ButDrawRemoveClick);
  connect(DrawInP, &QListWidget::itemDoubleClicked, this, &TDrawingForm::ButDrawRemoveClick);
  connect(DrawInP, &TRefListBox::DragAt, this, [this](const QPoint& pos) {
    const int row = DrawInP->RowAt(pos);
    dropIndex_ = row < 0 ? DrawInP->count() : row;
    DrawInP->viewport()->update();
  });
  connect(DrawInP, &TRefListBox::DragLeft, this, [this] {
    dropIndex_ = -1;
    DrawInP->viewport()->update();
  });
  connect(DrawInP, &TRefListBox::Dropped, this, [this](QWidget* source, const QPoint& pos) {
    const int row = DrawInP->RowAt(pos) < 0 ? DrawInP->count() : DrawInP->RowAt(pos);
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

void TDrawingForm::BuildStylePage(QWidget* page)
{
  LineOptionsGB = Named(new QGroupBox(QStringLiteral("Line:"), page), "LineOptionsGB");
  auto* widthLabel = Named(new QLabel(QStringLiteral("&Width:")), "Label2");
  LineWidthEd = Named(new QLineEdit, "LineWidthEd");
  widthLabel->setBuddy(LineWidthEd);
  LineWidthUD =
      Named(new TStepArrows(nullptr, [this](int steps) { LineWidthStep(steps); }), "LineWidthUD");
  LineUnitsMM = Named(new QRadioButton(QStringLiteral("mm")), "LineUnitsMM");
  LineUnitsPX = Named(new QRadioButton(QStringLiteral("px")), "LineUnitsPX");
  LineUnitsMM->setChecked(true);
  auto* styleLabel = Named(new QLabel(QStringLiteral("Style:")), "LineLbl");
  LineStyleCB = Named(new TPickerCombo, "LineStyleCB");
  MakeLineStylePicker(LineStyleCB, [this]() -> uint16_t {
    TXRGraphic* g = Graphic();
    return static_cast<uint16_t>(g ? g->penDashPattern : 1);
  });
  styleLabel->setBuddy(LineStyleCB);
  auto* factorLabel =
      Named(new QLabel(QStringLiteral("Scaling factor (relative to width):")), "Label1");
  DashFactorEd = Named(new QLineEdit, "DashFactorEd");
  DashFactorUD =
      Named(new TStepArrows(nullptr, [this](int steps) { DashFactorStep(steps); }), "DashFactorUD");
  auto* patternLabel =
      Named(new QLabel(QStringLiteral("Style pattern: (click to toggle)")), "Label3");
  PatternTB = Named(new QSlider(Qt::Horizontal), "PatternTB");
  PatternTB->setRange(2, 16);
  PatternTB->setValue(2);
  auto* cells = new QHBoxLayout;
  cells->setSpacing(1);
  for (int i = 0; i < 16; ++i) {
    auto* cell = new QFrame;
    cell->setObjectName(QStringLiteral("PenStyle%1").arg(i, 2, 10, QLatin1Char('0')));
    cell->setFrameShape(QFrame::Box);
    cell->setFixedSize(10, 12);
    cell->setAutoFillBackground(true);
    cell->setStyleSheet(i == 0 ? QStringLiteral("background-color: black;")
                               : QStringLiteral("background-color: white;"));
    if (i == 0)
      cell->setToolTip(
          QStringLiteral("Pattern always starts with a dash.\nFirst dot cannot be changed."));
    else
      cell->installEventFilter(this);
    cell->setVisible(i < 2);
    PenStyles[static_cast<size_t>(i)] = cell;
    cells->addWidget(cell);
  }
  cells->addStretch(1);
  auto* colorLabel = Named(new QLabel(QStringLiteral("Colour:")), "Label4");
  LineColorPanel = Named(new QFrame, "LineColorPanel");
  auto* linkLabel = Named(new QLabel(QStringLiteral("Link Colour:")), "Label5");
  LineLinkVarCB = Named(new QComboBox, "LineLinkVarCB");
  LineLinkVarCB->setMaxVisibleItems(15);

  auto* line = new QGridLayout(LineOptionsGB);
  line->addWidget(widthLabel, 0, 0);
  auto* widthRow = new QHBoxLayout;
  widthRow->setSpacing(0);
  widthRow->addWidget(LineWidthEd);
  widthRow->addWidget(LineWidthUD);
  widthRow->addWidget(LineUnitsMM);
  widthRow->addWidget(LineUnitsPX);
  line->addLayout(widthRow, 0, 1);
  line->addWidget(styleLabel, 1, 0);
  line->addWidget(LineStyleCB, 1, 1);
  line->addWidget(factorLabel, 2, 0);
  auto* factorRow = new QHBoxLayout;
  factorRow->setSpacing(0);
  factorRow->addWidget(DashFactorEd);
  factorRow->addWidget(DashFactorUD);
  line->addLayout(factorRow, 2, 1);
  line->addWidget(patternLabel, 3, 0, 1, 2);
  line->addWidget(PatternTB, 4, 0, 1, 2);
  line->addLayout(cells, 5, 0, 1, 2);
  line->addWidget(colorLabel, 6, 0);
  line->addWidget(LineColorPanel, 6, 1);
  line->addWidget(linkLabel, 7, 0);
  line->addWidget(LineLinkVarCB, 7, 1);

  FillOptionsGB = Named(new QGroupBox(QStringLiteral("Fill:"), page), "FillOptionsGB");
  auto* fillLabel = Named(new QLabel(QStringLiteral("Style:")), "FillLbl");
  BrushStyleCB = Named(new TPickerCombo, "BrushStyleCB");
  MakeFillStylePicker(BrushStyleCB);
  fillLabel->setBuddy(BrushStyleCB);
  FillModeCB = Named(new QCheckBox(QStringLiteral("Hatch &Transparent (2D only)")), "FillModeCB");
  auto* fillColorLabel = Named(new QLabel(QStringLiteral("Colour:")), "Label6");
  FillColorPanel = Named(new QFrame, "FillColorPanel");
  auto* fillLinkLabel = Named(new QLabel(QStringLiteral("Link Colour:")), "Label7");
  FillLinkVarCB = Named(new QComboBox, "FillLinkVarCB");
  FillLinkVarCB->setMaxVisibleItems(15);
  auto* fill = new QGridLayout(FillOptionsGB);
  fill->addWidget(fillLabel, 0, 0);
  fill->addWidget(BrushStyleCB, 0, 1);
  fill->addWidget(FillModeCB, 1, 0, 1, 2);
  fill->addWidget(fillColorLabel, 2, 0);
  fill->addWidget(FillColorPanel, 2, 1);
  fill->addWidget(fillLinkLabel, 3, 0);
  fill->addWidget(FillLinkVarCB, 3, 1);

  for (QFrame* panel : {LineColorPanel, FillColorPanel}) {
    panel->setFrameShape(QFrame::Box);
    panel->setMinimumSize(60, 20);
    panel->setToolTip(QStringLiteral("Click here to change colour."));
    auto* caption = new QLabel(panel);
    caption->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(panel))->addWidget(caption);
    panel->installEventFilter(this);
  }

  DrawOption = RadioGroup(page, "DrawOption", "Draw:", {"Always", "On request"}, drawOptions_);
  DisplayOption =
      RadioGroup(page, "DisplayOption", "Display:", {"2D", "3D", "Both"}, displayOptions_);
  MorphCB = Named(new QCheckBox(QStringLiteral("&Morphing"), page), "MorphCB");

  auto* grid = new QGridLayout(page);
  grid->addWidget(LineOptionsGB, 0, 0, 3, 1);
  grid->addWidget(FillOptionsGB, 0, 1);
  grid->addWidget(DrawOption, 1, 1);
  grid->addWidget(DisplayOption, 2, 1);
  grid->addWidget(MorphCB, 3, 1);

  connect(LineStyleCB, &QComboBox::activated, this, &TDrawingForm::StyleCBChange);
  connect(BrushStyleCB, &QComboBox::activated, this, &TDrawingForm::StyleCBChange);
  connect(LineUnitsMM, &QRadioButton::clicked, this, &TDrawingForm::StyleCBChange);
  connect(LineUnitsPX, &QRadioButton::clicked, this, &TDrawingForm::StyleCBChange);
  connect(FillModeCB, &QCheckBox::clicked, this, &TDrawingForm::StyleCBChange);
  connect(PatternTB, &QSlider::valueChanged, this, &TDrawingForm::PatternTBChange);
  connect(LineWidthEd, &QLineEdit::textChanged, this, &TDrawingForm::LineWidthEdChange);
  connect(LineWidthEd, &QLineEdit::editingFinished, this, [this] {
    if (TXRGraphic* g = Graphic()) {
      MarkEditValid(LineWidthEd, true);
      LineWidthEd->setText(Format(g->penWidth / kUnitsPerMM, 3));
    }
  });
  connect(DashFactorEd, &QLineEdit::textChanged, this, &TDrawingForm::DashFactorEdChange);
  connect(DashFactorEd, &QLineEdit::editingFinished, this, [this] {
    if (TXRGraphic* g = Graphic()) {
      MarkEditValid(DashFactorEd, true);
      DashFactorEd->setText(Format(g->penDashFactor, 2));
    }
  });
  connect(LineLinkVarCB, &QComboBox::activated, this, [this] { LinkVarChange(false); });
  connect(FillLinkVarCB, &QComboBox::activated, this, [this] { LinkVarChange(true); });
  connect(drawOptions_, &QButtonGroup::idClicked, this, &TDrawingForm::DrawOptionClick);
  connect(displayOptions_, &QButtonGroup::idClicked, this, &TDrawingForm::DrawOptionClick);
  connect(MorphCB, &QCheckBox::clicked, this, &TDrawingForm::DrawOptionClick);
}

TXRGraphic* TDrawingForm::Graphic() const
{
  return dynamic_cast<TXRGraphic*>(CurrentElement());
}

void TDrawingForm::FormShow()
{
  FormActivateExtra();
  TTemplateForm::FormShow();
}

void TDrawingForm::FormActivateExtra()
{
  if (!theXRType) return;
  for (QComboBox* combo : {LineLinkVarCB, FillLinkVarCB}) {
    FillCBNames(combo, theXRType->Variables);
    combo->insertItem(0, QStringLiteral("[Not linked]"));
    combo->setCurrentIndex(0);
  }
  LineWidthEd->setToolTip(QStringLiteral("Set a width between 0 and %1").arg(100 / 10));
  DashFactorEd->setToolTip(QStringLiteral("Set a number between %1 and %2").arg(0.1).arg(10));
}

void TDrawingForm::Changed(TXRGraphic& graphic)
{
  theXRType->SetDirty(true, d_ChangedGraphic, graphic.name);
  MainCBChange(nullptr);
}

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
    updating_ = true;
    EnableAll();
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

void TDrawingForm::FillRows(TXRGraphic& g)
{
  const std::vector<std::string> roleNames = g.TemplateStrings();
  const int n = static_cast<int>(roleNames.size());
  int rows = static_cast<int>(g.points.size());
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

void TDrawingForm::LoadAuxInputs(TXRGraphic& g)
{
  const int flags = g.HasAux();
  const bool first = flags & 1;
  Aux1Lbl->setVisible(first);
  Aux1Ed->setVisible(first);
  if (first) {
    Aux1Lbl->setText(QString::fromStdString(g.AuxLbl(1)));
    MarkEditValid(Aux1Ed, true);
    Aux1Ed->setText(Format(g.aux1 / kUnitsPerMM, 2));
  }
  std::string header;
  std::vector<std::string> options;
  g.OptionsStrings(header, options);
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
    Aux2Ed->setText(Format(g.aux2, 2));
  }
  const bool text = flags & 16;
  Aux3Lbl->setVisible(text);
  AuxMemo->setVisible(text);
  if (text) {
    Aux3Lbl->setText(QString::fromStdString(g.AuxLbl(1)));
    if (AuxMemo->toPlainText().toStdString() != g.auxTxt)
      AuxMemo->setPlainText(QString::fromStdString(g.auxTxt));
  }
}

void TDrawingForm::LoadStyles(TXRGraphic& g)
{
  LineStyleCB->setCurrentIndex(static_cast<int>(g.style));
  LineStyleCB->update();
  ShowPenPattern(g.penDashPattern);
  BrushStyleCB->setCurrentIndex(g.fillStyle);
  LineWidthEd->setText(Format(g.penWidth / kUnitsPerMM, 3));
  MarkEditValid(DashFactorEd, true);
  DashFactorEd->setText(Format(g.penDashFactor, 2));
  (g.penUnits != 0 ? LineUnitsPX : LineUnitsMM)->setChecked(true);
  FillModeCB->setChecked(!g.fillMode);
  const auto loadSide = [](QComboBox* combo, QFrame* panel, const TXRayElement* link,
                           uint32_t color) {
    const int index =
        link ? combo->findText(QString::fromStdString(link->name), Qt::MatchExactly) : 0;
    combo->setCurrentIndex(std::max(0, index));
    SetPanelColor(panel, color, link != nullptr);
  };
  loadSide(LineLinkVarCB, LineColorPanel, g.linkVar, static_cast<uint32_t>(g.color));
  loadSide(FillLinkVarCB, FillColorPanel, g.fillLinkVar, static_cast<uint32_t>(g.fillColor));
}

void TDrawingForm::GrKindCBChange(int index)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  g->SetKind(index);
  theXRType->ResetVariables();
  Changed(*g);
}

void TDrawingForm::ButDrawIncludeClick()
{
  IncludeAt(dropIndex_);
}

void TDrawingForm::IncludeAt(int row)
{
  TXRGraphic* g = Graphic();
  if (!g) return;
  const TElementType kind = g->GetPointsType();
  TElementRefs accepted;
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
    if (!e) continue;
    g->points.push_back(e);
    const bool circular = e->CheckSelfReference(e);
    g->points.pop_back();
    if (circular) {
      ShowTaskMessage(this, QStringLiteral("Circular reference detected"),
                      QStringLiteral("You attempted to derive \"%1\" using itself.").arg(Q(name)),
                      tdiError, tcbClose, tcbClose);
      continue;
    }
    accepted.push_back(e);
  }
  IncludeDrawingRefs(g->points, roles_ > 0 ? roles_ : 0, accepted, row);
  theXRType->ResetVariables();
  Changed(*g);
}

void TDrawingForm::ButDrawRemoveClick()
{
  TXRGraphic* g = Graphic();
  if (!g) return;
  RemoveDrawingRows(g->points, roles_ > 0 ? roles_ : 0, DrawInP->SelectedRows());
  theXRType->ResetVariables();
  Changed(*g);
}

void TDrawingForm::DrawInPDragDrop(int row)
{
  TXRGraphic* g = Graphic();
  if (!g) return;
  MoveDrawingRows(g->points, roles_ > 0 ? roles_ : 0, DrawInP->SelectedRows(), row);
  Changed(*g);
}

void TDrawingForm::AuxChange(QLineEdit* edit)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  const std::optional<double> value = ParseLocalReal(edit->text());
  MarkEditValid(edit, value.has_value(), true);
  if (!value) return;
  if (edit == Aux1Ed)
    g->aux1 = *value * kUnitsPerMM;
  else
    g->aux2 = *value;
  theXRType->SetDirty(true, d_ChangedGraphic, g->name);
  MainServices().DrawDisplay();
}

void TDrawingForm::AuxEdExit(QLineEdit* edit)
{
  TXRGraphic* g = Graphic();
  if (!g) return;
  MarkEditValid(edit, true);
  edit->setText(Format(edit == Aux1Ed ? g->aux1 / kUnitsPerMM : g->aux2, 2));
}

void TDrawingForm::AuxMemoChange()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  g->auxTxt = AuxMemo->toPlainText().toStdString();
  theXRType->SetDirty(true, d_ChangedGraphic, g->name);
  MainServices().DrawDisplay();
  DisplayImage->update();
}

void TDrawingForm::DrawOptionClick()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  g->drawOption = std::max(0, drawOptions_->checkedId());
  g->displayOption = std::max(0, displayOptions_->checkedId());
  g->morphing = MorphCB->isChecked();
  Changed(*g);
}

int TDrawingForm::CellsPattern() const
{
  int pattern = 1;
  for (size_t i = 1; i < PenStyles.size() && !PenStyles[i]->isHidden(); ++i)
    pattern = pattern * 2 + (cellOn_[i] ? 1 : 0);
  return pattern;
}

void TDrawingForm::PaintCell(int cell)
{
  PenStyles[static_cast<size_t>(cell)]->setStyleSheet(
      cellOn_[static_cast<size_t>(cell)] ? QStringLiteral("background-color: black;")
                                         : QStringLiteral("background-color: white;"));
}

void TDrawingForm::ShowCells(int count)
{
  for (size_t i = 0; i < PenStyles.size(); ++i)
    PenStyles[i]->setVisible(static_cast<int>(i) < count);
}

void TDrawingForm::ShowPenPattern(int pattern)
{
  const bool was = updating_;
  updating_ = true;
  if (pattern <= 0) pattern = 1;
  int h = 0;
  while ((pattern >> (h + 1)) != 0 && h < 15) ++h;
  for (int cell = 1; cell <= 15; ++cell) {
    if (cell <= h) {
      cellOn_[static_cast<size_t>(cell)] = (pattern >> (h - cell)) & 1;
      PaintCell(cell);
    }
  }
  ShowCells(h + 1);
  PatternTB->setValue(std::max(2, h + 1));
  updating_ = was;
}

void TDrawingForm::StyleCBChange()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  g->style = static_cast<DashStyle>(std::max(0, LineStyleCB->currentIndex()));
  if (g->style == DashStyleCustom) {
    g->penDashPattern = CellsPattern();
  } else {
    g->penDashPattern = LineStylePattern(g->style, 1);
    ShowPenPattern(g->penDashPattern);
  }
  g->fillStyle = static_cast<uint8_t>(std::max(0, BrushStyleCB->currentIndex()));
  g->fillMode = !FillModeCB->isChecked();
  if (!AuxRadioGroup->isHidden()) g->option1 = std::max(0, auxOptions_->checkedId());
  g->penUnits = LineUnitsMM->isChecked() ? 0 : 1;
  Changed(*g);
}

void TDrawingForm::PenStyleClick(int cell)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g || cell < 1 || cell > 15) return;
  cellOn_[static_cast<size_t>(cell)] = !cellOn_[static_cast<size_t>(cell)];
  PaintCell(cell);
  g->penDashPattern = CellsPattern();
  g->style = DashStyleCustom;
  Changed(*g);
}

void TDrawingForm::PatternTBChange(int position)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  ShowCells(position);
  g->penDashPattern = CellsPattern();
  g->style = DashStyleCustom;
  Changed(*g);
}

void TDrawingForm::LineWidthEdChange()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  const std::optional<double> value = ParseLocalReal(LineWidthEd->text());
  const bool valid = value && *value * kUnitsPerMM >= 0 && *value * kUnitsPerMM <= 100;
  MarkEditValid(LineWidthEd, valid, true);
  if (!valid) return;
  g->penWidth = static_cast<float>(*value * kUnitsPerMM);
  theXRType->SetDirty(true, d_ChangedGraphic, g->name);
  MainServices().DrawDisplay();
}

void TDrawingForm::LineWidthStep(int steps)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  g->penWidth = std::clamp(g->penWidth + static_cast<float>(steps), 0.0f, 100.0f);
  theXRType->SetDirty(true, d_ChangedGraphic, g->name);
  updating_ = true;
  MarkEditValid(LineWidthEd, true);
  LineWidthEd->setText(Format(g->penWidth / kUnitsPerMM, 3));
  updating_ = false;
  MainServices().DrawDisplay();
}

void TDrawingForm::DashFactorEdChange()
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  const std::optional<double> value = ParseLocalReal(DashFactorEd->text());
  const bool valid = value && *value >= 0.1 && *value <= 10;
  MarkEditValid(DashFactorEd, valid, true);
  if (!valid) return;
  g->penDashFactor = *value;
  theXRType->SetDirty(true, d_ChangedGraphic, g->name);
  MainServices().DrawDisplay();
}

void TDrawingForm::DashFactorStep(int steps)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  g->penDashFactor = std::clamp(std::round((g->penDashFactor + 0.1 * steps) * 10) / 10, 0.1, 10.0);
  theXRType->SetDirty(true, d_ChangedGraphic, g->name);
  updating_ = true;
  MarkEditValid(DashFactorEd, true);
  DashFactorEd->setText(Format(g->penDashFactor, 2));
  updating_ = false;
  MainServices().DrawDisplay();
}

void TDrawingForm::LineColorPanelClick()
{
  TXRGraphic* g = Graphic();
  if (!g || !ChooseColor) return;
  auto color = static_cast<uint32_t>(g->color);
  if (!ChooseColor(color)) return;
  g->color = static_cast<int32_t>(color);
  g->linkVar = nullptr;
  Changed(*g);
}

void TDrawingForm::FillColorPanelClick()
{
  TXRGraphic* g = Graphic();
  if (!g || !ChooseColor) return;
  auto color = static_cast<uint32_t>(g->fillColor);
  if (!ChooseColor(color)) return;
  g->fillColor = static_cast<int32_t>(color);
  g->fillLinkVar = nullptr;
  Changed(*g);
}

void TDrawingForm::LinkVarChange(bool fill)
{
  TXRGraphic* g = Graphic();
  if (updating_ || !g) return;
  QComboBox* combo = fill ? FillLinkVarCB : LineLinkVarCB;
  auto* variable = combo->currentIndex() <= 0
                       ? nullptr
                       : theXRType->FindElement(combo->currentText().toStdString(), xrVariable);
  (fill ? g->fillLinkVar : g->linkVar) = dynamic_cast<TXRVariable*>(variable);
  Changed(*g);
}

bool TDrawingForm::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == LineColorPanel) LineColorPanelClick();
    if (watched == FillColorPanel) FillColorPanelClick();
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
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return true;
      const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                           key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                           key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                           key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                           (key->modifiers() & Qt::ControlModifier);
      if (!editing && !key->text().isEmpty() && !IsMemoKey(key->text())) return true;
    }
  }
  return TTemplateForm::eventFilter(watched, event);
}
