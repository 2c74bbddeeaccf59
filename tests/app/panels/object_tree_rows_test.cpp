/*
 * Checks how patients and their records become the tree's flat list of rows, and how a row is then
 * measured, hit and drawn. A patient's row is followed by the rows of its records, so with one
 * patient the first record is row 1. Record kinds are recognised by predicates registered in
 * rowKinds, which lets a stub class play the mesh kind. Rows point at the live patients and
 * records: a change of visibility shows through an existing list, but added records or newly
 * registered kinds need a new call of Rows.
 */
#include "app/panels/object_tree_rows.h"

#include "document/patient/record_types.h"
#include "framework/text/date_time.h"
#include "math/geometry/matrix_ops.h"
#include "tree_fixture.h"

namespace {

// Adds nothing but a type of its own, which is what the predicate below tests for.
class TStubMeshKind : public TStubRecord {};
bool IsStubMesh(const TRadChild& r)
{
  return dynamic_cast<const TStubMeshKind*>(&r) != nullptr;
}

using ObjectTreeRows = TreeFixture;

TEST_F(ObjectTreeRows, ListsPatientsInSlotOrderWithTheirListedRecords)
{
  EXPECT_TRUE(Rows().empty());
  TQXPatient* a = Open();
  TQXPatient* b = Open();
  TRadChild* dataset = AddDataset(a);
  TRadChild* image = AddImage(a);
  a->AddChild(&NewRecord<TGenericRecord>);  // a kind the tree does not list
  TRadChild* mesh = a->AddChild(&NewRecord<TStubMeshKind>);
  // Two patients, the dataset and the image.
  EXPECT_EQ(Rows().size(), 4u);  // the mesh kind is not known yet

  // The predicate makes the mesh that was already added appear in the next list; the record itself
  // is not touched.
  rowKinds.Set(TTreeRowKind::Mesh, &IsStubMesh);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::pair<std::string, const void*>> expected{
      {"P", a}, {"R", dataset}, {"I", image}, {"M", mesh}, {"P", b}};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TreeRowKindText(rows[i].kind), expected[i].first);
    // A patient's row has no record, so the patient is compared there. Both are compared as plain
    // addresses because their types differ.
    EXPECT_EQ(rows[i].record ? static_cast<const void*>(rows[i].record) : rows[i].patient,
              expected[i].second);
  }
  // A record's row names its patient too, here the one above it and not the next one.
  EXPECT_EQ(rows[3].patient, a);
}

TEST_F(ObjectTreeRows, RowsStackByHeightAndAreasAreInclusive)
{
  TQXPatient* p = Open();
  AddImage(p);
  AddImage(p);
  const auto rows = Rows();  // P (0..44), I (45..76), I (77..108)
  // A patient's row is 45 high and a record's 32, so the tops are 0, 45 and 45 + 32 = 77. The rows
  // end at 108, and 109 gives -1.
  EXPECT_EQ(TreeRowAt(rows, 0), 0);
  EXPECT_EQ(TreeRowAt(rows, 44), 0);
  EXPECT_EQ(TreeRowAt(rows, 45), 1);
  EXPECT_EQ(TreeRowAt(rows, 76), 1);
  EXPECT_EQ(TreeRowAt(rows, 77), 2);
  EXPECT_EQ(TreeRowAt(rows, 109), -1);
  EXPECT_EQ(TreeRowTop(rows, 2), 77);

  struct Case {
    int32_t row, x, y;
    TTreeHitArea area;
  };
  // Positions are relative to the row's own top. Pairs of cases sit on either side of an edge: x =
  // 58 is still the record's eye, 59 is body. A link with no record to join gives None instead of
  // the body, and so does row 3, which is past the end of the list.
  const Case cases[] = {
      {0, 4, 17, TTreeHitArea::PatientEye},  // the eye's top-left corner (base = 10)
      {0, 20, 31, TTreeHitArea::PatientEye},  {0, 21, 31, TTreeHitArea::PatientBody},
      {0, 10, 16, TTreeHitArea::PatientBody}, {1, 43, 10, TTreeHitArea::Eye},
      {1, 58, 23, TTreeHitArea::Eye},         {1, 59, 23, TTreeHitArea::RecordBody},
      {1, 70, 5, TTreeHitArea::None},  // link above: the row above is the patient's
      {1, 70, 25, TTreeHitArea::LinkBelow},   {2, 68, 0, TTreeHitArea::LinkAbove},
      {2, 75, 31, TTreeHitArea::None},  // link below: no row below
      {2, 26, 6, TTreeHitArea::Pin},          {2, 38, 26, TTreeHitArea::Pin},
      {2, 8, 26, TTreeHitArea::Reference},    {2, 8, 27, TTreeHitArea::RecordBody},
      {2, 100, 5, TTreeHitArea::RecordBody},  {3, 10, 10, TTreeHitArea::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << ": " << c.x << "," << c.y);
    EXPECT_EQ(TreeHitTest(rows, c.row, c.x, c.y), c.area);
  }
}

TEST_F(ObjectTreeRows, LockColumnJoinsNeighboursOfOneGroup)
{
  TQXPatient* p = Open();
  std::vector<TRadChild*> r;
  for (int i = 0; i < 5; ++i) r.push_back(AddImage(p));
  // Indexes into r are one less than the row numbers, so this group fills rows 1 to 3.
  for (int i : {0, 1, 2}) r[i]->lockGroup = 1;
  r[3]->lockGroup = 2;  // alone in its group
  Open();  // the next patient's row follows the last record
  const auto rows = Rows();
  struct Links {
    bool aboveLinked, belowLinked, belowIsRecord;
  };
  // In order of the records: the start, middle and end of the group, then one whose group has no
  // other member, which gets no link, then the last, with the next patient's row below it.
  const Links expected[] = {
      {false, true, true}, {true, true, true}, {true, false, true}, {false, false, true},
      {false, false, false}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const TTreeLinks links = TreeRowLinks(rows, i + 1);
    EXPECT_EQ(links.aboveLinked, expected[i].aboveLinked);
    EXPECT_EQ(links.belowLinked, expected[i].belowLinked);
    EXPECT_EQ(links.belowIsRecord, expected[i].belowIsRecord);
  }
  const TTreeLinks first = TreeRowLinks(rows, 1);
  // The row above the first record is the patient's, which never counts as a neighbour to link.
  EXPECT_FALSE(first.aboveIsRecord);
  EXPECT_TRUE(first.belowLinked);
}

TEST_F(ObjectTreeRows, GlyphsFollowTheRecordAndTheReferences)
{
  TQXPatient* p = Open();
  TRadChild* dataset = AddDataset(p);
  TRadChild* image = AddImage(p);
  const auto rows = Rows();
  using namespace TreeImage;
  EXPECT_EQ(ReferenceImage(state, rows[1]), ReferenceUnset);
  state.ObjectSetRef(dataset, true);
  state.ObjectSetRef(image, true);
  // The two references are kept apart, so both rows show a set glyph at the same time, each with
  // its own image.
  EXPECT_EQ(ReferenceImage(state, rows[1]), ReferenceDatasetSet);
  EXPECT_EQ(ReferenceImage(state, rows[2]), ReferenceObjectSet);

  EXPECT_FALSE(RecordVeiled(rows[2]));
  p->Visible = false;
  // A record is veiled when its patient is hidden or when it is hidden itself. The same row list
  // gives the new answer each time.
  EXPECT_TRUE(RecordVeiled(rows[2]));
  p->Visible = true;
  image->SetVisible(false);
  EXPECT_TRUE(RecordVeiled(rows[2]));

}

// The images of the lock-group column and the link clips: a group of three meshes
// followed by a record of no group and the next patient.
TEST_F(ObjectTreeRows, LockGroupsAndLinksPickTheirImages)
{
  rowKinds.Set(TTreeRowKind::Mesh, &IsStubMesh);
  TQXPatient* p = Open();
  std::vector<TRadChild*> r;
  for (int i = 0; i < 4; ++i) r.push_back(p->AddChild(&NewRecord<TStubMeshKind>));
  for (int i : {0, 1, 2}) r[i]->lockGroup = 3;
  Open();
  const auto rows = Rows();
  // Collects the images at the left edge of the lock column or of the link clips, in drawing
  // order. Image and top are packed into one number, so a clip at y = 23 is its image * 100 + 23;
  // tops stay below 100 because a record's row is 32 high.
  const auto column = [&](int32_t index) {
    std::vector<int32_t> images;
    for (const TPlacedTreeImage& placed : RecordRowPicture(state, rows, index).images)
      if (placed.x == LockColumnX || placed.x == LinkAboveRect.left)
        images.push_back(placed.image * 100 + placed.y);
    return images;
  };
  using namespace TreeImage;
  // image * 100 + its top in the row
  EXPECT_EQ(column(1), (std::vector<int32_t>{LineFromAbove * 100, GroupStart * 100,
                                              LinkedBelow * 100 + 23}));
  // Both neighbours belong to the group, so the row shows a linked clip at the top and another at
  // y = 23.
  EXPECT_EQ(column(2), (std::vector<int32_t>{GroupMiddle * 100, LinkedAbove * 100,
                                              LinkedBelow * 100 + 23}));
  // The group ends here, but the row below is still a record, so the lower clip is the unlinked
  // one.
  EXPECT_EQ(column(3), (std::vector<int32_t>{GroupEnd * 100, LineToBelow * 100,
                                              LinkedAbove * 100, LinkClip * 100 + 23}));
  // The record above is not linked, which gives the open clip at the top; below is the next
  // patient, so there is no lower clip.
  EXPECT_EQ(column(4), (std::vector<int32_t>{LineFromAbove * 100, LinkClip * 100}));
  EXPECT_TRUE(RecordRowPicture(state, rows, 0).images.empty()) << "a patient row";
}

TEST_F(ObjectTreeRows, MainIconsShowTheKindItsDataAndItsCautions)
{
  rowKinds.Set(TTreeRowKind::Mesh, &IsStubMesh);
  TQXPatient* p = Open();
  TRadChild* image = AddImage(p);
  TRadChild* mesh = p->AddChild(&NewRecord<TStubMeshKind>);
  TRadChild* empty = p->AddChild(&NewRecord<TNoDataRecord>);
  // A lambda without captures fits here like the address of IsStubMesh above, and it makes the
  // record without data count as a slice.
  rowKinds.Set(TTreeRowKind::VolumeSlice,
               [](const TRadChild& r) { return dynamic_cast<const TNoDataRecord*>(&r) != nullptr; });
  TXRayType* templ = AddTemplate(p);
  // Puts what lies under the icon first, then the images at the icon's left edge in drawing order,
  // so the comparisons below also check which overlay comes last.
  const auto mainIcon = [&](TRadChild* record) {
    const auto rows = Rows();
    for (int32_t i = 0; i < int32_t(rows.size()); ++i)
      if (rows[i].record == record) {
        const TRowPicture picture = RecordRowPicture(state, rows, i);
        std::vector<int32_t> images{int32_t(picture.under)};
        for (const TPlacedTreeImage& placed : picture.images)
          if (placed.x == MainIconRect.left) images.push_back(placed.image);
        return images;
      }
    // A record missing from the list gives an empty result, which fails the comparisons, as each
    // of them expects at least one entry.
    return std::vector<int32_t>{};
  };
  using namespace TreeImage;
  const auto under = [](TMainIconUnder u) { return int32_t(u); };
  EXPECT_EQ(mainIcon(image), (std::vector<int32_t>{under(TMainIconUnder::Thumbnail)}));
  image->theMatrix = MatrixIdentity4x4D();
  image->theMatrix[0] = 1.0002;  // x and y scales apart by more than 0.0001
  EXPECT_EQ(mainIcon(image), (std::vector<int32_t>{under(TMainIconUnder::Thumbnail), Caution}));
  // A difference of 0.00005 is within the tolerance, so the caution sign goes away again.
  image->theMatrix[0] = 1.00005;
  EXPECT_EQ(mainIcon(image), (std::vector<int32_t>{under(TMainIconUnder::Thumbnail)}));
  EXPECT_EQ(mainIcon(mesh), (std::vector<int32_t>{under(TMainIconUnder::Swatch), Mesh}));
  mesh->WarpingEnabled = true;
  mesh->SetVisible(false);
  // Warping replaces the mesh icon, while hiding adds an image on top of it.
  EXPECT_EQ(mainIcon(mesh),
            (std::vector<int32_t>{under(TMainIconUnder::Swatch), MeshWarping, HiddenRecord}));
  // With no data there is no thumbnail or swatch underneath, and the icon itself is the variant
  // for missing data.
  EXPECT_EQ(mainIcon(empty), (std::vector<int32_t>{under(TMainIconUnder::Nothing),
                                                   VolumeSliceNoData}));
  EXPECT_EQ(mainIcon(templ),
            (std::vector<int32_t>{under(TMainIconUnder::TracingIcon), TemplateOverlay}));

  // The patient's card, veiled while the patient is hidden.
  const auto patientImages = [&] {
    std::vector<int32_t> images;
    for (const TPlacedTreeImage& placed : PatientRowPicture(Rows()[0]).images)
      images.push_back(placed.image);
    return images;
  };
  p->Sex = true;
  EXPECT_EQ(patientImages(), (std::vector<int32_t>{EyeOpen, PatientFemale}));
  p->Visible = false;
  p->Sex = false;
  EXPECT_EQ(patientImages(), (std::vector<int32_t>{EyeClosed, PatientMale, HiddenPatient}));
}

TEST_F(ObjectTreeRows, ThumbnailsKeepTheAspectWithTheLongerSide32)
{
  // The longer side becomes 32 and the other is scaled by the same factor: 480 * 32 / 640 = 24.
  EXPECT_EQ(TreeThumbnailSize(640, 480), std::make_pair(32, 24));
  EXPECT_EQ(TreeThumbnailSize(100, 300), std::make_pair(11, 32));  // 10.67 rounds up
  // 10 * 32 / 5000 is 0.064 and would round to 0, but a side is kept at 1 or more.
  EXPECT_EQ(TreeThumbnailSize(5000, 10), std::make_pair(32, 1));
  EXPECT_EQ(TreeThumbnailSize(64, 5), std::make_pair(32, 2));  // 2.5 rounds to even
  EXPECT_EQ(TreeThumbnailSize(7, 64), std::make_pair(4, 32));  // 3.5 rounds to even
  // An empty picture gives an empty size and is not raised to 1.
  EXPECT_EQ(TreeThumbnailSize(0, 10), std::make_pair(0, 0));
}

TEST_F(ObjectTreeRows, SecondLineGivesTheDateAndTheAgeAtIt)
{
  TQXPatient* p = Open();
  p->DateOfBirth = EncodeDate(2000, 1, 1);
  TRadChild* image = AddImage(p);
  image->DateTaken = EncodeDate(2010, 7, 2);  // 3835 days: 10.50 years
  const auto rows = Rows();
  TFormatSettings locale = FileFormatSettings;
  // The age is written as years:months, so 10.50 years reads 10:6. It is taken at the image's own
  // date, as the 0 passed here shows.
  EXPECT_EQ(TreeRowSecondLine(rows[1], 0, locale), "2010-07-02  10:6");
  // A patient's row shows the date of birth, with the age at the date passed in: exactly one year,
  // 1:0.
  EXPECT_EQ(TreeRowSecondLine(rows[0], EncodeDate(2001, 1, 1), locale), "2000-01-01  1:0");
}

}  // namespace
