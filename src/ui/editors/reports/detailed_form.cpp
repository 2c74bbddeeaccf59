/*
 * Shows the text analysis of a radiograph as an editable rich text under a column header, and
 * saves or prints it. MyUpdate builds the report for the chosen columns and replaces the text;
 * ApplyTabs then turns the header's section widths into tab stops, which keeps text and header
 * aligned. Report styles and the stored layout are in points, the widgets in pixels, and
 * PointsPerPixel converts between them. Saving and printing work from the text as it stands in the
 * editor, including the user's changes. Hidden columns keep their widths in an array common to all
 * these windows.
 */
#include "ui/editors/reports/detailed_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "document/tracing/radiograph.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/replacing_write.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/task_message.h"
#include "ui/editors/reports/text_report.h"

namespace {

// Must agree with the number of header labels and with the five-element arrays of tabs and widths.
constexpr int kSections = 5;
// Header section numbers counted from 0: 1 is "Graph", 3 and 4 are "Mean" and "St. Dev.".
const std::vector<int> kGraphColumns{1};
const std::vector<int> kNormalColumns{3, 4};

// The pixel widths of collapsed columns, shared by every text analysis window.
std::array<int, kSections> RememberedWidths{};

Qt::Alignment QtAlignment(uint8_t alignment)
{
  // The report's codes are 1 for right and 2 for centre; other values fall back to left.
  return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

QColor QtColor(uint32_t bgr)
{
  // Red is in the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

uint32_t BgrColor(const QColor& c)
{
  // The inverse of QtColor, so a colour that came from the report is saved with the same value.
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
         static_cast<uint32_t>(c.blue()) << 16;
}

}  // namespace

TDetailedForm::TDetailedForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("DetailedForm"));
  setWindowTitle(QStringLiteral("Detailed Analysis"));
  AddHelpKey(this, HelpContext);
  setWindowFlag(Qt::Window);
  resize(640, 420);

  MainMenu = Named(new QMenuBar(this), "MainMenu");
  ActionUpdate = MakeAction(this, "ActionUpdate", "&Update");
  ActionSave = MakeAction(this, "ActionSave", "&Save...", QKeySequence(Qt::CTRL | Qt::Key_S));
  ActionPrint = MakeAction(this, "ActionPrint", "&Print...");
  ActionClose = MakeAction(this, "ActionClose", "&Close");
  ActionUndo = MakeAction(this, "ActionUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
  ActionCut = MakeAction(this, "ActionCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
  ActionCopy = MakeAction(this, "ActionCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
  ActionPaste = MakeAction(this, "ActionPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
  ActionDelete =
      MakeAction(this, "ActionDelete", "&Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete));
  ActionSelectAll = MakeAction(this, "ActionSelectAll", "Select &All");
  ActionShowNormal = MakeAction(this, "ActionShowNormal", "Show &Normal Values", {}, true);
  ActionShowGraph = MakeAction(this, "ActionShowGraph", "Show &Graph", {}, true);
  ActionWordWrap = MakeAction(this, "ActionWordWrap", "&Word Wrap", {}, true);
  ActionSaveLayout = MakeAction(this, "ActionSaveLayout", "&Save Layout");
  // Limits these keys to the time when the focus is in the action's parent widget or one of its
  // children, so other windows keep their own editing keys.
  for (QAction* a : {ActionUndo, ActionCut, ActionCopy, ActionPaste, ActionDelete, ActionSelectAll})
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

  // Setting a style on a widget does not pass on its ownership, so the form holds it for the
  // menus.
  menuStyle_ = std::make_unique<TMenuStyle>();
  QMenu* file = Named(MainMenu->addMenu(QStringLiteral("&File")), "File1");
  file->addActions({ActionUpdate, ActionSave, ActionPrint});
  file->addSeparator();
  file->addAction(ActionClose);
  QMenu* edit = Named(MainMenu->addMenu(QStringLiteral("&Edit")), "Edit1");
  edit->addActions({ActionUndo});
  edit->addSeparator();
  edit->addActions({ActionCut, ActionCopy, ActionPaste, ActionDelete});
  edit->addSeparator();
  edit->addAction(ActionSelectAll);
  QMenu* options = Named(MainMenu->addMenu(QStringLiteral("&Options")), "Options1");
  options->addActions({ActionShowNormal, ActionShowGraph, ActionWordWrap});
  options->addSeparator();
  options->addAction(ActionSaveLayout);
  for (QMenu* m : {file, edit, options}) {
    m->setStyle(menuStyle_.get());
    // The enabled states depend on selection, clipboard and undo history, so they are worked out
    // afresh as a menu opens.
    connect(m, &QMenu::aboutToShow, this, &TDetailedForm::UpdateActionsMenus);
  }

  // The model has no rows; it only supplies the labels for a header used without a table.
  headerModel_ = new QStandardItemModel(0, kSections, this);
  headerModel_->setHorizontalHeaderLabels({QStringLiteral("Measurement"), QStringLiteral("Graph"),
                                           QStringLiteral("Value"), QStringLiteral("Mean"),
                                           QStringLiteral("St. Dev.")});
  HeaderControl1 = Named(new QHeaderView(Qt::Horizontal, this), "HeaderControl1");
  HeaderControl1->setModel(headerModel_);
  // Lets ShowColumns collapse a section to width 0; a larger minimum would leave a strip of the
  // hidden column.
  HeaderControl1->setMinimumSectionSize(0);
  // A stretched last section would follow the window's width instead of the column's own, and the
  // tab stops and saved layout are computed from these widths.
  HeaderControl1->setStretchLastSection(false);
  HeaderControl1->setSectionsClickable(false);
  HeaderControl1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  RichEdit1 = Named(new QTextEdit(this), "RichEdit1");
  RichEdit1->setFrameShape(QFrame::NoFrame);
  RichEdit1->setAcceptRichText(true);
  RichEdit1->setTabChangesFocus(false);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu);
  layout->addWidget(HeaderControl1);
  layout->addWidget(RichEdit1, 1);

  SaveDialog = Named(new QFileDialog(this, QStringLiteral("Save Analysis")), "SaveDialog");
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog->setNameFilters({QStringLiteral("RichText Format files (*.rtf)"),
                              QStringLiteral("Text files (*.txt)"),
                              QStringLiteral("All files (*)")});
  SaveDialog->setDefaultSuffix(QStringLiteral("rtf"));
  // SaveToFile chooses the format by the file's suffix, so the default suffix has to follow the
  // filter. "All files" falls into the rtf branch.
  connect(SaveDialog, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    if (filter.contains(QLatin1String("*.txt")))
      SaveDialog->setDefaultSuffix(QStringLiteral("txt"));
    else
      SaveDialog->setDefaultSuffix(QStringLiteral("rtf"));
  });

  // Held as a replaceable function; returning false means that printing was cancelled.
  ChoosePrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };

  connect(ActionUpdate, &QAction::triggered, this, &TDetailedForm::MyUpdate);
  connect(ActionSave, &QAction::triggered, this, &TDetailedForm::SaveClicked);
  connect(ActionPrint, &QAction::triggered, this, &TDetailedForm::PrintClicked);
  connect(ActionClose, &QAction::triggered, this, &QWidget::close);
  connect(ActionUndo, &QAction::triggered, RichEdit1, &QTextEdit::undo);
  connect(ActionCut, &QAction::triggered, RichEdit1, &QTextEdit::cut);
  connect(ActionCopy, &QAction::triggered, RichEdit1, &QTextEdit::copy);
  connect(ActionPaste, &QAction::triggered, RichEdit1, &QTextEdit::paste);
  connect(ActionDelete, &QAction::triggered, this,
          [this] { RichEdit1->textCursor().removeSelectedText(); });
  connect(ActionSelectAll, &QAction::triggered, RichEdit1, &QTextEdit::selectAll);
  connect(ActionShowNormal, &QAction::triggered, this, [this](bool on) {
    // The columns change first, because the rebuilt text gets its tab stops from the header.
    ShowColumns(kNormalColumns, on);
    MyUpdate();
  });
  connect(ActionShowGraph, &QAction::triggered, this, [this](bool on) {
    ShowColumns(kGraphColumns, on);
    MyUpdate();
  });
  connect(ActionWordWrap, &QAction::triggered, this, [this](bool on) {
    RichEdit1->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  });
  connect(ActionSaveLayout, &QAction::triggered, this, &TDetailedForm::SaveLayoutClicked);
  // Dragging a header border moves the tab stops along with it.
  connect(HeaderControl1, &QHeaderView::sectionResized, this, [this] { ApplyTabs(); });
}

TDetailedForm::~TDetailedForm() = default;

void TDetailedForm::FormCreate()
{
  TBaseForm::FormCreate();
  // Stored widths are in points: at 96 dpi a width of 90 becomes 120 pixels. They must be set
  // before columns are hidden below, since hiding remembers the width found at that moment.
  const TReportLayout layout = TextReportSettings().Layout();
  for (int i = 0; i < kSections; ++i)
    HeaderControl1->resizeSection(
        i,
        static_cast<int>(std::nearbyint(layout.widths[static_cast<size_t>(i)] / PointsPerPixel())));
  // Bit 1 stands for the normal values and bit 2 for the graph. Checking an action from code does
  // not send triggered, so the columns are hidden explicitly further down.
  ActionShowNormal->setChecked(layout.flags & 1);
  ActionShowGraph->setChecked(layout.flags & 2);
  ActionWordWrap->setChecked(layout.wordWrap);
  RichEdit1->setLineWrapMode(layout.wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  if (!(layout.flags & 1)) ShowColumns(kNormalColumns, false);
  if (!(layout.flags & 2)) ShowColumns(kGraphColumns, false);
}

double TDetailedForm::PointsPerPixel() const
{
  // A point is 1/72 inch, so 96 dpi gives 0.75 points per pixel.
  return 72.0 / logicalDpiX();
}

// Returns the right edges of the sections in points. Widths of 120, 80 and 60 pixels at 96 dpi
// begin the result with 90, 150 and 195. The running sum is rounded, not the single widths, so
// rounding errors do not add up; a collapsed section repeats the edge before it.
std::array<int, 5> TDetailedForm::CalcTabs() const
{
  std::array<int, 5> tabs{};
  int edge = 0;
  for (int i = 0; i < kSections; ++i) {
    edge += HeaderControl1->sectionSize(i);
    tabs[static_cast<size_t>(i)] = static_cast<int>(std::nearbyint(edge * PointsPerPixel()));
  }
  return tabs;
}

// Collapses or restores sections. The Fixed resize mode stops the user from dragging a hidden
// column open and is also the mark by which SaveLayoutClicked recognises it. Hide only a section
// that is showing: hiding it twice would remember width 0.
void TDetailedForm::ShowColumns(const std::vector<int>& sections, bool show)
{
  for (int i : sections) {
    if (show) {
      HeaderControl1->setSectionResizeMode(i, QHeaderView::Interactive);
      HeaderControl1->resizeSection(i, RememberedWidths[static_cast<size_t>(i)]);
    } else {
      // Has to come before the resize, which destroys the width.
      RememberedWidths[static_cast<size_t>(i)] = HeaderControl1->sectionSize(i);
      HeaderControl1->resizeSection(i, 0);
      HeaderControl1->setSectionResizeMode(i, QHeaderView::Fixed);
    }
  }
  ApplyTabs();
}

void TDetailedForm::ApplyTabs()
{
  // Stops a nested call from starting a second pass over the document while the first is changing
  // it.
  if (updatingTabs_) return;
  updatingTabs_ = true;
  const std::array<int, 5> tabs = CalcTabs();
  QList<QTextOption::Tab> positions;
  // The text document wants pixels, so the rounded points are converted back.
  for (int t : tabs) positions << QTextOption::Tab(t / PointsPerPixel(), QTextOption::LeftTab);
  // A sixth stop lies 1000 points beyond the last column: with a last edge at 300 points it stands
  // at 1300.
  positions << QTextOption::Tab((tabs[4] + 1000) / PointsPerPixel(), QTextOption::LeftTab);
  QTextDocument* document = RichEdit1->document();
  // Unchanged tabs leave the text (and its undo steps) alone.
  if (document->isEmpty() || document->begin().blockFormat().tabPositions() == positions) {
    updatingTabs_ = false;
    return;
  }
  RichEdit1->setUpdatesEnabled(false);
  QTextCursor all(document);
  all.select(QTextCursor::Document);
  // Only the tab positions are set in this format, so merging leaves the alignment and indents of
  // the paragraphs as MyUpdate made them.
  QTextBlockFormat format;
  format.setTabPositions(positions);
  all.mergeBlockFormat(format);
  RichEdit1->setUpdatesEnabled(true);
  updatingTabs_ = false;
}

// Replaces the whole text, including anything typed by the user, with a new report. Without a
// radiograph the report stays empty, which clears the text and keeps the window title.
void TDetailedForm::MyUpdate()
{
  const TWaitCursor wait;
  RichEdit1->setUpdatesEnabled(false);
  const int flags =
      (ActionShowNormal->isChecked() ? 1 : 0) | (ActionShowGraph->isChecked() ? 2 : 0);
  RichEdit1->clear();
  TTextReport report;
  if (theRadiograph) report = BuildTextReport(*theRadiograph, flags);
  QTextCursor cursor(RichEdit1->document());
  bool first = true;
  for (const TReportLine& line : report.lines) {
    const TReportTextStyle& s = line.style;
    QTextBlockFormat block;
    block.setAlignment(QtAlignment(s.alignment));
    block.setTextIndent(s.firstIndent / PointsPerPixel());
    block.setLeftMargin(s.leftIndent / PointsPerPixel());
    block.setRightMargin(s.rightIndent / PointsPerPixel());
    QTextCharFormat chars;
    QFont font(QString::fromStdString(s.fontName));
    // A missing or non-positive size becomes 10 points.
    font.setPointSize(s.size > 0 ? s.size : 10);
    // The style bits are 1 bold, 2 italic, 4 underline and 8 strike-out, so 5 is bold and
    // underlined.
    font.setBold(s.styles & 1);
    font.setItalic(s.styles & 2);
    font.setUnderline(s.styles & 4);
    font.setStrikeOut(s.styles & 8);
    font.setFixedPitch(s.fixedPitch);
    // Steers Qt to another monospaced font if the named one is not installed, as columns of
    // characters depend on equal widths.
    if (s.fixedPitch) font.setStyleHint(QFont::Monospace);
    chars.setFont(font);
    chars.setForeground(QtColor(line.color));
    // An emptied document still holds one block, which the first line takes over; inserting a
    // block there would leave a blank line at the top.
    if (first)
      cursor.setBlockFormat(block);
    else
      cursor.insertBlock(block);
    first = false;
    cursor.insertText(QString::fromStdString(line.text), chars);
  }
  if (!report.caption.empty()) setWindowTitle(QString::fromStdString(report.caption));
  RichEdit1->setUpdatesEnabled(true);
  // The new blocks carry no tab stops yet, so this must follow the insertion. The undo history is
  // cleared only afterwards; otherwise Undo could take back the tabs or the report itself.
  ApplyTabs();
  RichEdit1->document()->clearUndoRedoStacks();
  RichEdit1->moveCursor(QTextCursor::Start);
}

void TDetailedForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  ApplyTabs();
}

void TDetailedForm::resizeEvent(QResizeEvent* event)
{
  TBaseForm::resizeEvent(event);
  ApplyTabs();
}

void TDetailedForm::UpdateActionsMenus()
{
  const bool selected = RichEdit1->textCursor().hasSelection();
  ActionCopy->setEnabled(selected);
  ActionCut->setEnabled(selected);
  ActionDelete->setEnabled(selected);
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  // Pasting needs text on the clipboard; a picture alone leaves the action disabled.
  ActionPaste->setEnabled(clip && clip->hasText() && !clip->text().isEmpty());
  ActionUndo->setEnabled(RichEdit1->document()->isUndoAvailable());
}

// Translates the edited document into paragraphs and runs for the RTF writer, turning pixel
// distances back into points: a left margin of 120 pixels at 96 dpi is 90 points.
std::vector<TRtfParagraph> TDetailedForm::Paragraphs() const
{
  const double ppp = PointsPerPixel();
  std::vector<TRtfParagraph> paragraphs;
  for (QTextBlock block = RichEdit1->document()->begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat f = block.blockFormat();
    TRtfParagraph p;
    // Alignment flags can also carry vertical bits, which are masked off first.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    p.alignment = a & Qt::AlignRight ? raRight : a & Qt::AlignHCenter ? raCenter : raLeft;
    p.firstIndentPt = f.textIndent() * ppp;
    p.leftIndentPt = f.leftMargin() * ppp;
    p.rightIndentPt = f.rightMargin() * ppp;
    for (const QTextOption::Tab& tab : f.tabPositions()) p.tabsPt.push_back(tab.position * ppp);
    // A fragment is a stretch of text with one character format, so it maps to one run.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat c = fragment.charFormat();
      const QFont font = c.font();
      TRtfRun run;
      QString text = fragment.text();
      // A line break within a paragraph is stored by Qt as a special separator character; the run
      // carries a plain newline instead.
      text.replace(QChar::LineSeparator, QLatin1Char('\n'));
      run.text = text.toStdString();
      run.fontName = font.family().toStdString();
      run.fixedPitch = font.fixedPitch();
      // The point size is -1 for a font whose size was set in pixels, hence the fallback.
      run.sizePt = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
      run.styles = static_cast<uint8_t>(
          (font.bold() ? rsBold : 0) | (font.italic() ? rsItalic : 0) |
          (font.underline() ? rsUnderline : 0) | (font.strikeOut() ? rsStrikeOut : 0));
      run.color = BgrColor(c.foreground().color());
      p.runs.push_back(std::move(run));
    }
    paragraphs.push_back(std::move(p));
  }
  return paragraphs;
}

std::string TDetailedForm::RichText() const
{
  return WriteRtf(Paragraphs());
}

bool TDetailedForm::SaveToFile(const std::string& fileName)
{
  const QString name = QString::fromStdString(fileName);
  // The comparison ignores case, so REPORT.TXT is written as plain UTF-8 text. Other suffixes, or
  // none, give RTF.
  const bool plain =
      QFileInfo(name).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
  const QByteArray bytes =
      plain ? RichEdit1->toPlainText().toUtf8() : QByteArray::fromStdString(RichText());
  // A failed write is reported as false, with the reason kept in lastSaveError_ for SaveClicked to
  // show.
  try {
    WriteFileAtomically(fileName, std::string_view(bytes.constData(), size_t(bytes.size())));
    return true;
  } catch (const std::exception& e) {
    lastSaveError_ = e.what();
    return false;
  }
}

void TDetailedForm::SaveClicked()
{
  SaveDialog->setDirectory(QString::fromStdString(DataFilePath));
  if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
  const QString name = SaveDialog->selectedFiles().first();
  if (!SaveToFile(name.toStdString()))
    ShowTaskMessage(this, QStringLiteral("Could not write file %1").arg(name),
                    QString::fromStdString(lastSaveError_), tdiError, tcbClose, tcbClose);
}

void TDetailedForm::PrintTo(QPrinter& printer)
{
  printer.setDocName(QStringLiteral("Morvane Text"));
  RichEdit1->document()->print(&printer);
}

void TDetailedForm::PrintClicked()
{
  QPrinter printer;
  // An unset function counts as a cancelled dialog, as does a refusal.
  if (!ChoosePrinter || !ChoosePrinter(printer)) return;
  // An empty result means success; otherwise it is the reason shown to the user.
  const QString why = PrintReplacing(printer, [this](QPrinter& chosen) { PrintTo(chosen); });
  if (!why.isEmpty())
    ShowTaskMessage(this, QStringLiteral("Could not write file %1").arg(printer.outputFileName()),
                    why, tdiError, tcbClose, tcbClose);
}

void TDetailedForm::SaveLayoutClicked()
{
  TReportLayout layout;
  for (int i = 0; i < kSections; ++i) {
    // A hidden section measures 0 pixels, so its remembered width is stored instead. A column of
    // 120 pixels hidden at 96 dpi is thus saved as 90 points and comes back at that width.
    const bool collapsed = HeaderControl1->sectionResizeMode(i) == QHeaderView::Fixed;
    const int px =
        collapsed ? RememberedWidths[static_cast<size_t>(i)] : HeaderControl1->sectionSize(i);
    layout.widths[static_cast<size_t>(i)] =
        static_cast<int32_t>(std::nearbyint(px * PointsPerPixel()));
  }
  // The same two bits that FormCreate reads back and MyUpdate passes to the report.
  layout.flags = (ActionShowNormal->isChecked() ? 1 : 0) | (ActionShowGraph->isChecked() ? 2 : 0);
  layout.wordWrap = ActionWordWrap->isChecked();
  TextReportSettings().StoreLayout(layout);
}
