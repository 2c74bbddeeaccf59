/*
 * Holds the shared drawing state as plain globals, which the primitives read directly and
 * InitDrawSettings returns to their start values. Several start values are written both in the
 * definitions and in that function, so a change must be made in both places.
 */
#include "render/primitives/draw_settings.h"

#include "math/geometry/matrix_ops.h"

TLightSettings LightSettings;
TLightSettings DefaultLightSettings;
bool SpecularLight = true;
vector4 KeyLightVector{0, 0, 1, 1};
vector4 FillLightVector{0, 0, 1, 1};
TShadowSettings ShadowSettings;
TGLTexture ShadowMapTexture;
bool ShadowMapMade = false;
TMatrix4f ShadowMatrix = MatrixToSingle4x4D(MatrixIdentity4x4D());
double Zoom3D = 1.0;
TPrinterBoxSettings PrinterBoxSettings;
TColor PrinterBoxColor = 0xB4781F;
int32_t SceneUnitsPerMM = 10;
TOpenGlCamera* MainCamera = nullptr;
int32_t ActiveGizmoPart = 0;
TOpenGLFont3D* LabelFont3D = nullptr;

const std::array<uint16_t, 5> DashStylePatterns{0x0003, 0x000E, 0x0002, 0x003A, 0x00EA};
const std::array<vector3, 4> MarkerSquareCorners{{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}};
const std::array<vector3, 3> MarkerTriangleCorners{
    {{-1.414f, -0.8163972f, 0}, {1.414f, -0.8163972f, 0}, {0, 1.6327945f, 0}}};

void InitDrawSettings()
{
  DefaultLightSettings = TLightSettings{};
  // Copied after the defaults are rebuilt; in the other order the old defaults would survive here.
  LightSettings = DefaultLightSettings;
  SpecularLight = true;
  KeyLightVector = {0, 0, 1, 1};
  FillLightVector = {0, 0, 1, 1};
  ShadowSettings = TShadowSettings{};
  ShadowMapTexture.Reset();
  ShadowMapMade = false;
  ShadowMatrix = MatrixToSingle4x4D(MatrixIdentity4x4D());
  Zoom3D = 1.0;
  PrinterBoxSettings = TPrinterBoxSettings{};
  PrinterBoxColor = 0xB4781F;
  SceneUnitsPerMM = 10;
  // Only the pointers are cleared; the camera and font they referred to are not deleted here.
  MainCamera = nullptr;
  ActiveGizmoPart = 0;
  LabelFont3D = nullptr;
}
