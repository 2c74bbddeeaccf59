#include "ui/export/custom3d_view_form.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/bitmap.h"

namespace {

const char* const kCaptureHint = "Click to capture current view\r\nRight-click for menu";
const char* const kRestoreHint = "Click to set as current view\r\nRight-click for menu";
constexpr int kThumbnail = 82;

void CheckSlot(int32_t idx)
{
  if (idx < 1 || idx > 8) throw std::out_of_range("custom view slot out of range");
}

}  // namespace

TCustom3DViewForm::TCustom3DViewForm(TCustomViewsHost& host, QWidget* owner)
    : TBaseForm(owner), host_(host)
{
  setObjectName(QStringLiteral("Custom3DViewForm"));
  setWindowTitle(QStringLiteral("Custom 3D Views"));
  setWindowFlag(Qt::Tool);
  auto action = [this](const char* name, const char* caption, const char* hint, int tag) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(QString::fromUtf8(hint).section('|', 0, 0));
    a->setStatusTip(QString::fromUtf8(hint).section('|', 1));
    a->setData(tag);
    return a;
  };
  ActionCapture = action("ActionCapture", "&Capture",
                         "Capture|Capture current view and rendering parameters.", 0);
  ActionRemove = action("ActionRemove", "&Remove", "Remove|Delete stored view.", 0);
  ActionRemoveAll = action("ActionRemoveAll", "Yes", "Remove All|Delete all stored views.", 0);
  ActionReplace = action("ActionReplace", "R&eplace", "Capture/Replace|Replace view with new capture.", 0);
  ActionOptionCamera = action("ActionOptionCamera", "Camera", "Camera|Restore camera only.", 0);
  ActionOptionRendering =
      action("ActionOptionRendering", "Rendering", "Rendering|Restore rendering only.", 1);
  ActionOptionBoth = action("ActionOptionBoth", "Camera && Rendering",
                            "Camera & Rendering|Restore camera and rendering.", 2);
  auto* options = new QActionGroup(this);
  for (QAction* a : {ActionOptionCamera, ActionOptionRendering, ActionOptionBoth}) {
    a->setCheckable(true);
    options->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] { restoreOpt = a->data().toInt(); });
  }
  ActionOptionBoth->setChecked(true);

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->addActions({ActionCapture, ActionOptionCamera, ActionOptionRendering, ActionOptionBoth});
  layout->addWidget(bar);
  auto* grid = new QGridLayout;
  for (int32_t i = 1; i <= 8; ++i) {
    auto* image = new QToolButton(this);
    image->setObjectName(QStringLiteral("Image%1").arg(i));
    image->setText(QString::number(i));
    image->setFixedSize(MulDivDPI(kThumbnail + 8), MulDivDPI(kThumbnail + 8));
    image->setIconSize(QSize(MulDivDPI(kThumbnail), MulDivDPI(kThumbnail)));
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(image, &QToolButton::clicked, this, [this, i] { ImageClick(i); });
    connect(image, &QWidget::customContextMenuRequested, this, [this, i, image](const QPoint& at) {
      menuSlot_ = i;
      PopMenu->popup(image->mapToGlobal(at));
    });
    grid->addWidget(image, (i - 1) / 4, (i - 1) % 4);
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
  connect(ActionRemoveAll, &QAction::triggered, this, [this] {
    for (int32_t i = 1; i <= 8; ++i) {
      host_.Remove(i);
      ShowEmpty(i);
    }
  });
  MyUpdate();
}

void TCustom3DViewForm::ShowEmpty(int32_t idx)
{
  QToolButton* image = Images[size_t(idx - 1)];
  image->setIcon(QIcon());
  image->setToolTip(QString::fromLatin1(kCaptureHint));
}

void TCustom3DViewForm::MyUpdate()
{
  for (int32_t i = 1; i <= 8; ++i) {
    if (!host_.Filled(i)) {
      ShowEmpty(i);
      continue;
    }
    Images[size_t(i - 1)]->setToolTip(QString::fromLatin1(kRestoreHint));
  }
}

int32_t TCustom3DViewForm::GetNextAvailable()
{
  for (int32_t i = 1; i <= 8; ++i)
    if (!host_.Filled(i)) return i;
  return -1;
}

void TCustom3DViewForm::CaptureMain(int32_t idx)
{
  CheckSlot(idx);
  QToolButton* image = Images[size_t(idx - 1)];
  Bitmap thumbnail(MulDivDPI(kThumbnail), MulDivDPI(kThumbnail));
  if (host_.Thumbnail(thumbnail) && !thumbnail.Empty()) {
    const QImage picture(reinterpret_cast<const uchar*>(thumbnail.Bits()), thumbnail.Width(),
                         thumbnail.Height(), QImage::Format_ARGB32);
    image->setIcon(QIcon(QPixmap::fromImage(picture.copy())));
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

void TCustom3DViewForm::closeEvent(QCloseEvent* event)
{
  TBaseForm::closeEvent(event);
  if (event->isAccepted()) host_.Closed();
}
