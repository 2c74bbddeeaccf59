#pragma once
// "Custom 3D Views": eight slots of captured views of the 3D display with thumbnails. A
// click on an empty slot captures the view into it, on a filled slot restores it (the
// camera, the rendering or both, as the tool bar says); the slot menu replaces or
// removes a capture. Filled slots are the custom views of the 3D PDF export.

#include <array>

#include "framework/widgets/base_form.h"

class Bitmap;
class QAction;
class QMenu;
class QToolButton;

class TCustomViewsHost {
public:
  virtual ~TCustomViewsHost() = default;
  virtual bool Filled(int32_t idx) = 0;
  // Stores the camera, zoom, light and matrix in slot idx and lets every record keep
  // its state for it.
  virtual void Capture(int32_t idx) = 0;
  // The current view as a thumbnail at the bitmap's size.
  virtual bool Thumbnail(Bitmap& picture) = 0;
  virtual void Restore(int32_t idx, int32_t option) = 0;
  virtual void Remove(int32_t idx) = 0;
  // The window closed: its action is unchecked.
  virtual void Closed() = 0;
};

class TCustom3DViewForm : public TBaseForm {
  Q_OBJECT
public:
  TCustom3DViewForm(TCustomViewsHost& host, QWidget* owner = nullptr);

  // Images and hints from the slots' states.
  void MyUpdate();
  // The lowest empty slot 1..8, or -1.
  int32_t GetNextAvailable();
  void CaptureMain(int32_t idx);
  void ImageClick(int32_t idx);

  std::array<QToolButton*, 8> Images{};
  QAction* ActionCapture;
  QAction* ActionRemove;
  QAction* ActionRemoveAll;
  QAction* ActionReplace;
  QAction* ActionOptionCamera;
  QAction* ActionOptionRendering;
  QAction* ActionOptionBoth;
  QMenu* PopMenu;
  int32_t restoreOpt = 2;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void ShowEmpty(int32_t idx);
  TCustomViewsHost& host_;
  int32_t menuSlot_ = 1;
  std::array<bool, 8> thumbnails_{};  // the slot shows a thumbnail captured in this run
};
