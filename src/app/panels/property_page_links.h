#pragma once

#include <cstdint>
#include <string>

#include "volume/render/draw_change.h"

class QWidget;
class TMeshSurface;

// What the side panel's pages call on the main window after an edit; the window
// implements it and tests give their own.
class TPropertyPageLinks {
public:
  virtual ~TPropertyPageLinks() = default;
  virtual void DrawDisplay() = 0;
  // Redraws when a volume change shows in the 3D view.
  virtual void DrawDisplayConditional(TDrawChangeParam change, int32_t extra) = 0;
  // Rebuilds the object tree (names, visibility, icons).
  virtual void UpdateIconArea() = 0;
  virtual void UpdateActionsAndMenus() = 0;
  // Drops the main window's pop-up menu of that object name under a page's button.
  virtual void PopupMenu(QWidget& button, const std::string& menu) = 0;
  // The 3D ruler's crossings are measured again when they are shown.
  virtual void RulerCrossingsChanged() = 0;
  // The file name (without folder) of the transfer function the histogram window holds;
  // empty when none is loaded.
  virtual std::string LoadedTransferFunction() = 0;
  // Loads the transfer function of that file name from the rendering folder and applies it.
  virtual void ChooseTransferFunction(const std::string& name) = 0;
  // A mesh's vertex or triangle selection changed: the Align Meshes window's counts and
  // the pages follow.
  virtual void MeshSelectionChanged() = 0;
  // Bakes the mesh's ambient occlusion with the 3D view's context.
  virtual void BakeAmbientOcclusion(TMeshSurface& mesh) = 0;
  // The number (from 1) of the path control point the next Edit Path click places.
  virtual int32_t SlicePathPointToSet() = 0;
  virtual void SetSlicePathPointToSet(int32_t number) = 0;
};
