#pragma once
// "Morph": the Morph Source Image warped live onto the current dataset. The source
// dataset's landmarks are triangulated once per preparation; every repaint draws each
// triangle of the image with its corners at the current dataset's landmarks (a
// piecewise-affine warp), so the picture follows the tracing points as they move.

#include <QImage>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "image/analysis/image_morph.h"
#include "image/analysis/morph_texture.h"

class QAction;
class QStatusBar;
class QToolBar;
class TRawImage;

// What the window needs of the main window.
struct TMorphInteractiveHost {
  // Why morphing cannot run; empty when it can.
  std::function<std::string()> readyReason;
  // The Morph Source Image (the reference object).
  std::function<TRawImage*()> sourceImage;
  // Landmarks of the Morph Source Dataset and of the current dataset, world coordinates.
  std::function<TMorphPoints()> startPoints;
  std::function<TMorphPoints()> endPoints;
  // Called when the window closes (the main window unchecks its command).
  std::function<void()> closed;
};

class TMorphInteractive : public TBaseForm {
  Q_OBJECT
public:
  explicit TMorphInteractive(TMorphInteractiveHost host, QWidget* owner = nullptr);

  QToolBar* ToolBar1;
  QAction* ToolButtonMorph;
  QAction* ToolButtonDrawTris;
  QStatusBar* StatusBar1;
  QWidget* PanelDisplay;

  // Checks that morphing can run and, with morphing on, triangulates and morphs.
  void Prepare();
  // Takes the current dataset's landmarks as the end corners and repaints.
  void DoTheMorph();
  void DoTheDelaunay();
  void RepaintOpenGL();
  // Draws the picture on the panel.
  void PaintPanel(QPainter& painter);
  void PanelMouseDown(int x, int y);
  void PanelMouseMove(int x, int y);
  void PanelMouseUp();
  void PanelDblClick();
  void Wheel(int delta);

  double ox = 0;
  double oy = 0;
  double zoom = 300;
  bool isConnected = false;
  // Start points (world), end points (world) and the triangles of the start points.
  TMorphPoints startPoints;
  TMorphPoints endPoints;
  std::vector<std::array<int, 3>> aTriList;
  bool hasStart = false;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  // Why morphing cannot run now; empty when it can.
  std::string ReadyReason() const;

  TMorphInteractiveHost host_;
  TMorphTexture texture_;
  QImage textureImage_;
  bool nowDragging = false;
  int lastPx = 0;
  int lastPy = 0;
};
