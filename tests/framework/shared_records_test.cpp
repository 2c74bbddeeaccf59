#include "framework/shared_records.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedRecords, FreeObjectUndoEntryReleasesStreamsAndCaption)
{
  TObjectUndoStackStruct entry;
  entry.actionTypes = {uatMeshVertices, uatMeshEdges};
  entry.caption = "Smooth";
  entry.hold1 = std::make_unique<MemoryStream>();
  entry.hold4 = std::make_unique<MemoryStream>();
  FreeObjectUndoEntry(entry);
  EXPECT_TRUE(entry.caption.empty());
  EXPECT_FALSE(entry.hold1 || entry.hold2 || entry.hold3 || entry.hold4 || entry.hold5);
  EXPECT_TRUE(entry.actionTypes.Contains(uatMeshEdges));
  EXPECT_FALSE(entry.actionTypes.Contains(uatMeshAll));
}

TEST(SharedRecords, InitImpulseKeepsTheVertex)
{
  TImpulse impulse{{1, 2, 3}, {0, 0, 1}, {4, 5, 6}, 0.5, 2, 3, 4, 17};
  InitImpulse(impulse);
  EXPECT_EQ(impulse.vertex, 17);
  EXPECT_EQ(impulse.cpoint, (vectord3{0, 0, 0}));
  EXPECT_EQ(impulse.r1, (vectord3{0, 0, 0}));
  EXPECT_EQ(impulse.penetration + impulse.kmass + impulse.Pn + impulse.bias, 0.0);
}

}  // namespace
