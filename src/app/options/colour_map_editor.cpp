/*
 * Edits a colour map whose text lives in the grid, while working_ holds the last components that
 * could be parsed and feeds both previews. A map from the list or a file, a paste and Delete write
 * the grid with its signals blocked and then run Preview once; a single edited cell gets there
 * through itemChanged. Saving and copying as a picture read the grid strictly through OutputMap
 * and stop with a message when a cell does not parse, whereas Preview just keeps the old
 * component.
 */
#include "app/options/colour_map_editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>

#include "app/commands/file_dialogs.h"
#include "app/options/colour_map_text.h"
#include "app/options/option_controls.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/replacing_write.h"
#include "framework/widgets/task_message.h"
#include "image/widgets/colour_map_list.h"

namespace {

const ResourceString SRed{"colour_map_editor.SRed", "Red"};
const ResourceString SGreen{"colour_map_editor.SGreen", "Green"};
const ResourceString SBlue{"colour_map_editor.SBlue", "Blue"};
const ResourceString SMapFilter{"colour_map_editor.SMapFilter",
                                "Colour-map files (*.lut)|*.lut|All files (*.*)|*.*"};
const ResourceString SJpegFilter{"colour_map_editor.SJpegFilter",
                                 "JPEG files (*.jpg;*.jpeg)|*.jpg;*.jpeg"};
const ResourceString SBitmapFilter{"colour_map_editor.SBitmapFilter", "Bitmap files (*.bmp)|*.bmp"};
const ResourceString SPngFilter{"colour_map_editor.SPngFilter", "PNG files (*.png)|*.png"};
const ResourceString SCouldNotParse{"colour_map_editor.SCouldNotParse",
                                    "Could not parse the colour map entries."};
const ResourceString SSavedColourMap{"colour_map_editor.SSavedColourMap",
                                     "Saved colour-map to file: %s."};

QString MapFilter()
{
  return QtFileFilter(SMapFilter.str());
}

QString PictureFilter()
{
  // A bar joins the three pairs of caption and pattern into one list of the same form as
  // SMapFilter, which QtFileFilter then converts as a whole.
  return QtFileFilter(SJpegFilter.str() + "|" + SBitmapFilter.str() + "|" + SPngFilter.str());
}

// Keys of a cell's editor: Backspace never reaches the cell, and Delete zeroes the selected
// cells as it does on the grid itself, the edited cell included.
class TCellEditorKeys : public QObject {
public:
  // The line edit is also the parent, so the filter is deleted together with the cell's editor.
  TCellEditorKeys(QLineEdit* line, std::function<void()> zeroSelection)
      : QObject(line), line_(line), zeroSelection_(std::move(zeroSelection))
  {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (key == Qt::Key_Delete) {
      // The open editor writes its text back to the cell when it closes, so it must hold "0" too,
      // or the old number would return after the selection was zeroed.
      line_->setText(QStringLiteral("0"));
      zeroSelection_();
    }
    // True swallows the key before the line edit sees it; other keys pass on.
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
  }

private:
  QLineEdit* line_;
  std::function<void()> zeroSelection_;
};

// Only digits reach a cell.
class TDigitsDelegate : public QStyledItemDelegate {
public:
  TDigitsDelegate(QObject* parent, std::function<void()> zeroSelection)
      : QStyledItemDelegate(parent), zeroSelection_(std::move(zeroSelection))
  {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override
  {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // The validator limits the characters, not the range: "999" or an empty text can still be
      // entered, and ParseColourComponent refuses them later.
      line->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
      line->installEventFilter(new TCellEditorKeys(line, zeroSelection_));
    }
    return editor;
  }

private:
  std::function<void()> zeroSelection_;
};

uint8_t& Component(tagRGBTRIPLE& entry, int column)
{
  // Column 0 is red, 1 is green and anything else blue, the order of the grid's columns. The
  // reference lets the parser write straight into the entry.
  return column == 0 ? entry.rgbtRed : column == 1 ? entry.rgbtGreen : entry.rgbtBlue;
}

uint8_t Component(const tagRGBTRIPLE& entry, int column)
{
  return column == 0 ? entry.rgbtRed : column == 1 ? entry.rgbtGreen : entry.rgbtBlue;
}

QImage MapImage(const TLutArray& map)
{
  // One pixel for each grey level: pixel i shows entry i.
  QImage image(256, 1, QImage::Format_RGB888);
  for (int i = 0; i < 256; ++i) {
    const tagRGBTRIPLE& e = map[static_cast<size_t>(i)];
    image.setPixel(i, 0, qRgb(e.rgbtRed, e.rgbtGreen, e.rgbtBlue));
  }
  return image;
}

}  // namespace

TColourMapEditor::TColourMapEditor(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("ColourMapEditor"));
  ToolBar = Named(new QToolBar(this), "ColorMapToolBar");
  // Makes a tool bar action and connects it with the editor as context, so the connection ends
  // with the editor. The action is returned for callers that add a shortcut.
  auto addAction = [this](const char* name, const char* caption, const char* hint, auto run) {
    QAction* action = ToolBar->addAction(QLatin1String(caption));
    action->setObjectName(QLatin1String(name));
    action->setToolTip(QLatin1String(hint));
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  addAction("ActionLUTLoad", "Load...", "Load colour map.", [this] {
    std::string file;
    // The dialog functions may be unset, so each is tested before its call; without one the
    // command does nothing.
    if (OptionsDialogs().PickFile &&
        OptionsDialogs().PickFile(window(), MapFilter(), {}, QStringLiteral("lut"), true, file))
      LoadFile(file);
  });
  addAction("ActionLUTSave", "Save...", "Save color map as LUT file.", [this] {
    TLutArray map;
    // The grid is checked before a file name is asked for, so the user does not choose a name for
    // a map that cannot be written. SaveFile parses the grid again for itself.
    if (!OutputMap(map)) return;
    std::string file;
    if (OptionsDialogs().SaveFile &&
        OptionsDialogs().SaveFile(window(), MapFilter(), {}, QStringLiteral("lut"), file))
      SaveFile(file);
  });
  addAction("ActionLUTSaveBitmap", "Save Colour Map as Bitmap", "Save colour map as bitmap image.",
            [this] {
              TLutArray map;
              if (!OutputMap(map)) return;
              std::string file;
              if (OptionsDialogs().SaveFile &&
                  OptionsDialogs().SaveFile(window(), PictureFilter(), ImagePath,
                                            QStringLiteral("png"), file))
                SaveBitmapFile(file);
            });
  addAction("ActionLUTCopyBitmap", "Copy as Bitmap", "Copy as Bitmap", [this] {
    TLutArray map;
    if (OutputMap(map)) QApplication::clipboard()->setImage(MapImage(map));
  });
  ToolBar->addSeparator();
  addAction("ActionLUTCopy", "Copy", "Copy", [this] {
    CopyCells();
  })->setShortcut(QKeySequence::Copy);
  addAction("ActionLUTPaste", "Paste", "Paste", [this] {
    PasteCells();
  })->setShortcut(QKeySequence::Paste);
  // Limits the shortcuts to focus inside a widget that carries the actions, so Ctrl+C and Ctrl+V
  // keep their usual meaning elsewhere in the window.
  for (QAction* action : ToolBar->actions())
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The tool bar alone would only cover focus within itself; adding the actions to the editor
  // makes the shortcuts work from the grid.
  addActions(ToolBar->actions());

  // The parent's window need not be a TBaseForm, in which case the list gets null.
  LUTComboBox = Named(
      new TColorMapList(dynamic_cast<TBaseForm*>(parent ? parent->window() : nullptr), this),
      "LUTComboBox");
  // activated comes only from a choice by the user, not from setCurrentIndex, so RefillMapList
  // does not load a map over the grid's content.
  connect(LUTComboBox, &QComboBox::activated, this, [this](int index) { SelectMap(index); });

  ColorMapGrid = Named(new QTableWidget(256, 3, this), "ColorMapGrid");
  ColorMapGrid->setHorizontalHeaderLabels({Q(SRed.str()), Q(SGreen.str()), Q(SBlue.str())});
  // The three component columns share the width beside the grey-level numbers.
  ColorMapGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  QStringList rows;
  for (int i = 0; i < 256; ++i) rows << QString::number(i);
  ColorMapGrid->setVerticalHeaderLabels(rows);
  ColorMapGrid->setItemDelegate(new TDigitsDelegate(ColorMapGrid, [this] { ZeroSelection(); }));
  // Every cell needs an item from the start, because the code below uses item(r, c) without
  // testing for null.
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 3; ++c)
      ColorMapGrid->setItem(r, c, new QTableWidgetItem(QStringLiteral("0")));
  ColorMapGrid->installEventFilter(this);
  // Connected only after the cells are filled: Preview needs all the items, and also the two
  // labels that are made next.
  connect(ColorMapGrid, &QTableWidget::itemChanged, this, [this] { Preview(); });

  ColorMapPB = Named(new QLabel(this), "ColorMapPB");
  ColorMapPB->setFixedHeight(40);
  // The strip is painted at a fixed 256 x 20 pixels and the plot at 257 x 257; scaling stretches
  // them to the labels' size.
  ColorMapPB->setScaledContents(true);
  ColorMapPlotPB = Named(new QLabel(this), "ColorMapPlotPB");
  ColorMapPlotPB->setMinimumSize(200, 150);
  ColorMapPlotPB->setScaledContents(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ToolBar);
  layout->addWidget(Named(
      new QLabel(QStringLiteral("Load from file, select from list, or enter RGB values (0-255):"),
                 this),
      "ColorMapLabel"));
  layout->addWidget(LUTComboBox);
  auto* row = new QHBoxLayout;
  row->addWidget(ColorMapGrid, 1);
  auto* previews = new QVBoxLayout;
  previews->addWidget(ColorMapPB);
  previews->addWidget(ColorMapPlotPB, 1);
  row->addLayout(previews, 1);
  layout->addLayout(row, 1);
  Preview();
}

void TColourMapEditor::RefillMapList()
{
  LUTComboBox->clear();
  // Entry n stands at index n, which SelectMap relies on when it hands the combo box's index to
  // IncludedColorMap.
  for (int n = 0; n < IncludedColorMapCount(); ++n)
    LUTComboBox->addItem(QStringLiteral("%1 %2").arg(n).arg(Q(IncludedColorMapName(n))),
                         ColorMapImage(ColorMapOfEntry(n, IncludedColorMapName(n))));
  LUTComboBox->setCurrentIndex(0);
}

void TColourMapEditor::SelectMap(int index)
{
  TLutArray map;
  if (!IncludedColorMap(index, map)) return;
  ShowMap(map);
}

void TColourMapEditor::ShowMap(const TLutArray& map)
{
  {
    // Without the block each of the 768 setText calls could emit itemChanged and run a complete
    // Preview. Only the table's own signals are held back; its model still tells the view to
    // repaint the cells.
    const QSignalBlocker quiet(ColorMapGrid);
    for (int r = 0; r < 256; ++r)
      for (int c = 0; c < 3; ++c)
        ColorMapGrid->item(r, c)->setText(
            QString::number(Component(map[static_cast<size_t>(r)], c)));
  }
  Preview();
}

bool TColourMapEditor::GridToMap(TLutArray& map) const
{
  // Stops at the first cell that does not parse. The entries before it are already written by
  // then, so the map is usable only when the answer is true.
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 3; ++c)
      if (!ParseColourComponent(ColorMapGrid->item(r, c)->text().toStdString(),
                                Component(map[static_cast<size_t>(r)], c)))
        return false;
  return true;
}

bool TColourMapEditor::OutputMap(TLutArray& map)
{
  // The strict reading shared by saving and picture copying: on false the user has already seen
  // the message and the caller just returns.
  if (GridToMap(map)) return true;
  ShowTaskMessage(window(), Q(SCouldNotParse.str()), QString(), tdiNone, tcbClose);
  return false;
}

bool TColourMapEditor::LoadFile(const std::string& fileName)
{
  TLutArray map{};
  // A file that cannot be loaded leaves the grid and the previews as they were.
  if (!LoadColorMapFile(map, fileName)) return false;
  ShowMap(map);
  return true;
}

void TColourMapEditor::SaveFile(const std::string& fileName)
{
  TLutArray map;
  if (!OutputMap(map)) return;
  const std::string error = SaveColorMapFile(map, fileName);
  if (!error.empty()) {
    ShowTaskMessage(window(), Q(error), QString(), tdiError, tcbClose);
    return;
  }
  MainServices().PostToConsole(Format(SSavedColourMap.str(), {fileName}), 0, -1);
}

void TColourMapEditor::SaveBitmapFile(const std::string& fileName)
{
  TLutArray map;
  if (!OutputMap(map)) return;
  // Lower case lets a name such as "MAP.JPG" choose the JPEG branch.
  const std::string extension =
      QString::fromStdString(std::filesystem::path(fileName).extension().string())
          .toLower()
          .toStdString();
  QImage image = MapImage(map);
  QString failed;
  if (extension == ".jpg" || extension == ".jpeg")
    failed = SaveImageReplacing(image, Q(fileName), "JPEG", 100);
  else if (extension == ".bmp")
    failed = SaveImageReplacing(image, Q(fileName), "BMP");
  else if (extension == ".png")
    failed = SaveImageReplacing(image.convertToFormat(QImage::Format_ARGB32), Q(fileName), "PNG");
  else
    return;
  if (!failed.isEmpty())
    ShowTaskMessage(window(),
                    QStringLiteral("Could not write the picture file \"%1\".").arg(Q(fileName)),
                    failed, tdiError, tcbClose);
}

void TColourMapEditor::CopyCells()
{
  // The clipboard text is a single block, so of several selected ranges only the first is copied.
  // The cells' texts go out as they stand, without being parsed.
  const QList<QTableWidgetSelectionRange> ranges = ColorMapGrid->selectedRanges();
  if (ranges.isEmpty()) return;
  const QTableWidgetSelectionRange& range = ranges.front();
  std::vector<std::vector<std::string>> rows;
  for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
    rows.emplace_back();
    for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
      rows.back().push_back(ColorMapGrid->item(r, c)->text().toStdString());
  }
  QApplication::clipboard()->setText(Q(JoinCopiedCells(rows)));
}

void TColourMapEditor::PasteCells()
{
  const QString text = QApplication::clipboard()->text();
  if (text.isEmpty()) return;
  const QList<QTableWidgetSelectionRange> ranges = ColorMapGrid->selectedRanges();
  // Pasting starts at the top left of the first selected range, or else at the current cell.
  // Without a current cell Qt answers -1, which becomes row or column 0.
  const int top =
      ranges.isEmpty() ? std::max(ColorMapGrid->currentRow(), 0) : ranges.front().topRow();
  const int left =
      ranges.isEmpty() ? std::max(ColorMapGrid->currentColumn(), 0) : ranges.front().leftColumn();
  const auto rows = SplitPastedText(text.toStdString());
  {
    const QSignalBlocker quiet(ColorMapGrid);
    // Whatever would fall outside the grid is dropped: three rows pasted at row 254 fill 254 and
    // 255, and two fields pasted at column 2 fill only blue.
    for (size_t k = 0; k < rows.size() && top + static_cast<int>(k) < 256; ++k)
      for (size_t j = 0; j < rows[k].size() && left + static_cast<int>(j) < 3; ++j) {
        // Used only to test the field. A field that does not parse leaves its cell alone, and one
        // that does is stored as pasted, so "007" stays "007" and counts as 7.
        uint8_t value = 0;
        if (ParseColourComponent(rows[k][j], value))
          ColorMapGrid->item(top + static_cast<int>(k), left + static_cast<int>(j))
              ->setText(Q(rows[k][j]));
      }
  }
  Preview();
}

void TColourMapEditor::Preview()
{
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 3; ++c) {
      uint8_t value = 0;
      if (ParseColourComponent(ColorMapGrid->item(r, c)->text().toStdString(), value))
        Component(working_[static_cast<size_t>(r)], c) = value;
    }
  // Rows 0 to 9 of the strip show the colour and rows 10 to 19 its grey. A TColor has red in its
  // lowest byte, hence the shifts by 0, 8 and 16.
  QImage strip(256, 20, QImage::Format_RGB888);
  for (int i = 0; i < 256; ++i) {
    const tagRGBTRIPLE& e = working_[static_cast<size_t>(i)];
    const TColor grey = RGBTripleToGray(e);
    for (int y = 0; y < 20; ++y)
      strip.setPixel(i, y,
                     y < 10 ? qRgb(e.rgbtRed, e.rgbtGreen, e.rgbtBlue)
                            : qRgb(grey & 0xFF, (grey >> 8) & 0xFF, (grey >> 16) & 0xFF));
  }
  ColorMapPB->setPixmap(QPixmap::fromImage(strip));
  QPixmap plot(257, 257);
  plot.fill(Qt::white);
  QPainter painter(&plot);
  const std::array<QColor, 3> colours{QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};
  for (int c = 0; c < 3; ++c) {
    // The y axis points down, so 255 is drawn at y = 0 and 0 at y = 255. Entry i lies at x = i + 1
    // and entry 0 also at x = 0, which gives 257 points for the 257 pixels of width.
    QPolygon curve{QPoint(0, 255 - Component(working_[0], c))};
    for (int i = 0; i < 256; ++i)
      curve << QPoint(i + 1, 255 - Component(working_[static_cast<size_t>(i)], c));
    painter.setPen(colours[static_cast<size_t>(c)]);
    painter.drawPolyline(curve);
  }
  // The painter must let go of the pixmap before the label takes it.
  painter.end();
  ColorMapPlotPB->setPixmap(plot);
}

// Reached from the grid's event filter and, while a cell is being edited, from the editor's own
// key filter.
void TColourMapEditor::ZeroSelection()
{
  {
    const QSignalBlocker quiet(ColorMapGrid);
    for (QTableWidgetItem* item : ColorMapGrid->selectedItems()) item->setText(QStringLiteral("0"));
  }
  Preview();
}

bool TColourMapEditor::eventFilter(QObject* watched, QEvent* event)
{
  // Sees the keys pressed on the grid itself; an open cell editor receives its keys directly and
  // has TCellEditorKeys for them.
  if (watched != ColorMapGrid || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Backspace) return true;
  if (key == Qt::Key_Delete) {
    ZeroSelection();
    return true;
  }
  // Enter moves one row down.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // In the last row, 255, or without a current cell (-1) the position stays. Answering true
    // keeps the table from handling Enter as well.
    const int row = ColorMapGrid->currentRow();
    if (row >= 0 && row < 255) ColorMapGrid->setCurrentCell(row + 1, ColorMapGrid->currentColumn());
    Preview();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
