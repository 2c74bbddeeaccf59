#include "render/render_foundation.h"

#include <cmath>

#include "framework/graphics/colour_conversions.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/gl_shader_build.h"
#include "render/glyph_distance_field.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shader_programs.h"

int32_t GLVersionMajor = 3;
int32_t GLVersionMinor = 3;
bool GLCoreProfile = true;
bool OpenGLReady = false;
double DefaultCameraDistance = 5000.0;
double OrthoNearPlane = 0.0;
double OrthoFarPlane = 10000.0;
tagRGBTRIPLE MenuHighlightColor = ColorToRGBTriple(0x2222B2);
tagRGBTRIPLE MenuDimColor = ColorToRGBTriple(0xF5F0FF);

void InitRenderFoundation()
{
  GLVersionMajor = 3;
  GLVersionMinor = 3;
  GLCoreProfile = true;
  ShaderGammaCorrection = true;
  delete CameraStack;
  delete ModelViewStack;
  delete ProjectionStack;
  CameraStack = new T3DMatrixStack;
  ModelViewStack = new T3DMatrixStack;
  ProjectionStack = new T3DMatrixStack;
  DefaultCameraDistance = 5000.0;
  OrthoNearPlane = 0.0;
  OrthoFarPlane = 2.0 * DefaultCameraDistance;
  DrawPass.PickingPass = false;
  DrawPass.ShadowPass = false;
  DrawPass.HighlightPass = false;
  MenuHighlightColor = ColorToRGBTriple(0x2222B2);
  MenuDimColor = ColorToRGBTriple(0xF5F0FF);
  BuildSRGBTables();
  SphereLevelCount = 3;
  SphereQuality = 2;
  ExportSphereQuality = 1;
  OctaLevelCount = 3;
  BuildSphereLevels();
  BuildOctaSphere();
  BuildCircleTable();
  DrawPass.ShadingMode = 0;
  InitShaderProgramTable();
  SDFRenderSize = 512;
  SDFSpread = int32_t(std::lround(SDFRenderSize * 0.08));
  SDFGlyphSize = 64;
  InitDrawSettings();
  InitSceneRecorder();
}

void FinalizeRenderFoundation()
{
  delete CameraStack;
  delete ModelViewStack;
  delete ProjectionStack;
  CameraStack = ModelViewStack = ProjectionStack = nullptr;
  SphereLevels.clear();
  OctaSphereRows.clear();
  OctantBallModel.clear();
  CircleTable.clear();
  for (std::string& source : ShaderSources) source.clear();
  PrimitiveMeshTable.clear();
  MultisampleNote.clear();
  GLUnloadLibrary(true);
}
