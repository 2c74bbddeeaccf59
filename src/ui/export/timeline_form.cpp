/*
 * Drives the keyframe editor: a channel tree built from the host's main structure and the
 * patients' records, with a grid row for every visible tree node. Nodes carry raw pointers to
 * channel rows, and a row leads to its frame array and so to the key states that the grid paints.
 * Edits go through RecordFrame of the host or the record, then RecalcFrames, then a repaint.
 * Ruler, grid and play loop share the globals CurrentFrame and MovieRunning. MyUpdate has to run
 * again when the channels change, and RecreateGrid when the movie length changes.
 */
#include "ui/export/timeline_form.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>

#include "document/patient/rad_child.h"
#include "export/timeline_file.h"
#include "export/timeline_interp.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "ui/export/movie_write_form.h"
#include "ui/export/timeline_host.h"

// Counted from 0, while the ruler's labels count from 1: frame 4 stands under label 5.
int32_t CurrentFrame = 0;
// The play loop's stop flag. Stop and MyUpdate clear it from events handled inside the loop, which
// tests it after every frame.
bool MovieRunning = false;

namespace {

// Frame columns are 10 design pixels wide.
constexpr int kColumnWidth = 10;
// Help topic of the Timeline window and of its Movie Properties dialog, opened by F1.
constexpr int kTimelineHelpContext = 283;
constexpr int kRulerHeight = 21;
const QColor kSkyBlue(166, 202, 240);

// The node holds a bare pointer to an element of a channel vector, so that vector must neither be
// destroyed nor reallocated while the tree shows it.
TMovieAttrRec* RowOf(const QTreeWidgetItem* node)
{
  return node ? static_cast<TMovieAttrRec*>(node->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Gives -1 when the array is of another type than Array, is null, or has no such frame, so a
// caller can try the types one after another.
template <class Array>
int KeyOf(TMovieFrameArray* array, int32_t frame)
{
  auto* typed = dynamic_cast<Array*>(array);
  if (!typed || frame < 0 || frame >= typed->Length()) return -1;
  return typed->theFrames[static_cast<size_t>(frame)].key;
}

// The element type is not known here, so all six are tried and the first answer that is not -1
// counts. A null array ends in -1 too, since dynamic_cast of null gives null.
int KeyOfArray(TMovieFrameArray* array, int32_t frame)
{
  for (int key : {KeyOf<TMovieFrameArrayBoolean>(array, frame),
                  KeyOf<TMovieFrameArrayInteger>(array, frame),
                  KeyOf<TMovieFrameArraySingle>(array, frame), KeyOf<TMovieFrameArrayRGB>(array, frame),
                  KeyOf<TMovieFrameArrayMatrix>(array, frame),
                  KeyOf<TMovieFrameArrayCamera>(array, frame)})
    if (key >= 0) return key;
  return -1;
}

}  // namespace

// The frame cells: one row per visible tree node, one column per frame. The grid scrolls
// its columns in its scroll area and its rows with the channel tree: each row stands
// beside its tree node, however far the tree is scrolled.
class TFrameGrid : public QWidget {
public:
  explicit TFrameGrid(TTimeLineForm& form) : QWidget(&form), form_(form)
  {
    setObjectName(QStringLiteral("DrawGrid1"));
    // Without a focus policy the grid would not get the key presses that move the selected cell.
    setFocusPolicy(Qt::ClickFocus);
  }
  // A starting value; RecreateGrid takes the real height from the tree's first node.
  int rowHeight = 18;
  int columnWidth = kColumnWidth;  // in screen pixels
  int columns = 100;
  // The column half of the selected cell. The row half is the form's selectedRow_, because the
  // form looks up the channel from it.
  int selectedColumn = 0;
  // The visible row at the top of the tree's view and the y at which it starts (0, or
  // above 0 when the tree shows it in part).
  int topRow = 0;
  int topY = 0;

  QSize sizeHint() const override { return {columns * columnWidth, 200}; }
  // Points outside the columns go to the nearest one: with 10-pixel columns x = 37 gives column 3,
  // and x = -15 gives column 0.
  int ColumnAt(int x) const { return std::clamp(x / columnWidth, 0, std::max(0, columns - 1)); }
  // The visible row at y; may be beyond the last row.
  int RowAt(int y) const
  {
    // Rounds down also above topY, where plain division would round towards zero and put two rows'
    // worth of pixels in topRow. With rows of 18 pixels, -1 and -18 give the row above topRow and
    // -19 the one above that.
    const int below = y - topY;
    return topRow + (below < 0 ? -1 - (-below - 1) / rowHeight : below / rowHeight);
  }

protected:
  void paintEvent(QPaintEvent* event) override
  {
    QPainter p(this);
    const auto nodes = form_.VisibleNodes();
    // Just the rows and cells that touch the exposed rectangle are painted. RowAt may answer
    // outside the tree's rows, so both ends are limited here; an empty tree gives last = -1 and
    // the loop does not run.
    const int first = std::max(0, RowAt(event->rect().top()));
    const int last = std::min(int(nodes.size()) - 1, RowAt(event->rect().bottom()));
    for (int r = first; r <= last; ++r) {
      const TMovieAttrRec* row = RowOf(nodes[size_t(r)]);
      const int top = topY + (r - topRow) * rowHeight;
      for (int c = 0; c < columns; ++c) {
        const QRect cell(c * columnWidth, top, columnWidth, rowHeight);
        if (!cell.intersects(event->rect())) continue;
        // Headings and frames without a state give -1 and get no box, though the selection and the
        // current frame are still drawn over them.
        const int state = row ? form_.KeyState(*row, c) : -1;
        if (state >= 0) {
          p.setPen(QColor(192, 192, 192));
          p.setBrush(state == movFRec ? QColor(Qt::red)
                     : state == movFInter ? QColor(128, 128, 128)
                                          : QColor(Qt::white));
          // An outline drawn with a 1-pixel pen covers one pixel more than the rectangle's width
          // and height. Taking one off keeps a 10-pixel cell's box within its own 10 pixels.
          p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        if (c == selectedColumn && r == form_.selectedRow_) {
          p.setPen(QPen(Qt::black, 1, Qt::DotLine));
          p.setBrush(Qt::NoBrush);
          p.drawRect(cell.adjusted(1, 1, -2, -2));
        }
        // Drawn last, so the line stays visible over the key box and the selection.
        if (c == CurrentFrame) {
          p.setPen(QPen(kSkyBlue, 2));
          const int x = cell.left() + cell.width() / 2;
          p.drawLine(x, cell.top(), x, cell.bottom());
        }
      }
    }
  }
  void mousePressEvent(QMouseEvent* event) override
  {
    // Selects a cell without moving CurrentFrame. A press below the last row stores a row that has
    // no channel, and key actions then find nothing to change.
    form_.SelectCell(ColumnAt(int(event->position().x())), RowAt(int(event->position().y())));
  }
  // A double click keys the cell under it.
  void mouseDoubleClickEvent(QMouseEvent* event) override
  {
    // Qt delivers the double click in place of a second press, so the selection is made again
    // before the key is set. The action is triggered rather than SetKey called, so nothing happens
    // while playing has it disabled.
    mousePressEvent(event);
    form_.ActionSetKeyframe->trigger();
  }
  // The wheel turns the rows through the tree, which the grid then follows; a sideways
  // turn scrolls the columns.
  void wheelEvent(QWheelEvent* event) override
  {
    if (event->angleDelta().y() == 0) {
      // An ignored event goes on to the scroll area, which moves the columns. The vertical case
      // below is accepted, so the scroll area does not act on it as well.
      event->ignore();
      return;
    }
    QApplication::sendEvent(form_.TreeView1->verticalScrollBar(), event);
    event->accept();
  }
  // The arrow, page, Home and End keys move the selected cell; the tree and the columns
  // scroll to show it.
  void keyPressEvent(QKeyEvent* event) override
  {
    const int rows = int(form_.VisibleNodes().size());
    // A page keeps one row in common with the last: 200 pixels of 18-pixel rows make 11 whole
    // rows, so the step is 10. It is at least 1, so the page keys still move in a very low grid.
    const int page = std::max(1, height() / rowHeight - 1);
    int column = selectedColumn, row = form_.selectedRow_;
    switch (event->key()) {
      case Qt::Key_Left: --column; break;
      case Qt::Key_Right: ++column; break;
      case Qt::Key_Up: --row; break;
      case Qt::Key_Down: ++row; break;
      case Qt::Key_PageUp: row -= page; break;
      case Qt::Key_PageDown: row += page; break;
      case Qt::Key_Home: column = 0; break;
      case Qt::Key_End: column = columns - 1; break;
      default: QWidget::keyPressEvent(event); return;
    }
    // The row is limited to the tree's visible rows here because SelectCell stores it as given.
    // The column may be out of range at this point, as SelectCell clamps it.
    form_.SelectCell(column, std::clamp(row, 0, std::max(0, rows - 1)));
    form_.ShowSelectedCell();
  }

private:
  TTimeLineForm& form_;
};

// The grid's scroll area: the grid is as high as its view, its rows follow the tree.
class TGridScroll : public QScrollArea {
public:
  TGridScroll(TFrameGrid& grid, QWidget* parent) : QScrollArea(parent), grid_(grid)
  {
    setObjectName(QStringLiteral("GridScroll"));
    // The scroll area becomes the grid's owner here and deletes it with itself.
    setWidget(&grid);
    // A vertical bar of its own would move the rows away from their tree nodes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }

protected:
  bool viewportEvent(QEvent* event) override
  {
    // The height is set before the base class handles the resize, so that it works out its scroll
    // range from the new height. The width stays, as it depends on the movie length.
    if (event->type() == QEvent::Resize) grid_.resize(grid_.width(), viewport()->height());
    return QScrollArea::viewportEvent(event);
  }

private:
  TFrameGrid& grid_;
};

// The time ruler above the grid's visible part: labels every five frames, numbered from
// 1 over the columns they name, and the current frame marked. A click or drag picks the
// frame of the grid column under the point two pixels to its left.
class TFrameRuler : public QWidget {
public:
  TFrameRuler(TTimeLineForm& form, TFrameGrid& grid, QScrollArea& scroll)
      : QWidget(&form), form_(form), grid_(grid), scroll_(scroll)
  {
    setObjectName(QStringLiteral("PaintBox1"));
    setFixedHeight(kRulerHeight);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    // The ruler is wider than the grid's view, so painting is clipped to start at the view's left
    // edge and scrolled-out columns do not show above the tree.
    const int left = XOf(*scroll_.viewport());
    p.setClipRect(QRect(left, 0, width() - left, height()));
    const int origin = XOf(grid_);
    // The band is shifted by the same two pixels that FrameAt takes off. With 10-pixel columns and
    // the grid at x = 150, frame 3 is marked at 182 to 191, and just those points pick frame 3.
    p.fillRect(QRect(CurrentFrame * grid_.columnWidth + origin + 2, 0, grid_.columnWidth, height()),
               kSkyBlue);
    // The first label is the next multiple of five above the first visible column. If column 12 is
    // the first in view, n starts at 12 - 2 + 5 = 15, which names column 14.
    const int firstColumn = std::max(0, (left - origin) / grid_.columnWidth);
    for (int n = firstColumn - firstColumn % 5 + 5; (n - 1) * grid_.columnWidth + origin < width();
         n += 5) {
      const int cx = (n - 1) * grid_.columnWidth + grid_.columnWidth / 2 + origin;
      const QString label = QString::number(n);
      const int w = p.fontMetrics().horizontalAdvance(label);
      p.drawText(cx - w / 2, (height() + p.fontMetrics().ascent()) / 2 - 1, label);
    }
  }
  // A press sends the frame to the host even if it is current already, which brings the view back
  // to it. A drag sends it when the frame changes, not for every pixel moved.
  void mousePressEvent(QMouseEvent* event) override { Pick(int(event->position().x()), true); }
  void mouseMoveEvent(QMouseEvent* event) override
  {
    if (event->buttons() & Qt::LeftButton) Pick(int(event->position().x()), false);
  }

private:
  // The x of a widget's left edge in the ruler's coordinates (the grid's moves as it
  // scrolls).
  int XOf(const QWidget& widget) const
  {
    // The grid is not a child of the ruler, so both are mapped to the form, their common ancestor,
    // and the difference taken.
    return widget.mapTo(&form_, QPoint(0, 0)).x() - mapTo(&form_, QPoint(0, 0)).x();
  }
  // The frame of the column under x - 2; 0 outside the grid's visible columns.
  int FrameAt(int x) const
  {
    // Dragging past either side of the grid's view therefore jumps to frame 0, not to the nearest
    // visible frame.
    const int inView = x - 2 - XOf(*scroll_.viewport());
    if (inView < 0 || inView >= scroll_.viewport()->width()) return 0;
    const int column = (x - 2 - XOf(grid_)) / grid_.columnWidth;
    if (column >= grid_.columns) return 0;
    return std::min(column, std::max(0, MovieLength - 1));
  }
  void Pick(int x, bool always)
  {
    // The play loop handles events between frames, so clicks do arrive while it runs. Taking them
    // would change CurrentFrame under the loop.
    if (MovieRunning) return;
    const int frame = FrameAt(x);
    if (!always && frame == CurrentFrame) return;
    CurrentFrame = frame;
    update();
    grid_.update();
    form_.host_.SetToMovieFrames(CurrentFrame);
  }
  TTimeLineForm& form_;
  TFrameGrid& grid_;
  QScrollArea& scroll_;
};

// The form creates this dialog once and shows it again each time, so the chosen adjustment stays
// from one showing to the next. The frame count and size label are filled in by
// ActionMovieLengthExecute before it is shown.
TMoviePropFrm::TMoviePropFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MoviePropFrm"));
  setWindowTitle(QStringLiteral("Movie Properties"));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Number of Frames:")));
  FramesUD = new QSpinBox(this);
  FramesUD->setObjectName(QStringLiteral("NumFramesEd"));
  FramesUD->setRange(1, MaxMovieLength);
  row->addWidget(FramesUD);
  layout->addLayout(row);
  MovieSizeLbl = new QLabel(this);
  MovieSizeLbl->setObjectName(QStringLiteral("MovieSizeLbl"));
  layout->addWidget(MovieSizeLbl);
  auto* adjust = new QGroupBox(QStringLiteral("Adjust Movie &Size:"), this);
  adjust->setObjectName(QStringLiteral("AdjustMovieSize"));
  auto* a = new QVBoxLayout(adjust);
  // The order has to match kMultiples in ActionMovieLengthExecute, which is indexed with the
  // number of the checked button.
  for (const char* item : {"No Adjustment", "Multiple of 2", "Multiple of 4", "Multiple of 8",
                           "Multiple of 16"}) {
    auto* button = new QRadioButton(QString::fromLatin1(item), adjust);
    // The button is not in the list yet, so the list's size is the button's own index:
    // AdjustMovieSize0 to AdjustMovieSize4.
    button->setObjectName(QStringLiteral("AdjustMovieSize%1").arg(AdjustMovieSize.size()));
    AdjustMovieSize.push_back(button);
    a->addWidget(button);
  }
  AdjustMovieSize[2]->setChecked(true);
  layout->addWidget(adjust);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBut"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelBut"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  AddHelpKey(this, kTimelineHelpContext);
}

// The index of the checked button; 0, which stands for no adjustment, if none is checked.
int TMoviePropFrm::AdjustIndex() const
{
  for (size_t i = 0; i < AdjustMovieSize.size(); ++i)
    if (AdjustMovieSize[i]->isChecked()) return int(i);
  return 0;
}

// The order of construction matters: the scroll area and ruler take references to the grid, so it
// comes first, and the call that sets the camera motion comes last because it repaints the grid.
// That call also asks the host for its structure, frames and patients, so the host must be able to
// answer while the form is being constructed.
TTimeLineForm::TTimeLineForm(TTimelineHost& host, QWidget* owner) : TBaseForm(owner), host_(host)
{
  setObjectName(QStringLiteral("TimeLineForm"));
  setWindowTitle(QStringLiteral("Timeline"));
  setWindowFlag(Qt::Tool);
  setSizeGripEnabled(true);
  auto action = [this](const char* name, const char* caption, const char* hint) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    const QString h = QString::fromUtf8(hint);
    // The part before the bar becomes the tool tip and the rest the status bar text: "Open|Load
    // the timeline" gives "Open" and "Load the timeline".
    a->setToolTip(h.section('|', 0, 0));
    a->setStatusTip(h.section('|', 1));
    return a;
  };
  ActionOpen = action("ActionOpen", "Open Timeline...", "Open|Load the timeline");
  ActionSave = action("ActionSave", "Save Timeline...", "Save|Save the timeline");
  ActionClose = action("ActionClose", "&Close", "");
  ActionSetKeyframe = action("ActionSetKeyframe", "Set Keyframe", "Set Key|Set Keyframe");
  ActionDeleteKey = action("ActionDeleteKey", "Delete Keyframe", "Delete Key|Delete Keyframe");
  ActionDeleteAllKeys =
      action("ActionDeleteAllKeys", "Delete All Keyframes...", "Delete All Keys|Delete all Keyframes");
  ActionNotInterpolation = action("ActionNotInterpolation", "Jagged Motion",
                                  "Jagged Motion|Jagged camera motion  between keyframes");
  ActionInterpolation =
      action("ActionInterpolation", "Smooth Motion", "Smooth Motion|Smooth motion between keyframes");
  ActionMovieLength = action("ActionMovieLength", "Movie Properties...", "Properties|Movie Properties");
  ActionPlay = action("ActionPlay", "Play", "Play|Play");
  ActionStop = action("ActionStop", "Stop", "Stop|Stop");
  ActionRewind = action("ActionRewind", "Rewind", "Rewind|Rewind");
  ActionMovieCreate = action("ActionMovieCreate", "Create Movie...", "Create Movie|Create Movie");
  // The two motion actions are not in an exclusive group; ActionInterpolationExecute sets both
  // check marks.
  for (QAction* a : {ActionNotInterpolation, ActionInterpolation}) a->setCheckable(true);
  // Images of the main window's image list.
  ActionInterpolation->setProperty("ImageIndex", 180);
  ActionNotInterpolation->setProperty("ImageIndex", 181);
  ActionStop->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  auto* menus = new QMenuBar(this);
  QMenu* file = menus->addMenu(QStringLiteral("&File"));
  file->addActions({ActionOpen, ActionSave});
  file->addSeparator();
  file->addAction(ActionClose);
  QMenu* edit = menus->addMenu(QStringLiteral("Edit"));
  edit->addActions({ActionSetKeyframe, ActionDeleteKey, ActionDeleteAllKeys});
  edit->addSeparator();
  QMenu* motion = edit->addMenu(QStringLiteral("Camera Motion"));
  motion->addActions({ActionNotInterpolation, ActionInterpolation});
  edit->addSeparator();
  edit->addAction(ActionMovieLength);
  QMenu* movie = menus->addMenu(QStringLiteral("&Movie"));
  movie->addActions({ActionPlay, ActionStop, ActionRewind});
  movie->addSeparator();
  movie->addAction(ActionMovieCreate);
  layout->setMenuBar(menus);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  auto button = [bar](QAction* a, const char* name) {
    bar->addAction(a);
    // The tool bar makes the button while adding the action, so it can be looked up and named only
    // afterwards.
    bar->widgetForAction(a)->setObjectName(QString::fromLatin1(name));
  };
  button(ActionOpen, "FileOpenBut");
  button(ActionSave, "FileSaveBut");
  bar->addSeparator();
  button(ActionSetKeyframe, "SetKeyBut");
  button(ActionDeleteKey, "DeleteKeyBut");
  button(ActionMovieLength, "MoviePropertiesBut");
  button(ActionNotInterpolation, "NotSmoothBut");
  button(ActionInterpolation, "SmoothBut");
  bar->addSeparator();
  // One button plays and, while the movie plays, stops it.
  PlayStopBut = new QToolButton(bar);
  PlayStopBut->setObjectName(QStringLiteral("PlayStopBut"));
  PlayStopBut->setDefaultAction(ActionPlay);
  bar->addWidget(PlayStopBut);
  button(ActionRewind, "RewindBut");
  bar->addSeparator();
  button(ActionMovieCreate, "WriteMovieBut");
  layout->addWidget(bar);

  DrawGrid1 = new TFrameGrid(*this);
  auto* splitter = new QSplitter(this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  TreeView1 = new QTreeWidget(splitter);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setIndentation(19);
  // The grid has a single row height, taken from the first node, so rows of differing heights
  // would drift away from their cells.
  TreeView1->setUniformRowHeights(true);
  GridScroll = new TGridScroll(*DrawGrid1, splitter);
  QScrollArea* scroll = GridScroll;
  PaintBox1 = new TFrameRuler(*this, *DrawGrid1, *scroll);
  layout->addWidget(PaintBox1);
  // The ruler follows the grid's columns as they scroll or the splitter moves.
  connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, PaintBox1, [this] { PaintBox1->update(); });
  connect(splitter, &QSplitter::splitterMoved, PaintBox1, [this] {
    AlignGridToTree();
    PaintBox1->update();
  });
  // The grid's rows follow the tree as it scrolls, however it is scrolled.
  connect(TreeView1->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { AlignGridToTree(); });
  // Expanding, collapsing or resizing can change the scroll range without changing the position,
  // and the grid has to follow then too.
  connect(TreeView1->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { AlignGridToTree(); });
  splitter->setSizes({121, 500});
  layout->addWidget(splitter, 1);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  layout->addWidget(StatusBar1);
  DrawMenusByProgram(this);
  AddHelpKey(this, kTimelineHelpContext);
  resize(640, 320);

  connect(ActionSetKeyframe, &QAction::triggered, this, [this] { SetKey(true); });
  connect(ActionDeleteKey, &QAction::triggered, this, [this] { SetKey(false); });
  connect(ActionDeleteAllKeys, &QAction::triggered, this, [this] { DeleteAllKeys(); });
  connect(ActionOpen, &QAction::triggered, this, [this] { ActionOpenExecute(); });
  connect(ActionSave, &QAction::triggered, this, [this] { ActionSaveExecute(); });
  connect(ActionClose, &QAction::triggered, this, &QWidget::close);
  connect(ActionInterpolation, &QAction::triggered, this, [this] { ActionInterpolationExecute(true); });
  connect(ActionNotInterpolation, &QAction::triggered, this,
          [this] { ActionInterpolationExecute(false); });
  connect(ActionMovieLength, &QAction::triggered, this, [this] { ActionMovieLengthExecute(); });
  connect(ActionPlay, &QAction::triggered, this, [this] { ActionPlayExecute(); });
  connect(ActionStop, &QAction::triggered, this, [] { MovieRunning = false; });
  connect(ActionRewind, &QAction::triggered, this, [this] { ActionRewindExecute(); });
  connect(ActionMovieCreate, &QAction::triggered, this, [this] { ActionMovieCreateExecute(); });
  // Opening or closing a node changes which nodes are visible, and with them the meaning of every
  // grid row below it.
  connect(TreeView1, &QTreeWidget::itemExpanded, this, [this] { RecreateGrid(); });
  connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this] { RecreateGrid(); });

  MoviePropFrm = std::make_unique<TMoviePropFrm>(this);
  MoviePropFrm->AfterConstruction();
  // A global outlives the form, so a frame left by an earlier timeline is cleared.
  CurrentFrame = 0;
  ActionInterpolationExecute(false);
}

TTimeLineForm::~TTimeLineForm() = default;

// Walks the tree from top to bottom, leaving out the children of collapsed nodes. The position in
// the result is the grid's row number, and it holds until a node is expanded or collapsed or the
// tree is rebuilt.
std::vector<QTreeWidgetItem*> TTimeLineForm::VisibleNodes() const
{
  std::vector<QTreeWidgetItem*> nodes;
  for (QTreeWidgetItem* item = TreeView1->topLevelItemCount() ? TreeView1->topLevelItem(0) : nullptr;
       item; item = TreeView1->itemBelow(item))
    nodes.push_back(item);
  return nodes;
}

// Null for a row outside the visible nodes, which SelectCell allows, so callers test for it.
TMovieAttrRec* TTimeLineForm::RowChannel(int32_t row) const
{
  const auto nodes = VisibleNodes();
  return row >= 0 && row < int32_t(nodes.size()) ? RowOf(nodes[size_t(row)]) : nullptr;
}

// The state of the key at a frame, or -1 where the grid shows no box: on headings, and where the
// row has no frame array or the array no such frame.
int TTimeLineForm::KeyState(const TMovieAttrRec& row, int32_t frame) const
{
  if (row.kind == mfObject || row.kind == mfLabel) return -1;
  // The main owner is tested before the cast below, because its frames are kept by the host and it
  // must not be treated as a TRadChild.
  if (row.theObject == host_.MainOwner()) {
    auto& arrays = host_.MainFrames();
    return row.framesIdx >= 0 && size_t(row.framesIdx) < arrays.size()
               ? KeyOfArray(arrays[size_t(row.framesIdx)].get(), frame)
               : -1;
  }
  auto* record = static_cast<TRadChild*>(row.theObject);
  auto& arrays = record->theMovieFrames;
  return row.framesIdx >= 0 && size_t(row.framesIdx) < arrays.size()
             ? KeyOfArray(arrays[size_t(row.framesIdx)].get(), frame)
             : -1;
}

// Turns a flat list with levels into tree nodes. Levels 0, 1, 1, 0 give a node, two children under
// it, and a second node beside the first. With a null parent, level 0 stands at the top of the
// tree. The level goes down one step per row, so a row should be at most one level deeper than the
// row before it.
void TTimeLineForm::AddStructure(QTreeWidgetItem* parent, std::vector<TMovieAttrRec>& structure)
{
  // A row one level deeper goes under the current node, a row of the same level beside
  // it; a shallower row first climbs back to its level.
  QTreeWidgetItem* current = parent;
  int level = 0;
  for (TMovieAttrRec& row : structure) {
    QTreeWidgetItem* owner = current;
    if (row.level > level) {
      ++level;
    } else {
      for (; level > row.level && current; --level) current = current->parent();
      owner = level == 0 ? parent : current ? current->parent() : nullptr;
    }
    auto* node = owner ? new QTreeWidgetItem(owner) : new QTreeWidgetItem(TreeView1);
    node->setText(0, QString::fromStdString(row.title));
    // The address of the vector's element is stored, not a copy, which is why the loop runs over
    // references and the structure must stay in place.
    node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&row)));
    current = node;
  }
}

void TTimeLineForm::MyUpdate()
{
  // MyUpdate can be reached from an event handled inside the play loop; clearing the flag ends
  // that loop after the current frame.
  MovieRunning = false;
  TreeView1->clear();
  AddStructure(nullptr, host_.MainStructure());
  for (const TTimelinePatient& patient : host_.Patients()) {
    auto* node = new QTreeWidgetItem(TreeView1);
    node->setText(0, QString::fromStdString(patient.row->title));
    node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(patient.row)));
    for (TRadChild* record : patient.records) {
      // The record learns the movie length before its rows go into the tree, so that the length is
      // set when the grid asks for its key states.
      record->SetMovieLength(MovieLength);
      AddStructure(node, record->MovieStructure());
    }
  }
  TreeView1->expandAll();
  RecreateGrid();
}

// Fits the grid to the tree and to MovieLength. Needed after the tree is rebuilt, a node is opened
// or closed, or the length or column width changes.
void TTimeLineForm::RecreateGrid()
{
  const auto nodes = VisibleNodes();
  // RowAt divides by the row height, so the floor of 12 also covers a node that has no height yet.
  // An empty tree leaves the height as it was.
  if (!nodes.empty()) DrawGrid1->rowHeight = std::max(12, TreeView1->visualItemRect(nodes[0]).height());
  DrawGrid1->columns = MovieLength;
  DrawGrid1->resize(MovieLength * DrawGrid1->columnWidth, GridScroll->viewport()->height());
  AlignGridToTree();
  PaintBox1->update();
}

void TTimeLineForm::AlignGridToTree()
{
  if (!GridScroll) return;
  const auto nodes = VisibleNodes();
  // The node just inside the view's top edge, or null in an empty tree, which then counts as row 0
  // at y 0.
  QTreeWidgetItem* top = TreeView1->itemAt(1, 1);
  const auto at = std::find(nodes.begin(), nodes.end(), top);
  DrawGrid1->topRow = at == nodes.end() ? 0 : int(at - nodes.begin());
  // Negative when the first node is partly scrolled out: with 6 of its pixels hidden the value is
  // -6, and the grid starts the same row 6 pixels higher.
  DrawGrid1->topY = top ? TreeView1->visualItemRect(top).top() : 0;
  // The tree's heights taken into the grid, wherever the two views start.
  DrawGrid1->topY += TreeView1->viewport()->mapTo(this, QPoint(0, 0)).y() -
                     GridScroll->viewport()->mapTo(this, QPoint(0, 0)).y();
  DrawGrid1->update();
}

// The tree scrolls first and the grid is aligned to it, then the columns scroll by themselves.
void TTimeLineForm::ShowSelectedCell()
{
  const auto nodes = VisibleNodes();
  if (selectedRow_ >= 0 && selectedRow_ < int32_t(nodes.size()))
    TreeView1->scrollToItem(nodes[size_t(selectedRow_)]);
  AlignGridToTree();
  // The point is the middle of the column, with one column of margin at each side so a neighbour
  // stays in sight. Half the grid's height with no margin avoids any vertical move.
  GridScroll->ensureVisible(
      DrawGrid1->selectedColumn * DrawGrid1->columnWidth + DrawGrid1->columnWidth / 2,
      DrawGrid1->height() / 2, DrawGrid1->columnWidth, 0);
}

void TTimeLineForm::resizeEvent(QResizeEvent* event)
{
  TBaseForm::resizeEvent(event);
  AlignGridToTree();
}

void TTimeLineForm::FormCreate()
{
  TBaseForm::FormCreate();
  // The column width is scaled before RecreateGrid, which multiplies it by the movie length to get
  // the grid's width.
  DrawGrid1->columnWidth = MulDivDPI(kColumnWidth);
  RecreateGrid();
}

void TTimeLineForm::showEvent(QShowEvent* event)
{
  // The first showing opens over the middle of the main window; later ones keep the
  // place the user gave it.
  if (!placed_) {
    placed_ = true;
    CenterInOwner();
  }
  TBaseForm::showEvent(event);
}

// The frame is forced into the movie, or to 0 when the movie is empty. The row is stored
// unchecked, and RowChannel answers null for one without a channel.
void TTimeLineForm::SelectCell(int32_t frame, int32_t row)
{
  DrawGrid1->selectedColumn = std::clamp(frame, 0, std::max(0, MovieLength - 1));
  selectedRow_ = row;
  DrawGrid1->update();
}

// Covers the main channels and then every record of every patient. The methods that change keys,
// the movie length or the camera motion call it before they repaint.
void TTimeLineForm::RecalcFrames()
{
  RecalcOwnerFrames(host_.MainStructure(), host_.MainFrames());
  for (const TTimelinePatient& patient : host_.Patients())
    for (TRadChild* record : patient.records)
      RecalcOwnerFrames(record->MovieStructure(), record->theMovieFrames);
}

// Sets a key with true and removes it with false, at the selected cell and not at CurrentFrame.
// The main owner's channels go to the host; other rows, headings excepted, are recorded by the
// TRadChild they point to.
void TTimeLineForm::SetKey(bool recFlag)
{
  TMovieAttrRec* row = RowChannel(selectedRow_);
  if (!row) return;
  const int32_t frame = DrawGrid1->selectedColumn;
  if (row->theObject == host_.MainOwner())
    host_.RecordFrame(row->idx, frame, recFlag);
  else if (row->kind != mfObject && row->kind != mfLabel)
    static_cast<TRadChild*>(row->theObject)->RecordFrame(row->idx, frame, recFlag);
  RecalcFrames();
  DrawGrid1->update();
}

void TTimeLineForm::DeleteAllKeys()
{
  if (!host_.AskYes("This will delete all keyframes of the selected channel.\r\n\r\nAre you sure?"))
    return;
  TMovieAttrRec* row = RowChannel(selectedRow_);
  if (!row) return;
  // Goes over every frame, with or without a key, and recalculates once after the loop instead of
  // after each frame.
  for (int32_t f = 0; f < MovieLength; ++f) {
    if (row->theObject == host_.MainOwner())
      host_.RecordFrame(row->idx, f, false);
    else if (row->kind != mfObject && row->kind != mfLabel)
      static_cast<TRadChild*>(row->theObject)->RecordFrame(row->idx, f, false);
  }
  RecalcFrames();
  DrawGrid1->update();
}

// Sets a key from outside the grid, whatever cell is selected. The attribute is an index into the
// record's movie structure, and one out of range is ignored, as is a null object.
void TTimeLineForm::SetKeyframe(TRadChild* theObject, int32_t frameNum, int32_t attrib)
{
  if (!theObject) return;
  const TMovieAttributeArray structure = theObject->GetMovieStructure();
  if (attrib < 0 || attrib >= int32_t(structure.size())) return;
  // A negative frame stands for the current one. One past the end becomes the last: with 100
  // frames, 250 becomes 99.
  if (frameNum < 0) frameNum = CurrentFrame;
  if (frameNum > MovieLength - 1) frameNum = MovieLength - 1;
  theObject->RecordFrame(attrib, frameNum, true);
  RecalcFrames();
  DrawGrid1->update();
}

void TTimeLineForm::ActionInterpolationExecute(bool smooth)
{
  SmoothMotion = smooth;
  // Clicking a checkable action toggles it, so choosing the motion already in force would clear
  // its mark; both marks are set from the flag here. setChecked does not emit triggered, so this
  // does not call itself.
  ActionInterpolation->setChecked(smooth);
  ActionNotInterpolation->setChecked(!smooth);
  RecalcFrames();
  DrawGrid1->update();
}

void TTimeLineForm::ApplyMovieLength(int32_t n)
{
  // ResizeFrameData is not given the length, so the global has to hold the new value before the
  // call.
  MovieLength = n;
  host_.ResizeFrameData();
}

bool TTimeLineForm::MayReplace(const std::string& file)
{
  // With an error code, exists() does not throw on a path it cannot examine; the answer is then
  // false and no question is asked.
  std::error_code error;
  return !std::filesystem::exists(file, error) ||
         host_.AskYes(file + " already exists.\r\nDo you want to replace it?");
}

void TTimeLineForm::ActionSaveExecute()
{
  std::string file = host_.SaveFile("Save Timeline", "", "Morvane Timeline (*.qxmx)|*.qxmx");
  if (file.empty()) return;
  // Added before MayReplace, so the question is about the file that will really be written: "run"
  // is looked up as "run.qxmx".
  if (std::filesystem::path(file).extension().empty()) file += ".qxmx";
  if (!MayReplace(file)) return;
  const TMovieAttributeArray& structure = host_.MainStructure();
  // Stays empty if there is no camera channel. The other channels' keys are not put in the file.
  std::vector<TMovieFrameCamera> camera;
  for (const TMovieAttrRec& row : structure)
    if (row.kind == mfCamera)
      if (auto* a = dynamic_cast<TMovieFrameArrayCamera*>(host_.MainFrames()[size_t(row.framesIdx)].get()))
        camera = a->theFrames;
  try {
    SaveTimelineFile(file, TimelineFileText(MovieLength, camera, host_.VersionText()));
  } catch (const std::exception&) {
    host_.Message("Could not write to file " + file,
                  "Possible reasons for this error:\r\n- File was not found\r\n- File already "
                  "exists but is read-only\r\n- You do not have access permission to this "
                  "file\r\n- Another programme is using the file\r\n- File name is invalid",
                  true);
  }
}

void TTimeLineForm::ActionOpenExecute()
{
  const std::string file =
      host_.OpenFile("Open Timeline", "Morvane Timeline (*.qxmx)|*.qxmx|All files (*.*)|*.*");
  if (file.empty()) return;
  try {
    // Reading comes before any change, so a file that makes it throw leaves the timeline
    // untouched.
    const TTimelineData data = ReadTimelineFile(file);
    CurrentFrame = 0;
    // The host resizes to no frames and then to the file's count, so it does not go straight from
    // the old length to the new one.
    ApplyMovieLength(0);
    ApplyMovieLength(data.count);
    // The keys are placed by frame index, so the arrays must already have the file's length.
    for (const TMovieAttrRec& row : host_.MainStructure())
      if (row.kind == mfCamera)
        if (auto* a = dynamic_cast<TMovieFrameArrayCamera*>(host_.MainFrames()[size_t(row.framesIdx)].get()))
          for (const auto& [idx, frame] : data.keys) a->theFrames[size_t(idx)] = frame;
  } catch (const ETimelineFileError& e) {
    // The file is refused whole: the keys and movie length stay as they were.
    host_.Message(
        "Could not read the data from file " + file,
        std::string("Morvane could not interpret the file format or the file is corrupt") + "\n\n" +
            e.what(),
        true);
  }
  RecreateGrid();
  // The file supplied keys; the frames between them are worked out here, before the repaint shows
  // their states.
  RecalcFrames();
  DrawGrid1->update();
}

void TTimeLineForm::RunControls(bool running)
{
  for (QAction* a : {ActionMovieCreate, ActionSetKeyframe, ActionDeleteKey, ActionMovieLength,
                     ActionInterpolation, ActionPlay, ActionSave, ActionOpen, ActionRewind})
    a->setEnabled(!running);
  ActionStop->setEnabled(running);
  // The default action gives the button its look and its click, so this one call turns Play into
  // Stop and back.
  PlayStopBut->setDefaultAction(running ? ActionStop : ActionPlay);
}

// Plays in a loop on the calling thread and returns when the movie ends or is stopped. Handling
// events after every frame is what lets the Stop button work.
void TTimeLineForm::ActionPlayExecute()
{
  MovieRunning = true;
  RunControls(true);
  // Playing from the last frame starts over: with 100 frames, 99 begins at 0, while 40 goes on
  // from 40.
  const int32_t start = CurrentFrame >= MovieLength - 1 ? 0 : CurrentFrame;
  for (int32_t f = start; f < MovieLength; ++f) {
    CurrentFrame = f;
    // repaint() paints at once, so the mark on the ruler has moved before the host sets the view
    // to the frame.
    PaintBox1->repaint();
    host_.SetToMovieFrames(f);
    QApplication::processEvents();
    // Leaves CurrentFrame at the frame where playing stopped, so the next Play goes on from there.
    if (!MovieRunning) break;
  }
  MovieRunning = false;
  RunControls(false);
  PaintBox1->update();
  // The loop repaints just the ruler, so the grid's frame line is brought up to date at the end.
  DrawGrid1->update();
}

void TTimeLineForm::ActionRewindExecute()
{
  CurrentFrame = 0;
  PaintBox1->update();
  DrawGrid1->update();
  host_.SetToMovieFrames(0);
}

void TTimeLineForm::ActionMovieLengthExecute()
{
  MoviePropFrm->FramesUD->setValue(MovieLength);
  MoviePropFrm->MovieSizeLbl->setText(
      QStringLiteral("Current Size: %1 x %2").arg(host_.ViewWidth()).arg(host_.ViewHeight()));
  // Centred on the main window, wherever the timeline stands.
  if (const QWidget* main = parentWidget()) {
    MoviePropFrm->adjustSize();
    MoviePropFrm->move(main->geometry().center() - MoviePropFrm->rect().center());
  }
  if (MoviePropFrm->exec() != QDialog::Accepted) return;
  const int32_t n = MoviePropFrm->FramesUD->value();
  if (n >= 1 && n <= MaxMovieLength) {
    ApplyMovieLength(n);
    // The old frame may lie beyond the new end, so the movie goes back to its start.
    CurrentFrame = 0;
    RecreateGrid();
    RecalcFrames();
    DrawGrid1->update();
  }
  static constexpr int kMultiples[5] = {0, 2, 4, 8, 16};
  const int m = kMultiples[MoviePropFrm->AdjustIndex()];
  if (m == 0) return;
  const int w = host_.ViewWidth(), h = host_.ViewHeight();
  // Rounds up to the next multiple and leaves an exact one alone. With m = 4, a view of 1022 x 767
  // becomes 1024 x 768, and 1024 x 768 stays.
  host_.ResizeView(w % m ? w + m - w % m : w, h % m ? h + m - h % m : h);
}

void TTimeLineForm::ActionMovieCreateExecute()
{
  // Both conditions are tested before any file is asked for, so the user does not choose a name in
  // vain.
  if (!host_.FrameBuffersSupported()) {
    host_.Message("Your computer does not support Frame Buffer Objects. Movie cannot be created.",
                  "", false);
    return;
  }
  if (!host_.Display3DMode()) {
    host_.Message("Movies are rendered from the 3D Display. Please switch to 3D.", "", false);
    return;
  }
  const std::string file = host_.SaveFile(
      "Create Movie", host_.ImageFolder(),
      "AVI files (*.avi)|*.avi|JPEG Image files (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap files "
      "(*.bmp)|*.bmp|All (*.avi;*.jpg;*.jpeg;*.bmp)|*.mpeg;*.avi;*.jpg;*.jpeg;*.bmp");
  if (file.empty()) return;
  std::filesystem::path path(file);
  if (!path.has_extension()) path += ".avi";
  if (!MayReplace(path.string())) return;
  const std::string ext = path.extension().string();
  std::string lower = ext;
  // The lower-case copy serves the comparison; the writer gets the extension as typed. An
  // extension that is neither bitmap nor JPEG selects AVI.
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  TMovieWriteFrm writer(this);
  writer.AfterConstruction();
  writer.saveFormat = lower == ".bmp"                       ? msfBitmap
                      : lower == ".jpg" || lower == ".jpeg" ? msfJPEG
                                                            : msfAVI;
  if (writer.saveFormat == msfJPEG) {
    const auto choice = AskJPEGOptions(this);
    if (!choice) return;
    writer.jpegQuality = choice->quality;
    writer.jpegGray = choice->grayscale;
  } else if (writer.saveFormat == msfAVI) {
    const auto codec = AskAviCodec(this);
    if (!codec) {
      host_.Message("User aborted or could not use selected codec", "", true);
      return;
    }
    writer.aviCodec = *codec;
  }
  // replace_extension() changes the path itself, so the extension was copied out earlier.
  // "run.avi" is handed over as "run" and ".avi".
  writer.theFileName = path.replace_extension().string();
  writer.theExt = ext;
  writer.movieWidth = host_.ViewWidth();
  writer.movieHeight = host_.ViewHeight();
  writer.startFrame = 0;
  // The index of the last frame: 99 for a movie of 100.
  writer.endFrame = MovieLength - 1;
  writer.renderFrame = [this](int32_t frame, Bitmap& picture) {
    // The host must be set to the frame before it renders, as RenderFrame is not told which frame
    // is wanted.
    host_.SetToMovieFrames(frame);
    return host_.RenderFrame(picture);
  };
  writer.showMessage = [this](const std::string& title, bool isError) {
    host_.Message(title, "", isError);
  };
  if (const QWidget* main = parentWidget()) writer.CenterOver(*main->window());
  writer.exec();
  // Rendering moved the host through the movie without touching CurrentFrame, so the view is put
  // back to the frame the timeline still marks.
  host_.SetToMovieFrames(CurrentFrame);
}
