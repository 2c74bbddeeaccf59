#pragma once
// The slice window: one plane of a slice (X, Y, Z or the panoramic image) in 2D with the
// outlines of the attached meshes, panned by a left-button drag, zoomed by a right-button
// drag or the wheel, copied to the clipboard or saved as BMP, JPEG or PNG. The picture is
// drawn by the renderer the main window installs (its rendering context draws
// TVolSlice::DrawOgl2D off screen); without one the window shows the background only.

#include <functional>
#include <memory>

#include "framework/widgets/base_form.h"
#include "platform/bitmap.h"
#include "ui/slices/slice_view_state.h"

class QAction;
class QMenu;
class TSliceWindowHandle;
class TVolSlice;

class TVolSliceFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TVolSliceFrm(TVolSlice* slice, QWidget* owner = nullptr);

  // Draws slice as the window shows it into picture (width x height, top row first);
  // false when it cannot.
  using TSliceRenderer = std::function<bool(TVolSlice& slice, const TSliceViewState& view,
                                            int width, int height, Bitmap& picture)>;
  static TSliceRenderer Renderer;
  // Told when a slice window is hidden (closed).
  static std::function<void(TVolSlice*)> OnWindowClosed;
  // Whether the program has OpenGL; without it the window shows no panel and offers
  // neither Save nor Copy. Unset: available.
  static std::function<bool()> OpenGLAvailable;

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
  bool nowDragging = false;
  int lastPx = 0, lastPy = 0;
  void CheckViewAction();
  // Save and Copy only with OpenGL.
  void EnablePictureActions();
};

// The window of a new slice, owned by the slice (TVolSlice::imageForm) and above owner.
// The window forgets the slice before it goes; a window the owner already freed is not
// freed again.
std::unique_ptr<TSliceWindowHandle> MakeSliceWindow(TVolSlice& slice, QWidget* owner);
