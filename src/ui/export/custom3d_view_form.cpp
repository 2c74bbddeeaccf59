/*
 * Keeps eight picture buttons in step with eight view slots that live in the host; the window
 * itself holds only the button pictures, the restore option and the slot last right-clicked. A
 * left click goes through ImageClick to either a restore or CaptureMain, while the tool bar and
 * the slot menu reach the host through their actions. MyUpdate reads the slot states again and is
 * the call to make when they change outside this window. Slot numbers run from 1 to 8 everywhere,
 * and the arrays are indexed with the number less one.
 */
#include "ui/export/custom3d_view_form.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "framework/widgets/owner_drawn_menus.h"
#include "platform/bitmap.h"

namespace {

const char* const kCaptureHint = "Click to capture current view\r\nRight-click for menu";
const char* const kRestoreHint = "Click to set as current view\r\nRight-click for menu";
// Side of a thumbnail before DPI scaling; the button around it is 8 larger, so 90.
constexpr int kThumbnail = 82;

// The slot pictures of the program's image list: an empty slot (a dashed frame with a
// plus) and a slot filled in an earlier run, whose thumbnail is gone (a framed cube).
QIcon SlotImage(bool filled, int size)
{
  QPixmap picture(size, size);
  // A new pixmap has undefined content, so it is cleared before anything is drawn.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Shapes are laid out on a 16 by 16 grid. At size 82 one unit is 5.125 pixels, so the dashed
  // frame starts at 10.25 and is 61.5 wide.
  const double u = size / 16.0;
  if (!filled) {
    painter.setPen(QPen(Qt::gray, u, Qt::DashLine));
    painter.drawRect(QRectF(2 * u, 2 * u, 12 * u, 12 * u));
    painter.setPen(QPen(Qt::darkGray, 1.5 * u));
    painter.drawLine(QPointF(8 * u, 5 * u), QPointF(8 * u, 11 * u));
    painter.drawLine(QPointF(5 * u, 8 * u), QPointF(11 * u, 8 * u));
  } else {
    painter.setPen(QPen(Qt::darkBlue, u));
    painter.setBrush(QColor(200, 215, 240));
    painter.drawRect(QRectF(3 * u, 6 * u, 7 * u, 7 * u));
    painter.drawPolygon(QPolygonF({QPointF(3 * u, 6 * u), QPointF(6 * u, 3 * u),
                                   QPointF(13 * u, 3 * u), QPointF(10 * u, 6 * u)}));
    painter.drawPolygon(QPolygonF({QPointF(10 * u, 6 * u), QPointF(13 * u, 3 * u),
                                   QPointF(13 * u, 10 * u), QPointF(10 * u, 13 * u)}));
  }
  return QIcon(picture);
}

// Guards the public entry points before idx - 1 is used as an array index; slot 0 would otherwise
// wrap to a huge size_t.
void CheckSlot(int32_t idx)
{
  if (idx < 1 || idx > 8) throw std::out_of_range("custom view slot out of range");
}

}  // namespace

// The host is kept by reference and is already asked for its slot states here, so it must be ready
// before the window is built and must outlive it.
TCustom3DViewForm::TCustom3DViewForm(TCustomViewsHost& host, QWidget* owner)
    : TBaseForm(owner), host_(host)
{
  setObjectName(QStringLiteral("Custom3DViewForm"));
  setWindowTitle(QStringLiteral("Custom 3D Views"));
  setWindowFlag(Qt::Tool);
  // image: the action's picture in the program's image list, -1 for none.
  auto action = [this](const char* name, const char* caption, const char* hint, int tag,
                       int image) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    // The hint holds two texts split at the bar: "Remove|Delete stored view." gives the tool tip
    // "Remove" and the status tip "Delete stored view.".
    a->setToolTip(QString::fromUtf8(hint).section('|', 0, 0));
    a->setStatusTip(QString::fromUtf8(hint).section('|', 1));
    a->setData(tag);
    if (image >= 0) a->setProperty("ImageIndex", image);
    return a;
  };
  ActionCapture = action("ActionCapture", "&Capture",
                         "Capture|Capture current view and rendering parameters.", 0, 105);
  ActionRemove = action("ActionRemove", "&Remove", "Remove|Delete stored view.", 0, 91);
  // Captioned "Yes" because it is the only entry of the "Remove All" submenu, which thereby acts
  // as the confirmation.
  ActionRemoveAll = action("ActionRemoveAll", "Yes", "Remove All|Delete all stored views.", 0, 114);
  ActionReplace =
      action("ActionReplace", "R&eplace", "Capture/Replace|Replace view with new capture.", 0, -1);
  // The tags 0, 1 and 2 of the three option actions are the values that end up in restoreOpt and
  // are passed to the host's Restore.
  ActionOptionCamera =
      action("ActionOptionCamera", "Camera", "Camera|Restore camera only.", 0, 115);
  ActionOptionRendering =
      action("ActionOptionRendering", "Rendering", "Rendering|Restore rendering only.", 1, 116);
  // The doubled ampersand shows as one in the caption; a single one would mark a shortcut letter.
  ActionOptionBoth = action("ActionOptionBoth", "Camera && Rendering",
                            "Camera & Rendering|Restore camera and rendering.", 2, 117);
  // An action group is exclusive by default, so checking one option unchecks the others.
  auto* options = new QActionGroup(this);
  for (QAction* a : {ActionOptionCamera, ActionOptionRendering, ActionOptionBoth}) {
    a->setCheckable(true);
    options->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] { restoreOpt = a->data().toInt(); });
  }
  // setChecked does not emit triggered, so restoreOpt is not set by this line; its initial value 2
  // matches the option checked here.
  ActionOptionBoth->setChecked(true);

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->addActions({ActionCapture, ActionOptionCamera, ActionOptionRendering, ActionOptionBoth});
  layout->addWidget(bar);
  auto* grid = new QGridLayout;
  for (int32_t i = 1; i <= 8; ++i) {
    auto* panel = new QGroupBox(QString::number(i), this);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i));
    auto* panelLayout = new QVBoxLayout(panel);
    auto* image = new QToolButton(panel);
    image->setObjectName(QStringLiteral("Image%1").arg(i));
    image->setAutoRaise(true);
    panelLayout->addWidget(image);
    image->setFixedSize(MulDivDPI(kThumbnail + 8), MulDivDPI(kThumbnail + 8));
    image->setIconSize(QSize(MulDivDPI(kThumbnail), MulDivDPI(kThumbnail)));
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(image, &QToolButton::clicked, this, [this, i] { ImageClick(i); });
    // The menu actions carry no slot number, so the slot is noted before the menu opens. The
    // position arrives in button coordinates and the menu needs global ones.
    connect(image, &QWidget::customContextMenuRequested, this, [this, i, image](const QPoint& at) {
      menuSlot_ = i;
      PopMenu->popup(image->mapToGlobal(at));
    });
    // Two rows of four: slot 4 goes to row 0, column 3, and slot 5 to row 1, column 0.
    grid->addWidget(panel, (i - 1) / 4, (i - 1) % 4);
    Images[size_t(i - 1)] = image;
  }
  layout->addLayout(grid);
  PopMenu = new QMenu(this);
  PopMenu->setObjectName(QStringLiteral("PopMenu"));
  PopMenu->addAction(ActionReplace);
  PopMenu->addSeparator();
  PopMenu->addAction(ActionRemove);
  QMenu* all = PopMenu->addMenu(QStringLiteral("Remove &All"));
  all->addAction(ActionRemoveAll);
  DrawMenusByProgram(this);

  // With all eight slots filled the next slot is -1 and the action does nothing.
  connect(ActionCapture, &QAction::triggered, this, [this] {
    const int32_t next = GetNextAvailable();
    if (next > 0) CaptureMain(next);
  });
  connect(ActionReplace, &QAction::triggered, this, [this] { CaptureMain(menuSlot_); });
  connect(ActionRemove, &QAction::triggered, this, [this] {
    if (host_.Filled(menuSlot_)) {
      host_.Remove(menuSlot_);
      ShowEmpty(menuSlot_);
    }
  });
  // Calls the host's Remove for empty slots too, unlike the single Remove above.
  connect(ActionRemoveAll, &QAction::triggered, this, [this] {
    for (int32_t i = 1; i <= 8; ++i) {
      host_.Remove(i);
      ShowEmpty(i);
    }
  });
  // Needs all eight buttons in Images, so it comes last.
  MyUpdate();
}

// Clearing the thumbnail flag matters: if the slot is later filled without a thumbnail, MyUpdate
// then draws the cube instead of leaving the empty picture. The index is not checked here; the
// callers pass 1 to 8.
void TCustom3DViewForm::ShowEmpty(int32_t idx)
{
  QToolButton* image = Images[size_t(idx - 1)];
  image->setIcon(SlotImage(false, image->iconSize().width()));
  image->setToolTip(QString::fromLatin1(kCaptureHint));
  thumbnails_[size_t(idx - 1)] = false;
}

void TCustom3DViewForm::MyUpdate()
{
  for (int32_t i = 1; i <= 8; ++i) {
    if (!host_.Filled(i)) {
      ShowEmpty(i);
      continue;
    }
    QToolButton* image = Images[size_t(i - 1)];
    // A thumbnail taken in this run is kept; the generic picture is set only where there is none.
    if (!thumbnails_[size_t(i - 1)]) image->setIcon(SlotImage(true, image->iconSize().width()));
    image->setToolTip(QString::fromLatin1(kRestoreHint));
  }
}

int32_t TCustom3DViewForm::GetNextAvailable()
{
  for (int32_t i = 1; i <= 8; ++i)
    if (!host_.Filled(i)) return i;
  return -1;
}

// Overwrites whatever the slot holds, which is how Replace works. The picture is optional: the
// host captures the view even when no thumbnail could be made.
void TCustom3DViewForm::CaptureMain(int32_t idx)
{
  CheckSlot(idx);
  QToolButton* image = Images[size_t(idx - 1)];
  Bitmap thumbnail(MulDivDPI(kThumbnail), MulDivDPI(kThumbnail));
  if (host_.Thumbnail(thumbnail) && !thumbnail.Empty()) {
    // The QImage only refers to the pixels of the local bitmap, so a deep copy is taken before the
    // icon is made from it.
    const QImage picture(reinterpret_cast<const uchar*>(thumbnail.Bits()), thumbnail.Width(),
                         thumbnail.Height(), QImage::Format_ARGB32);
    image->setIcon(QIcon(QPixmap::fromImage(picture.copy())));
    thumbnails_[size_t(idx - 1)] = true;
  }
  host_.Capture(idx);
  image->setToolTip(QString::fromLatin1(kRestoreHint));
}

void TCustom3DViewForm::ImageClick(int32_t idx)
{
  CheckSlot(idx);
  if (host_.Filled(idx))
    host_.Restore(idx, restoreOpt);
  else
    CaptureMain(idx);
}

// The base class decides first, as it may refuse the close; the host is told only about a close
// that was accepted.
void TCustom3DViewForm::closeEvent(QCloseEvent* event)
{
  TBaseForm::closeEvent(event);
  if (event->isAccepted()) host_.Closed();
}
