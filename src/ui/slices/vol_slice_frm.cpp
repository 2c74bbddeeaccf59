/*
 * Shows a rendered slice and turns menu and mouse input into changes of the view or of the slice's
 * plane. Such a change ends in RepaintOpenGL, which has GetPicture render through the host, stores
 * the result in picture and schedules a paint; the paint event only copies that stored bitmap.
 * Copy and Save render afresh at the panel's current size instead of using the stored one. The
 * panel is a plain widget, so its painting and mouse handling live in eventFilter. The slice side
 * holds the window through a handle that tolerates the form being deleted first by its owner.
 */
#include "ui/slices/vol_slice_frm.h"

#include <QActionGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "framework/program/program_folders.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/task_message.h"
#include "ui/slices/slice_picture_file.h"
#include "volume/slices/vol_slice.h"

namespace {

QImage ImageOf(const Bitmap& b)
{
  // This QImage constructor only wraps the bitmap's memory, so the copy is what lets the result
  // outlive b, as the clipboard image must. The stride assumes four bytes a pixel and no padding
  // between rows.
  return QImage(reinterpret_cast<const uchar*>(b.Bits()), b.Width(), b.Height(), b.Width() * 4,
                QImage::Format_ARGB32)
      .copy();
}

}  // namespace

TVolSliceFrm::TVolSliceFrm(TVolSlice* slice, TSliceWindowHost& host, QWidget* owner)
    : TBaseForm(owner), theSlice(slice), host_(host)
{
  setObjectName("VolSliceFrm");
  setWindowTitle("Slice");
  resize(516, 361);
  AddHelpKey(this, HelpContext);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  menuBar_ = bar;
  // The menu bar is watched only for the wheel; eventFilter passes its other events on.
  bar->installEventFilter(this);
  layout->setMenuBar(bar);
  PanelDisplay = new QWidget(this);
  PanelDisplay->setObjectName("PanelDisplay");
  PanelDisplay->setCursor(Qt::OpenHandCursor);
  PanelDisplay->installEventFilter(this);
  layout->addWidget(PanelDisplay);

  auto action = [this](const char* name, const char* caption) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    return a;
  };
  ActionResetView = action("ActionResetView", "Reset Zoom/Pan");
  ActionClose = action("ActionClose", "&Close");
  ActionViewX = action("ActionViewX", "View X");
  ActionViewY = action("ActionViewY", "View Y");
  ActionViewZ = action("ActionViewZ", "View Z");
  ActionViewPan = action("ActionViewPan", "View Pan");
  ActionCopy = action("ActionCopy", "Copy");
  ActionSave = action("ActionSave", "Save...");
  ActionResetView->setProperty("ImageIndex", 23);
  ActionClose->setProperty("ImageIndex", 27);
  ActionCopy->setProperty("ImageIndex", 11);
  ActionSave->setProperty("ImageIndex", 18);
  ActionCopy->setShortcut(QKeySequence("Ctrl+C"));
  ActionSave->setShortcut(QKeySequence("Ctrl+S"));
  ActionResetView->setToolTip("Reset Zoom/Pan");
  ActionCopy->setToolTip("Copy");
  ActionSave->setToolTip("Save");
  ActionCopy->setStatusTip("Copy to Clipboard.");
  ActionSave->setStatusTip("Save image to a file.");
  auto* group = new QActionGroup(this);
  int tag = 0;
  // The order of this list defines the tags 0 to 3, which are stored as viewerSlice and matched
  // again in CheckViewAction; keep the two lists in the same order.
  for (QAction* a : {ActionViewX, ActionViewY, ActionViewZ, ActionViewPan}) {
    a->setCheckable(true);
    group->addAction(a);
    // tag is captured by value, so each action keeps its own number while the loop counts on.
    connect(a, &QAction::triggered, this, [this, tag] { ActionViewXYZExecute(tag); });
    ++tag;
  }
  connect(ActionResetView, &QAction::triggered, this, [this] { ActionResetViewExecute(); });
  // Closing only hides the form; hideEvent then tells the host, and the form can be shown again.
  connect(ActionClose, &QAction::triggered, this, [this] { hide(); });
  connect(ActionCopy, &QAction::triggered, this, [this] { ActionCopyExecute(); });
  connect(ActionSave, &QAction::triggered, this, [this] { ActionSaveExecute(); });

  MenuFile = bar->addMenu("&File");
  MenuFile->setObjectName("MenuFile");
  MenuFile->addAction(ActionSave);
  MenuFile->addSeparator();
  MenuFile->addAction(ActionClose);
  MenuEdit = bar->addMenu("&Edit");
  MenuEdit->setObjectName("MenuEdit");
  MenuEdit->addAction(ActionCopy);
  MenuView = bar->addMenu("&View");
  MenuView->setObjectName("MenuView");
  for (QAction* a : {ActionViewX, ActionViewY, ActionViewZ, ActionViewPan}) MenuView->addAction(a);
  MenuView->addSeparator();
  MenuView->addAction(ActionResetView);
  // The check marks are refreshed at each opening because viewerSlice belongs to the slice and can
  // be set from outside this window.
  connect(MenuView, &QMenu::aboutToShow, this, [this] { CheckViewAction(); });
  connect(MenuFile, &QMenu::aboutToShow, this, [this] { EnablePictureActions(); });
  connect(MenuEdit, &QMenu::aboutToShow, this, [this] { EnablePictureActions(); });
  CheckViewAction();
  DrawMenusByProgram(this);

  AskSaveFileName = [this] {
    QFileDialog dialog(this, QString(), QString::fromStdString(ImagePath));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{QStringLiteral("JPEG files (*.jpg *.jpeg)"),
                              QStringLiteral("Bitmap files (*.bmp)"),
                              QStringLiteral("PNG files (*.png)")};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[1]);
    // A name typed without extension is saved as JPEG.
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
  };
}

void TVolSliceFrm::CheckViewAction()
{
  // Without a slice v is -1, which matches no action, so none gets checked.
  const int v = theSlice ? theSlice->viewerSlice : -1;
  QAction* actions[4] = {ActionViewX, ActionViewY, ActionViewZ, ActionViewPan};
  for (int i = 0; i < 4; ++i) actions[i]->setChecked(i == v);
}

void TVolSliceFrm::EnablePictureActions()
{
  const bool available = host_.OpenGLAvailable();
  ActionSave->setEnabled(available);
  ActionCopy->setEnabled(available);
}

void TVolSliceFrm::RepaintOpenGL()
{
  // A hidden window costs no rendering; showEvent renders when it appears.
  if (!isVisible()) return;
  // After a failed render the old picture is dropped rather than left standing, and the paint
  // event fills the panel with white.
  if (!GetPicture(picture)) picture = Bitmap();
  PanelDisplay->update();
}

bool TVolSliceFrm::GetPicture(Bitmap& out)
{
  const int w = PanelDisplay->width(), h = PanelDisplay->height();
  if (!theSlice || w <= 0 || h <= 0) return false;
  // Renders into a local bitmap, so out is changed only on success.
  Bitmap b(w, h);
  if (!host_.RenderSlice(*theSlice, view, w, h, b)) return false;
  out = std::move(b);
  return true;
}

void TVolSliceFrm::ActionResetViewExecute()
{
  view.Reset();
  RepaintOpenGL();
}

void TVolSliceFrm::ActionViewXYZExecute(int tag)
{
  if (!theSlice) return;
  theSlice->viewerSlice = tag;
  theSlice->SetLinkDirty(true, d_ObjectModified, "");
  CheckViewAction();
  RepaintOpenGL();
}

void TVolSliceFrm::ActionCopyExecute()
{
  Bitmap b;
  if (theSlice && GetPicture(b)) QGuiApplication::clipboard()->setImage(ImageOf(b));
}

void TVolSliceFrm::ActionSaveExecute()
{
  if (!theSlice) return;
  // The name is asked for before rendering, so a cancelled dialog costs nothing and the picture
  // has the panel's size at the time of saving.
  const QString name = AskSaveFileName();
  if (name.isEmpty()) return;
  Bitmap b;
  if (!GetPicture(b)) {
    ShowTaskMessage(this, "Save", "The picture could not be drawn.", tdiError, tcbClose, tcbClose);
    return;
  }
  const TSlicePictureSave result =
      SaveSlicePicture(b, name.toStdString(), [this] { return AskJPEGOptions(this); });
  if (result == TSlicePictureSave::UnknownExtension)
    ShowTaskMessage(this, "Save",
                    "\"" + name + "\" has no picture extension (.jpg, .jpeg, .bmp or .png).",
                    tdiError, tcbClose, tcbClose);
  else if (result == TSlicePictureSave::WriteFailed)
    ShowTaskMessage(this, "Save", "The picture could not be written to \"" + name + "\".", tdiError,
                    tcbClose, tcbClose);
}

// Returning true ends the handling of an event here; false lets the watched widget process it as
// well.
bool TVolSliceFrm::eventFilter(QObject* watched, QEvent* event)
{
  // The wheel zooms anywhere over the window, the menu bar as well as the picture.
  if (event->type() == QEvent::Wheel && (watched == PanelDisplay || watched == menuBar_)) {
    view.Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    RepaintOpenGL();
    return true;
  }
  if (watched != PanelDisplay) return TBaseForm::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint: {
      QPainter p(PanelDisplay);
      // An empty picture means that nothing has been rendered yet or the last render failed.
      if (picture.Empty())
        p.fillRect(PanelDisplay->rect(), Qt::white);
      else
        p.drawImage(0, 0, ImageOf(picture));
      return true;
    }
    // Renders again because the picture must match the new panel size; false leaves the panel its
    // own resize handling.
    case QEvent::Resize: RepaintOpenGL(); return false;
    case QEvent::MouseButtonPress: {
      const auto* m = static_cast<QMouseEvent*>(event);
      nowDragging = true;
      lastPx = m->position().toPoint().x();
      lastPy = m->position().toPoint().y();
      // The zoom drag is sideways: its cursor shows left-right arrows.
      PanelDisplay->setCursor(m->button() == Qt::LeftButton ? Qt::ClosedHandCursor
                                                            : Qt::SizeHorCursor);
      return true;
    }
    case QEvent::MouseMove: {
      // Moves without a press seen by the panel are ignored, since lastPx and lastPy would be
      // stale.
      if (!nowDragging) return false;
      const auto* m = static_cast<QMouseEvent*>(event);
      const int x = m->position().toPoint().x(), y = m->position().toPoint().y();
      if (m->buttons() & Qt::LeftButton) {
        // Pan and zoom take the step since the last event, so the last position must be moved on
        // after each use.
        view.Pan(x - lastPx, y - lastPy);
        lastPx = x;
        lastPy = y;
      }
      // With both buttons held, the pan above has already set lastPx to x, so the zoom step is 0
      // and only the pan takes effect.
      if (m->buttons() & Qt::RightButton) {
        view.ZoomDrag(x - lastPx, std::min(PanelDisplay->width(), PanelDisplay->height()));
        lastPx = x;
      }
      RepaintOpenGL();
      return true;
    }
    case QEvent::MouseButtonRelease:
      // Releasing either button ends the drag, even while the other is still down.
      nowDragging = false;
      PanelDisplay->setCursor(Qt::OpenHandCursor);
      return true;
    case QEvent::MouseButtonDblClick: ActionResetViewExecute(); return true;
    default: return false;
  }
}

// Sizes the window by adding what surrounds the panel to the slice's size: with a window 361 high
// and a panel 340 high, a slice 256 high gives 256 + 21 = 277. The render comes last, so it uses
// the panel as it then stands.
void TVolSliceFrm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // The panel, not the window, gets the slice's size.
  if (theSlice)
    resize(theSlice->width + width() - PanelDisplay->width(),
           theSlice->height + height() - PanelDisplay->height());
  PanelDisplay->setVisible(host_.OpenGLAvailable());
  EnablePictureActions();
  RepaintOpenGL();
}

void TVolSliceFrm::hideEvent(QHideEvent* event)
{
  TBaseForm::hideEvent(event);
  // theSlice is null once the handle has let go of the form, so a late hide does not reach the
  // host.
  if (theSlice) host_.SliceWindowClosed(*theSlice);
}

namespace {

class TSliceWindow : public TSliceWindowHandle {
public:
  explicit TSliceWindow(TVolSliceFrm* form) : form_(form) {}
  ~TSliceWindow() override
  {
    if (!form_) return;
    // Must precede the delete: events that arrive while the form is being destroyed then find no
    // slice to use.
    form_->theSlice = nullptr;
    delete form_.data();
  }
  void Repaint() override
  {
    if (form_) form_->RepaintOpenGL();
  }
  // A form already deleted counts as not shown.
  bool Shown() const override { return form_ && form_->isVisible(); }
  void SetShown(bool shown) override
  {
    if (form_) form_->setVisible(shown);
  }

private:
  // QPointer turns null when the form is deleted elsewhere, for instance with its parent widget,
  // which is why the methods test it first.
  QPointer<TVolSliceFrm> form_;
};

}  // namespace

std::unique_ptr<TSliceWindowHandle> MakeSliceWindow(TVolSlice& slice, TSliceWindowHost& host,
                                                    QWidget* owner)
{
  // The form keeps the slice's address and a reference to host, so the host must outlive the form,
  // and the handle must be destroyed before the slice.
  return std::make_unique<TSliceWindow>(CreateForm<TVolSliceFrm>(&slice, host, owner));
}
