#pragma once
// The PCA viewer's 3D shape view (the paint box of OpenGLPanel3D): renders the active
// shape model through the main rendering context into a picture and shows it. The
// layers are those of the 2D drawing, as markers, lines, labels and the template's
// drawings in the scene, drawn also into the scene recorder while it records. The mouse
// turns, rolls, moves and zooms the camera; the right button offers the standard views.

#include <QImage>
#include <QWidget>
#include <memory>

#include "framework/vector_types.h"

class Bitmap;
class QMenu;
class TOpenGlCamera;
class TOpenGLFont3D;
class TPCAViewForm;

class TPCAShapeView : public QWidget {
  Q_OBJECT
public:
  TPCAShapeView(TPCAViewForm& viewer, QWidget* parent);
  ~TPCAShapeView() override;

  // Renders the view at its size and repaints.
  void DrawShapeDisplay();
  // Renders the view at w x h pixels into picture; false when it cannot be rendered.
  bool RenderShape(int w, int h, Bitmap& picture);
  // Camera of a standard view (1 "Superior" .. 7 "XY - 2D"), then a redraw.
  void SetStandardView(int tag);

  TOpenGlCamera& Camera() { return *pcaShapeCamera; }
  // The model-view matrix of the last pass.
  const TMatrix4d& LastModelView() const { return lastModelView_; }
  const QImage& Picture() const { return picture_; }
  QMenu* PopupMenu3D = nullptr;

  // The layers in the scene; each draws nothing without a model or for thePC < -1.
  void DrawConsensus();
  void DrawCurrent();
  void DrawAllDatasets();
  void DrawLines(int32_t thePC);
  void DrawExtreme(int32_t thePC);
  void DrawExtremeLabels(int32_t thePC);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  // The scene pass into the bound target of w x h pixels.
  void RepaintOpenGL(int w, int h);
  void BuildPopupMenu();

  TPCAViewForm& viewer_;
  std::unique_ptr<TOpenGlCamera> pcaShapeCamera;
  std::unique_ptr<TOpenGLFont3D> pcaShapeFont;
  bool fontLoaded_ = false;
  TMatrix4d lastModelView_{};
  QImage picture_;
  bool pcaShapeDragging = false;
  QPoint mouse_;
};
