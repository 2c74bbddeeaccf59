/*
 * Lays out the pages, their scroll bar and the folding drawer by hand, without a Qt layout. The
 * drawer picture only emits signals; the panel answers them by flipping closed_, from which the
 * width and the picture follow. FitWidth fixes the width, and a resize leads to PanelToolsResize,
 * which places the children and returns the scroll bar to the top. Scrolling slides the
 * full-height page control upwards behind the panel's edge.
 */
#include "app/panels/tools_panel.h"

#include <QEnterEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>

#include "framework/widgets/dpi_scale.h"

namespace {

// Sizes at 96 DPI.
constexpr int kDrawerWidth = 12;
constexpr int kScrollBarWidth = 17;
constexpr int kPageWidth = 186;
// Split around the scroll bar: half lies before it and the rest separates it from the drawer.
constexpr int kGap = 2;
constexpr int kPictureWidth = 8;
constexpr int kPictureHeight = 32;

// The drawer's picture of `width` × `height` pixels: an arrow pointing the way a click
// moves the panel's edge, brighter under the pointer.
QPixmap DrawerPicturePixmap(TDrawerPicture picture, int width, int height)
{
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter canvas(&pixmap);
  canvas.setRenderHint(QPainter::Antialiasing);
  const bool hot = picture == dpOpenHot || picture == dpClosedHot;
  const bool open = picture == dpOpen || picture == dpOpenHot;
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(hot ? QColor(0xC6, 0xD3, 0xEF) : QColor(0xE0, 0xE0, 0xE0));
  canvas.drawRoundedRect(QRectF(0, 0, width, height), width / 3.0, width / 3.0);
  // The drawer is the panel's edge towards the displays, at its right: an open panel
  // folds to the left, a folded one opens to the right.
  const double w = width, midY = height / 2.0, half = std::min(w, height / 4.0) * 0.6;
  // At 8 by 32 pixels the half height is 4.8, so the open arrow runs from 11.2 to 20.8 with its
  // tip at x 1.6.
  QPainterPath arrow;
  if (open) {
    arrow.moveTo(w * 0.75, midY - half);
    arrow.lineTo(w * 0.2, midY);
    arrow.lineTo(w * 0.75, midY + half);
  } else {
    arrow.moveTo(w * 0.25, midY - half);
    arrow.lineTo(w * 0.8, midY);
    arrow.lineTo(w * 0.25, midY + half);
  }
  arrow.closeSubpath();
  canvas.setBrush(hot ? QColor(0x1F, 0x4E, 0xA0) : QColor(0x60, 0x60, 0x60));
  canvas.drawPath(arrow);
  return pixmap;
}

}  // namespace

TDrawerImage::TDrawerImage(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("DrawerImage"));
  setCursor(Qt::PointingHandCursor);
  // The enum value is the array index, so the enumerators must stay contiguous from 0 and match
  // the array's size.
  for (int i = 0; i < int(pictures_.size()); ++i)
    pictures_[size_t(i)] = DrawerPicturePixmap(TDrawerPicture(i), ScaledToScreen(kPictureWidth),
                                               ScaledToScreen(kPictureHeight));
}

void TDrawerImage::SetPicture(TDrawerPicture picture)
{
  picture_ = picture;
  repaint();
}

void TDrawerImage::paintEvent(QPaintEvent*)
{
  QPainter canvas(this);
  const QPixmap& pixmap = pictures_[size_t(picture_)];
  canvas.drawPixmap((width() - pixmap.width()) / 2, (height() - pixmap.height()) / 2, pixmap);
}

void TDrawerImage::mouseReleaseEvent(QMouseEvent* event)
{
  // The release must fall inside the widget, so a press can be cancelled by dragging off before
  // letting go.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    Q_EMIT Clicked();
}

void TDrawerImage::enterEvent(QEnterEvent*)
{
  Q_EMIT PointerEntered();
}

void TDrawerImage::leaveEvent(QEvent*)
{
  Q_EMIT PointerLeft();
}

TToolsPanel::TToolsPanel(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("PanelTools"));
  DrawerPanel = new QFrame(this);
  DrawerPanel->setObjectName(QStringLiteral("DrawerPanel"));
  DrawerPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  DrawerImage = new TDrawerImage(DrawerPanel);
  ToolsPg = new QTabWidget(this);
  ToolsPg->setObjectName(QStringLiteral("ToolsPg"));
  OGLToolsSB = new QScrollBar(Qt::Vertical, this);
  OGLToolsSB->setObjectName(QStringLiteral("OGLToolsSB"));
  connect(DrawerImage, &TDrawerImage::Clicked, this, &TToolsPanel::DrawerImageClick);
  connect(DrawerImage, &TDrawerImage::PointerEntered, this, &TToolsPanel::DrawerImageMouseEnter);
  connect(DrawerImage, &TDrawerImage::PointerLeft, this, &TToolsPanel::DrawerImageMouseLeave);
  connect(OGLToolsSB, &QScrollBar::valueChanged, this, &TToolsPanel::OGLToolsSBChange);
  // Runs last because it measures ToolsPg.
  FitWidth();
}

bool TToolsPanel::Closed() const
{
  return closed_;
}

QSize TToolsPanel::minimumSizeHint() const
{
  return {minimumWidth(), ScaledToScreen(kPictureHeight)};
}

QSize TToolsPanel::sizeHint() const
{
  return {minimumWidth(), ToolsPg->minimumSizeHint().height()};
}

void TToolsPanel::DrawerImageClick()
{
  // Flipped first, since FitWidth and the picture read it; the signal goes out last, when the new
  // width is already set.
  closed_ = !closed_;
  ToolsPg->setVisible(!closed_);
  OGLToolsSB->setVisible(!closed_);
  FitWidth();
  DrawerImage->SetPicture(closed_ ? dpClosed : dpOpen);
  Q_EMIT DrawerToggled();
}

// At 96 DPI, pages needing 150 pixels get the least width of 186, making 186 + 17 + 12 + 2 = 217
// in all; folded, the panel is 12 wide.
void TToolsPanel::FitWidth()
{
  const int drawer = ScaledToScreen(kDrawerWidth);
  // The page control at least as wide as its pages need.
  const int page = std::max(ScaledToScreen(kPageWidth), ToolsPg->minimumSizeHint().width());
  setFixedWidth(closed_ ? drawer
                        : page + ScaledToScreen(kScrollBarWidth) + drawer + ScaledToScreen(kGap));
}

void TToolsPanel::DrawerImageMouseEnter()
{
  DrawerImage->SetPicture(closed_ ? dpClosedHot : dpOpenHot);
}

void TToolsPanel::DrawerImageMouseLeave()
{
  DrawerImage->SetPicture(closed_ ? dpClosed : dpOpen);
}

int TToolsPanel::PageHeight() const
{
  return std::max(height(), ToolsPg->minimumSizeHint().height());
}

void TToolsPanel::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  PanelToolsResize();
}

void TToolsPanel::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  FitWidth();
}

bool TToolsPanel::event(QEvent* event)
{
  // Pages added, shown or refilled may change the size the page control needs; the
  // scroll position stays where it can.
  if (event->type() == QEvent::LayoutRequest) {
    // Taken before FitWidth, because a changed width can trigger a resize that puts the scroll bar
    // back to 0.
    const int position = OGLToolsSB->value();
    FitWidth();
    PanelToolsResize();
    // Held to the new range, so shorter pages end at their bottom. The change of value also moves
    // the page control back through OGLToolsSBChange.
    OGLToolsSB->setValue(position);
  }
  return QWidget::event(event);
}

void TToolsPanel::PanelToolsResize()
{
  // From the left: the page control, the scroll bar and the drawer.
  const int drawer = ScaledToScreen(kDrawerWidth), bar = ScaledToScreen(kScrollBarWidth);
  DrawerPanel->setGeometry(width() - drawer, 0, drawer, height());
  // Needs the geometry set just above, as it fills what the frame's border leaves free.
  DrawerImage->setGeometry(DrawerPanel->contentsRect());
  const int pageHeight = PageHeight();
  // When folded, the width less the other parts is negative (12 - 12 - 17 - 2 = -19), hence the
  // floor of 0.
  const int pageWidth = std::max(0, width() - drawer - bar - ScaledToScreen(kGap));
  ToolsPg->setGeometry(0, 0, pageWidth, pageHeight);
  OGLToolsSB->setGeometry(pageWidth + ScaledToScreen(kGap) / 2, 0, bar, height());
  // Without the block, the changes below would call OGLToolsSBChange halfway through. The page
  // control already stands at the top, which matches the value 0.
  const QSignalBlocker block(OGLToolsSB);
  // The range is the hidden height: pages of 1000 in a panel of 400 scroll from 0 to 600.
  OGLToolsSB->setRange(0, std::max(0, pageHeight - height()));
  OGLToolsSB->setPageStep(std::max(1, height()));
  OGLToolsSB->setSingleStep(ScaledToScreen(20));
  OGLToolsSB->setValue(0);
  OGLToolsSB->setEnabled(height() < pageHeight);
}

void TToolsPanel::OGLToolsSBChange(int position)
{
  // Scrolling to 250 puts the top at -250. The limit keeps the page's bottom from rising above the
  // panel's, and it is never negative because PageHeight is at least the panel's height.
  ToolsPg->move(ToolsPg->x(), -std::min(position, PageHeight() - height()));
  ToolsPg->update();
}
