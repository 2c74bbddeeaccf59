#include "render/render_foundation.h"

#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/shader_programs.h"

int32_t GLVersionMajor = 3;
int32_t GLVersionMinor = 3;
bool GLCoreProfile = true;
double DefaultCameraDistance = 5000.0;
double OrthoNearPlane = 0.0;
double OrthoFarPlane = 10000.0;
bool MenuHighlightActive = false;
bool ShadowPass = false;
v3Byte MenuHighlightColor{0x22, 0x22, 0xB2};
v3Byte MenuDimColor{0xF5, 0xF0, 0xFF};
uint8_t ShadingMode = 0;

void InitRenderFoundation() {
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
  PickingPass = false;
  MenuHighlightActive = false;
  ShadowPass = false;
  MenuHighlightColor = {0x22, 0x22, 0xB2};
  MenuDimColor = {0xF5, 0xF0, 0xFF};
  BuildSRGBTables();
  SphereLevelCount = 3;
  SphereQuality = 2;
  ExportSphereQuality = 1;
  OctaLevelCount = 3;
  BuildSphereLevels();
  BuildOctaSphere();
  BuildCircleTable();
  ShadingMode = 0;
  InitShaderProgramTable();
}

void FinalizeRenderFoundation() {
  delete CameraStack;
  delete ModelViewStack;
  delete ProjectionStack;
  CameraStack = ModelViewStack = ProjectionStack = nullptr;
  SphereLevels.clear();
  OctaSphereRows.clear();
  OctantBallModel.clear();
  CircleTable.clear();
  GLUnloadLibrary(true);
}
