/*
 * Builds the page layout dialogs of several printouts on one base form, with a live preview of the
 * sheet. Execute copies the caller's values into working_, fills the controls from it, runs the
 * dialog and copies working_ back on OK. In between, most controls write their change to working_
 * at once and ask for a repaint, and PaintPreview draws from working_ and metrics_. Margins are
 * inches in working_ and centimetres in the edits, the preview is painted in page pixels, and the
 * drag offset is kept in tenths of a millimetre. The derived dialogs add their controls to the
 * options page after the base constructor has built it, and load and store them in LoadOwn and
 * StoreOwn.
 */
#include "print/widgets/page_options.h"

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/page_images.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The item index is itself the stored position (0 left, 1 centre, 2 right), so the order of the
// items must stay as it is.
QComboBox* PositionBox(QWidget* parent, const char* name)
{
  auto* box = Named(new QComboBox(parent), name);
  box->addItems({QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")});
  return box;
}

const char* const HeadFootHint =
    "@i: Patient's ID\n@n: Patient's Name\n@c: Comments\n@d: Date Taken\n@b: Date of "
    "Birth\n@a: Age\n@s: Sex\n@p: Page Number";

// An edit's centimetres as inches; 0 when it does not read as a number.
double Inches(const QLineEdit* edit)
{
  // An empty edit fails the conversion as well, so clearing a margin yields 0, which MarginExit
  // then passes through ClampMargins. The default locale is the one Centimetres writes with, so
  // text written there reads back here.
  bool ok = false;
  const double cm = QLocale().toDouble(edit->text().trimmed(), &ok);
  return ok ? cm / 2.54 : 0;
}

}  // namespace

// Formats with two decimals in the default locale, then drops trailing zeros and a bare decimal
// point: 0.5 inch gives "1.27", and 3.937 inches go from "10.00" over "10." to "10". Zeros are
// stripped only when a decimal point is present, since otherwise "10" would shrink to "1".
QString Centimetres(double inches)
{
  QString text = QLocale().toString(inches * 2.54, 'f', 2);
  const QChar point = QLocale().decimalPoint().at(0);
  if (text.contains(point)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(point)) text.chop(1);
  }
  return text;
}

// The preview paint box: paints through its form and drags the tracing.
class TPagePreview : public QWidget {
public:
  // The form is held by reference: the preview sits inside the form's own widget tree, so the form
  // outlives it. The widget keeps no picture of its own and has the form draw everything anew at
  // the current size.
  explicit TPagePreview(TPageLayoutForm& form, QWidget* parent) : QWidget(parent), form_(form)
  {
    setObjectName(QStringLiteral("PreviewPB"));
    setMinimumSize(260, 260);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    form_.PaintPreview(painter, width(), height());
  }
  void mousePressEvent(QMouseEvent* event) override
  {
    // A press that is refused here leaves dragging_ false, and that alone makes the move and
    // release handlers do nothing. The report's page tab shows text bars instead of a tracing, so
    // there is nothing to drag on it.
    if (event->button() != Qt::LeftButton || form_.kind_ == TPageLayoutForm::TKind::View3D ||
        form_.ReportPageShown())
      return;
    dragging_ = true;
    last_ = form_.TextLPoint(event->position());
    setCursor(Qt::ClosedHandCursor);  // the hand while the tracing is dragged
  }
  void mouseMoveEvent(QMouseEvent* event) override
  {
    if (!dragging_) return;
    // The step is the difference of two rounded positions, and last_ takes the rounded value. The
    // steps of a drag therefore add up to its end minus its start, however many move events
    // arrive, and rounding errors do not pile up. TextLPoint does not depend on pageOffset, so
    // moving the tracing does not shift the measure.
    const QPoint at = form_.TextLPoint(event->position());
    form_.Drag(at.x() - last_.x(), at.y() - last_.y());
    last_ = at;
  }
  void mouseReleaseEvent(QMouseEvent*) override
  {
    // The cursor is reset only after a real drag, because a refused press may have happened under
    // the arrow cursor, which must stay.
    if (dragging_) setCursor(Qt::SizeAllCursor);
    dragging_ = false;
  }
  // A drag whose button was let go while the dialog was closing ends with the showing.
  void showEvent(QShowEvent*) override
  {
    if (!dragging_) return;
    dragging_ = false;
    if (!form_.ReportPageShown()) setCursor(Qt::SizeAllCursor);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override
  {
    // Qt delivers the second press of a double click here and not to mousePressEvent, so resetting
    // the offset does not start another drag.
    if (form_.ReportPageShown()) return;
    form_.working_.pageOffset = {0, 0};
    update();
  }

private:
  TPageLayoutForm& form_;
  bool dragging_ = false;
  QPoint last_;  // tracing units
};

// Builds the controls shared by the dialogs; kind_ decides which parts exist. Signals whose
// handlers reach PreviewPB are connected late or after the control has its initial state, because
// Repaint uses PreviewPB without a null test and the preview is created near the end. A new
// control that repaints has to follow the same order.
TPageLayoutForm::TPageLayoutForm(TKind kind, const char* name, const char* caption, QWidget* owner)
    : TBaseForm(owner), kind_(kind)
{
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(QString::fromLatin1(caption));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  PageControl = Named(new QTabWidget(this), "PageControl");
  left->addWidget(PageControl);

  auto* page = new QWidget(PageControl);
  auto* pageLayout = new QVBoxLayout(page);
  auto* orientation = Named(new QGroupBox(QStringLiteral("Orientation"), page), "OrientationGB");
  auto* orientationLayout = new QHBoxLayout(orientation);
  OrientationImage = Named(new QLabel(orientation), "OrientationImage");
  orientationLayout->addWidget(OrientationImage);
  PortraitRB = Named(new QRadioButton(QStringLiteral("Portr&ait"), orientation), "PortraitRB");
  LandscapeRB = Named(new QRadioButton(QStringLiteral("Lan&dscape"), orientation), "LandscapeRB");
  orientationLayout->addWidget(PortraitRB);
  orientationLayout->addWidget(LandscapeRB);
  pageLayout->addWidget(orientation);

  auto* margins = Named(new QGroupBox(QStringLiteral("Margins (cm)"), page), "MarginsGB");
  auto* marginGrid = new QGridLayout(margins);
  // Puts a label in the given column and its edit in the next one, so two pairs share a row at
  // columns 0 and 2. Leaving the edit or pressing Enter in it runs MarginExit, which reads the
  // whole set of margins again, not just this one.
  auto edit = [this](QWidget* parent, QGridLayout* grid, int row, int column, const char* label,
                     const char* editName) {
    auto* e = Named(new QLineEdit(parent), editName);
    auto* l = new QLabel(QString::fromLatin1(label), parent);
    l->setBuddy(e);
    grid->addWidget(l, row, column);
    grid->addWidget(e, row, column + 1);
    connect(e, &QLineEdit::editingFinished, this, &TPageLayoutForm::MarginExit);
    return e;
  };
  TopEd = edit(margins, marginGrid, 0, 0, "&Top:", "TopEd");
  BottomEd = edit(margins, marginGrid, 0, 2, "&Bottom:", "BottomEd");
  LeftEd = edit(margins, marginGrid, 1, 0, "&Left:", "LeftEd");
  RightEd = edit(margins, marginGrid, 1, 2, "R&ight:", "RightEd");
  pageLayout->addWidget(margins);

  auto* headFoot = Named(new QGroupBox(QStringLiteral("Header/Footer"), page), "HeaderFooterGB");
  auto* hfGrid = new QGridLayout(headFoot);
  HeaderEd = Named(new QLineEdit(headFoot), "HeaderEd");
  FooterEd = Named(new QLineEdit(headFoot), "FooterEd");
  for (QLineEdit* e : {HeaderEd, FooterEd}) e->setToolTip(QString::fromLatin1(HeadFootHint));
  const auto headFootLabel = [headFoot](const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(text), headFoot);
    label->setBuddy(buddy);
    return label;
  };
  hfGrid->addWidget(headFootLabel("&Header:", HeaderEd), 0, 0);
  hfGrid->addWidget(HeaderEd, 0, 1, 1, 3);
  HeaderPosCB = PositionBox(headFoot, "HeaderPosCB");
  hfGrid->addWidget(headFootLabel("Positio&n:", HeaderPosCB), 1, 0);
  hfGrid->addWidget(HeaderPosCB, 1, 1);
  HeaderMarginEd = edit(headFoot, hfGrid, 1, 2, "F&rom Top:", "HeaderMarginEd");
  hfGrid->addWidget(headFootLabel("&Footer:", FooterEd), 2, 0);
  hfGrid->addWidget(FooterEd, 2, 1, 1, 3);
  FooterPosCB = PositionBox(headFoot, "FooterPosCB");
  hfGrid->addWidget(headFootLabel("Po&sition:", FooterPosCB), 3, 0);
  hfGrid->addWidget(FooterPosCB, 3, 1);
  FooterMarginEd = edit(headFoot, hfGrid, 3, 2, "Fro&m Bottom:", "FooterMarginEd");
  pageLayout->addWidget(headFoot);
  PageControl->addTab(page, QStringLiteral("&Page"));
  pageTab_ = page;
  marginEdits_ = {TopEd, BottomEd, LeftEd, RightEd, HeaderMarginEd, FooterMarginEd};

  // The 3D dialog gets no options page, so OptionsPage, ZoomTB and ZoomLbl are not created for it.
  // Code shared by the kinds has to test ZoomTB before using it.
  if (kind_ != TKind::View3D) {
    OptionsPage = new QWidget(PageControl);
    auto* options = new QVBoxLayout(OptionsPage);
    auto* zoomRow = new QHBoxLayout;
    ZoomTB = Named(new QSlider(Qt::Horizontal, OptionsPage), "ZoomTB");
    // The slider works in whole percent and limits what it is given: a stored zoom of 3 is set as
    // 300, becomes 200, and ZoomChange then puts 2.0 into working_.
    ZoomTB->setRange(20, 200);
    ZoomTB->setPageStep(10);
    ZoomTB->setTickInterval(10);
    ZoomTB->setTickPosition(QSlider::TicksBelow);
    ZoomLbl = Named(new QLabel(OptionsPage), "ZoomLbl");
    if (kind_ == TKind::Tracing) {
      auto* caption = new QLabel(QStringLiteral("&Zoom:"), OptionsPage);
      caption->setBuddy(ZoomTB);
      zoomRow->addWidget(caption);
    }
    zoomRow->addWidget(ZoomTB);
    zoomRow->addWidget(ZoomLbl);
    options->addLayout(zoomRow);
    // Connected after setRange, which moves the slider from 0 to 20 and would otherwise call
    // ZoomChange, and through it Repaint, before PreviewPB exists.
    connect(ZoomTB, &QSlider::valueChanged, this, &TPageLayoutForm::ZoomChange);
    PageControl->addTab(OptionsPage, QStringLiteral("&Options"));
  }

  auto* buttons = new QHBoxLayout;
  auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  auto* help = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  connect(help, &QPushButton::clicked, this, [this] { MainServices().ShowHelpTopic(HelpContext()); });
  AddHelpKey(this, HelpContext());
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  left->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* preview = Named(new QGroupBox(QStringLiteral("Preview"), this), "PreviewGB");
  auto* previewLayout = new QVBoxLayout(preview);
  PreviewPB = new TPagePreview(*this, preview);
  if (kind_ != TKind::View3D) PreviewPB->setCursor(Qt::SizeAllCursor);
  previewLayout->addWidget(PreviewPB);
  layout->addWidget(preview, 1);

  // Connected once the tabs are in place: adding the first tab already emits currentChanged, and
  // the handler needs the preview.
  if (kind_ == TKind::Report)
    connect(PageControl, &QTabWidget::currentChanged, this,
            &TPageLayoutForm::ReportPreviewFollowsTab);
  // One connection is enough, since the two buttons exclude each other: choosing Landscape
  // unchecks Portrait, which emits its toggled signal too.
  connect(PortraitRB, &QRadioButton::toggled, this, &TPageLayoutForm::OrientationClick);
  for (QComboBox* box : {HeaderPosCB, FooterPosCB})
    connect(box, &QComboBox::currentIndexChanged, this, &TPageLayoutForm::Repaint);
  // Renaming needs the finished set of controls. For the report the tab handler is then called by
  // hand, because no tab change follows to give the preview its first name and cursor.
  NameControls();
  if (kind_ == TKind::Report) ReportPreviewFollowsTab();
}

// True while the report dialog shows its page tab. The preview then stands for a page of text; on
// its other tabs it shows the tracing box, which can be dragged.
bool TPageLayoutForm::ReportPageShown() const
{
  return kind_ == TKind::Report && PageControl->currentWidget() == pageTab_;
}

// One preview widget plays two parts in the report dialog, so its object name and cursor change
// with the tab. Code that looks it up by name finds it only under the name of the tab now showing.
void TPageLayoutForm::ReportPreviewFollowsTab()
{
  const bool page = ReportPageShown();
  PreviewPB->setObjectName(page ? QStringLiteral("TextPB") : QStringLiteral("TracingPB"));
  PreviewPB->setCursor(page ? Qt::ArrowCursor : Qt::SizeAllCursor);
  Repaint();
}

void TPageLayoutForm::NameControls()
{
  // Each dialog of the family names the shared controls after its printout.
  const bool tracing = kind_ == TKind::Tracing || kind_ == TKind::View3D;
  // The report matches neither branch and keeps the names given in the constructor; its preview is
  // named by ReportPreviewFollowsTab.
  if (kind_ == TKind::Text) {
    PortraitRB->setObjectName(QStringLiteral("TextP"));
    LandscapeRB->setObjectName(QStringLiteral("TextL"));
    OrientationImage->setObjectName(QStringLiteral("TextImage"));
    PreviewPB->setObjectName(QStringLiteral("TextPB"));
  } else if (tracing) {
    PortraitRB->setObjectName(QStringLiteral("TracingP"));
    LandscapeRB->setObjectName(QStringLiteral("TracingL"));
    OrientationImage->setObjectName(QStringLiteral("TracingImage"));
    PreviewPB->setObjectName(QStringLiteral("TracingPB"));
    TopEd->setObjectName(QStringLiteral("TrTopEd"));
    BottomEd->setObjectName(QStringLiteral("TrBottomEd"));
    LeftEd->setObjectName(QStringLiteral("TrLeftEd"));
    RightEd->setObjectName(QStringLiteral("TrRightEd"));
  }
  if (ZoomTB) {
    const bool text = kind_ == TKind::Text;
    ZoomTB->setObjectName(text ? QStringLiteral("TextZoomTB") : QStringLiteral("TracZoomTB"));
    // The report's slider is named as in the tracing dialog, but its label as in the text dialog.
    ZoomLbl->setObjectName(kind_ == TKind::Tracing ? QStringLiteral("TracZoomLbl")
                                                   : QStringLiteral("TextZoomLbl"));
  }
}

// Runs the dialog on a copy of values and returns true on OK; on Cancel values stays untouched.
// The order of loading matters: the orientation comes first because it sets the metrics_ that
// ClampMargins needs, and LoadOwn comes before MarginExit because that reads the box size back
// from edits which LoadOwn fills.
bool TPageLayoutForm::Execute(TPageLayoutValues& values)
{
  working_ = values;
  PortraitRB->setChecked(values.portrait);
  // Qt does not let the checked button of an exclusive pair be unchecked directly, so checking the
  // other button is what switches from portrait to landscape.
  LandscapeRB->setChecked(!values.portrait);
  // Called directly because toggled reports changes only: on a first showing in landscape the
  // portrait button goes from unchecked to unchecked, and metrics_ would not be set.
  OrientationClick();
  HeaderEd->setText(QString::fromStdString(values.header));
  FooterEd->setText(QString::fromStdString(values.footer));
  HeaderPosCB->setCurrentIndex(std::clamp(values.headerPosition, 0, 2));
  FooterPosCB->setCurrentIndex(std::clamp(values.footerPosition, 0, 2));
  if (ZoomTB) ZoomTB->setValue(int(std::lround(values.zoom * 100)));
  LoadOwn();
  const TPageMargins& m = working_.margins;
  TopEd->setText(Centimetres(m.top));
  BottomEd->setText(Centimetres(m.bottom));
  LeftEd->setText(Centimetres(m.left));
  RightEd->setText(Centimetres(m.right));
  HeaderMarginEd->setText(Centimetres(m.header));
  FooterMarginEd->setText(Centimetres(m.footer));
  MarginExit();
  // The slider emits nothing when its value stays the same, so this call makes sure that the label
  // and working_.zoom agree with it.
  ZoomChange();
  if (exec() != QDialog::Accepted) return false;
  // Takes in an edit whose text was changed without editingFinished having been sent, so that the
  // stored margins match what the edits showed at OK.
  MarginExit();
  working_.header = HeaderEd->text().toStdString();
  working_.footer = FooterEd->text().toStdString();
  working_.headerPosition = HeaderPosCB->currentIndex();
  working_.footerPosition = FooterPosCB->currentIndex();
  if (ZoomTB) working_.zoom = ZoomTB->value() / 100.0;
  StoreOwn();
  // The whole copy goes back, including fields without a control, such as the pageOffset changed
  // by dragging.
  values = working_;
  return true;
}

int TPageLayoutForm::HelpContext() const
{
  switch (kind_) {
    case TKind::Text: return 249;
    case TKind::Tracing: return 252;
    case TKind::View3D: return 100;
    case TKind::Report: return 144;
  }
  return 0;
}

// Fetches the metrics of the chosen orientation, from the pageMetrics callback if one is set and
// from DefaultPageMetrics otherwise. The margins are not clamped to the new sheet here; that
// happens at the next MarginExit, at the latest when Execute handles OK.
void TPageLayoutForm::OrientationClick()
{
  working_.portrait = PortraitRB->isChecked();
  ShowPageOrientation(OrientationImage, !working_.portrait);
  metrics_ = pageMetrics ? pageMetrics(working_.portrait) : DefaultPageMetrics(working_.portrait);
  Repaint();
}

// Reads the margin edits as a set, clamps them against the sheet and writes the result back, so
// the user sees the values in force. The margins pass through text with two decimals of a
// centimetre: 0.39 inch shows as 0.99 and reads back as about 0.3898. Writing the edits does not
// call this method again, because setText does not emit editingFinished.
void TPageLayoutForm::MarginExit()
{
  // Starting from the current margins keeps the box size of the kinds that have no edits for it.
  TPageMargins m = working_.margins;
  m.top = Inches(TopEd);
  m.bottom = Inches(BottomEd);
  m.left = Inches(LeftEd);
  m.right = Inches(RightEd);
  m.header = Inches(HeaderMarginEd);
  m.footer = Inches(FooterMarginEd);
  const bool withBox = kind_ == TKind::Text || kind_ == TKind::Report;
  // The box edits belong to the derived dialogs, so the base finds them by object name. A dialog
  // of the Text or Report kind must have edits named TrWidthEd and TrHeightEd before this runs, as
  // the pointers are used without a null test.
  if (withBox) {
    m.boxWidth = Inches(findChild<QLineEdit*>(QStringLiteral("TrWidthEd")));
    m.boxHeight = Inches(findChild<QLineEdit*>(QStringLiteral("TrHeightEd")));
  }
  working_.margins = ClampMargins(m, metrics_, withBox);
  Repaint();
  const TPageMargins& k = working_.margins;
  TopEd->setText(Centimetres(k.top));
  BottomEd->setText(Centimetres(k.bottom));
  LeftEd->setText(Centimetres(k.left));
  RightEd->setText(Centimetres(k.right));
  HeaderMarginEd->setText(Centimetres(k.header));
  FooterMarginEd->setText(Centimetres(k.footer));
  if (withBox) {
    findChild<QLineEdit*>(QStringLiteral("TrWidthEd"))->setText(Centimetres(k.boxWidth));
    findChild<QLineEdit*>(QStringLiteral("TrHeightEd"))->setText(Centimetres(k.boxHeight));
  }
}

void TPageLayoutForm::ZoomChange()
{
  if (!ZoomTB) return;
  working_.zoom = ZoomTB->value() / 100.0;
  ZoomLbl->setText(QStringLiteral("Zoom: %1%").arg(ZoomTB->value()));
  Repaint();
}

// update only schedules a paint, so the several calls made while Execute loads the controls can
// merge into one painting.
void TPageLayoutForm::Repaint()
{
  PreviewPB->update();
}

// Gives the rectangle for the tracing in page pixels, the coordinates PaintPreview draws in. The
// report places its box at the top margin, the text printout asks TracingBoxCorner for one of nine
// places, and the others use the area inside the margins. Wide margins can make the result empty
// or negative, which is why PaintPreview tests its size before drawing the content.
QRectF TPageLayoutForm::ContentArea() const
{
  const TPageMetrics& p = metrics_;
  const TPageMargins& m = working_.margins;
  if (kind_ == TKind::Report) {
    const double w = m.boxWidth * p.resolutionX;
    const double l = m.left * p.resolutionX, r = p.pageWidth - m.right * p.resolutionX;
    // On a page 800 pixels wide at 100 per inch, margins of 0.5 inch give l = 50 and r = 750. A
    // box 4 inches wide then starts at 50, at 50 + (700 - 400) / 2 = 200, or at 350.
    const double x = working_.tracingPosition == 0   ? l
                     : working_.tracingPosition == 1 ? l + (r - l - w) / 2
                                                     : r - w;
    return QRectF(x, m.top * p.resolutionY, w, m.boxHeight * p.resolutionY);
  }
  if (kind_ == TKind::Text) {
    // TracingBoxCorner works in inches, so the page size is divided by the resolution going in and
    // the corner multiplied by it coming out.
    const TBoxCorner c = TracingBoxCorner(working_.tracingPosition, p.pageWidth / p.resolutionX,
                                          p.pageHeight / p.resolutionY, m);
    return QRectF(c.left * p.resolutionX, c.top * p.resolutionY, m.boxWidth * p.resolutionX,
                  m.boxHeight * p.resolutionY);
  }
  // Rounded just as PaintPreview rounds its margin lines, so the edges of the area fall on the
  // dotted lines.
  const QPointF topLeft(std::nearbyint(m.left * p.resolutionX),
                        std::nearbyint(m.top * p.resolutionY));
  const QPointF bottomRight(std::nearbyint(p.pageWidth - m.right * p.resolutionX),
                            std::nearbyint(p.pageHeight - m.bottom * p.resolutionY));
  return QRectF(topLeft, bottomRight);
}

// Undoes the preview's transformation, in which a device position is (page position + origin) *
// scale, and then the zoom. With scale 0.5, origin 20 and 254 pixels per inch, device x 100 is
// page pixel 180 and so 180 tenths of a millimetre; at zoom 0.5 that is 360 in the tracing's own
// units.
QPoint TPageLayoutForm::TextLPoint(const QPointF& device) const
{
  // The mapping of the preview as it is now sized, also before its first painting.
  const TPreviewMapping mapping = PreviewMapping(metrics_, PreviewPB->width(), PreviewPB->height());
  // A preview or zoom without size would mean dividing by zero; the point (0, 0) is returned
  // instead, so a drag then moves nothing.
  if (mapping.scale <= 0 || working_.zoom <= 0) return {};
  // Device pixels to page pixels to tenths of a millimetre of the tracing.
  const double x = (device.x() / mapping.scale - mapping.originX) / metrics_.resolutionX * 254;
  const double y = (device.y() / mapping.scale - mapping.originY) / metrics_.resolutionY * 254;
  return {int(std::lround(x / working_.zoom)), int(std::lround(y / working_.zoom))};
}

// pageOffset runs against the pointer: a move of 15 units to the right takes pageOffset[0] from 0
// to -15. The offset is not limited; a double click brings it back to 0.
void TPageLayoutForm::Drag(int32_t dx, int32_t dy)
{
  if (kind_ == TKind::View3D) return;
  working_.pageOffset[0] -= dx;
  working_.pageOffset[1] -= dy;
  Repaint();
}

// Draws in layers, so the order decides what stays visible: sheet and shadow, printable border and
// margins, header and footer bars, text bars, the tracing, and its frame last.
void TPageLayoutForm::PaintPreview(QPainter& painter, double width, double height)
{
  const TPageMetrics& p = metrics_;
  const TPageMargins& m = working_.margins;
  const TPreviewMapping mapping = PreviewMapping(p, width, height);
  painter.fillRect(QRectF(0, 0, width, height), palette().window());
  painter.save();
  // Scaling comes before translating, so the origin counts in page pixels and the drawing below
  // can use page pixels throughout. TextLPoint reverses exactly this order and must change along
  // with it.
  painter.scale(mapping.scale, mapping.scale);
  painter.translate(mapping.originX, mapping.originY);
  // The sheet and its shadow.
  painter.fillRect(QRectF(0, 0, p.pageWidth, p.pageHeight), Qt::white);
  // The shadow is a tenth of an inch wide, rounded down, and is shifted by the same amount so that
  // it shows along the right and bottom edges.
  const double s = std::floor(p.resolutionX / 10);
  painter.fillRect(QRectF(p.pageWidth, s, s, p.pageHeight), Qt::black);
  painter.fillRect(QRectF(s, p.pageHeight, p.pageWidth, s), Qt::black);
  // The printable border, red.
  painter.setPen(QPen(Qt::red, 0));
  // A pen of width 0 is drawn one device pixel wide whatever the scale, so the thin lines do not
  // vanish when a large sheet is shown small.
  painter.drawLine(QPointF(p.offsetX, 0), QPointF(p.offsetX, p.pageHeight));
  painter.drawLine(QPointF(0, p.offsetY), QPointF(p.pageWidth, p.offsetY));
  painter.drawLine(QPointF(0, p.pageHeight - p.unprintableBottom),
                   QPointF(p.pageWidth, p.pageHeight - p.unprintableBottom));
  painter.drawLine(QPointF(p.pageWidth - p.unprintableRight, 0),
                   QPointF(p.pageWidth - p.unprintableRight, p.pageHeight));
  // The margins, dotted grey.
  painter.setPen(QPen(QColor(128, 128, 128), 0, Qt::DotLine));
  const double l = std::nearbyint(m.left * p.resolutionX);
  const double r = std::nearbyint(p.pageWidth - m.right * p.resolutionX);
  const double t = std::nearbyint(m.top * p.resolutionY);
  const double b = std::nearbyint(p.pageHeight - m.bottom * p.resolutionY);
  painter.drawLine(QPointF(l, 0), QPointF(l, p.pageHeight));
  painter.drawLine(QPointF(r, 0), QPointF(r, p.pageHeight));
  painter.drawLine(QPointF(0, t), QPointF(p.pageWidth, t));
  painter.drawLine(QPointF(0, b), QPointF(p.pageWidth, b));
  // Header and footer bars.
  const TBarSpan header = HeadFootBar(HeaderPosCB->currentIndex(), p, m);
  // The positions come from the boxes and not from working_, whose position fields are filled only
  // after OK.
  const TBarSpan footer = HeadFootBar(FooterPosCB->currentIndex(), p, m);
  const QColor grey(128, 128, 128);
  // Each bar is 0.2 inch high. A header margin of 0.3 inch at 100 pixels per inch gives a bar from
  // 30 to 50; the footer's bar is measured the same way up from the bottom edge.
  painter.fillRect(QRectF(QPointF(header.from, std::nearbyint(m.header * p.resolutionY)),
                          QPointF(header.to, std::nearbyint((m.header + 0.2) * p.resolutionY))),
                   grey);
  painter.fillRect(
      QRectF(QPointF(footer.from, p.pageHeight - std::nearbyint((m.footer + 0.2) * p.resolutionY)),
             QPointF(footer.to, p.pageHeight - std::nearbyint(m.footer * p.resolutionY))),
      grey);

  const QRectF area = ContentArea();
  if (kind_ == TKind::Text) {
    // Grey bars stand for the lines of text, around the box unless it overlaps them.
    const double h = p.pageHeight / 50;
    double y = std::nearbyint(t + h), x0 = l, x1 = r, limit = b;
    if (working_.showTracing && !working_.overlap) {
      // Positions 0 to 8 run row by row, so the division gives 0 for top, 1 for middle and 2 for
      // bottom. Bars start below a top box, stop above a bottom box and run beside a box at the
      // middle left or right. Position 4, the centre, changes nothing, so the bars there run
      // behind the box.
      const int32_t row = working_.tracingPosition / 3;
      if (row == 0) y = std::nearbyint(area.bottom());
      if (row == 2) limit = std::nearbyint(area.top());
      if (working_.tracingPosition == 3) x0 = std::nearbyint(area.right());
      if (working_.tracingPosition == 5) x1 = std::nearbyint(area.left());
    }
    // The test comes at the end, so one bar is drawn even when the margins or the box leave no
    // room. Steps of about twice the bar height leave gaps as high as the bars.
    do {
      painter.fillRect(QRectF(x0, y, x1 - x0, std::nearbyint(h)), QColor(192, 192, 192));
      y += std::nearbyint(2 * h);
    } while (y + h < limit);
  }
  if (ReportPageShown()) {
    // Grey bars stand for the lines of the report's text.
    const double h = p.pageHeight / 50;
    double y = std::nearbyint(t + h);
    do {
      painter.fillRect(QRectF(l, y, r - l, std::nearbyint(h)), QColor(192, 192, 192));
      y += std::nearbyint(2 * h);
    } while (y + h < b);
  }
  // The content callback is optional, and the text printout calls it only while the dataset is
  // switched on. It receives a painter in page pixels, the area and working_, so it can apply
  // offset, zoom and options that are not yet confirmed.
  if (drawContent && (kind_ != TKind::Text || working_.showTracing) && !ReportPageShown() &&
      area.width() > 0 && area.height() > 0) {
    // The 2D and 3D display previews clip one screen pixel inside the area.
    const double inset = kind_ == TKind::Tracing || kind_ == TKind::View3D ? 1 / mapping.scale : 1;
    // Saving and restoring keeps the clip and whatever the callback sets on the painter away from
    // the frames drawn below. At scale 0.25 the inset of one screen pixel is 1 / 0.25 = 4 page
    // pixels.
    painter.save();
    painter.setClipRect(area.adjusted(inset, inset, -inset, -inset));
    drawContent(painter, area, working_);
    painter.restore();
  }
  // The report's frame follows its drawBox setting, while the blue frame of the text printout
  // appears whenever the dataset is printed, to show where the box lies even if it has no content.
  if (kind_ == TKind::Report && !ReportPageShown() && working_.drawBox) {
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
  }
  if (kind_ == TKind::Text && working_.showTracing) {
    painter.setPen(QPen(Qt::blue, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
  }
  painter.restore();
}

TTracPageOptDlg::TTracPageOptDlg(QWidget* owner)
    : TPageLayoutForm(TKind::Tracing, "TracPageOptDlg", "2D Display Printing Options", owner)
{
  // The cast relies on the base constructor giving the options page a QVBoxLayout, which it does
  // for this kind.
  auto* layout = static_cast<QVBoxLayout*>(OptionsPage->layout());
  DrawRotPt =
      Named(new QCheckBox(QStringLiteral("&Draw Rotation Point"), OptionsPage), "DrawRotPt");
  layout->addWidget(DrawRotPt);
  auto* group = Named(new QGroupBox(QStringLiteral("Pri&nt:"), OptionsPage), "PrintTracingRG");
  auto* groupLayout = new QVBoxLayout(group);
  CurrentOnlyRB = Named(new QRadioButton(QStringLiteral("Current Only"), group), "CurrentOnlyRB");
  AllDatasetsRB = Named(new QRadioButton(QStringLiteral("All Datasets"), group), "AllDatasetsRB");
  groupLayout->addWidget(CurrentOnlyRB);
  groupLayout->addWidget(AllDatasetsRB);
  layout->addWidget(group);
  layout->addStretch();
  PreviewPB->setToolTip(
      QStringLiteral("Drag with the mouse to reposition the dataset. Double-click to reset"));
  // The options go into working_ as they are clicked, so that the content callback already draws
  // with them while the dialog is open.
  connect(DrawRotPt, &QCheckBox::toggled, this, [this](bool on) {
    working_.rotationPoint = on;
    Repaint();
  });
  connect(AllDatasetsRB, &QRadioButton::toggled, this, [this](bool on) {
    working_.allTracings = on;
    Repaint();
  });
}

void TTracPageOptDlg::LoadOwn()
{
  DrawRotPt->setChecked(working_.rotationPoint);
  AllDatasetsRB->setChecked(working_.allTracings);
  // Checking this button is what clears All Datasets from an earlier showing, since the checked
  // button of the pair cannot be unchecked directly.
  CurrentOnlyRB->setChecked(!working_.allTracings);
}

void TTracPageOptDlg::StoreOwn()
{
  working_.rotationPoint = DrawRotPt->isChecked();
  working_.allTracings = AllDatasetsRB->isChecked();
}

TPageSetupDlg::TPageSetupDlg(QWidget* owner)
    : TPageLayoutForm(TKind::Text, "PageSetupDlg", "Text Analysis Options", owner)
{
  auto* layout = static_cast<QVBoxLayout*>(OptionsPage->layout());
  auto* dataset = Named(new QGroupBox(QStringLiteral("Dataset"), OptionsPage), "DatasetGB");
  auto* grid = new QGridLayout(dataset);
  ShowTracingCB = Named(new QCheckBox(QStringLiteral("Print Dataset"), dataset), "ShowTracingCB");
  grid->addWidget(ShowTracingCB, 0, 0, 1, 2);
  // MarginExit finds these two edits by their object names, so the names must not change on their
  // own.
  TrWidthEd = Named(new QLineEdit(dataset), "TrWidthEd");
  TrHeightEd = Named(new QLineEdit(dataset), "TrHeightEd");
  const auto label = [this, dataset](const char* caption, QWidget* buddy) {
    auto* l = new QLabel(QString::fromLatin1(caption), dataset);
    l->setBuddy(buddy);
    // Collected so that ShowTracingCBClick can grey the captions together with their controls.
    boxLabels_.push_back(l);
    return l;
  };
  grid->addWidget(label("&Width:", TrWidthEd), 1, 0);
  grid->addWidget(TrWidthEd, 1, 1);
  grid->addWidget(label("&Height:", TrHeightEd), 2, 0);
  grid->addWidget(TrHeightEd, 2, 1);
  TracingCB = Named(new QComboBox(dataset), "TracingCB");
  // The items go left, centre, right within top, middle, bottom, so the index is row * 3 + column.
  // PaintPreview divides by 3 to get the row, which makes this order part of the stored value.
  TracingCB->addItems({QStringLiteral("Top - Left"), QStringLiteral("Top - Centre"),
                       QStringLiteral("Top - Right"), QStringLiteral("Middle - Left"),
                       QStringLiteral("Middle - Centre"), QStringLiteral("Middle - Right"),
                       QStringLiteral("Bottom - Left"), QStringLiteral("Bottom - Centre"),
                       QStringLiteral("Bottom - Right")});
  grid->addWidget(label("Po&sition:", TracingCB), 3, 0);
  grid->addWidget(TracingCB, 3, 1);
  OverlapCB = Named(new QCheckBox(QStringLiteral("O&verlap Text"), dataset), "OverlapCB");
  grid->addWidget(OverlapCB, 4, 0, 1, 2);
  // Inserted at the front so that the group stands above the zoom row, which the base constructor
  // has already added.
  layout->insertWidget(0, dataset);
  auto* print = Named(new QGroupBox(QStringLiteral("Pri&nt:"), OptionsPage), "PrintTextRG");
  auto* printLayout = new QVBoxLayout(print);
  CurrentAnalysisRB =
      Named(new QRadioButton(QStringLiteral("Current Analysis"), print), "CurrentAnalysisRB");
  AllAnalysesRB = Named(new QRadioButton(QStringLiteral("All Analyses"), print), "AllAnalysesRB");
  printLayout->addWidget(CurrentAnalysisRB);
  printLayout->addWidget(AllAnalysesRB);
  layout->addWidget(print);
  UseDefaultStyleCB =
      Named(new QCheckBox(QStringLiteral("&Use Default Printing Style"), OptionsPage),
            "UseDefaultStyleCB");
  PrintGraphCB =
      Named(new QCheckBox(QStringLiteral("Print Text &Graph"), OptionsPage), "PrintGraphCB");
  PrintNormalValuesCB = Named(new QCheckBox(QStringLiteral("Print &Normal Values"), OptionsPage),
                              "PrintNormalValuesCB");
  layout->addWidget(UseDefaultStyleCB);
  layout->addWidget(PrintGraphCB);
  layout->addWidget(PrintNormalValuesCB);
  layout->addStretch();
  PreviewPB->setToolTip(
      QStringLiteral("Drag with the mouse to reposition the tracing. Double-click to reset"));
  for (QLineEdit* e : {TrWidthEd, TrHeightEd})
    connect(e, &QLineEdit::editingFinished, this, &TPageSetupDlg::MarginExit);
  connect(ShowTracingCB, &QCheckBox::toggled, this, &TPageSetupDlg::ShowTracingCBClick);
  connect(OverlapCB, &QCheckBox::toggled, this, [this](bool on) {
    working_.overlap = on;
    Repaint();
  });
  connect(TracingCB, &QComboBox::currentIndexChanged, this, [this](int index) {
    working_.tracingPosition = index;
    Repaint();
  });
}

// Switches the dataset on or off and enables or greys what has meaning only with it, the zoom
// included. Greyed controls keep their values, so switching the dataset on again brings back the
// earlier settings.
void TPageSetupDlg::ShowTracingCBClick()
{
  const bool on = ShowTracingCB->isChecked();
  working_.showTracing = on;
  for (QWidget* w : std::initializer_list<QWidget*>{TracingCB, TrWidthEd, TrHeightEd, OverlapCB})
    w->setEnabled(on);
  for (QLabel* l : boxLabels_) l->setEnabled(on);
  if (ZoomTB) ZoomTB->setEnabled(on);
  if (ZoomLbl) ZoomLbl->setEnabled(on);
  Repaint();
}

void TPageSetupDlg::LoadOwn()
{
  TrWidthEd->setText(Centimetres(working_.margins.boxWidth));
  TrHeightEd->setText(Centimetres(working_.margins.boxHeight));
  TracingCB->setCurrentIndex(std::clamp(working_.tracingPosition, 0, 8));
  OverlapCB->setChecked(working_.overlap);
  ShowTracingCB->setChecked(working_.showTracing);
  AllAnalysesRB->setChecked(working_.allAnalyses);
  CurrentAnalysisRB->setChecked(!working_.allAnalyses);
  UseDefaultStyleCB->setChecked(working_.useDefaultStyle);
  // textFormat packs two options: 2 is the graph and 1 the normal values, so 3 means both.
  PrintGraphCB->setChecked(working_.textFormat & 2);
  PrintNormalValuesCB->setChecked(working_.textFormat & 1);
  // Called directly because setting the box to the state it already has emits no signal, and the
  // controls would not be enabled or greyed to match.
  ShowTracingCBClick();
}

void TPageSetupDlg::StoreOwn()
{
  working_.tracingPosition = TracingCB->currentIndex();
  working_.overlap = OverlapCB->isChecked();
  working_.showTracing = ShowTracingCB->isChecked();
  working_.allAnalyses = AllAnalysesRB->isChecked();
  working_.useDefaultStyle = UseDefaultStyleCB->isChecked();
  int32_t format = working_.textFormat;
  // The bits are changed one after the other, each step leaving the other option's bit alone. From
  // 3 with normal values unchecked and the graph checked: 3 & 2 = 2, then 2 | 2 = 2, the graph
  // alone.
  format = PrintNormalValuesCB->isChecked() ? (format | 1) : (format & 2);
  format = PrintGraphCB->isChecked() ? (format | 2) : (format & 1);
  working_.textFormat = format;
}

// The View3D kind does all the work here: it leaves the dialog with the page tab alone and makes
// the preview refuse drags.
TPrint3DOptForm::TPrint3DOptForm(QWidget* owner)
    : TPageLayoutForm(TKind::View3D, "Print3DOptForm", "3D Display Printing Options", owner)
{}
