#include <gtest/gtest.h>

#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/model/mesh_surface.h"

TEST_F(MeshDrawTest, ShadedTorus)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  const Bitmap picture = Render([&] { torus.DrawOgl(); });
  picture.SaveToFile("torus_shaded.actual.png", ImageFileFormat::PNG);
  EXPECT_GT(CoveredPixels(picture), 5000);
}
