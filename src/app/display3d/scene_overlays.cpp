// The second half of every scene pass: the tools' mouse point (on a software-rendered
// volume's surface when it is hit), the 3D ruler with its crossings, the local
// thresholds, the software volume stages, the grid, the axes on top, the rotation axis,
// the object widget, the clip box, the volume paintbrush's outline, the light direction,
// the Area Select outline, the orientation cube and the indicator of a running simulation.

#include <algorithm>
#include <cmath>

#include "app/commands/object_reload.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/image_layer.h"
#include "app/display3d/ruler_intersections.h"
#include "app/display3d/tool3d_numbers.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "app/state/running_simulation.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "render/camera_presets.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/manipulators.h"
#include "render/primitives/point_markers.h"
#include "render/primitives/round_shapes.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "volume/record/raw_volume.h"
#include "volume/render/soft_ray_present.h"

namespace {

vector3 ToSingle(const vectord3& v)
{
  return {float(v[0]), float(v[1]), float(v[2])};
}

// The two end markers of a ruler or axis, the first red and the second blue, fainter
// while that end is under the mouse.
void DrawEndMarkers(const vectord3& a, const vectord3& b, int32_t firstId, int32_t secondId)
{
  const float size = float(0.05 * Zoom3D);
  glEnable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // In the picking pass the identifier has to remain the current colour, which is why the visible
  // colours below are skipped there.
  SetPickColor(firstId);
  if (!DrawPass.PickingPass) SetCurrentColor4f(1, 0, 0, PickedObj3D == firstId ? 0.1f : 0.4f);
  GLDrawMarker(float(a[0]), float(a[1]), float(a[2]), size, oglmCircle, nullptr);
  SetPickColor(secondId);
  if (!DrawPass.PickingPass) SetCurrentColor4f(0, 0, 1, PickedObj3D == secondId ? 0.1f : 0.4f);
  GLDrawMarker(float(b[0]), float(b[1]), float(b[2]), size, oglmCircle, nullptr);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

// The label brush at the painted point: the voxels it reaches, half a voxel past the
// brush size on each axis, in the volume's own frame; a translucent ellipsoid for the
// round brush, a wire box for the square one.
void DrawLabelBrushCursor(const TRawVolume& volume)
{
  // The cursor position is a scene point; the inverse matrix takes it into the volume's frame,
  // where the radii are counted in voxels and the brush turns with the volume.
  const TVector4d at = MatrixProjectVector4D(
      {BrushCursorPos[0], BrushCursorPos[1], BrushCursorPos[2], 1}, MatrixInverse4x4D(volume.theMatrix));
  // A brush size of 2 gives a radius of 2.5, which reaches the outer faces of the voxels two steps
  // from the centre one.
  const float rx = float(BrushSizeX) + 0.5f, ry = float(BrushSizeY) + 0.5f,
              rz = float(BrushSizeZ) + 0.5f;
  ModelViewStack->PushMatrix();
  ModelViewStack->MultMatrix(volume.theMatrix);
  if (BrushShape == 0) {
    glEnable(GL_BLEND);
    // The entry point may be absent, hence the fallback. The separate alpha factors stop the brush
    // from lowering the alpha of the frame: over an alpha of 1 the plain function gives 0.4 * 0.4
    // + 1 * 0.6 = 0.76, the separate one stays at 1 after clamping.
    if (glBlendFuncSeparate)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // SphereQuality is shared by other drawing, so it is lowered for this sphere only and put
    // back.
    const int32_t quality = SphereQuality;
    SphereQuality = 3;
    glEnable(GL_CULL_FACE);
    SetCurrentColor4f(0, 0.8f, 0, 0.4f);
    GLDrawSphere(float(at[0]), float(at[1]), float(at[2]), rx, ry, rz);
    glDisable(GL_CULL_FACE);
    SphereQuality = quality;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
  } else {
    SetCurrentColor4f(0, 0.8f, 0, 1);
    GLDrawWireBox(float(at[0]), float(at[1]), float(at[2]), rx, ry, rz);
  }
  ModelViewStack->PopMatrix();
}

// Measuring and printing both build their record here, so that a measured rectangle matches the
// text drawn later.
TOpenGLFontPrintPos LabelRecord(const vectord3& at, int32_t size)
{
  TOpenGLFontPrintPos rec;
  rec.x = float(at[0]);
  rec.y = float(at[1]);
  rec.z = float(at[2]);
  rec.vertAlign = true;
  rec.noZoom = true;
  rec.noZoomSize = size;
  rec.textRect = true;
  rec.depthAlways = true;
  return rec;
}

}  // namespace

// Turns window pixels, y downwards, into a scene point in place. With getZfromDepth the incoming z
// is ignored and the depth under the pixel is read from the bound frame buffer, with the context
// active; otherwise z must hold a window depth from 0 to 1. The current projection must be that of
// the scene. In an unusable view the values stay unchanged.
void TView3D::UnProjectCoords(double& x, double& y, double& z, bool getZfromDepth)
{
  if (!Usable()) return;
  const TGLViewport viewport{passViewport_[0], passViewport_[1], passViewport_[2],
                             passViewport_[3]};
  // The centre of the pixel (x, y), where the depth is sampled.
  const double winX = x + 0.5;
  // OpenGL counts rows from the bottom: in a view 600 high, y = 0 becomes 599.5, the middle of the
  // top row.
  const double winY = double(viewport[3]) - y - 0.5;
  if (getZfromDepth) {
    float depth = 1.0f;
    glReadPixels(GLint(std::floor(winX)), GLint(std::floor(winY)), 1, 1, GL_DEPTH_COMPONENT,
                 GL_FLOAT, &depth);
    z = depth;
    // A depth of 1 is the cleared background, so the point found lies on the far plane and not on
    // an object.
    DepthMissed3D = depth >= 1.0f;
  }
  GLUnProject(winX, winY, z, SceneModelView, ProjectionStack->GetMatrix(), viewport, x, y, z);
}

void TView3D::ProjectCoords(double& x, double& y, double& z)
{
  if (!Usable()) return;
  const TGLViewport viewport{passViewport_[0], passViewport_[1], passViewport_[2],
                             passViewport_[3]};
  double winX = 0, winY = 0;
  GLProject(x, y, z, SceneModelView, ProjectionStack->GetMatrix(), viewport, winX, winY, z);
  x = winX - 0.5;
  y = double(viewport[3]) - winY - 0.5;
}

void TView3D::DrawOverlays(int32_t w, int32_t h)
{
  const TScenePassOptions options = ScenePassOptions;
  const int32_t tool = links_.tools.CurrentTool();
  TRawVolume* volume = sceneVolume_;
  const bool softVolume = volume && VolumeRenderEngine == vreSoftRay && volume->renderVolumeFlag;
  // The depth under the mouse is sampled before any overlay is drawn; otherwise the ruler or a
  // widget could be taken for the surface.
  if (DrawingToView()) {
    double x = SurfacePickPoint3D[0], y = SurfacePickPoint3D[1], z = 0.0;
    if (x >= 0 && y >= 0 && x < w && y < h) {
      UnProjectCoords(x, y, z, true);
      SurfacePoint3D = {x, y, z};
    } else {
      DepthMissed3D = true;
    }
    // The volume's software stages run only further down, so the depth just sampled cannot be
    // relied on for its surface, and the volume is asked directly.
    if (softVolume && (options & spoVolumeDepth)) HitSoftVolume(*volume);
  }
  TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  // The cast also gives null when nothing is selected, so one test of selectedVolume covers both
  // cases.
  auto* selectedVolume = dynamic_cast<TRawVolume*>(selected);
  if (BrushCursorShown && tool == kPaintbrushTool && !(options & spoNoOverlays) && selectedVolume)
    DrawLabelBrushCursor(*selectedVolume);
  if (Ruler3DVisible) DrawRuler();
  // The tools' hidden depth passes leave the alignment window's points out.
  if (!DrawPass.HighlightPass && !DrawPass.PickingPass && !(options & spoNoSwap))
    links_.reactions.DrawAlignmentPairs();
  // The points are marked on the selected volume, so its markers show, whichever is ray cast.
  if (tool == kAdaptiveThresholdTool && selectedVolume) selectedVolume->DrawLocalThresholds();
  // First of two calls. This one draws the pivot into the scene, ahead of the software volume
  // stages, if it is to be integrated; the later call draws it on top if not, and adds the
  // rotation gizmo in either case.
  DrawObjectWidget(w, h, true);
  softStageRan_ = false;
  if (softVolume && (options & spoVolumes) && !DrawPass.HighlightPass) {
    // The driver renders nothing outside a series.
    softStageRan_ = ProgressivePassesLeft >= 1 && ProgressivePassesLeft <= ProgressivePassCount;
    // Reports the stages already done: with a count of 4 the values run from 0 at four passes left
    // to 3 at the last.
    if (softStageRan_) links_.feedback.VolumeRenderProgress(ProgressivePassCount - ProgressivePassesLeft);
    RunSoftRayStages(*volume, ProgressivePassesLeft, ViewMoving3D != 0);
  }
  // The picture goes with the series' last stage, or with the volume that stopped showing.
  if (!softStageRan_ || ProgressivePassesLeft <= 1) links_.feedback.VolumeRenderProgress(-1);

  if (ViewSettings.viewGrid) {
    const float spacing = float(ViewSettings.gridDensity * 10);
    const tagRGBTRIPLE colour = ColorToRGBTriple(ViewSettings.gridColor);
    // Bit 0 the grid fixed to the screen; bits 1 to 3 the planes normal to the scene's
    // axes 0 to 2. Each set bit draws its grid.
    const int32_t axisGrid = ViewSettings.axisGrid;
    if (axisGrid & 1) {
      ModelViewStack->PushMatrix();
      ModelViewStack->LoadIdentity();
      glDepthFunc(GL_ALWAYS);
      // The screen grid covers what is there but writes no depth, so it cannot hide anything drawn
      // after it.
      glDepthMask(GL_FALSE);
      GLDrawPlaneGrid(spacing, colour, 0);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LEQUAL);
      ModelViewStack->PopMatrix();
    }
    // The bit for an axis is 2 << axis. A value of 5, for example, draws the screen grid and the
    // one for axis 1.
    for (int32_t axis = 0; axis < 3; ++axis)
      if (axisGrid & (2 << axis)) GLDrawPlaneGrid(spacing, colour, axis);
  }
  if (View3DSettings.drawAxes && !AxesIntegrated) {
    glDepthFunc(GL_ALWAYS);
    camera_->DrawTarget();
    glDepthFunc(GL_LEQUAL);
  }
  if (tool == kRotateTool || tool == kRotationCentreTool) {
    const TDefaultLightScope lights;
    const vectord3 a{RotationCentre3D[0], RotationCentre3D[1], RotationCentre3D[2]};
    const vectord3 b{RotationAxisPt3D[0], RotationAxisPt3D[1], RotationAxisPt3D[2]};
    SetCurrentColor4f(1, 0, 0, 1);
    GLDrawVertices(GL_LINES, {ToSingle(a), ToSingle(b)});
    // The codes are the ones SelectPaint3D gives these two points, so the marker that fades is the
    // one that would be picked.
    DrawEndMarkers(a, b, 82, 83);
  }
  DrawObjectWidget(w, h, false);
  if (ClipBoxVisible && selected) selected->DrawClippingBox(false);
  if (LightDirDragging) {
    // Two window points 30 pixels apart at the far depth, 60 pixels below the top edge. Their
    // distance in the scene is the radius that makes the sphere about 30 pixels wide from centre
    // to rim.
    double x1 = w / 2.0 + 30, y1 = 60, z1 = 1, x2 = w / 2.0, y2 = 60, z2 = 1;
    UnProjectCoords(x1, y1, z1, false);
    UnProjectCoords(x2, y2, z2, false);
    const double r = VectorDistance3D({x1, y1, z1}, {x2, y2, z2});
    GLDrawSphereOnTop(float(x2), float(y2), float(z2), float(r));
  }
  if (tool == kAreaSelectTool && !AreaOutline.empty()) {
    ProjectionStack->PushMatrix();
    ModelViewStack->PushMatrix();
    ProjectionStack->LoadIdentity();
    // View coordinates 0..10000, y upwards.
    ProjectionStack->Ortho(0, 10000, 0, 10000, -100, 100);
    ModelViewStack->LoadIdentity();
    glDisable(GL_BLEND);
    glDepthFunc(GL_ALWAYS);
    SetCurrentColor4f(1, 1, 0, 1);
    glLineWidth(2.0f);
    // A copy is closed, leaving the shared outline open for further points. Two points are already
    // a complete line and need no closing.
    TV3Array points = AreaOutline;
    if (points.size() > 2) points.push_back(points.front());
    GLDrawVertices(GL_LINE_STRIP, points);
    glLineWidth(1.0f);
    glDepthFunc(GL_LEQUAL);
    ModelViewStack->PopMatrix();
    ProjectionStack->PopMatrix();
  }
  if (!(options & spoNoOverlays)) DrawOverlayButtons(w, h);
  if (!(options & spoNoOverlays) && View3DSettings.drawOrientationCube)
    DrawOrientationIndicator(w, h, ActiveGizmoPart);
  // When both simulations run, the dynamics angle turns the indicator.
  if (!(options & spoNoOverlays) && (DynamicsRunning || SoftBodyRunning))
    DrawSimulationIndicator(w, h, DynamicsRunning ? DynamicsSpinAngle : SimulationIndicatorAngle);
}

void TView3D::DrawSimulationIndicator(int32_t w, int32_t h, int32_t angle)
{
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int32_t t = CornerViewportSide(w, h, 10);
  // Viewport rows count from the bottom, so h - t puts the square into the top left corner.
  glViewport(0, h - t, t, t);
  ProjectionStack->PushMatrix();
  ModelViewStack->PushMatrix();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(-10, 10, -10, 10, -10, 10);
  ModelViewStack->LoadIdentity();
  ModelViewStack->Rotate(angle, 0, 1, 0);
  const TDefaultLightScope lights;
  // The first drawing ignores the scene's depth and replaces it with the model's own, though its
  // parts may cover each other in the wrong order. The second, with the depth test on, lets the
  // nearest parts win.
  glDepthFunc(GL_ALWAYS);
  GLDrawColoredModel(0, 0, 0, 4);
  glDepthFunc(GL_LEQUAL);
  GLDrawColoredModel(0, 0, 0, 4);
  ModelViewStack->PopMatrix();
  ProjectionStack->PopMatrix();
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// The leading :: selects the free function of the same name; without it the name would resolve to
// this member.
void TView3D::DrawOrientationIndicator(int32_t w, int32_t h, int32_t hovered)
{
  ::DrawOrientationIndicator(camera_->cameraPos, w, h, hovered);
}

// Replaces the sampled surface point by the ray's hit on the isosurface. Without a hit, or in
// another rendering mode, the point and DepthMissed3D from the depth buffer stand.
void TView3D::HitSoftVolume(TRawVolume& volume)
{
  volume.InitializeRendering(vreSoftRay);
  if (volume.renderingMode != vrmIso || volume.isoRender < 0 || volume.isoRender > 2) return;
  const int32_t isoIdx = volume.isoRender == 2 ? -1 : volume.isoRender;
  double x = 0, y = 0, z = 0;
  if (volume.RayCastHitVolume(float(SurfacePickPoint3D[0]), float(SurfacePickPoint3D[1]), 0, true,
                              isoIdx, x, y, z)) {
    SurfacePoint3D = {x, y, z};
    DepthMissed3D = false;
  }
}

// Nothing appears without a visible, selected and unpinned record of a visible current patient. In
// the picking pass the pivot is drawn whatever ObjTransformIntegrate says, so its handles can be
// hit in both display styles.
void TView3D::DrawObjectWidget(int32_t w, int32_t h, bool integratedStep)
{
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* selected = patient && patient->Visible ? patient->SelectedChild : nullptr;
  if (!WidgetVisible || !selected || !selected->visible() || selected->IsLockPinned()) return;
  const float size = float(PivotSize());
  auto drawPivot = [&] {
    // Mode 1 shows the gizmo alone and mode 2 the box alone; any other value shows both.
    if (PivotDisplayMode != 2) {
      ModelViewStack->PushMatrix();
      ModelViewStack->MultMatrix(GizmoMatrix);
      GLDrawTransformGizmo(0, 0, 0, size, PickedObj3D);
      ModelViewStack->PopMatrix();
    }
    if (PivotDisplayMode != 1) selected->DrawWidgetBox();
  };
  if (integratedStep || DrawPass.PickingPass) {
    if (ObjTransformIntegrate || DrawPass.PickingPass) drawPivot();
    if (!DrawPass.PickingPass) return;
  } else if (!ObjTransformIntegrate) {
    // Drawn over everything first and then depth-tested, so that the nearer parts of the pivot end
    // up in front.
    glDepthFunc(GL_ALWAYS);
    drawPivot();
    glDepthFunc(GL_LEQUAL);
    drawPivot();
  }
  const int32_t t = CornerViewportSide(w, h, 4);
  // Centred on the bottom edge: a side of 200 in a view 800 wide starts at x = 300.
  glViewport((w - t) / 2, 0, t, t);
  ProjectionStack->PushMatrix();
  ModelViewStack->PushMatrix();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(-100, 100, -100, 100, -100, 100);
  ModelViewStack->LoadIdentity();
  glDepthFunc(GL_ALWAYS);
  GLDrawRotationGizmo(100, PickedObj3D);
  glDepthFunc(GL_LEQUAL);
  GLDrawRotationGizmo(100, PickedObj3D);
  ModelViewStack->PopMatrix();
  ProjectionStack->PopMatrix();
  // passViewport_ must already hold the pass's viewport when this method is called, as everything
  // drawn afterwards depends on it.
  glViewport(passViewport_[0], passViewport_[1], passViewport_[2], passViewport_[3]);
}

void TView3D::DrawRuler()
{
  const TDefaultLightScope lights;
  const vectord3 a = Ruler3DEnd(0), b = Ruler3DEnd(1);
  const double L = VectorDistance3D(a, b);
  // Reset in every pass, because the rearranging writes these two only with more than one
  // crossing; with fewer the label keeps this default place.
  RulerLengthLabelOffset = {15.0, 15.0};
  RulerLengthLabelAlign = 0;
  vectord3 from = a, to = b;
  if (!RulerIntersections.empty()) {
    // Relies on the list being sorted by distance. With a length of 50 and crossings from -12 to
    // 70 the line is drawn beyond both ends, out to those two crossings.
    const TRulerIntersection& first = RulerIntersections.front();
    const TRulerIntersection& last = RulerIntersections.back();
    if (first.distance < 0) from = first.coords;
    if (last.distance > L) to = last.coords;
  }
  SetCurrentColorTColor(ViewSettings.rulerColor);
  GLDrawVertices(GL_LINES, {ToSingle(from), ToSingle(to)});
  const bool showCrossings = RulerIntersectionsShown && !RulerIntersections.empty();
  if (showCrossings) {
    TV3Array points;
    for (const TRulerIntersection& hit : RulerIntersections) points.push_back(ToSingle(hit.coords));
    // Scales with the screen's resolution: 10 pixels at 96 per inch become 15 at 144.
    glPointSize(10.0f * float(MainFormPixelsPerInch) / 96.0f);
    GLDrawDiscPoints(GL_POINTS, points, {1, 1, 1, 1}, {1, 0.3f, 0.3f, 1}, 0);
    glPointSize(1.0f);
    // Measure every label where the scene draws it, then place them apart.
    std::vector<TRulerLabelBox> boxes;
    for (const TRulerIntersection& hit : RulerIntersections) {
      TRulerLabelBox box;
      font3D_->TextRect2D(RulerCrossingText(hit.distance), LabelRecord(hit.coords, 20), box.rect,
                          box.anchor, box.width);
      boxes.push_back(box);
    }
    TRulerLabelBox lengthBox;
    font3D_->TextRect2D(RulerLengthText(), LabelRecord(b, 25), lengthBox.rect, lengthBox.anchor,
                        lengthBox.width);
    // Has to come after all boxes are measured and before anything is printed, since the loop
    // below reads the offsets it writes.
    if (links_.reactions.Display3DMode()) RearrangeRulerIntersectionLabels(boxes, lengthBox);
    for (const TRulerIntersection& hit : RulerIntersections) {
      TOpenGLFontPrintPos rec = LabelRecord(hit.coords, 20);
      rec.align = hit.align;
      rec.screenXOff = int32_t(std::lround(hit.curOffset[0]));
      rec.screenYOff = int32_t(std::lround(hit.curOffset[1]));
      font3D_->Print(RulerCrossingText(hit.distance), rec);
    }
  }
  DrawEndMarkers(a, b, 80, 81);
  // A ruler of no length has no direction, and the division by L below would fail.
  if (L > 1e-8) {
    // DrawEndMarkers switched blending off, and the disks are translucent.
    glEnable(GL_BLEND);
    // The angle between the z axis and the ruler. Turning by it about (-dy, dx, 0) lays z along
    // the ruler: a ruler along +x gives 90 degrees about +y. Both ends use the same turn.
    const double angle = std::acos((b[2] - a[2]) / L) * 180.0 / M_PI;
    for (int32_t end = 0; end < 2; ++end) {
      const vectord3& p = end == 0 ? a : b;
      ModelViewStack->PushMatrix();
      ModelViewStack->Translate(p[0], p[1], p[2]);
      ModelViewStack->Rotate(angle, -(b[1] - a[1]), b[0] - a[0], 0);
      SetCurrentColor4f(end == 0 ? 1.0f : 0.0f, 0.0f, end == 0 ? 0.0f : 1.0f, 0.3f);
      GLDrawUnitDisk(0, 0, 0, float(0.15 * Zoom3D));
      SetCurrentColor4f(end == 0 ? 1.0f : 0.0f, 0.0f, end == 0 ? 0.0f : 1.0f, 1.0f);
      GLDrawCircle(0, 0, 0, float(0.17 * Zoom3D));
      ModelViewStack->PopMatrix();
    }
  }
  // The length label stands at the second end (the program keeps no label position).
  TOpenGLFontPrintPos rec = LabelRecord(b, 25);
  // Size and anchor match the lengthBox measured above, so the offset found there fits this text.
  rec.align = uint8_t(RulerLengthLabelAlign);
  rec.screenXOff = int32_t(std::lround(RulerLengthLabelOffset[0]));
  rec.screenYOff = int32_t(std::lround(RulerLengthLabelOffset[1]));
  font3D_->Print(RulerLengthText(), rec);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
}
