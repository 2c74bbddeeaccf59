/*
 * Exercises TOpenPatients, which owns the open patients in ten slots and tracks the current
 * patient, the current tracing, the references and the refresh callbacks of tool windows. The
 * fixture installs a recorder as the main services, fills slots through Open and gives patients
 * records through AddChild. The tests then drive the state and compare its pointers with the marks
 * kept on the patients and records themselves.
 */
#include "app/state/open_patients.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/stub_records.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"

namespace {

bool IsStubImage(const TRadChild& aRecord)
{
  return aRecord.IsImageRecord();
}

class TRecordingServices : public TMainServices {
public:
  // The priority and the last argument are dropped, so tests here can check only the wording and
  // number of console lines.
  void PostToConsole(const std::string& text, uint8_t, int32_t) override
  {
    console.push_back(text);
  }
  void UpdateActionsAndMenus() override { ++actionUpdates; }
  std::vector<std::string> console;
  int actionUpdates = 0;
};

class OpenPatients : public ::testing::Test {
protected:
  void SetUp() override { InstallMainServices(&services); }
  // The services are installed by address, so they are taken back before the member they point to
  // is destroyed.
  void TearDown() override { InstallMainServices(nullptr); }

  // Places a new patient in the first free slot and returns a plain pointer, which is valid only
  // while something still owns the patient.
  TQXPatient* Open(int32_t expectedSlot)
  {
    auto patient = std::make_unique<TQXPatient>();
    // Taken before placing, because a successful PlacePatient moves the patient out of the
    // unique_ptr.
    TQXPatient* raw = patient.get();
    EXPECT_EQ(state.EmptyPlaceAtBelow(0), expectedSlot);
    EXPECT_TRUE(state.PlacePatient(state.EmptyPlaceAtBelow(0), patient));
    return raw;
  }
  static TXRay* AddDataset(TQXPatient* p)
  {
    // The cast is unchecked and holds because the factory passed in creates exactly this type.
    return static_cast<TXRay*>(p->AddChild(&NewRecord<TXRay>));
  }
  static TXRayType* AddTemplate(TQXPatient* p)
  {
    return static_cast<TXRayType*>(p->AddChild(&NewRecord<TXRayType>));
  }
  static TRadChild* AddImage(TQXPatient* p) { return p->AddChild(&NewRecord<TStubImage>); }

  // Being declared before state, it outlives state, since members are destroyed in reverse order.
  TRecordingServices services;
  TOpenPatients state;
};

TEST_F(OpenPatients, TenSlotsFilledInOrderAndAnEleventhFindsNoPlace)
{
  EXPECT_EQ(state.NumberOfEmptyPlaces(), 10);
  std::vector<TQXPatient*> opened;
  for (int32_t i = 0; i < 10; ++i) opened.push_back(Open(i));
  EXPECT_EQ(state.EmptyPlaceAtBelow(0), -1);
  // Slots run from 0 to 9, so 10 is one past the last; it gives -1 like a start inside the full
  // list.
  EXPECT_EQ(state.EmptyPlaceAtBelow(10), -1);
  EXPECT_EQ(state.NumberOfPatients(), 10);

  auto extra = std::make_unique<TQXPatient>();
  // Slot 3 is occupied, so the call is refused instead of replacing its patient.
  EXPECT_FALSE(state.PlacePatient(3, extra));
  EXPECT_NE(extra, nullptr) << "a refused patient stays with the caller";

  state.RefreshPatientsList();
  EXPECT_EQ(state.PatientsList, opened);
  EXPECT_EQ(state.PatientPosition(opened[7]), 7);
  EXPECT_EQ(state.PatientPosition(extra.get()), -1);
}

TEST_F(OpenPatients, SelectingRecordsMovesCurrentMarksAcrossPatients)
{
  TQXPatient* a = Open(0);
  TQXPatient* b = Open(1);
  TXRay* a1 = AddDataset(a);
  TXRayType* a2 = AddTemplate(a);
  TRadChild* aImage = AddImage(a);
  TXRay* b1 = AddDataset(b);

  // With a null patient the record decides: a1 belongs to a, so a becomes the current patient.
  state.SetSelected(nullptr, a1);
  EXPECT_EQ(state.CurrentPatient, a);
  EXPECT_EQ(state.CurrentRadiograph, a1);
  EXPECT_EQ(a->SelectedChild, a1);
  EXPECT_TRUE(a->Current && a1->Current());

  state.SetSelected(a, aImage);
  EXPECT_EQ(a->SelectedChild, aImage);
  EXPECT_EQ(state.CurrentRadiograph, a1) << "an image leaves the current dataset current";
  EXPECT_TRUE(a1->Current());

  state.SetSelected(a, a2);
  EXPECT_TRUE(a2->Current());
  EXPECT_FALSE(a1->Current()) << "one current tracing per patient";

  state.SetSelected(nullptr, b1);
  EXPECT_EQ(state.CurrentPatient, b);
  EXPECT_FALSE(a->Current);
  EXPECT_FALSE(a2->Current()) << "other patients' tracings lose their mark";
  EXPECT_EQ(a->CurrentRad, a2) << "the patient keeps its choice while another is current";

  // A patient given without a record falls back on its remembered CurrentRad, so a2 is marked and
  // selected again.
  state.SetSelected(a, nullptr);
  EXPECT_EQ(state.CurrentRadiograph, a2);
  EXPECT_EQ(a->SelectedChild, a2);
  EXPECT_TRUE(a2->Current());
  EXPECT_FALSE(b1->Current());
}

TEST_F(OpenPatients, PatientOutsideTheSlotsNeverBecomesCurrent)
{
  TQXPatient* a = Open(0);
  state.SetSelected(a, nullptr);
  TQXPatient stray;
  // The stray patient was never placed, so CurrentPatient still points at a, yet the call does
  // clear the Current mark of a.
  state.SetSelected(&stray, nullptr);
  EXPECT_EQ(state.CurrentPatient, a);
  EXPECT_FALSE(a->Current);
}

TEST_F(OpenPatients, NilArgumentsChangeAndRefreshNothing)
{
  int refreshes = 0;
  state.AddOpenWindowRefresh(TOpenWindowStep::movements, [&] { ++refreshes; });
  state.SetSelected(nullptr, nullptr);
  state.SetCurrent(nullptr);
  // A record without a patient is ignored just as a null one is.
  TXRay orphan;
  state.SetCurrent(&orphan);
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(services.actionUpdates, 0);
}

TEST_F(OpenPatients, ToolWindowsRefreshInTheirStepOrderWhateverTheOrderTheyWereMade)
{
  // The pushed numbers rise with the step order, so a sorted vector means the callbacks ran in
  // that order.
  std::vector<int> order;
  state.AddOpenWindowRefresh(TOpenWindowStep::meshAttrSelect, [&] { order.push_back(14); });
  state.AddOpenWindowRefresh(TOpenWindowStep::objectPosition, [&] { order.push_back(8); });
  state.AddOpenWindowRefresh(TOpenWindowStep::movements, [&] { order.push_back(1); });
  state.AddOpenWindowRefresh(TOpenWindowStep::meshHoles, [&] {
    order.push_back(9);
    // A window made during a refresh waits for the next one.
    state.AddOpenWindowRefresh(TOpenWindowStep::timeline, [&] { order.push_back(5); });
  });
  state.UpdateAllOpenWindows();
  EXPECT_EQ(order, (std::vector<int>{1, 8, 9, 14}));
  order.clear();
  // This pass runs the timeline callback added during the first one. The meshHoles callback adds
  // another meanwhile, which has to wait again, so 5 appears once.
  state.UpdateAllOpenWindows();
  EXPECT_EQ(order, (std::vector<int>{1, 5, 8, 9, 14}));
}

TEST_F(OpenPatients, SetCurrentKeepsTheSelectedRecordAndRefreshes)
{
  TQXPatient* a = Open(0);
  TQXPatient* b = Open(1);
  TRadChild* image = AddImage(a);
  TXRay* d = AddDataset(a);
  TXRay* other = AddDataset(b);
  state.SetSelected(nullptr, other);
  state.SetSelected(a, image);
  int refreshes = 0;
  state.AddOpenWindowRefresh(TOpenWindowStep::movements, [&] { ++refreshes; });

  // Unlike SetSelected, this moves CurrentRad to d and leaves SelectedChild on the image.
  state.SetCurrent(d);
  EXPECT_EQ(a->SelectedChild, image);
  EXPECT_EQ(a->CurrentRad, d);
  EXPECT_EQ(state.CurrentRadiograph, d);
  EXPECT_FALSE(other->Current());
  EXPECT_EQ(refreshes, 1);
}

TEST_F(OpenPatients, RemovingAPatientPacksClearsItsReferencesAndSelectsTheFirst)
{
  TQXPatient* a = Open(0);
  TQXPatient* b = Open(1);
  TQXPatient* c = Open(2);
  TXRay* bDataset = AddDataset(b);
  state.SetSelected(nullptr, bDataset);
  ASSERT_TRUE(state.ObjectSetRef(bDataset, true));
  TRadChild* bImage = AddImage(b);
  // A dataset reference is read through theReference and an image through ReferenceObject; the
  // removal below must leave both null.
  ASSERT_TRUE(state.ObjectSetRef(bImage, true));
  // Links held elsewhere (a window, a record of another patient) to b's records.
  TRecordLink<TRadChild> toImage(bImage);
  TRecordLink<TXRay> toDataset(bDataset);

  // Ownership comes back to the caller, so b stays alive to the end of the test. The links are
  // therefore emptied by leaving the slot, not by the destruction of the records.
  std::unique_ptr<TQXPatient> removed = state.RemovePatient(b);
  EXPECT_EQ(removed.get(), b);
  EXPECT_EQ(toImage.get(), nullptr) << "emptied as the patient leaves its slot";
  EXPECT_EQ(toDataset.get(), nullptr);
  EXPECT_EQ(state.Slot(0), a);
  EXPECT_EQ(state.Slot(1), c);
  EXPECT_EQ(state.Slot(2), nullptr);
  EXPECT_EQ(state.CurrentPatient, a);
  EXPECT_EQ(state.CurrentRadiograph, nullptr);
  EXPECT_EQ(state.ReferenceObject, nullptr);
  EXPECT_EQ(state.theReference(), nullptr);
  // The object still exists but is in no slot any more, so a second removal returns null.
  EXPECT_EQ(state.RemovePatient(b), nullptr);
}

TEST_F(OpenPatients, MovingAPatientKeepsTheOccupiedSlotsAPrefix)
{
  TQXPatient* a = Open(0);
  TQXPatient* b = Open(1);
  TQXPatient* c = Open(2);
  // Target 9 lies beyond the occupied slots, so a lands right behind the last one: a, b, c becomes
  // b, c, a, with no gap.
  EXPECT_TRUE(state.MovePatient(0, 9));
  EXPECT_EQ(state.Slot(0), b);
  EXPECT_EQ(state.Slot(1), c);
  EXPECT_EQ(state.Slot(2), a);
  EXPECT_TRUE(state.MovePatient(2, 0));
  EXPECT_EQ(state.Slot(0), a);
  // Slot 5 is empty, so there is nothing to move.
  EXPECT_FALSE(state.MovePatient(5, 0));
}

TEST_F(OpenPatients, ReferencesFollowTheirKindsAndTheirRecords)
{
  TQXPatient* a = Open(0);
  TXRay* d = AddDataset(a);
  TXRayType* t = AddTemplate(a);
  TRadChild* image = AddImage(a);

  EXPECT_EQ(state.theReference(), nullptr);
  EXPECT_FALSE(state.ObjectSetRef(t, true)) << "a template is never the reference";
  EXPECT_TRUE(state.ObjectSetRef(d, true));
  EXPECT_FALSE(state.ObjectSetRef(d, true)) << "no change, no refresh";
  EXPECT_EQ(state.theReference(), d);
  EXPECT_TRUE(state.ObjectSetRef(image, true));
  EXPECT_EQ(state.ReferenceObject, image);

  const TRecordLink<TRadChild> toImage(image);
  state.ForgetRecord(image);
  state.ForgetRecord(d);
  EXPECT_EQ(toImage.get(), nullptr) << "closing a record empties the links to it";
  EXPECT_EQ(state.ReferenceObject, nullptr);
  EXPECT_EQ(state.theReference(), nullptr);
}

TEST_F(OpenPatients, ReferenceObjectChosenOnlyWhenOneVisibleCandidateDecides)
{
  TQXPatient* current = Open(0);
  TQXPatient* other = Open(1);
  state.SetSelected(current, nullptr);
  const std::vector<TRecordKindTest> images{&IsStubImage};

  // With no kinds asked for there is nothing to choose, and the answer is yes.
  EXPECT_TRUE(state.SelectObjectClassAsReference({}));

  TRadChild* hidden = AddImage(current);
  hidden->SetVisible(false);
  TRadChild* elsewhere = AddImage(other);
  elsewhere->name = "Ceph 1";
  EXPECT_TRUE(state.SelectObjectClassAsReference(images))
      << "a hidden image never counts; the other patient's only image does";
  EXPECT_EQ(state.ReferenceObject, elsewhere);
  ASSERT_EQ(services.console.size(), 1u);
  EXPECT_EQ(services.console[0], "Reference Object set to Ceph 1.");

  // Clearing the reference forces a new choice. The two visible images in the current patient now
  // leave it undecided, and the single image of the other patient no longer settles it.
  state.ObjectSetRef(elsewhere, false);
  AddImage(current);
  AddImage(current);
  EXPECT_FALSE(state.SelectObjectClassAsReference(images))
      << "two candidates in the current patient: no automatic choice";
  EXPECT_EQ(state.ReferenceObject, nullptr);

  state.ObjectSetRef(elsewhere, true);
  // The reference is already an image, so the answer is yes although the current patient still has
  // two candidates.
  EXPECT_TRUE(state.SelectObjectClassAsReference(images));
  EXPECT_FALSE(state.SelectObjectClassAsReference({&IsDatasetRecord}))
      << "a reference of another kind stays and the answer is no";
  EXPECT_EQ(state.ReferenceObject, elsewhere);
}

}  // namespace
