/*
 * Paints the open patients and their records as a column of rows and turns mouse events into row
 * clicks, drags and drops. UpdateIconArea builds the rows, and painting, hit testing and dragging
 * then work on that one list by index. Row geometry is kept in design pixels: Scale converts it to
 * widget pixels, and RowAt converts mouse points back. Presses and drops go to the actions object,
 * which calls back through the view interface to rebuild or repaint. A rebuild replaces the whole
 * list, so pointers into it last only until the next one.
 */
#include "app/panels/object_tree.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "app/state/open_patients.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "document/tracing/xray_type.h"
#include "framework/files/content_hash.h"
#include "framework/text/date_time.h"
#include "framework/widgets/icon_area_images.h"
#include "framework/widgets/qcolor_conversions.h"
#include "image/record/raw_image.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

const QColor CurrentPatientBackground(247, 247, 247);
const QColor SelectionFill(198, 211, 239);
const QColor CurrentFrame(49, 105, 198);

TTreeButton ButtonOf(const QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton) return TTreeButton::Left;
  if (event->button() == Qt::RightButton) return TTreeButton::Right;
  return TTreeButton::Other;
}

// A one-pixel frame on the inside edges of `r`, crisp whatever the painter's antialiasing
// (a stroked rectangle would straddle two pixels, half in the colour each).
void FrameInside(QPainter& painter, const QRect& r, const QColor& colour)
{
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
  // QRect's right() is left + width - 1 and bottom() likewise, so the strips fall on the last
  // column and row inside the rectangle.
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

// The image's thumbnail of the size, drawn again only when its display bitmap or alpha
// choice changed since it was kept: stretching a whole radiograph at every paint of the
// tree would make each hover and click wait.
const Bitmap& KeptThumbnail(TRawImage& image, int32_t width, int32_t height)
{
  // The result refers to the picture kept inside the image, so it is valid as long as the image
  // lives and changes with the next redraw.
  TRawImage::TKeptThumbnail& kept = image.keptThumbnail;
  const Bitmap& pixels = image.RI_bitmap;
  const uint64_t hash =
      ContentHash(pixels.Bits(), size_t(pixels.Width()) * size_t(pixels.Height()) * 4);
  // The size is compared with the kept picture itself; the hash and the alpha choice have to be
  // stored beside it after drawing, or the next paint would draw again.
  if (kept.picture.Width() != width || kept.picture.Height() != height || kept.hash != hash ||
      kept.ignoreAlpha != image.ignoreAlpha) {
    image.DrawTextureOnCanvas(width, height, &kept.picture);
    kept.hash = hash;
    kept.ignoreAlpha = image.ignoreAlpha;
  }
  return kept.picture;
}

// The icon a tracing draws of itself (a template's stored picture).
QImage TracingIcon(TRadiograph& tracing)
{
  Bitmap picture(32, 32, 0x00FFFFFFu);
  TGPGraphics graphics(picture);
  tracing.DrawMainIcon(TShapeCanvas{&graphics, &picture, 1.0, {}}, 0, 0, 32, 32);
  // This QImage borrows the pixels of the local bitmap without owning them. The deep copy returned
  // below is what lets the icon outlive this function.
  QImage icon(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
              QImage::Format_ARGB32);
  return icon.copy();
}

}  // namespace

// The actions object receives this tree as its view while the tree is still being built. It is
// declared before rowKinds and rows, so its constructor must not call back into the view.
TObjectTree::TObjectTree(TOpenPatients& state, TObjectTreeHost& host, QWidget* parent)
    : QWidget(parent), state(state), host(host), actions(state, host, *this)
{
  viewsMenu = new QMenu(this);
  viewsMenu->setObjectName("PopupMenuViews");
  setObjectName("IconListBox");
  // Without tracking, Qt sends move events only while a button is down, and the hand cursor would
  // not follow a plain hover.
  setMouseTracking(true);
  // paintEvent fills the whole rectangle itself, so Qt need not fill the background first.
  setAutoFillBackground(false);
  setFocusPolicy(Qt::ClickFocus);
  UpdateIconArea();
}

void TObjectTree::RepaintRow(int32_t index)
{
  // An index outside the list is ignored. The extra pixel covers what truncation drops: at scale
  // 1.25 a row 33 high is 41.25 pixels, cut to 41 and asked for as 42.
  if (index >= 0 && index < static_cast<int32_t>(rows.size()))
    update(0, RowTop(index), width(), static_cast<int>(TreeRowHeight(rows[index]) * Scale()) + 1);
}

double TObjectTree::Scale() const
{
  // Design pixels are those of a 96 dpi screen: 96 dpi gives 1.0, 120 gives 1.25 and 144 gives
  // 1.5.
  return logicalDpiY() / 96.0;
}

int32_t TObjectTree::RowTop(int32_t index) const
{
  // The index may equal the number of rows; UpdateIconArea uses that to get the height of the
  // whole list.
  return static_cast<int32_t>(TreeRowTop(rows, index) * Scale());
}

const TTreeRow* TObjectTree::RowAtPoint(QPoint pos) const
{
  int32_t x = 0, y = 0;
  const int32_t index = RowAt(pos, x, y);
  // The pointer goes into rows, so it must not be kept across an UpdateIconArea.
  return index < 0 ? nullptr : &rows[size_t(index)];
}

QSize TObjectTree::sizeHint() const
{
  return QSize(static_cast<int>(165 * Scale()), 400);
}

void TObjectTree::UpdateIconArea()
{
  // Indexes and references taken from the old list no longer hold after this assignment.
  rows = BuildTreeRows(state, rowKinds);
  setMinimumHeight(RowTop(static_cast<int32_t>(rows.size())));
  update();
  // Emitted last, so that a slot reading Rows() or RowTop() finds the new list.
  Q_EMIT RowsRebuilt();
}

int32_t TObjectTree::RowAt(QPoint pos, int32_t& x, int32_t& y) const
{
  const double scale = Scale();
  // At scale 1.25 a point at (100, 50) becomes (80, 40) in design pixels; over a row whose top is
  // 33, y comes out as 7. Callers should use x and y only when the returned index is not negative.
  const int32_t designY = static_cast<int32_t>(pos.y() / scale);
  const int32_t index = TreeRowAt(rows, designY);
  x = static_cast<int32_t>(pos.x() / scale);
  y = designY - TreeRowTop(rows, index);
  // A drag carried beside the tree is over no row, though its height meets one.
  return rect().contains(pos) ? index : -1;
}

bool TObjectTree::RebuildIfARecordWent()
{
  // Patient rows are left out because they carry no record by nature. For the other kinds a null
  // record means that the record has gone, and painting or clicking the row would dereference it.
  const bool went = std::any_of(rows.begin(), rows.end(), [](const TTreeRow& row) {
    return row.kind != TTreeRowKind::Patient && !row.record;
  });
  if (went) UpdateIconArea();
  return went;
}

void TObjectTree::Press(QMouseEvent* event, bool doubleClick)
{
  setFocus();
  // This has to come before RowAt, so that the index found counts in the list that is then
  // clicked.
  RebuildIfARecordWent();
  int32_t x = 0, y = 0;
  const int32_t index = RowAt(event->position().toPoint(), x, y);
  // A press on no row stores -1 here, which keeps mouseMoveEvent from starting a drag.
  dragSourceIndex = index;
  pressPos = event->position().toPoint();
  dragging = false;
  if (index < 0) return;
  actions.Click(rows, index, x, y, ButtonOf(event), doubleClick);
}

void TObjectTree::ShowViewsMenu(TRadChild* record)
{
  // Clearing deletes the actions the menu owns, and their connections to the previous record go
  // with them.
  viewsMenu->clear();
  const auto command = [this, record](TViewsCommand which, const std::string& view) {
    host.ViewsCommand(which, record, view);
  };
  QAction* hideAll = viewsMenu->addAction(tr("Hide All Others"));
  hideAll->setObjectName(QStringLiteral("MenuViewsHideAll"));
  QObject::connect(hideAll, &QAction::triggered, this,
                   [command] { command(TViewsCommand::HideAllOthers, {}); });
  QAction* showAll = viewsMenu->addAction(tr("Show All"));
  showAll->setObjectName(QStringLiteral("MenuViewsShowAll"));
  QObject::connect(showAll, &QAction::triggered, this,
                   [command] { command(TViewsCommand::ShowAll, {}); });
  const TViewsMenu menu = ViewsMenuFor(*record);
  if (menu.viewItems) viewsMenu->addSeparator();
  for (size_t i = 0; i < menu.views.size(); ++i) {
    const std::string view = menu.views[i];
    // The first two entries are fixed and translated; the names after them come from the template
    // and are shown as they are.
    const QString caption = i < 2 ? tr(view.c_str()) : QString::fromStdString(view);
    // Qt reads a single ampersand as a shortcut mark, so "A&B" has to be passed as "A&&B". The
    // command still gets the undoubled name.
    QAction* item = viewsMenu->addAction(QString(caption).replace('&', "&&"));
    // "<all>" and "<none>" by name; a template's views by their captions.
    if (i < 2)
      item->setObjectName(i == 0 ? QStringLiteral("MenuViewsAll")
                                 : QStringLiteral("MenuViewsNone"));
    item->setCheckable(true);
    // A checked value of -1 matches no item, so no view is ticked.
    item->setChecked(static_cast<int32_t>(i) == menu.checked);
    QObject::connect(item, &QAction::triggered, this,
                     [command, view] { command(TViewsCommand::ApplyView, view); });
    // Hovering previews the view and choosing it applies it. Both lambdas copy the name, because
    // popup() returns at once and the local is gone when they run.
    QObject::connect(item, &QAction::hovered, this,
                     [command, view] { command(TViewsCommand::PreviewView, view); });
  }
  viewsMenu->popup(QCursor::pos());
}

void TObjectTree::mousePressEvent(QMouseEvent* event)
{
  Press(event, false);
}

void TObjectTree::mouseDoubleClickEvent(QMouseEvent* event)
{
  Press(event, true);
  // Qt sends a double click in place of the second press, so Press has just set a drag source.
  // Clearing it keeps a move with the button still held from dragging the row.
  dragSourceIndex = -1;
}

void TObjectTree::mouseMoveEvent(QMouseEvent* event)
{
  RebuildIfARecordWent();
  int32_t x = 0, y = 0;
  const QPoint pos = event->position().toPoint();
  const int32_t index = RowAt(pos, x, y);
  // A drag starts once the pointer has gone the platform's drag distance from the press. The
  // dragging flag then keeps it going even if the pointer comes back near the start.
  if ((event->buttons() & Qt::LeftButton) && dragSourceIndex >= 0 &&
      (dragging || (pos - pressPos).manhattanLength() >= QApplication::startDragDistance())) {
    dragging = true;
    // Repainting only on a change of row keeps small moves cheap. Beside the tree the index is -1,
    // which removes the marker.
    if (index != dragOverIndex) {
      dragOverIndex = index;
      update();
    }
    return;
  }
  setCursor(IsClickableArea(TreeHitTest(rows, index, x, y)) ? Qt::PointingHandCursor
                                                            : Qt::ArrowCursor);
}

void TObjectTree::mouseReleaseEvent(QMouseEvent* event)
{
  // A plain click was already handled at the press, so its release has nothing to do.
  if (!dragging) return;
  dragging = false;
  // The marker is cleared before Drop, which may rebuild the rows and would leave this index
  // pointing at another one.
  dragOverIndex = -1;
  update();
  int32_t x = 0, y = 0;
  const int32_t target = RowAt(event->position().toPoint(), x, y);
  if (target >= 0) actions.Drop(rows, dragSourceIndex, target);
}

void TObjectTree::resizeEvent(QResizeEvent*)
{
  // Setting the minimum height in the rebuild can cause another resize. That second pass sets the
  // same height, which Qt ignores, so the calls come to an end.
  UpdateIconArea();
}

void TObjectTree::SetPickHighlight(bool on)
{
  pickHighlight = on;
  // repaint() paints at once, where update() would wait for the event loop.
  repaint();
}

void TObjectTree::paintEvent(QPaintEvent*)
{
  // The rebuild asks for a paint of the new rows.
  if (RebuildIfARecordWent()) return;
  QPainter painter(this);
  painter.fillRect(rect(),
                   pickHighlight ? palette().color(QPalette::Highlight) : QColor(Qt::white));
  painter.setRenderHint(QPainter::Antialiasing);
  const double scale = Scale();
  for (int32_t i = 0; i < static_cast<int32_t>(rows.size()); ++i) {
    painter.save();
    // RowTop is already in widget pixels, so the translation must come before the scaling. The
    // other way round, a top of 41 at scale 1.25 would land at 51.
    painter.translate(0, RowTop(i));
    painter.scale(scale, scale);
    if (rows[i].kind == TTreeRowKind::Patient)
      PaintPatientRow(painter, rows[i]);
    else
      PaintRecordRow(painter, i);
    // The comma joins setPen and drawLine into one statement under the if. The marker runs along
    // the bottom of the row under the drag.
    if (i == dragOverIndex)
      painter.setPen(QPen(CurrentFrame, 2)),
          painter.drawLine(0, TreeRowHeight(rows[i]) - 1, 1000, TreeRowHeight(rows[i]) - 1);
    painter.restore();
  }
}

void TObjectTree::PaintPatientRow(QPainter& painter, const TTreeRow& row) const
{
  // The blank space above the patient's content; the vertical positions below count from it.
  const int32_t base = PatientRowHeight - PatientContentHeight;
  // The painter is already scaled, so the width has to be in design pixels too: 250 widget pixels
  // at scale 1.25 are 200 here.
  const int32_t right = static_cast<int32_t>(width() / Scale());
  const bool current = state.CurrentPatient == row.patient;
  // Right and bottom edges are outside the rectangles, as the row's own.
  const QRect b(23, base - 2, right - 23, PatientRowHeight - 1 - (base - 2));
  if (current) {
    painter.fillRect(QRect(0, base - 8, right, PatientRowHeight - (base - 8)),
                     CurrentPatientBackground);
    painter.fillRect(b, SelectionFill);
  }
  const TRowPicture picture = PatientRowPicture(row);
  // With no current radiograph the cast gives null and the icon is left out.
  if (picture.under == TMainIconUnder::TracingIcon)
    if (auto* shown = dynamic_cast<TRadiograph*>(row.patient->CurrentRad))
      painter.drawImage(QPoint(PatientIconRect.left, base), TracingIcon(*shown));
  for (const TPlacedTreeImage& placed : picture.images)
    PaintIconAreaImage(painter, placed.image, QPoint(placed.x, base + placed.y));
  QFont font = painter.font();
  font.setPixelSize(TreeTextPixelSize(row));
  painter.setFont(font);
  // The title sits on this middle line and the second text hangs from it, so the two meet there
  // whatever the font height.
  const int32_t mid = base + PatientContentHeight / 2;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(PatientTextX, base, right, mid - base), Qt::AlignBottom | Qt::AlignLeft,
                   QString::fromStdString(TreeRowTitle(row)));
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(
      QRect(PatientTextX, mid, right, PatientRowHeight - mid), Qt::AlignTop | Qt::AlignLeft,
      QString::fromStdString(TreeRowSecondLine(row, Date(), DefaultLocaleFormatSettings())));
  // Drawn last, so that the fills, pictures and texts do not cover the frame.
  if (current) FrameInside(painter, b, CurrentFrame);
}

void TObjectTree::PaintRecordRow(QPainter& painter, int32_t index) const
{
  const TTreeRow& row = rows[index];
  const int32_t right = static_cast<int32_t>(width() / Scale());
  const QRect b(RecordSelectionLeft, 0, right - RecordSelectionLeft, RecordRowHeight);
  // A patient keeps its selected child while another patient is current, but the fill shows it
  // only in the current one.
  if (row.patient->Current) {
    painter.fillRect(QRect(0, 0, right, RecordRowHeight), CurrentPatientBackground);
    if (row.patient->SelectedChild == row.record) painter.fillRect(b, SelectionFill);
  }
  const TRowPicture picture = RecordRowPicture(state, rows, index);
  const QString secondLine =
      QString::fromStdString(TreeRowSecondLine(row, Date(), DefaultLocaleFormatSettings()));
  QFont font = painter.font();
  font.setPixelSize(TreeTextPixelSize(row));
  // The font must be set before PaintMainIconUnder, which measures the second line with the
  // painter's font metrics.
  painter.setFont(font);
  PaintMainIconUnder(painter, row, picture.under, secondLine);
  for (const TPlacedTreeImage& placed : picture.images)
    PaintIconAreaImage(painter, placed.image, QPoint(placed.x, placed.y));

  const int32_t mid = RecordRowHeight / 2;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(RecordTextX, 1, right, mid - 1), Qt::AlignBottom | Qt::AlignLeft,
                   QString::fromStdString(TreeRowTitle(row)));
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(QRect(RecordTextX, mid, right, mid), Qt::AlignTop | Qt::AlignLeft, secondLine);
  // The frame marks the patient's current radiograph and the fill its selected child, so two
  // different rows can carry them at once.
  if (row.kind == TTreeRowKind::Radiograph && row.patient->CurrentRad == row.record &&
      row.patient->Current)
    FrameInside(painter, b, CurrentFrame);
}

void TObjectTree::PaintMainIconUnder(QPainter& painter, const TTreeRow& row, TMainIconUnder under,
                                     const QString& secondLine) const
{
  TRadChild& record = *row.record;
  const QPoint at(MainIconRect.left, MainIconRect.top);
  painter.save();
  switch (under) {
    case TMainIconUnder::TracingIcon: {
      // The unchecked cast relies on RecordRowPicture choosing TracingIcon for radiograph records
      // alone.
      auto& tracing = static_cast<TRadiograph&>(record);
      painter.drawImage(at, TracingIcon(tracing));
      // A style outside the table, such as -1, gets the icon without a sample line.
      if (tracing.DrawingStyle < 0 || tracing.DrawingStyle >= int32_t(PositionStyles.size())) break;
      // A sample of the dataset's position style under its texts.
      const TPositionStyle& style = PositionStyles[size_t(tracing.DrawingStyle)];
      // The four added letters make the sample run on past the end of the text.
      const int32_t length = painter.fontMetrics().horizontalAdvance(secondLine + "WWWW");
      // The sample is drawn 1 or 2 wide: a style width of 5 gives 2, and 1.5 gives 1.
      QPen pen(ToQColor(style.color), style.width >= 2 ? 2 : 1, ToQPenStyle(style.dashStyle));
      painter.setPen(pen);
      painter.drawLine(RecordTextX, RecordRowHeight - 3, RecordTextX + length, RecordRowHeight - 3);
      break;
    }
    case TMainIconUnder::Thumbnail:
      if (auto* image = dynamic_cast<TRawImage*>(&record)) {
        const auto [w, h] = TreeThumbnailSize(image->RI_bitmap.Width(), image->RI_bitmap.Height());
        const QSize size(w, h);
        // An image without a drawable size leaves the icon place empty.
        if (size.isEmpty()) break;
        const Bitmap& thumbnail = KeptThumbnail(*image, size.width(), size.height());
        // No copy is needed here, unlike in TracingIcon: the borrowed pixels belong to the image's
        // kept thumbnail, which outlasts the drawing call.
        const QImage picture(reinterpret_cast<const uchar*>(thumbnail.Bits()), thumbnail.Width(),
                             thumbnail.Height(), QImage::Format_ARGB32);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Centres the thumbnail in the 32 by 32 icon place: one of 32 by 20 is moved by (0, 6).
        painter.drawImage(at + QPoint((32 - size.width()) / 2, (32 - size.height()) / 2), picture);
      }
      break;
    case TMainIconUnder::Swatch: {
      // Filled and outlined in the one colour: the pixels from (81, 2) up to (110, 30).
      painter.fillRect(QRect(81, 2, 110 - 81, 30 - 2), ToQColor(record.color()));
      break;
    }
    case TMainIconUnder::Nothing: break;
  }
  painter.restore();
}
