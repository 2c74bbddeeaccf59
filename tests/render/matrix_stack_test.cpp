/*
 * Checks the matrix stack by sending points through its top matrix and by comparing elements
 * directly. Points are row vectors, so the operation issued last acts on them first. The tests
 * also pin down how storage grows with pushes, what a pop at the bottom does, and the view and
 * projection builders alone and chained.
 */
#include "render/matrix_stack.h"

#include <gtest/gtest.h>

#include "reference_data.h"

namespace {

// Row vector (x, y, z, 1) times the top.
std::array<double, 3> Map(const T3DMatrixStack& s, double x, double y, double z)
{
  // Translation sits in elements 12 to 14. The fourth component is not divided out, so this suits
  // affine matrices, including orthographic ones.
  const TMatrix4d m = s.GetMatrix();
  std::array<double, 3> r;
  for (int j = 0; j < 3; ++j) r[j] = x * m[j] + y * m[4 + j] + z * m[8 + j] + m[12 + j];
  return r;
}

void ExpectPoint(const std::array<double, 3>& p, double x, double y, double z)
{
  EXPECT_NEAR(p[0], x, 1e-9);
  EXPECT_NEAR(p[1], y, 1e-9);
  EXPECT_NEAR(p[2], z, 1e-9);
}

TEST(MatrixStack, NewStackIsIdentityInBothPrecisions)
{
  T3DMatrixStack s;
  const TMatrix4f f = s.GetMatrixf();
  for (int i = 0; i < 16; ++i) {
    // Multiples of 5 (0, 5, 10, 15) are the diagonal.
    EXPECT_EQ(s.GetMatrix()[i], i % 5 == 0 ? 1.0 : 0.0);
    EXPECT_EQ(f[i], i % 5 == 0 ? 1.0f : 0.0f);
  }
}

TEST(MatrixStack, PushCopiesTheElementBelowNotTheStaleSlot)
{
  T3DMatrixStack s;
  s.PushMatrix();
  s.Translate(1, 2, 3);
  s.PopMatrix();
  ExpectPoint(Map(s, 0, 0, 0), 0, 0, 0);
  // This push reuses the slot that held the translation (1, 2, 3); without a fresh copy the origin
  // would map there.
  s.PushMatrix();
  ExpectPoint(Map(s, 0, 0, 0), 0, 0, 0);
}

TEST(MatrixStack, StorageGrowsOneSlotPerPushBeyondItsLength)
{
  T3DMatrixStack s;
  EXPECT_EQ(s.Capacity(), 3u);
  s.PushMatrix();
  s.PushMatrix();
  EXPECT_EQ(s.Capacity(), 3u);
  // Two pushes fill the three initial slots, so the third push is the first to grow the storage.
  s.PushMatrix();
  EXPECT_EQ(s.Capacity(), 4u);
  s.PushMatrix();
  EXPECT_EQ(s.Capacity(), 5u);
  // Five pops for four pushes: the last one meets the bottom and must leave the pointer at 0.
  for (int i = 0; i < 5; ++i) s.PopMatrix();
  EXPECT_EQ(s.StackPointer(), 0);
  EXPECT_EQ(s.Capacity(), 5u);
}

TEST(MatrixStack, EachOperationAppliesBeforeTheEarlierOnes)
{
  T3DMatrixStack s;
  s.Translate(1, 0, 0);
  s.Rotate(90, 0, 0, 1);
  // The turn takes (1, 0, 0) to (0, 1, 0), then the shift gives (1, 1, 0). The opposite order
  // would give (0, 2, 0).
  ExpectPoint(Map(s, 1, 0, 0), 1, 1, 0);
}

TEST(MatrixStack, ZeroAxisRotationAndPopAtBottomChangeNothing)
{
  T3DMatrixStack s;
  // A scale rather than identity, so that a reset of the matrix would show.
  s.Scale(2, 3, 4);
  const TMatrix4d before = s.GetMatrix();
  s.Rotate(30, 0, 0, 0);
  s.PopMatrix();
  EXPECT_EQ(s.GetMatrix(), before);
  EXPECT_EQ(s.StackPointer(), 0);
}

TEST(MatrixStack, LookAtMovesEyeToOriginAndCentreDownTheAxis)
{
  T3DMatrixStack s;
  s.LookAt(0, 0, 5000, 0, 0, 0, 0, 1, 0);
  ExpectPoint(Map(s, 0, 0, 5000), 0, 0, 0);
  ExpectPoint(Map(s, 0, 0, 0), 0, 0, -5000);
}

TEST(MatrixStack, OrthoMapsTheBoxOntoClipSpace)
{
  T3DMatrixStack s;
  s.Ortho(-400, 400, -300, 300, 0, 10000);
  // The view looks down -z: z = 0 is the near plane at -1 and z = -10000 the far plane at 1.
  ExpectPoint(Map(s, -400, 300, 0), -1, 1, -1);
  ExpectPoint(Map(s, 400, -300, -10000), 1, -1, 1);
}

// Ortho, LookAt, Translate, Rotate, Scale chained like the fixed-function
// pipeline, against numpy in the column-vector convention.
TEST(MatrixStack, ChainMatchesIndependentReference)
{
  T3DMatrixStack s;
  s.Ortho(-400, 400, -300, 300, 0, 10000);
  s.LookAt(300, -200, 4000, 10, 20, 30, 0.1, 1, 0.2);
  s.Translate(12.5, -3, 7);
  s.Rotate(37, 1, 2, 3);
  s.Scale(2, 0.5, -1.5);
  const std::vector<double> expected = ReferenceValues("stack_chain");
  ASSERT_EQ(expected.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(s.GetMatrix()[i], expected[i], 1e-12) << i;
}

}  // namespace
