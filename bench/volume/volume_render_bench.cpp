// Frames per second of the GPU ray caster and the software ray caster (all 16
// progressive stages, and the first stage alone) in each rendering mode, at 800 x 600 in
// an off-screen OpenGL 3.3 context. Usage: volume_render_bench file.raw nx ny nz
// (16-bit little-endian voxels, x fastest) [gpu | software | "" for both] to time one engine only
// [picture-folder] to also write each mode's first full software picture there (RGBA
// bytes, 800 x 600), for comparing two builds' pictures.
// volume_render_vs_vtk.sh makes the volumes, runs this under Xvfb and times VTK's volume mappers on
// the same data.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "math/geometry/matrix_ops.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"
#include "volume/record/raw_volume.h"
#include "volume/render/soft_ray.h"
#include "volume/render/soft_ray_present.h"
#include "volume/render/transfer_widget.h"
#include "volume/render/volume_render_settings.h"

namespace {

constexpr int Width = 800, Height = 600;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// An orthographic view of the whole volume turned by angle degrees about y.
void SetView(const TRawVolume& v, double angle)
{
  const double size = std::max({v.xnum, v.ynum, v.znum}) * 1.1;
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(-size * Width / Height / 2, size * Width / Height / 2, -size / 2, size / 2,
                         -4 * size, 4 * size);
  ModelViewStack->LoadIdentity();
  ModelViewStack->Translate(-v.xnum / 2.0, -v.ynum / 2.0, -v.znum / 2.0);
  ModelViewStack->Rotate(angle, 0, 1, 0);
  ModelViewStack->Rotate(-20, 1, 0, 0);
}

void Clear()
{
  glViewport(0, 0, Width, Height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
}

const char* ModeName(TVolRenderingMode m)
{
  static const char* names[] = {"isosurface", "transfer function", "maximum intensity", "X-ray"};
  return names[m];
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 5 || argc > 7) {
    std::fprintf(stderr, "usage: %s file.raw nx ny nz [gpu | software [picture-folder]]\n",
                 argv[0]);
    return 2;
  }
  const std::string only = argc >= 6 ? argv[5] : "";
  const std::string pictures = argc == 7 ? argv[6] : "";
  std::ifstream in(argv[1], std::ios::binary);
  const std::string voxels((std::istreambuf_iterator<char>(in)), {});
  TRawVolume v;
  v.xnum = uint16_t(std::stoi(argv[2]));
  v.ynum = uint16_t(std::stoi(argv[3]));
  v.znum = uint16_t(std::stoi(argv[4]));
  if (v.RestructureToBricksMetaBricks(voxels, 0, 2, nullptr) != EC_NoError) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  v.theMatrix = MatrixIdentity4x4D();
  v.CalculateBoundingCoords();
  v.winMin = 0;
  v.winMax = 3000;
  v.CalcWin16LookUp();
  v.volThresholds = {1000, 2200};
  v.CalculateHistogramForTransferFunct(nullptr);
  auto widget = std::make_unique<TTransferWidget>();
  widget->kind = twtOneD;
  widget->IniToDefaults();
  widget->origin = {80, 0};
  widget->width = 170;
  widget->height = 255;
  widget->transparency = 0.3f;
  TransferWidgets.push_back(std::move(widget));
  v.FillLUT();

  InitRenderFoundation();
  if (!GLLoadLibrary()) return 1;
  HDC dc = GLCreateOffscreenSurface(Width, Height);
  std::string error;
  HGLRC rc = dc ? GLCreateContext(dc, TGLContextRequest{}, nullptr, error) : nullptr;
  if (!rc) {
    std::fprintf(stderr, "no OpenGL context (run under xvfb-run -a): %s\n", error.c_str());
    return 1;
  }
  GLActivateContext(dc, rc);
  BuildShaderPrograms();
  TRawVolume::Load3DShaders();
  OpenGLReady = true;
  v.cameraPos.eye = {0, 0, 1};

  std::printf("volume %d x %d x %d, view %d x %d\n", v.xnum, v.ynum, v.znum, Width, Height);
  std::printf("%-18s %12s %14s %16s\n", "mode", "GPU fps", "software fps", "first stage ms");
  for (TVolRenderingMode mode : {vrmIso, vrmTransfer, vrmMIP, vrmXRay}) {
    v.renderingMode = mode;
    SetView(v, 30);
    Clear();
    if (only != "software") {  // the upload is not timed
      v.Draw3DGPU(true);
      v.Draw3DGPU(false);
      glFinish();
    }
    int frames = 0;
    auto start = Clock::now();
    while (only != "software" && (frames < 1 || (Seconds(start) < 3 && frames < 100))) {
      SetView(v, 30 + frames);
      Clear();
      v.Draw3DGPU(true);
      v.Draw3DGPU(false);
      glFinish();
      ++frames;
    }
    const double gpu = frames / Seconds(start);
    frames = 0;
    double firstStage = 0;
    start = Clock::now();
    while (only != "gpu" && (frames < 1 || (Seconds(start) < 5 && frames < 20))) {
      SetView(v, 30 + frames);
      Clear();
      const auto stageStart = Clock::now();
      v.InitializeRendering(vreSoftRay);
      DrawSoftRayStage(v, 1);
      glFinish();
      firstStage += Seconds(stageStart);
      for (int32_t stage = 2; stage <= ProgressiveStageCount; ++stage) DrawSoftRayStage(v, stage);
      glFinish();
      if (frames == 0 && !pictures.empty()) {
        std::ofstream out(pictures + "/" + ModeName(mode) + ".rgba", std::ios::binary);
        out.write(reinterpret_cast<const char*>(v.renderAr.data()),
                  std::streamsize(v.renderAr.size() * sizeof(TRGBAPixel)));
      }
      ++frames;
    }
    const double soft = frames > 0 ? frames / Seconds(start) : 0.0;
    std::printf("%-18s %12.2f %14.3f %16.1f\n", ModeName(mode), gpu, soft,
                frames > 0 ? 1000 * firstStage / frames : 0.0);
  }
  v.Delete3DTexture();
  TRawVolume::Delete3DShaders();
  DeleteSoftRayPresenter();
  DeleteShaderPrograms();
  GLDeactivateContext();
  GLDestroyContext(rc);
  GLFreeSurface(dc);
  return 0;
}
