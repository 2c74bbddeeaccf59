// One pass of the 3D scene: shadow map, camera and lights, background, the records of
// every visible open patient (opaque parts first, then transparent parts; volumes ray
// cast by the GPU in both), the scene furniture and the tracings, then the overlays, and
// the frame presented.

#include <QWidget>
#include <cmath>

#include "app/display2d/image_layer.h"
#include "app/display3d/paint_box.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/view_frame.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/elements/xray_element.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/camera_presets.h"
#include "render/draw_pass.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_errors.h"
#include "render/gl_framebuffer_calls.h"
#include "render/gl_names.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/manipulators.h"
#include "render/primitives/scene_furniture.h"
#include "render/shader_programs.h"
#include "softbody/soft_body.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

vector4 WithW(const vector3& v)
{
  return {v[0], v[1], v[2], 1.0f};
}

// The patients a pass visits: the visible non-current ones in reverse order, then the
// current one when visible.
std::vector<TQXPatient*> PassPatients(const TOpenPatients& open)
{
  std::vector<TQXPatient*> patients;
  const std::vector<TQXPatient*> list = OpenPatientsInOrder(open);
  for (auto p = list.rbegin(); p != list.rend(); ++p)
    if (*p && *p != open.CurrentPatient && (*p)->Visible) patients.push_back(*p);
  if (open.CurrentPatient && open.CurrentPatient->Visible) patients.push_back(open.CurrentPatient);
  return patients;
}

bool CurrentPatientShown(const TOpenPatients& open)
{
  return open.CurrentPatient && open.CurrentPatient->Visible;
}

class TDeactivateOnExit {
public:
  ~TDeactivateOnExit() { GLDeactivateContext(); }
};

}  // namespace

void TView3D::RepaintOpenGL(int32_t renderMode)
{
  if (DrawingToView() && !paintBox_->isVisible()) return;
  if (OpenGLSetupPending) SetupOpenGL();
  ProgressivePassesLeft = ProgressivePassCount;
  FullRepaint3D(renderMode);
}

void TView3D::FullRepaint3D(int32_t)
{
  if (!Usable()) return;
  ActivateRenderingContextMain();
  const TDeactivateOnExit deactivate;
  // Names that closed records and views gave back while the context was not current.
  GLReleaseQueuedNames();
  BindTarget();
  ShadowMatrix = MatrixToSingle4x4D(MatrixIdentity4x4D());
  const TScenePassOptions options = ScenePassOptions;
  const bool fullPass = ProgressivePassesLeft == ProgressivePassCount;
  ShadowMapMade =
      ShadowSettings.showShadows && fullPass && !(options & spoNoShadows) && RenderShadowMap();

  Set3DOrthoProjection();
  camera_->UpdateMatrix();
  SceneModelView = ModelViewStack->GetMatrix();
  const TGLCameraPos& pos = camera_->cameraPos;
  FillLightPosition = WithW(CameraLightDirection(pos, LightSettings.fillLightHorizontalAngle,
                                                 LightSettings.fillLightVerticalAngle));
  LightPosition = WithW(CameraLightDirection(pos, LightSettings.lightHorizontalAngle,
                                             LightSettings.lightVerticalAngle));
  KeyLightVector = LightPosition;
  FillLightVector = FillLightPosition;
  glEnable(GL_DEPTH_TEST);
  sceneVolume_ = ChooseSceneVolume(open_);
  if (sceneVolume_) GiveViewTo(*sceneVolume_);
  glGetIntegerv(GL_VIEWPORT, passViewport_.data());

  if (fullPass) {
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const auto& colours = View3DSettings.backgroundColors;
    GLDrawBackground(View3DSettings.backgroundStyle, View3DSettings.backgroundGradientStyle,
                     colours[0], colours[1], colours[2]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    TRadChild* highlight = nullptr;
    if (DrawPass.HighlightPass)
      for (TQXPatient* patient : OpenPatientsInOrder(open_))
        for (int32_t i = 0; !highlight && i < patient->ChildCount(); ++i)
          if (patient->Child(i)->drawHighlight) highlight = patient->Child(i);
    std::vector<TRadChild*> opaque, transparent;
    // One count of images runs down over both lists, so that a transparent image drawn
    // after the opaque ones of its plane lies in front of them.
    imagesLeft_ = 0;
    for (TQXPatient* patient : PassPatients(open_))
      for (int32_t i = patient->ChildCount() - 1; i >= 0; --i) {
        TRadChild* record = patient->Child(i);
        if (record == highlight) continue;
        if (dynamic_cast<TRawImage*>(record)) ++imagesLeft_;
        if (record->HasTransparency()) transparent.push_back(record);
        if (record->HasOpaqueness()) opaque.push_back(record);
      }
    if (highlight) transparent.push_back(highlight);

    DrawRecords(opaque, false);
    if (PrinterBoxSettings.drawPrinterBox) GLDrawPrinterBox();
    if (View3DSettings.drawAxes) camera_->DrawTarget();
    for (int32_t axis = 0; axis < 3; ++axis)
      if (View3DSettings.axisPlanes[axis])
        GLDrawAxisPlaneSquare(axis, View3DSettings.axisPlaneSizes[axis],
                              View3DSettings.axisPlaneColors[axis]);
    if (View3DSettings.drawBoundingBox) {
      TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
      if (selected) selected->DrawBoundingBox(false);
      if (sceneVolume_ && sceneVolume_ != selected) sceneVolume_->DrawBoundingBox(false);
    }
    if (options & spoTracings) DrawTracings();
    DrawRecords(transparent, true);
    if ((options & spoTracings) && Marker3DTransparent && CurrentPatientShown(open_) &&
        open_.CurrentRadiograph)
      open_.CurrentRadiograph->Draw3DMarkers(camera_->cameraPos.eye);
  }

  DrawOverlays(passViewport_[2], passViewport_[3]);
  ReportGLErrors("scene pass");

  if (!(options & spoNoSwap) && DrawingToView()) {
    Present();
    MotionDraftShown3D = softStageRan_ && ViewMoving3D != 0;
  }
  // Only software volume rendering refines over a series; without a stage a series
  // ends with this pass.
  if (!softStageRan_) ProgressivePassesLeft = std::min(ProgressivePassesLeft, 1);
  if (ProgressivePassesLeft > 0) --ProgressivePassesLeft;
  ScenePassOptions = ScenePassAfterPass;
  DrawPass.HighlightPass = false;
  sceneVolume_ = nullptr;
}

void TView3D::DrawRecords(const std::vector<TRadChild*>& list, bool transparentList)
{
  const TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  for (TRadChild* record : list) {
    const bool savedHighlight = DrawPass.HighlightPass;
    if (record == selected) DrawPass.HighlightPass = false;
    DrawRecord(*record, transparentList);
    DrawPass.HighlightPass = savedHighlight;
  }
}

void TView3D::GiveViewTo(TRawVolume& volume) const
{
  volume.cameraPos = camera_->cameraPos;
  volume.backgroundCol = View3DSettings.backgroundColors[0];
}

void TView3D::DrawRecord(TRadChild& record, bool transparentList)
{
  if (auto* volume = dynamic_cast<TRawVolume*>(&record)) {
    // The opaque list also casts for a depth-only pass; the transparent list only when
    // volumes are drawn.
    // The display slices belong to the opaque list.
    if (!transparentList && (ScenePassOptions & spoVolumeSlices) && volume->visible())
      for (uint8_t plane = 0; plane < 3; ++plane)
        if (volume->sliceVisibility[plane])
          volume->DrawSlice(volume->sliceTrackPositions[plane] - 1, plane);
    const TScenePassOptions cast = transparentList ? spoVolumes : spoVolumes | spoVolumeDepth;
    if (VolumeRenderEngine == vreGPURay && (ScenePassOptions & cast) && volume->visible() &&
        volume->renderVolumeFlag && !DrawPass.HighlightPass) {
      GiveViewTo(*volume);
      volume->Draw3DGPU(!transparentList);
    }
    return;
  }
  if (auto* slice = dynamic_cast<TVolSlice*>(&record)) {
    // The slice whose path is edited shows its handles instead of itself.
    if (!(ScenePassOptions & spoSliceObjects)) return;
    if (slice != PathEditedSlice())
      slice->DrawOgl();
    else if (ScenePassOptions & spoSlicePathPoints)
      slice->DrawOglPathPoints();
    return;
  }
  if (!(ScenePassOptions & spoSurfaces)) return;
  if (auto* image = dynamic_cast<TRawImage*>(&record)) {
    // Images stacked in one plane: each drawn earlier lies 30 depth units further back.
    if (!(ScenePassOptions & spoNoImageOffset)) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(0.5f, 30.0f * float(std::max(imagesLeft_, 0)));
      --imagesLeft_;
    }
    // The selected image of the current patient shows the comparison of the 2D display:
    // hidden in the off phase of flicker, in squares while the checkerboard is on.
    const bool compared = open_.CurrentPatient && image == open_.CurrentPatient->SelectedChild;
    if (!(compared && FlickerOn && !FlickerPhase))
      image->DrawOgl(compared && CheckerOn ? CheckerSquares : 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
  } else if (auto* cloud = dynamic_cast<TPointCloud*>(&record)) {
    // A tool's depth pass draws no normals.
    const bool normals = cloud->showNormals;
    if (ScenePassOptions & spoNoSwap) cloud->showNormals = false;
    cloud->DrawOgl();
    cloud->showNormals = normals;
  } else if (auto* mesh = dynamic_cast<TMeshSurface*>(&record)) {
    // A tool's depth pass draws no normals and no holes.
    const bool toolPass = ScenePassOptions & spoNoSwap;
    const bool normals = mesh->showNormals;
    if (toolPass) mesh->showNormals = false;
    mesh->showHoles = !toolPass && MeshHolesWindowShowing;
    mesh->DrawOgl();
    mesh->showNormals = normals;
  } else if (auto* body = dynamic_cast<TSoftBody*>(&record)) {
    body->DrawOgl();
  }
}

namespace {

// The datasets of a patient.
std::vector<TRadiograph*> Datasets(TQXPatient& patient)
{
  std::vector<TRadiograph*> datasets;
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    if (auto* dataset = dynamic_cast<TRadiograph*>(patient.Child(i))) datasets.push_back(dataset);
  return datasets;
}

std::string TemplateName(const TRadiograph& dataset)
{
  return dataset.xRType ? dataset.xRType->name : std::string();
}

// The analyses drawn with "Analysis On" beside the current dataset: by "Analysis Mode"
// its own (0), its own compared with the visible datasets of the same template (1), or
// those of every dataset of the current patient (2).
void DrawCurrentAnalyses(const TOpenPatients& open, TQXPatient& current, TRadiograph& dataset)
{
  switch (GeneralSettings.analysisMode) {
    case 0: dataset.DrawAnalysisComparative(nullptr, {}); break;
    case 1: {
      std::vector<TRadiograph*> others;
      for (TQXPatient* patient : OpenPatientsInOrder(open)) {
        if (!patient->Visible) continue;
        for (TRadiograph* other : Datasets(*patient))
          if (other != &dataset && other->visible() &&
              TemplateName(*other) == TemplateName(dataset))
            others.push_back(other);
      }
      dataset.DrawAnalysisComparative(nullptr, others);
      break;
    }
    case 2:
      for (TRadiograph* each : Datasets(current)) each->DrawAnalysisComparative(nullptr, {});
      break;
    default: break;
  }
}

}  // namespace

void TView3D::DrawTracings()
{
  const vector3 eye = camera_->cameraPos.eye;
  const bool allAnalyses = GeneralSettings.analysisOn && GeneralSettings.analysisMode == 2;
  for (TQXPatient* patient : PassPatients(open_)) {
    if (patient == open_.CurrentPatient) continue;
    for (TRadiograph* dataset : Datasets(*patient)) {
      dataset->Draw(nullptr, dataset->DrawingStyle, eye);
      if (allAnalyses) dataset->DrawAnalysisComparative(nullptr, {});
    }
  }
  TQXPatient* current = open_.CurrentPatient;
  if (!current || !current->Visible) return;
  for (TRadiograph* dataset : Datasets(*current))
    if (dataset != open_.CurrentRadiograph) dataset->Draw(nullptr, dataset->DrawingStyle, eye);
  TRadiograph* dataset = open_.CurrentRadiograph;
  if (!dataset) return;
  // Transparent markers are drawn after the transparent records, so they show through them.
  if (!Marker3DTransparent) dataset->Draw3DMarkers(eye);
  dataset->Draw(nullptr, dataset->DrawingStyle, eye);
  if (PreviewSupimp) PreviewSupimp->DrawHighlight(nullptr, dataset, false, eye);
  if (!GeneralSettings.analysisOn) return;
  DrawCurrentAnalyses(open_, *current, *dataset);
  if (HintVariable) HintVariable->DrawHintDrawing(nullptr, dataset, eye);
}

void TView3D::Present()
{
  const int32_t w = frame_->Width(), h = frame_->Height();
  if (w <= 0 || h <= 0) return;
  // The pixels go straight into the last frame's picture when it has this size: no
  // buffer of the frame's size is made and filled at every frame.
  const bool reuse =
      presented_.size() == QSize(w, h) && presented_.format() == QImage::Format_ARGB32;
  QImage image = reuse ? std::move(presented_) : QImage(w, h, QImage::Format_ARGB32);
  uint32_t status = 0;
  if (!ReadFramebufferPixels(frame_->Name(), w, h, frame_->Samples() > 1, !ShaderGammaCorrection,
                             reinterpret_cast<uint32_t*>(image.bits()), status)) {
    if (reuse) presented_ = std::move(image);
    return;
  }
  // Rows come bottom to top: turn them over, opaque.
  for (int32_t top = 0, bottom = h - 1; top <= bottom; ++top, --bottom) {
    auto* upper = reinterpret_cast<uint32_t*>(image.scanLine(top));
    auto* lower = reinterpret_cast<uint32_t*>(image.scanLine(bottom));
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t first = upper[x];
      upper[x] = lower[x] | 0xFF000000u;
      lower[x] = first | 0xFF000000u;
    }
  }
  presented_ = std::move(image);
  ++presentCount_;
  if (!inPaint_) paintBox_->update();
}

void TView3D::ReportGLErrors(const char* where)
{
  const GLenum first = TakeFirstGLError();
  if (first == GL_NO_ERROR) return;
  // Reported once per run, not once per frame, yet never swallowed.
  if (glErrorReported_) return;
  glErrorReported_ = true;
  links_.feedback.PostToConsole("OpenGL error " + GLErrorName(first) + " in the 3D " + where + ".",
                                2);
}
