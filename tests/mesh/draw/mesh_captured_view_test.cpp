// The view states a mesh keeps in the eight capture slots of the 3D view.

#include <stdexcept>

#include <gtest/gtest.h>

#include "mesh/model/mesh_surface.h"

// The saved state differs from the later one in fill mode, shading mode and visibility, so each
// has to come back from slot 2. Slot 3 is restored first, while nothing was ever saved in it, to
// show that this leaves the current state alone.
TEST(MeshCapturedView, RestoresWhatWasSavedInTheSlot)
{
  TMeshSurface m;
  m.SetFillMode(3);
  m.SetShadingMode(1);
  m.SaveCapturedView(2);
  m.SetFillMode(1);
  m.SetShadingMode(0);
  m.SetVisible(false);
  m.RestoreCapturedView(3);
  EXPECT_EQ(m.fillMode(), 1) << "an empty slot changes nothing";
  EXPECT_FALSE(m.visible());
  m.RestoreCapturedView(2);
  EXPECT_EQ(m.fillMode(), 3);
  EXPECT_EQ(m.shadingMode(), 1);
  EXPECT_TRUE(m.visible());
}

TEST(MeshCapturedView, SlotsOutsideOneToEightAreRangeErrors)
{
  TMeshSurface m;
  // 0 and 9 lie just outside both ends, so a check written for zero-based slots fails here.
  for (int32_t idx : {0, 9, -1}) {
    EXPECT_THROW(m.SaveCapturedView(idx), std::out_of_range) << idx;
    EXPECT_THROW(m.RestoreCapturedView(idx), std::out_of_range) << idx;
  }
}
