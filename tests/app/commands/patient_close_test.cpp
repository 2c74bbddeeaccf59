/*
 * Closing one patient, closing all of them and the save prompts before exit are run against real
 * slots, and the remaining patients, the selection and the shared reference and clipboard pointers
 * are then checked. The ask object stands in for the user: it records each question, and its
 * onSavePrompt callback can refuse a prompt, which keeps that patient open. Most tests depend on
 * the dirty flags, because a patient without unsaved changes is closed without a question.
 */
#include "app/commands/patient_close.h"

#include "app/commands/patient_open.h"
#include "command_test_support.h"
#include "document/elements/element_clipboard.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

class PatientClose : public CommandTest {
protected:
  // Patients "0".."n-1" in slots 0..n-1, each with unsaved changes.
  void OpenSome(int n)
  {
    for (int i = 0; i < n; ++i) Open(std::to_string(i), "P").SetDirty(true, d_ObjectSaved, "");
  }
  std::vector<std::string> SlotIDs() const
  {
    std::vector<std::string> ids;
    // Empty slots are skipped, so the result gives the order of the open patients, not their slot
    // numbers.
    for (int i = 0; i < TOpenPatients::SlotCount; ++i)
      if (open.Slot(i)) ids.push_back(open.Slot(i)->GetID());
    return ids;
  }
};

using IDs = std::vector<std::string>;

TEST_F(PatientClose, CloseMovesTheLaterPatientsUpAndSelectsSlotZero)
{
  OpenSome(4);
  // With "1" selected, a close that is not for all takes only that patient: 0,1,2,3 becomes 0,2,3.
  // The selection then goes to slot 0, not to "2", the next in line.
  open.SetSelected(open.Slot(1), nullptr);
  ActionCloseExecute(open, ask, false);
  EXPECT_EQ(SlotIDs(), (IDs{"0", "2", "3"}));
  EXPECT_EQ(open.CurrentPatient, open.Slot(0));
  EXPECT_EQ(ask.asked, IDs{"Save 1"});
  EXPECT_EQ(ask.promptCalls, std::vector<TCallMode>{scmClose});
}

TEST_F(PatientClose, CloseAllKeepsOnlyTheCancelledPatient)
{
  OpenSome(3);
  ask.onSavePrompt = [](TQXPatient& p) { return p.GetID() != "1"; };
  ActionCloseExecute(open, ask, true);
  EXPECT_EQ(SlotIDs(), IDs{"1"});
  EXPECT_EQ(open.CurrentPatient, open.Slot(0));

  // The callback would still refuse "1", so the flag has to override a cancelled prompt for the
  // slots to end up empty.
  ForceCloseAll = true;
  ActionCloseExecute(open, ask, true);
  EXPECT_TRUE(SlotIDs().empty());
  EXPECT_EQ(open.CurrentPatient, nullptr);
}

TEST_F(PatientClose, AnUnchangedPatientClosesWithoutAskingAndClearsItsReferences)
{
  TQXPatient& keep = Open("keep", "P");
  TQXPatient& p = Open("go", "P");
  ASSERT_EQ(NewXRayBasic(open, SampleTemplate, templates.File("ceph.qxrx"), true), 0);
  auto* dataset = dynamic_cast<TXRay*>(p.Child(0));
  open.SetCurrent(dataset);
  open.ObjectSetRef(dataset, true);
  // The patient and its dataset have separate dirty flags; both are cleared so that no prompt is
  // due.
  p.SetDirty(false, d_PatientSaved, "");
  dataset->SetDirty(false, d_ObjectSaved, "");
  EXPECT_TRUE(::PatientClose(open, ask, &p, true));
  EXPECT_TRUE(ask.asked.empty());
  EXPECT_EQ(open.CurrentRadiograph, nullptr);
  EXPECT_EQ(open.ReferenceObject, nullptr);
  EXPECT_EQ(open.ReferenceDataset, nullptr);
  EXPECT_EQ(open.CurrentPatient, &keep);
  EXPECT_FALSE(::PatientClose(open, ask, &p, true));
}

// An element put aside for pasting is dropped with the template patient it came from, and
// kept while another patient closes.
TEST_F(PatientClose, TheCopiedElementGoesWithItsTemplatesPatient)
{
  TQXPatient& other = Open("other", "P");
  TQXPatient& holder = Open("holder", "P");
  auto* type = static_cast<TXRayType*>(holder.AddChild(&NewRecord<TXRayType>));
  ASSERT_EQ(type->AddElement("Note", xrAnalysis).returnType, rtOK);
  // The template is a child of holder, so neither pointer may stay set once holder has closed.
  CopiedElementTemplate = type;
  CopiedElement = type->FindElement("Note", xrAnalysis);
  ::PatientClose(open, ask, &other, false);
  EXPECT_EQ(CopiedElementTemplate, type);
  ::PatientClose(open, ask, &holder, false);
  EXPECT_EQ(CopiedElementTemplate, nullptr);
  EXPECT_EQ(CopiedElement, nullptr);
}

TEST_F(PatientClose, ExitStopsAtTheFirstCancelledPrompt)
{
  OpenSome(3);
  // With slot 0 unchanged the first question is about "1". Refusing it ends the round before "2"
  // is asked.
  open.Slot(0)->SetDirty(false, d_PatientSaved, "");
  ask.onSavePrompt = [](TQXPatient& p) { return p.GetID() != "1"; };
  EXPECT_FALSE(AskAndSave(open, ask));
  EXPECT_EQ(ask.asked, IDs{"Save 1"});
  ask.asked.clear();
  ask.onSavePrompt = nullptr;
  EXPECT_TRUE(AskAndSave(open, ask));
  EXPECT_EQ(ask.asked, (IDs{"Save 1", "Save 2"}));
  // Asking and saving closes nothing; all three patients keep their slots.
  EXPECT_EQ(SlotIDs().size(), 3u);
}

}  // namespace
