/*
 * Checks the behaviour records share, using small test record types. The first cases cover render
 * flags, defaults, placement through the 16-element matrix, clip centres and copying between
 * records of one patient; the rest cover undo, titles and movie channels. Calls that change a
 * record are followed by checks on its matrix, its dirty flags or the newest DirtyArray token.
 * ObjectTitleMode, ObjectUndoLevels and MovieLength are globals shared by the tests, so a case
 * that depends on one sets it first.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "test_records.h"

namespace {

TEST(RecordBase, RenderUpdatesFullCoversOthers)
{
  auto r = NewRecord<TTestMesh>();
  EXPECT_EQ(r->needRenderUpdate(), RenderUpdateBit(nruFull));
  // A new record already asks for a full update, so adding the colour bit leaves the mask
  // unchanged. Only nruNo clears it, after which single bits add up.
  r->SetRenderUpdate(nruColor);
  EXPECT_EQ(r->needRenderUpdate(), RenderUpdateBit(nruFull));
  r->SetRenderUpdate(nruNo);
  r->SetRenderUpdate(nruColor);
  r->SetRenderUpdate(nruCoords);
  EXPECT_EQ(r->needRenderUpdate(), RenderUpdateBit(nruColor) | RenderUpdateBit(nruCoords));
  r->SetRenderUpdate(nruFull);
  EXPECT_EQ(r->needRenderUpdate(), RenderUpdateBit(nruFull));
  r->SetRenderUpdate(nruNo);
  EXPECT_EQ(r->needRenderUpdate(), 0u);
}

TEST(RecordBase, NewRecordDefaults)
{
  ObjectTitleMode = 0;
  auto r = NewRecord<TTestMesh>();
  EXPECT_TRUE(r->Dirty);
  EXPECT_FALSE(r->DirtyLink);
  EXPECT_TRUE(r->visible());
  EXPECT_EQ(r->opacity(), 1.0);
  EXPECT_FLOAT_EQ(r->FShininessFactor, 0.7f);
  EXPECT_EQ(r->GetObjectUndoCaption(), "");
  EXPECT_EQ(r->Title(), "");
  EXPECT_EQ(r->theMatrix, MatrixIdentity4x4D());
  EXPECT_EQ(r->undoStackHead, -1);
}

TEST(RecordBase, ResizeMarksLinkEvenWithoutChange)
{
  TTestMesh* r0 = nullptr;
  auto r = NewRecord<TTestMesh>();
  r0 = static_cast<TTestMesh*>(r.get());
  // Factors of 1 leave the matrix as it was, yet the link is still marked dirty, the resize token
  // is logged and the bounds are computed exactly once.
  r->Resize(1, 1, 1);
  EXPECT_EQ(r->theMatrix, MatrixIdentity4x4D());
  EXPECT_TRUE(r->DirtyLink);
  EXPECT_EQ(r->DirtyArray.back().token, d_ObjectResized);
  EXPECT_EQ(r0->boundsComputed, 1);
}

TEST(RecordBase, TransformAppliesCurrentPlacementFirst)
{
  auto r = NewRecord<TTestMesh>();
  r->Resize(2, 2, 2);
  TMatrix4d t = MatrixIdentity4x4D();
  // Elements 12 to 14 hold the translation. The opposite order would move the point first and give
  // (1 + 5) * 2 = 12 instead of 7.
  t[12] = 5;
  r->Transform(t, true);
  // A point (1, 0, 0) is scaled to 2 and then moved by 5.
  EXPECT_EQ(MatrixProjectVector4D({1, 0, 0, 1}, r->theMatrix)[0], 7.0);
  EXPECT_EQ(r->DirtyArray.back().token, d_ObjectRepositioned);
}

TEST(RecordBase, SetRotationKeepsTranslationAndMarksNothing)
{
  auto r = NewRecord<TTestMesh>();
  // New records start dirty, so the flag is cleared here; otherwise the last two checks could not
  // show that placement calls leave it alone.
  r->SetDirty(false, d_ObjectSaved, "");
  r->SetPosition(1, 2, 3);
  r->SetRotation(0.5f, 0, 0, 0, 0, 0);
  // The second call replaces the first rotation instead of adding to it: zero angles bring back
  // the plain axes, and the translation (1, 2, 3) survives both calls.
  r->SetRotation(0, 0, 0, 5, 5, 5);
  TMatrix4d expected = MatrixIdentity4x4D();
  expected[12] = 1;
  expected[13] = 2;
  expected[14] = 3;
  EXPECT_EQ(r->theMatrix, expected);
  EXPECT_FALSE(r->Dirty);
  EXPECT_FALSE(r->DirtyLink);
}

TEST(RecordBase, RotationMatrixDropsScaleAndTranslation)
{
  auto r = NewRecord<TTestMesh>();
  // Rotation of 90 degrees about z (x axis to y axis), scale 2, translation (4, 5, 6).
  r->theMatrix = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 4, 5, 6, 1};
  const TMatrix4d rot = r->RotationMatrix();
  const TMatrix4d expected = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Each axis is divided by its own length, so (0, 2, 0) becomes (0, 1, 0). The tolerance allows
  // for rounding in that step.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(rot[i], expected[i], 1e-7) << i;
}

TEST(RecordBase, ClipCenter)
{
  auto r = NewRecord<TTestMesh>();
  EXPECT_EQ(r->ObjectClipCenter(false), (TVector4f{0, 0, 0, 1}));
  // The centre is the midpoint of the two corners, (1, 2, 3). Passing true also applies the
  // record's matrix, which gives x = 1 + 10 = 11; without a clip box the centre is the origin.
  r->clip = {{{0, 0, 0}, {2, 4, 6}}};
  r->SetPosition(10, 0, 0);
  EXPECT_EQ(r->ObjectClipCenter(false), (TVector4f{1, 2, 3, 1}));
  EXPECT_EQ(r->ObjectClipCenter(true), (TVector4f{11, 2, 3, 1}));
}

TEST(RecordBase, CopyDataFromMarksSharedPatient)
{
  TQXPatient p;
  TRadChild* a = p.AddChild(&NewRecord<TTestMesh>);
  TRadChild* b = p.AddChild(&NewRecord<TTestMesh>);
  a->SetOpacity(0.25);
  a->name = "kept apart";
  // The setup above may have marked the patient dirty, so it is reset to make the copy the only
  // cause of what follows.
  p.SetDirty(false, d_PatientSaved, "");
  b->CopyDataFrom(*a);
  EXPECT_TRUE(p.Dirty);
  EXPECT_EQ(p.DirtyArray.back().token, d_ObjectVisibility);
  EXPECT_EQ(b->opacity(), 0.25);
  // The opacity is copied but the name is not: b keeps the numbered name it got as the patient's
  // second mesh.
  EXPECT_EQ(b->name, "Mesh 2");
}

TEST(RecordBase, UndoStackIsBoundedAndRestoresNewestFirst)
{
  const int32_t saved = ObjectUndoLevels;
  TTestUndoRecord r;
  ObjectUndoLevels = 3;
  // Four snapshots go into three places, so "step 1" is dropped from the front and "step 4" is the
  // newest.
  for (int i = 1; i <= 4; ++i) {
    r.value = i;
    EXPECT_EQ(r.SnapshotForUndo({uatMeshAll}, "step " + std::to_string(i)).returnType, rtOK);
  }
  ASSERT_EQ(r.undoStack.size(), 3u);
  EXPECT_EQ(r.undoStack.front().caption, "step 2");
  EXPECT_EQ(r.GetObjectUndoCaption(), "step 4");
  // This value was never saved. Undo therefore returns to 4, the newest snapshot, and removes that
  // entry, which leaves "step 3" as the next caption.
  r.value = 99;
  r.ObjectUndo();
  EXPECT_EQ(r.value, 4);
  EXPECT_EQ(r.GetObjectUndoCaption(), "step 3");

  TTestUndoRecord none;
  // With no levels allowed a snapshot still reports success but stores nothing, so callers cannot
  // take rtOK as proof that an undo exists.
  ObjectUndoLevels = 0;
  EXPECT_EQ(none.SnapshotForUndo({uatMeshAll}, "x").returnType, rtOK);
  EXPECT_TRUE(none.undoStack.empty());
  ObjectUndoLevels = saved;
}

TEST(RecordBase, TitleModes)
{
  TQXPatient p;
  TRadChild* r = p.AddChild(&NewRecord<TTestMesh>);
  ObjectTitleMode = 0;
  EXPECT_EQ(r->Title(), "Mesh 1") << "a record without a file shows its name, not a blank";
  r->fileName = "/data/objs/skull.ply";
  EXPECT_EQ(r->Title(), "skull.ply");
  // Both slash and backslash end the folder part, whatever platform the test runs on.
  r->fileName = "C:\\Data\\jaw.stl";
  EXPECT_EQ(r->Title(), "jaw.stl");
  ObjectTitleMode = 3;
  EXPECT_EQ(r->Title(), "Mesh 1");
  ObjectTitleMode = 2;
  auto orphan = NewRecord<TTestMesh>();
  EXPECT_EQ(orphan->Title(), "");
  // A mode outside the known ones gives an empty title, even for a record that has both a name and
  // a file.
  ObjectTitleMode = 7;
  EXPECT_EQ(r->Title(), "");
  ObjectTitleMode = 0;
}

TEST(MovieFrames, VisibilityChannelRecordsAndApplies)
{
  // The length is read when the record is created, so it must be set before NewRecord for the 100
  // frames checked below.
  MovieLength = 100;
  auto r = NewRecord<TTestMesh>();
  ASSERT_EQ(r->theMovieStructure.size(), 2u);
  ASSERT_EQ(r->theMovieFrames.size(), 1u);
  // Node 0 stands for the record and has no frames, so node 1 is the one that points at entry 0 of
  // theMovieFrames.
  EXPECT_EQ(r->theMovieStructure[1].framesIdx, 0);
  EXPECT_EQ(r->theMovieStructure[1].title, "Visible");
  // This reference is used after both SetMovieLength calls, so they must resize the same array
  // rather than put a new one in its place.
  auto& frames = dynamic_cast<TMovieFrameArrayBoolean&>(*r->theMovieFrames[0]).theFrames;
  EXPECT_EQ(frames.size(), 100u);

  r->SetMovieLength(10);
  r->SetVisible(false);
  r->RecordFrame(1, 5, true);
  r->RecordFrame(0, 6, true);  // the record's node has no values
  EXPECT_EQ(frames[5].key, movFRec);
  EXPECT_FALSE(frames[5].vBoolean);
  EXPECT_EQ(frames[6].key, movFEmpty);
  r->SetMovieLength(20);
  EXPECT_EQ(frames.size(), 20u);
  EXPECT_EQ(frames[5].key, movFRec);

  r->SetVisible(true);
  // Frame 6 was never recorded, so the record keeps its present visibility; frame 5 holds a
  // recorded false and hides it.
  r->SetToFrame(6);
  EXPECT_TRUE(r->visible());
  r->SetToFrame(5);
  EXPECT_FALSE(r->visible());

  r->name = "Renamed";
  EXPECT_EQ(r->MovieStructure()[0].title, "Renamed");
}

TEST(MovieFrames, ArrayClassByChannelKind)
{
  // Kinds that carry no values get no array, so callers must expect null here.
  EXPECT_EQ(NewMovieFrameArray(mfObject, 5), nullptr);
  EXPECT_EQ(NewMovieFrameArray(mfLabel, 5), nullptr);
  EXPECT_NE(dynamic_cast<TMovieFrameArrayInteger*>(NewMovieFrameArray(mfIntegerCode, 5).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TMovieFrameArrayRGB*>(NewMovieFrameArray(mfRGB, 5).get()), nullptr);
  auto camera = NewMovieFrameArray(mfCamera, 3);
  ASSERT_NE(dynamic_cast<TMovieFrameArrayCamera*>(camera.get()), nullptr);
  EXPECT_EQ(camera->Length(), 3);
}

}  // namespace
