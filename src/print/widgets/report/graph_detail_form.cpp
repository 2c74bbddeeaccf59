/*
 * Draws the extended report's pages into an off-screen image for the preview, and draws the same
 * report or one section as SVG, PDF or bitmap. MyUpdate fetches the datasets and builds the table
 * from them; each drawing pass then runs PrepareContents to reset the shared drawing state, and
 * FillContents to run the section drawer, which opens pages through AdvancePage. Preview and
 * pictures share that state, with the scale and the section code telling the two uses apart. The
 * preview is redrawn in full on every scroll, resize or zoom change, and the paint event merely
 * copies the finished image. The callbacks are tested before use, so each may be left unset.
 */
#include "print/widgets/report/graph_detail_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/replacing_write.h"
#include "framework/widgets/task_message.h"

// The paint box of the preview: shows the form's picture, hands on the double-click and
// the wheel.
class TGraphDetailForm::TDisplay : public QWidget {
public:
  explicit TDisplay(TGraphDetailForm& form) : QWidget(&form), form_(form) {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    // Normally resizeEvent has already redrawn at the new size; this catches a paint that arrives
    // while the image still has another size.
    if (form_.shown_.size() != size()) form_.GrDisplayDraw();
    QPainter painter(this);
    painter.drawImage(0, 0, form_.shown_);
  }
  void resizeEvent(QResizeEvent*) override { form_.GrDisplayDraw(); }
  void mouseDoubleClickEvent(QMouseEvent*) override { form_.ToggleView(); }
  void wheelEvent(QWheelEvent* event) override
  {
    form_.WheelTurned(event->angleDelta().y());
    event->accept();
  }

private:
  TGraphDetailForm& form_;
};

// Keeps a reference to the layout, not a copy: the caller's settings must outlive the form, and a
// choice in the View menu changes them directly.
TGraphDetailForm::TGraphDetailForm(QWidget* owner, TExtAnalysisSettings& layout)
    : TBaseForm(owner), layout_(layout)
{
  setObjectName(QStringLiteral("GraphDetailForm"));
  setWindowTitle(QStringLiteral("Extended Report"));
  setWindowFlag(Qt::Window);
  resize(600, 640);

  MainMenu = Named(new QMenuBar(this), "MainMenu");
  ActionPrint = MakeAction(this, "ActionPrint", "&Print");
  ActionSaveMetafile = MakeAction(this, "ActionSaveMetafile", "&Save as Metafile...");
  ActionExit = MakeAction(this, "ActionExit", "&Close");
  ActionCopy = MakeAction(this, "ActionCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
  const std::array<const char*, 5> sectionNames{"ActionCopyHeaders", "ActionCopyTracing",
                                                "ActionCopyMeasurements", "ActionCopyVarGraph",
                                                "ActionCopyDatasetGraph"};
  const std::array<const char*, 5> sectionCaptions{"Headers", "Tracing", "Measurements",
                                                   "Variable Graph", "Dataset Graph"};
  for (size_t i = 0; i < 5; ++i)
    CopySectionActions[i] = MakeAction(this, sectionNames[i], sectionCaptions[i]);
  ActionViewCurrent = MakeAction(this, "ActionViewCurrent", "&Current Radiograph", {}, true);
  ActionView4 =
      MakeAction(this, "ActionView4", "&First 4 radiographs of current patient", {}, true);
  ActionViewCur3 = MakeAction(this, "ActionViewCur3",
                              "C&urrent patient and other patients (up to 4)", {}, true);
  ActionViewRefresh = MakeAction(this, "ActionViewRefresh", "&Refresh");
  ActionViewWholePage = MakeAction(this, "ActionViewWholePage", "Whole &Page", {}, true);
  ActionViewPageWidth = MakeAction(this, "ActionViewPageWidth", "Page &Width", {}, true);
  ActionOptions = MakeAction(this, "ActionOptions", "&Options...");
  // An action group is exclusive by default, so checking one dataset choice unchecks the other
  // two; the zoom pair below works the same way.
  auto* datasetsGroup = new QActionGroup(this);
  for (QAction* a : {ActionViewCurrent, ActionView4, ActionViewCur3}) datasetsGroup->addAction(a);
  auto* zoomGroup = new QActionGroup(this);
  for (QAction* a : {ActionViewWholePage, ActionViewPageWidth}) zoomGroup->addAction(a);

  menuStyle_ = std::make_unique<TMenuStyle>();
  QMenu* file = Named(MainMenu->addMenu(QStringLiteral("&File")), "File1");
  file->addActions({ActionPrint, ActionSaveMetafile});
  file->addSeparator();
  file->addAction(ActionExit);
  QMenu* edit = Named(MainMenu->addMenu(QStringLiteral("&Edit")), "Edit1");
  edit->addAction(ActionCopy);
  QMenu* copySection = Named(edit->addMenu(QStringLiteral("Copy Section")), "CopySection1");
  for (QAction* a : CopySectionActions) copySection->addAction(a);
  QMenu* view = Named(MainMenu->addMenu(QStringLiteral("&View")), "View1");
  view->addActions({ActionViewCurrent, ActionView4, ActionViewCur3});
  view->addSeparator();
  view->addAction(ActionViewRefresh);
  view->addSeparator();
  view->addActions({ActionViewWholePage, ActionViewPageWidth});
  view->addSeparator();
  view->addAction(ActionOptions);
  for (QMenu* m : {file, edit, copySection, view}) {
    // QWidget::setStyle takes no ownership, so the form holds the style in menuStyle_ for as long
    // as the menus use it.
    m->setStyle(menuStyle_.get());
    // The check marks are brought up to date just before a menu opens, so code that changes the
    // zoom or the view option, such as ToggleView, need not touch the actions.
    connect(m, &QMenu::aboutToShow, this, &TGraphDetailForm::UpdateActionsMenus);
  }

  GrDisplay = Named(new TDisplay(*this), "GrDisplay");
  // Tells Qt that the widget paints all its pixels, so no background is erased first; the image
  // covers the whole widget.
  GrDisplay->setAttribute(Qt::WA_OpaquePaintEvent);
  ScrollBar1 = Named(new QScrollBar(Qt::Vertical, this), "ScrollBar1");
  auto* panel = new QHBoxLayout;
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  panel->addWidget(GrDisplay, 1);
  panel->addWidget(ScrollBar1);
  auto* layoutBox = new QVBoxLayout(this);
  layoutBox->setContentsMargins(0, 0, 0, 0);
  layoutBox->setSpacing(0);
  layoutBox->setMenuBar(MainMenu);
  layoutBox->addLayout(panel, 1);

  SaveDialog = Named(new QFileDialog(this, QStringLiteral("Save as Metafile")), "SaveDialog");
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog->setNameFilters(
      {QStringLiteral("SVG picture (*.svg)"), QStringLiteral("PDF document (*.pdf)")});
  SaveDialog->setDefaultSuffix(QStringLiteral("svg"));

  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { GrDisplayDraw(); });
  // The callback is looked up when the action fires, not now, because the owner can assign it only
  // after construction.
  connect(ActionPrint, &QAction::triggered, this, [this] {
    if (printReport) printReport();
  });
  connect(ActionSaveMetafile, &QAction::triggered, this,
          [this] { ActionSaveCopyMetafileExecute(0, false); });
  connect(ActionExit, &QAction::triggered, this, &QWidget::close);
  connect(ActionCopy, &QAction::triggered, this, [this] { ActionSaveCopyMetafileExecute(0, true); });
  // Section codes run from 1 because 0 means the whole report: code 3 belongs to action index 2,
  // Measurements.
  for (int32_t code = 1; code <= 5; ++code)
    connect(CopySectionActions[size_t(code - 1)], &QAction::triggered, this,
            [this, code] { ActionSaveCopyMetafileExecute(code, true); });
  const std::array<QAction*, 3> viewActions{ActionViewCurrent, ActionView4, ActionViewCur3};
  // The position in the array is the stored view option, so its order must agree with the tests in
  // UpdateActionsMenus.
  for (int32_t option = 0; option < 3; ++option)
    connect(viewActions[size_t(option)], &QAction::triggered, this, [this, option] {
      layout_.viewOption = option;
      MyUpdate();
    });
  connect(ActionViewRefresh, &QAction::triggered, this, &TGraphDetailForm::MyUpdate);
  connect(ActionViewWholePage, &QAction::triggered, this, [this] {
    pageWidthView_ = false;
    GrDisplayDraw();
  });
  connect(ActionViewPageWidth, &QAction::triggered, this, [this] {
    pageWidthView_ = true;
    GrDisplayDraw();
  });
  connect(ActionOptions, &QAction::triggered, this, [this] {
    if (showOptions && showOptions()) MyUpdate();
  });
  AddHelpKey(this, HelpContext);
  UpdateActionsMenus();
}

// Defined here rather than in the header because TMenuStyle is only forward declared there, and
// unique_ptr needs the complete type to delete it.
TGraphDetailForm::~TGraphDetailForm() = default;

// Redraws from the datasets already held; fetching them is left to MyUpdate.
void TGraphDetailForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  GrDisplayDraw();
}

void TGraphDetailForm::closeEvent(QCloseEvent* event)
{
  TBaseForm::closeEvent(event);
  // The base class may refuse the close, and then the report must stay. After an accepted close
  // the preview has no pages until MyUpdate runs again with the window visible.
  if (event->isAccepted()) {
    data_.clear();
    report_ = {};
  }
}

// setChecked does not emit triggered, the signal the handlers are connected to, so syncing the
// marks here starts no recomputation.
void TGraphDetailForm::UpdateActionsMenus()
{
  ActionViewCurrent->setChecked(layout_.viewOption == 0);
  ActionView4->setChecked(layout_.viewOption == 1);
  ActionViewCur3->setChecked(layout_.viewOption == 2);
  ActionViewPageWidth->setChecked(pageWidthView_);
  ActionViewWholePage->setChecked(!pageWidthView_);
}

void TGraphDetailForm::MyUpdate()
{
  if (!isVisible()) return;
  report_ = chooseDatasets ? chooseDatasets(layout_.viewOption) : TExtReportDatasets{};
  // The table is derived from report_, so the two must be replaced together and in this order.
  data_ = GetExtAnalData(report_);
  GrDisplayDraw();
}

// Must run before every pass: it puts the page count back to 0 and the vertical position at the
// top margin, which the previous pass left elsewhere. With no sheet or textStyles callback the
// last values stay in force, at first the defaults of TExtSheet.
void TGraphDetailForm::PrepareContents()
{
  if (sheet) sheet_ = sheet(layout_.pageOrientation);
  if (textStyles) styles_ = textStyles();
  TExtAnalInfo& a = info_.aInfo;
  a.xr = sheet_.xr;
  a.yr = sheet_.yr;
  a.pageWidth = sheet_.width;
  a.pageHeight = sheet_.height;
  a.gdMrg = ExtPageMargins(layout_.pageMargins, a.xr, a.yr, a.pageWidth, a.pageHeight);
  a.aXRay = report_.datasets;
  a.currentY = a.gdMrg[1];
  a.numPages = 0;
  info_.advancePageProc = [this](TExtAnalInfo& info) { AdvancePage(info); };
}

void TGraphDetailForm::FillContents(QPainter& painter, const TExtReportDrawer& drawer)
{
  // With no datasets nothing is drawn and the page count stays 0, so the preview shows its bare
  // background.
  if (report_.count == 0) return;
  info_.aInfo.theCanvas = &painter;
  // Taken before the first page opens, because AdvancePage replaces the painter's transform and
  // must build on the one the caller set, such as the reduction for the clipboard bitmap.
  pageBase_ = painter.transform();
  if (copySection_ >= 1 && copySection_ <= 5) {
    // A single section is drawn without ReportPass, so its one page is counted here first.
    AdvancePage(info_.aInfo);
    drawer.DrawSection(info_, copySection_);
  } else {
    drawer.ReportPass(info_);
  }
  // The painter belongs to the caller and ends soon after, so no pointer to it is kept.
  info_.aInfo.theCanvas = nullptr;
}

// Opens the next page: moves the origin to its top left corner, paints the sheet with its shadow
// and adds the head and foot. It can be called by the drawer in the middle of a section, so font,
// pen and brush are put back at the end, while the new transform and vertical position stay for
// what follows.
void TGraphDetailForm::AdvancePage(TExtAnalInfo& info)
{
  ++info.numPages;
  // A copied section has no sheet, head or foot and keeps the painter's own transform, so only the
  // count changes.
  if (copySection_ != 0) return;
  QPainter& p = *info.theCanvas;
  const QFont font = p.font();
  const QPen pen = p.pen();
  const QBrush brush = p.brush();
  info.currentY = info.gdMrg[1];
  // Pages lie a quarter inch apart. With a height of 3508 and 300 pixels per inch, page 2 starts
  // 3508 + 75 = 3583 page pixels below page 1, less the scrolled distance.
  const double dy = info.py + (info.numPages - 1) * (info.pageHeight + info.yr / 4) - scrollShift_;
  // Qt applies the left factor first: page pixels are scaled and shifted, then mapped by the
  // device's own transform.
  p.setTransform(QTransform(scale_, 0, 0, scale_, info.px * scale_, dy * scale_) * pageBase_);
  // A pen of width 0 is cosmetic: the outline stays one device pixel wide at any scale.
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::white);
  p.drawRect(QRect(0, 0, info.pageWidth, info.pageHeight));
  // The shadow is a tenth of an inch, 30 pixels at 300 per inch, and so fits in the 75 pixel gap
  // between pages.
  const int32_t s = info.xr / 10;
  const QColor shadow = palette().color(QPalette::Dark);
  p.setPen(Qt::NoPen);
  p.setBrush(shadow);
  p.drawRect(QRect(info.pageWidth, s, s, info.pageHeight));
  p.drawRect(QRect(s, info.pageHeight, info.pageWidth, s));
  TExtReportDrawer(layout_, styles_, data_, drawTracing).DrawPageHeadFoot(info);
  p.setFont(font);
  p.setPen(pen);
  p.setBrush(brush);
}

// Redraws the whole preview image. The mapping needs the sheet from PrepareContents, and the
// scroll range needs the page count that FillContents leaves, so the steps cannot change places.
void TGraphDetailForm::GrDisplayDraw()
{
  const QSize size = GrDisplay->size();
  // At least 1 by 1, since a QImage with an empty size is null and cannot be painted on.
  shown_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  shown_.fill(palette().color(QPalette::Button));
  PrepareContents();
  const TExtPreviewMapping mapping =
      ExtPreviewMapping(pageWidthView_, sheet_.width, sheet_.height, sheet_.xr, sheet_.yr,
                        shown_.width(), shown_.height());
  scale_ = mapping.scale;
  info_.aInfo.px = mapping.px;
  info_.aInfo.py = mapping.py;
  // The scroll bar counts hundredths of a sheet height: value 50 on a sheet of 3508 shifts the
  // strip by 1754 page pixels.
  scrollShift_ = ExtRound(ScrollBar1->value() * double(sheet_.height) / 100);
  {
    QPainter painter(&shown_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const TExtReportDrawer drawer(layout_, styles_, data_, drawTracing);
    FillContents(painter, drawer);
  }
  const TExtScrollRange range = ExtScrollRange(info_.aInfo.numPages, sheet_.height, sheet_.yr,
                                               mapping.py, shown_.height() / scale_);
  // A new range can clamp the value and emit valueChanged, which would call this method again from
  // within itself.
  const QSignalBlocker block(ScrollBar1);
  ScrollBar1->setRange(0, range.maximum);
  ScrollBar1->setPageStep(range.large);
  ScrollBar1->setSingleStep(range.small);
  GrDisplay->update();
}

// Only the sign of the turn counts; each event moves two single steps. setValue keeps to the range
// and, if the value changes, its signal causes the redraw.
void TGraphDetailForm::WheelTurned(int delta)
{
  const int step = 2 * ScrollBar1->singleStep();
  ScrollBar1->setValue(ScrollBar1->value() + (delta < 0 ? step : -step));
}

void TGraphDetailForm::ToggleView()
{
  pageWidthView_ = !pageWidthView_;
  GrDisplayDraw();
}

// Draws from the datasets and table of the last MyUpdate. Scale 1 makes one page pixel one painter
// unit, so the caller must size its device in page pixels or scale the painter beforehand. The
// section code has to return to 0, or the next preview would draw that section alone.
void TGraphDetailForm::DrawPicture(QPainter& painter, int32_t code)
{
  PrepareContents();
  const double savedScale = scale_;
  scale_ = 1;
  info_.aInfo.px = info_.aInfo.py = 0;
  copySection_ = code;
  const TExtReportDrawer drawer(layout_, styles_, data_, drawTracing);
  FillContents(painter, drawer);
  copySection_ = 0;
  scale_ = savedScale;
}

bool TGraphDetailForm::SavePicture(const std::string& fileName, int32_t code)
{
  const QString name = QString::fromStdString(fileName);
  // The suffix of the name decides the format, in upper or lower case: "Report.PDF" gives a PDF,
  // any other suffix an SVG.
  const bool pdf = QFileInfo(name).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
  // The device must have its size before painting begins, which is earlier than the
  // PrepareContents call inside DrawPicture.
  if (sheet) sheet_ = sheet(layout_.pageOrientation);
  QByteArray bytes;
  // The picture is built in memory first, so the target is not touched when drawing fails.
  QBuffer file(&bytes);
  bool drawn = false;
  if (file.open(QIODevice::WriteOnly)) {
    QPainter painter;
    if (pdf) {
      QPdfWriter writer(&file);
      // With the resolution equal to the sheet's, painter units are page pixels; the page size is
      // given in inches, 2480 / 300 = 8.27 for the default width.
      writer.setResolution(sheet_.xr);
      writer.setPageSize(QPageSize(QSizeF(double(sheet_.width) / sheet_.xr,
                                          double(sheet_.height) / sheet_.yr),
                                   QPageSize::Inch));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      writer.setTitle(QStringLiteral("Morvane Extended Analysis"));
      if (painter.begin(&writer)) {
        DrawPicture(painter, code);
        // Ending the painter completes the document, so it must happen before the bytes are used.
        drawn = painter.end();
      }
    } else {
      QSvgGenerator generator;
      generator.setOutputDevice(&file);
      generator.setResolution(sheet_.xr);
      generator.setSize(QSize(sheet_.width, sheet_.height));
      generator.setViewBox(QRect(0, 0, sheet_.width, sheet_.height));
      generator.setTitle(QStringLiteral("Morvane Extended Analysis"));
      if (painter.begin(&generator)) {
        DrawPicture(painter, code);
        drawn = painter.end();
      }
    }
  }
  file.close();
  const QString reason =
      drawn ? WriteReplacing(name, bytes) : QStringLiteral("The picture could not be drawn.");
  if (reason.isEmpty()) return true;
  ShowTaskMessage(this, QStringLiteral("The picture could not be written"),
                  name + QStringLiteral(": ") + reason, tdiError, tcbClose, tcbClose);
  return false;
}

void TGraphDetailForm::CopyPicture(int32_t code)
{
  if (sheet) sheet_ = sheet(layout_.pageOrientation);
  QByteArray svg;
  {
    // The inner block ends the painter and then destroys the generator and buffer, in reverse
    // order of declaration, so svg is complete when it is handed to the clipboard.
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(sheet_.xr);
    generator.setSize(QSize(sheet_.width, sheet_.height));
    generator.setViewBox(QRect(0, 0, sheet_.width, sheet_.height));
    QPainter painter(&generator);
    DrawPicture(painter, code);
  }
  // The bitmap form at 150 pixels per inch.
  const double s = 150.0 / sheet_.xr;
  // At 300 pixels per inch s is 0.5, so a sheet of 2480 by 3508 becomes 1240 by 1754; the lower
  // bound of 1 keeps the image from being null.
  QImage image(std::max(1, ExtRound(sheet_.width * s)), std::max(1, ExtRound(sheet_.height * s)),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // FillContents records this scale as the base transform, so it also holds for pages opened by
    // AdvancePage.
    painter.scale(s, s);
    DrawPicture(painter, code);
  }
  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/svg+xml"), svg);
  data->setImageData(image);
  // The clipboard takes ownership of the data object.
  QApplication::clipboard()->setMimeData(data);
}

void TGraphDetailForm::ActionSaveCopyMetafileExecute(int32_t code, bool copy)
{
  if (copy) return CopyPicture(code);
  // A cancelled dialog or an empty selection ends the command with nothing written.
  if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
  SavePicture(SaveDialog->selectedFiles().first().toStdString(), code);
}
