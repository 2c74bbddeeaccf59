/*
 * Serves the 3D view to object commands and slice windows: the size of the visible area in data
 * units, off-screen pictures, ambient occlusion baking and slice pictures. Both classes hold a
 * reference to the main form and reach the view through it, so neither may be used after the form
 * is gone. Baking and slice drawing first test the global OpenGLReady, while the extent and the
 * scene picture go straight to the view.
 */
#include "app/shell/main_form_object_rendering.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/shell/main_form.h"
#include "framework/program/long_run.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_contexts.h"
#include "render/render_foundation.h"

namespace {

const ResourceString SAmbientNoTarget{
    "main_form_object_rendering.SAmbientNoTarget",
    "Ambient occlusion cannot be baked: the 3D view has no off-screen target."};

}  // namespace

// Unprojects three panel corners, (0, 0), (W, 0) and (0, H), and takes the distances from the
// first to the others: h spans the width and r the height. The outputs are filled even when the
// result is false, so test the result before using them.
bool TMainFormObjectRendering::ViewExtent(int32_t& W, int32_t& H, double& h, double& r)
{
  TView3D& view = form_.View3D();
  W = form_.OpenGLPanel3D->width();
  H = std::max(form_.OpenGLPanel3D->height(), 1);
  double x0 = 0, y0 = 0, z0 = 0, x1 = W, y1 = 0, z1 = 0, x2 = 0, y2 = H, z2 = 0;
  view.UnProjectCoords(x0, y0, z0, false);
  view.UnProjectCoords(x1, y1, z1, false);
  view.UnProjectCoords(x2, y2, z2, false);
  h = std::hypot(x1 - x0, y1 - y0, z1 - z0);
  r = std::hypot(x2 - x0, y2 - y0, z2 - z0);
  return W > 0 && h > 0 && r > 0 && std::isfinite(h) && std::isfinite(r);
}

std::array<int32_t, 2> TMainFormObjectRendering::MaxPictureSize()
{
  return MaxViewportDims;
}

bool TMainFormObjectRendering::ScenePicture(Bitmap& picture, int32_t width, int32_t height,
                                            bool keepAlpha)
{
  return form_.View3D().GetOpenGL3D_OffScreen(picture, width, height, keepAlpha);
}

void TMainFormObjectRendering::BakeAmbientOcclusion(TMeshSurface& mesh)
{
  if (!mesh.needsAmbientRecalc || !OpenGLReady || !OcclusionQueriesAvailable) return;
  const TWaitCursor wait;
  TView3D& view = form_.View3D();
  // The bake renders into a target of the view's own context, the largest square that
  // fits the view (the context's surface itself is a single pixel).
  const QWidget* box = view.PaintBox();
  // The shorter side of the view, capped by the smaller viewport limit: 1200 x 800 under a limit
  // of 16384 gives 800. The inner max keeps the upper bound at 1 or more, because std::clamp
  // requires bounds in order.
  const int32_t side = std::clamp(std::min(box->width(), box->height()), 1,
                                  std::max(1, std::min(MaxViewportDims[0], MaxViewportDims[1])));
  const bool ran = view.RunOffscreen(side, side, [&mesh] {
    RunLongProcess([&mesh](TLongProcessStruct& job) { mesh.BakeAmbient(job); },
                   TLongProcessStruct(),
                   {.message = " Baking ambient occlusion... ", .butCaption = "Stop"});
  });
  if (!ran) form_.PostToConsole(SAmbientNoTarget.str(), 2);
  // Runs whether or not the bake did: the main context is made current and its state set up again
  // before it is released.
  view.ActivateRenderingContextMain();
  view.SetupCoreOpenGL();
  GLDeactivateContext();
}

bool TMainFormSliceWindows::RenderSlice(TVolSlice& slice, const TSliceViewState& view, int width,
                                        int height, Bitmap& picture)
{
  return OpenGLReady &&
         form_.View3D().GetSlicePicture(slice, view.ox, view.oy, view.zoom, width, height, picture);
}

bool TMainFormSliceWindows::OpenGLAvailable()
{
  return OpenGLReady;
}

void TMainFormSliceWindows::SliceWindowClosed(TVolSlice& slice)
{
  if (!windowGoing_ && &slice == form_.SelectedSlice()) form_.UpdateRadAuxPages();
}
