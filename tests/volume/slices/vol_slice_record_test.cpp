// The slice record: defaults, the list of attached records, copying, resizing, captured
// views, titles and movie channels.
#include <stdexcept>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "framework/xml/text_encoding.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// Checks the state a TVolSlice keeps as a record among others. Slices made through NewRecord or a
// patient's AddChild stand beside plain local ones, depending on whether a test needs naming,
// movie channels or a patient that frees records. Attached records are held as bare pointers that
// the slice does not own, so several tests follow what becomes of them when records are added
// twice, removed, copied or destroyed. The rest change one piece of state and check both what
// follows it and what must stay untouched.
TEST(VolSliceRecord, DefaultsOfANewSlice)
{
  auto record = NewRecord<TVolSlice>();
  auto& s = static_cast<TVolSlice&>(*record);
  EXPECT_EQ(s.name, "Slice 1");
  EXPECT_FALSE(s.Dirty);
  EXPECT_TRUE(s.DirtyLink);
  EXPECT_EQ(s.color().rgbtRed, 255);
  EXPECT_EQ(s.color().rgbtBlue, 0);
  EXPECT_EQ(s.width, 256);
  EXPECT_EQ(s.pixelDims, (std::array<float, 3>{2.5f, 2.5f, 2.5f}));
  ASSERT_EQ(s.pathPts.size(), 2u);
  EXPECT_EQ(s.pathPts[1]->GetZ(), 2000);
  EXPECT_TRUE(s.pathPts[1]->GetValid());
  EXPECT_EQ(s.pathUps, (std::vector<float>{0, 0}));
  EXPECT_EQ(s.pathLength, 2000);
  EXPECT_EQ(s.blendingMode, tImBlend_Max);
  EXPECT_EQ(s.sliceSectionsDraw, 255);
  ASSERT_EQ(s.theMovieStructure.size(), 3u);
  EXPECT_EQ(s.theMovieStructure[2].title, "Path Position");
}

TEST(VolSliceRecord, AttachedRecordsKeepOrderAndAppearOnce)
{
  TVolSlice s;
  TMeshSurface mesh;
  TRawVolume v1, v2;
  s.AddAttached(&mesh);
  s.AddAttached(&v1);
  s.AddAttached(&v2);
  // Adding v1 again neither duplicates it nor moves it behind v2.
  s.AddAttached(&v1);
  EXPECT_EQ(s.theAttachedAr(), (std::vector<TRadChild*>{&mesh, &v1, &v2}));
  // The first volume in the list is the answer; the mesh ahead of it is passed over.
  EXPECT_EQ(s.AttachedVolume(), &v1);
  EXPECT_EQ(s.CountOfAttachedVolumes(), 2);
  TRawVolume other;
  // Removing a record that was not attached leaves the list alone.
  s.RemoveAttached(&other);
  s.RemoveAttached(&v1);
  EXPECT_EQ(s.theAttachedAr(), (std::vector<TRadChild*>{&mesh, &v2}));
  EXPECT_FALSE(s.IsAttached(&v1));
  EXPECT_TRUE(s.IsAttached(&v2));
}

// A record freed by its patient leaves no dangling reference in the slices.
TEST(VolSliceRecord, DeletedRecordIsDetached)
{
  TQXPatient patient;
  TRadChild* mesh = patient.AddChild(&NewRecord<TMeshSurface>);
  TRadChild* volume = patient.AddChild(&NewRecord<TRawVolume>);
  auto* s = static_cast<TVolSlice*>(patient.AddChild(&NewRecord<TVolSlice>));
  s->AddAttached(mesh);
  s->AddAttached(volume);
  // Frees the mesh, so from here on its pointer must not be used, and the slice has to drop it by
  // itself.
  patient.DeleteChildbyRef(mesh);
  EXPECT_EQ(s->theAttachedAr(), (std::vector<TRadChild*>{volume}));
}

// Records of another patient stay attached until that patient closes; the patients file
// names only the slice's own patient's records, the only ones a reading finds by name.
TEST(VolSliceRecord, RecordsOfAnotherPatientAreAttachedUntilItCloses)
{
  TQXPatient mine;
  // Held by pointer so that this patient can be closed in the middle of the test while the slice
  // lives on.
  auto theirs = std::make_unique<TQXPatient>();
  TRadChild* ownMesh = mine.AddChild(&NewRecord<TMeshSurface>);
  auto* s = static_cast<TVolSlice*>(mine.AddChild(&NewRecord<TVolSlice>));
  TRadChild* theirMesh = theirs->AddChild(&NewRecord<TMeshSurface>);
  TRadChild* theirVolume = theirs->AddChild(&NewRecord<TRawVolume>);
  // The slice's own mesh is written as "Mesh 1"; a distinct name lets the text search tell the two
  // meshes apart.
  theirMesh->name = "Their mesh";
  s->AddAttached(theirVolume);
  s->AddAttached(ownMesh);
  s->AddAttached(theirMesh);
  EXPECT_EQ(s->AttachedVolume(), theirVolume);
  std::string text;
  s->WriteXMLStream(text, TTextEncoding::UTF8(), 0);
  EXPECT_NE(text.find("<object>Mesh 1</object>"), std::string::npos);
  EXPECT_EQ(text.find("Their mesh"), std::string::npos);

  // Destroys the patient with its records. Both of its attached records must vanish from the
  // slice, leaving only the mesh of the slice's own patient.
  theirs.reset();
  EXPECT_EQ(s->theAttachedAr(), (std::vector<TRadChild*>{ownMesh}));
  EXPECT_EQ(s->AttachedVolume(), nullptr);
  EXPECT_EQ(s->CountOfAttachedVolumes(), 0);
  // The drop must not disturb the check for duplicates: adding the remaining mesh again keeps one
  // entry.
  s->AddAttached(ownMesh);
  EXPECT_EQ(s->theAttachedAr().size(), 1u) << "still attached once";
}

TEST(VolSliceRecord, CopyTakesTheSourcePathAndAddsItsAttachedRecords)
{
  TVolSlice src, dst;
  TRawVolume mine, theirs;
  dst.AddAttached(&mine);
  src.AddAttached(&theirs);
  src.SetPoint(1, 0, 100, 1000);
  src.pathPts.push_back(std::make_unique<TXRPoint>());
  src.pathPts.back()->SetXYZ(50, 100, 1500);
  // A third point needs a third angle, and both must be in place before the samples are computed.
  src.pathUps = {0.1f, 0.2f, 0.3f};
  src.CalcPointsFrames();
  src.width = 64;
  src.sliceThickness = 2;
  src.sliceSectionsGroupArea = 12.5;
  dst.CopyDataFrom(src);
  ASSERT_EQ(dst.pathPts.size(), 3u);
  // The points are deep copies. Sharing them would let an edit of one slice bend the path of the
  // other.
  EXPECT_NE(dst.pathPts[2].get(), src.pathPts[2].get());
  EXPECT_EQ(dst.pathPts[2]->GetX(), 50);
  EXPECT_TRUE(dst.pathPts[2]->GetValid());
  EXPECT_EQ(dst.pathUps, src.pathUps);
  // Sizes must agree before the last samples are compared. The samples and length arrive with the
  // copy, without a call to CalcPointsFrames here.
  ASSERT_EQ(dst.pathDetailed.size(), src.pathDetailed.size());
  EXPECT_EQ(dst.pathDetailed.back().Nvec, src.pathDetailed.back().Nvec);
  EXPECT_EQ(dst.pathLength, src.pathLength);
  EXPECT_EQ(dst.width, 64);
  EXPECT_EQ(dst.sliceThickness, 2);
  EXPECT_EQ(dst.sliceSectionsGroupArea, 12.5);
  // Attached records are merged, the destination's first, while the path above is replaced.
  EXPECT_EQ(dst.theAttachedAr(), (std::vector<TRadChild*>{&mine, &theirs}));

  // Another kind copies only the record base's data.
  TRawVolume base;
  // Visibility is data of the common base, so it crosses between kinds; the three-point path has
  // no counterpart in a volume and stays.
  base.SetVisible(false);
  dst.CopyDataFrom(base);
  EXPECT_FALSE(dst.visible());
  EXPECT_EQ(dst.pathPts.size(), 3u);
}

TEST(VolSliceRecord, ResizeScalesThePixelsOnly)
{
  TVolSlice s;
  const TMatrix4d before = s.theMatrix;
  // Starts as all zeros; entries 0, 5, 10 and 15 are the diagonal, giving scales 2, 3 and 4 for x,
  // y and z.
  TMatrix4d sc{};
  sc[0] = 2;
  sc[5] = 3;
  sc[10] = 4;
  sc[15] = 1;
  s.Resize(sc);
  // 2.5 times 2, 3 and 4. The slice's matrix and its control points keep their values.
  EXPECT_EQ(s.pixelDims, (std::array<float, 3>{5, 7.5f, 10}));
  EXPECT_EQ(s.theMatrix, before);
  EXPECT_EQ(s.pathPts[1]->GetZ(), 2000);
}

TEST(VolSliceRecord, CapturedViewsOneToEightOnly)
{
  TVolSlice s;
  s.SaveCapturedView(3);
  s.SetVisible(false);
  // View 3 was saved while the slice was visible, so restoring it undoes the hiding.
  s.RestoreCapturedView(3);
  EXPECT_TRUE(s.visible());
  s.SetVisible(false);
  // Nothing was saved as view 4, and restoring it leaves the slice hidden.
  s.RestoreCapturedView(4);
  EXPECT_FALSE(s.visible());
  for (int32_t bad : {0, 9, -1}) {
    EXPECT_THROW(s.SaveCapturedView(bad), std::out_of_range);
    EXPECT_THROW(s.RestoreCapturedView(bad), std::out_of_range);
  }
}

TEST(VolSliceRecord, TitleIsTheNameUnderEveryChoice)
{
  TVolSlice s;
  s.name = "Panorama";
  // The mode is a global shared with other tests, so it is put back at the end.
  const int32_t saved = ObjectTitleMode;
  for (int32_t mode : {0, 1, 2, 3}) {
    ObjectTitleMode = mode;
    EXPECT_EQ(s.Title(), "Panorama");
  }
  // Mode 4 gives no title at all, even for a named record.
  ObjectTitleMode = 4;
  EXPECT_EQ(s.Title(), "");
  ObjectTitleMode = saved;
}

TEST(VolSliceRecord, MovieChannelsRecordVisibilityAndPathPosition)
{
  auto record = NewRecord<TVolSlice>();
  auto& s = static_cast<TVolSlice&>(*record);
  // The frames must exist before anything is recorded into them.
  s.SetMovieLength(3);
  s.pathPosition = 0.25f;
  // The first argument is the channel, 1 for visibility and 2 for the path position; the second is
  // the frame.
  s.RecordFrame(1, 1, true);
  s.RecordFrame(2, 1, true);
  // The state now differs from frame 1 in both channels, so a later match can only come from the
  // recording.
  s.pathPosition = 0.75f;
  s.SetVisible(false);
  // Frame 0 was not recorded, and going to it keeps the current state instead of applying
  // defaults.
  s.SetToFrame(0);
  EXPECT_EQ(s.pathPosition, 0.75f);
  EXPECT_FALSE(s.visible());
  s.SetToFrame(1);
  EXPECT_EQ(s.pathPosition, 0.25f);
  EXPECT_TRUE(s.visible());
}

}  // namespace
