/*
 * Spoils the shared draw pass, runs start-up and checks the defaults, matrix stacks, lookup tables
 * and program table it leaves, then checks that shutdown releases the camera stack and the sphere
 * levels.
 */
#include "render/render_foundation.h"

#include <gtest/gtest.h>

#include "render/gl_projection.h"
#include "render/glyph_distance_field.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/shader_programs.h"

namespace {

TEST(RenderFoundation, StartUpSetsDefaultsStacksTablesAndProgramTable)
{
  TDrawPassScope pass;
  // The fields are set away from their defaults so that start-up has to reset them; otherwise the
  // checks below could pass without it doing anything.
  pass->PickingPass = true;
  pass->ShadowPass = true;
  pass->HighlightPass = true;
  pass->ShadingMode = 1;
  InitRenderFoundation();
  EXPECT_EQ(GLVersionMajor, 3);
  EXPECT_EQ(GLVersionMinor, 3);
  EXPECT_TRUE(GLCoreProfile);
  EXPECT_TRUE(ShaderGammaCorrection);
  ASSERT_NE(CameraStack, nullptr);
  ASSERT_NE(ModelViewStack, nullptr);
  ASSERT_NE(ProjectionStack, nullptr);
  EXPECT_EQ(OrthoFarPlane, 10000.0);
  EXPECT_FALSE(DrawPass.PickingPass);
  EXPECT_FALSE(DrawPass.ShadowPass);
  EXPECT_FALSE(DrawPass.HighlightPass);
  EXPECT_EQ(DrawPass.ShadingMode, 0);
  // 0x2222B2 is red 178, green 34, blue 34.
  EXPECT_EQ(MenuHighlightColor.rgbtRed, 178);
  EXPECT_EQ(MenuHighlightColor.rgbtBlue, 34);
  EXPECT_EQ(MenuDimColor.rgbtRed, 255);
  EXPECT_EQ(MenuDimColor.rgbtGreen, 240);
  EXPECT_EQ(MenuDimColor.rgbtBlue, 245);
  EXPECT_EQ(SphereQuality, 2);
  EXPECT_EQ(ExportSphereQuality, 1);
  EXPECT_EQ(SphereLevels.size(), 4u);
  EXPECT_EQ(CircleTable.size(), 61u);
  EXPECT_EQ(SDFSpread, 41);
  EXPECT_EQ(ShaderProgramTable[2].vertexSource, 4);
  EXPECT_EQ(ShaderProgramTable[10].vertexSource, 27);
  EXPECT_EQ(ShaderProgramTable[17].fragmentSource, 26);
  // Start-up fills in shader sources but builds no programs yet, so the handles are 0.
  for (const auto& entry : ShaderProgramTable) EXPECT_EQ(entry.handle, 0u);
  FinalizeRenderFoundation();
  EXPECT_EQ(CameraStack, nullptr);
  EXPECT_TRUE(SphereLevels.empty());
}

}  // namespace
