#pragma once
// The slice window: one plane of a slice (X, Y, Z or the panoramic image) in 2D with the
// outlines of the attached meshes, panned by a left-button drag, zoomed by a right-button
// drag or the wheel, copied to the clipboard or saved as BMP, JPEG or PNG. The picture is
// drawn by the window's host (the main window's rendering context draws
// TVolSlice::DrawOgl2D off screen); when it cannot, the window shows the background only.

#include <functional>
#include <memory>

#include "framework/widgets/base_form.h"
#include "platform/bitmap.h"
#include "ui/slices/slice_view_state.h"

class QAction;
class QMenu;
class TSliceWindowHandle;
class TVolSlice;

// What a slice window asks of the program: its picture drawn with the program's
// rendering context, whether the program has OpenGL, and the window's closing. The main
// window implements it; every slice window is made with it.
class TSliceWindowHost {
public:
  virtual ~TSliceWindowHost() = default;
  // Draws slice as the window shows it into picture (width x height, top row first);
  // false when it cannot.
  virtual bool RenderSlice(TVolSlice& slice, const TSliceViewState& view, int width, int height,
                           Bitmap& picture) = 0;
  // Without OpenGL the window shows no panel and offers neither Save nor Copy.
  virtual bool OpenGLAvailable() = 0;
  // Told when the slice's window is hidden (closed).
  virtual void SliceWindowClosed(TVolSlice& slice) = 0;
};

class TVolSliceFrm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 278;

  TVolSliceFrm(TVolSlice* slice, TSliceWindowHost& host, QWidget* owner = nullptr);

  void RepaintOpenGL();
  // The picture at the panel's size; false without a renderer or when rendering fails.
  bool GetPicture(Bitmap& picture);

  void ActionResetViewExecute();
  void ActionViewXYZExecute(int tag);
  void ActionCopyExecute();
  void ActionSaveExecute();
  // The file chosen by the user, empty when cancelled (replaceable for tests).
  std::function<QString()> AskSaveFileName;

  TVolSlice* theSlice;
  TSliceViewState view;
  QWidget* PanelDisplay;
  QMenu *MenuFile, *MenuEdit, *MenuView;
  QAction *ActionResetView, *ActionClose, *ActionViewX, *ActionViewY, *ActionViewZ, *ActionViewPan,
      *ActionCopy, *ActionSave;
  Bitmap picture;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  TSliceWindowHost& host_;
  QWidget* menuBar_;
  bool nowDragging = false;
  int lastPx = 0, lastPy = 0;
  void CheckViewAction();
  // Save and Copy only with OpenGL.
  void EnablePictureActions();
};

// The window of a new slice, owned by the slice (TVolSlice::imageForm) and above owner,
// drawn through host. The window forgets the slice before it goes; a window the owner
// already freed is not freed again.
std::unique_ptr<TSliceWindowHandle> MakeSliceWindow(TVolSlice& slice, TSliceWindowHost& host,
                                                    QWidget* owner);
