#pragma once
// The PCA viewer's 3D shape view (the paint box of OpenGLPanel3D): renders the active
// shape model through the main rendering context into a picture and shows it. The
// layers are those of the 2D drawing, as markers, lines, labels and the template's
// drawings in the scene, drawn also into the scene recorder while it records. The mouse
// turns, rolls, moves and zooms the camera; the right button offers the standard views.

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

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
  // The plot's shape window: the shape of these component scores (none: no shape) with
  // the template drawings of the chosen view and, with "Positive value", its landmarks,
  // seen through this view's camera and zoom at w x h pixels; false when it cannot be
  // rendered.
  bool RenderHint(int w, int h, const T1DRealVector* scores, Bitmap& picture);
  // The view as it shows, drawn once with its primitives captured and written as
  // Encapsulated PostScript; false, no file written, when nothing was captured. Raises
  // when the file cannot be written (it is then not there).
  bool SaveEPS(const std::string& fileName);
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

private:
  // The scene pass into the bound target of w x h pixels.
  void RepaintOpenGL(int w, int h);
  // The projection, camera, lights and background of a pass at w x h pixels.
  void BeginPass(int w, int h);
  void DrawHintShape(const T1DRealVector& scores);
  void BuildPopupMenu();

  TPCAViewForm& viewer_;
  std::unique_ptr<TOpenGlCamera> pcaShapeCamera;
  std::unique_ptr<TOpenGLFont3D> pcaShapeFont;
  bool fontLoaded_ = false;
  TMatrix4d lastModelView_{};
  TMatrix4d lastProjection_{};
  // While an EPS export captures: the labels drawn, at their anchors (scene units).
  struct TCapturedLabel {
    vector3 at;
    std::string text;
  };
  std::vector<TCapturedLabel>* capturedLabels_ = nullptr;
  QImage picture_;
  bool pcaShapeDragging = false;
  QPoint mouse_;
};
