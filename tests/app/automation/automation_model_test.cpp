/*
 * Drives the automation model against a fake main window, where patients and records are named by
 * serial numbers, not pointers. The tests create patients through the model, turn a slot into a
 * serial and hand that serial back to the calls they check. Serial 0 means no object, and the
 * calls tried on it answer a default value instead of failing. The fake host holds a real list of
 * open patients and a log, so a test can check both the state left behind and the order of the
 * host calls.
 */
#include "app/automation/automation_model.h"

#include <gtest/gtest.h>

#include "app/automation/fake_automation_host.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

class AutomationModel : public ::testing::Test {
protected:
  // CreatePatient answers a slot number while the other calls take serials, so the slot is turned
  // into its serial here.
  uint64_t NewPatient(const std::string& name)
  {
    const int32_t slot = model.CreatePatient("ID " + name, name);
    return model.PatientInSlot(slot);
  }
  // Dereferences without a check, so the serial must belong to a patient that is still open; a
  // closed one gives null.
  TQXPatient& Patient(uint64_t serial) { return *model.LivePatient(serial); }

  // Declared before the model, which is built with a reference to it and is destroyed first.
  TFakeAutomationHost host;
  TAutomationModel model{host};
};

TEST_F(AutomationModel, PatientsAreFoundBySlotAndCurrentAndOutsideIndexesFindNothing)
{
  EXPECT_EQ(model.CurrentPatient(), 0u);
  EXPECT_EQ(model.PatientName(model.CurrentPatient()), "") << "a patient over nothing";
  EXPECT_EQ(model.RecordCount(model.CurrentPatient()), 0);

  const uint64_t a = NewPatient("Ann");
  const uint64_t b = NewPatient("Bob");
  EXPECT_EQ(model.CurrentPatient(), b);
  EXPECT_EQ(model.PatientCount(), 2);
  EXPECT_EQ(model.PatientInSlot(0), a);
  // With two patients open, 2 is an empty slot inside the range, 10 is the first index past the
  // ten slots, and -1 lies below them.
  for (int32_t outside : {-1, 2, 10}) EXPECT_EQ(model.PatientInSlot(outside), 0u) << outside;
  EXPECT_EQ(model.PatientID(a), "ID Ann");

  // Two patients exist already, so eight more fill all ten slots and the next creation must answer
  // -1.
  for (int i = 2; i < 10; ++i) NewPatient("P" + std::to_string(i));
  EXPECT_EQ(model.CreatePatient("x", "eleventh"), -1);
}

TEST_F(AutomationModel, AClosedPatientIsNeverReachedAgainEvenAtTheSameAddress)
{
  // Without this the close would throw and leave the patient open.
  host.enabled = {"ActionClose"};
  const uint64_t a = NewPatient("Ann");
  const TQXPatient* address = model.LivePatient(a);
  model.ClosePatient(a, false);
  EXPECT_EQ(model.LivePatient(a), nullptr);
  const uint64_t b = NewPatient("Bob");
  EXPECT_NE(a, b);
  // Whether the memory is reused is up to the allocator, so this only notes it. The checks around
  // it must hold either way.
  if (model.LivePatient(b) == address) SUCCEED() << "the allocator reused the address";
  EXPECT_EQ(model.PatientName(a), "") << "the old wrapper answers as over nothing";
  // A write through the old serial must be dropped and not land on Bob, who was created after
  // Ann's close.
  model.SetPatientName(a, "changed");
  EXPECT_EQ(model.PatientName(b), "Bob");
}

TEST_F(AutomationModel, ClosingWithoutPromptClearsOnlyThePatientsOwnMark)
{
  host.enabled = {"ActionClose"};
  const uint64_t a = NewPatient("Ann");
  const uint64_t b = NewPatient("Bob");
  // Bob is current here, being created last. The host closes whichever patient is current and
  // records its mark at that moment, so a recorded false proves that Ann was made current and her
  // mark cleared before the command ran.
  Patient(a).Dirty = true;
  model.ClosePatient(a, false);
  ASSERT_EQ(host.closedDirty.size(), 1u);
  EXPECT_FALSE(host.closedDirty[0]);
  EXPECT_EQ(model.CurrentPatient(), b);
}

TEST_F(AutomationModel, DisabledCommandsFailAndChangeNothing)
{
  // The host starts with no command enabled, so each command below is refused.
  const uint64_t a = NewPatient("Ann");
  Patient(a).Dirty = true;
  Patient(a).Visible = false;
  EXPECT_THROW(model.ClosePatient(a, false), EAutomationCommandDisabled);
  EXPECT_TRUE(Patient(a).Dirty) << "the save question must still come";
  EXPECT_THROW(model.SetPatientInView(a, true), EAutomationCommandDisabled);
  EXPECT_FALSE(Patient(a).Visible);
  EXPECT_THROW(model.Print(7), EAutomationCommandDisabled);
  EXPECT_THROW(model.CopyResults(), EAutomationCommandDisabled);
  EXPECT_THROW(model.SetAnalysisView(true), EAutomationCommandDisabled);
  EXPECT_THROW(model.Close(), EAutomationCommandDisabled);
  // Refreshing the menus, tree and display is allowed after a refusal. The name of a command or a
  // printout in the log would mean that something ran.
  for (const std::string& entry : host.log)
    EXPECT_TRUE(entry == "update" || entry == "tree" || entry == "draw") << entry;
}

TEST_F(AutomationModel, CommandsRunInOrderOnTheirTargets)
{
  host.enabled = {"ActionQuickPrint", "ActionAnalysisToggle", "ActionPatientInView"};
  // The value 7 runs all three printouts in this order, while 0 refreshes the actions and prints
  // nothing.
  model.Print(7);
  EXPECT_EQ(host.log, (std::vector<std::string>{"update", "tracing", "text", "extended"}));
  host.log.clear();
  model.Print(0);
  EXPECT_EQ(host.log, (std::vector<std::string>{"update"}));

  model.SetAnalysisView(true);
  EXPECT_TRUE(host.checked["ActionAnalysisToggle"]);
  // The command inverts the mark each time it runs. Run blindly for both calls it would go to true
  // and back to false, so the second call must take the present mark into account.
  model.SetAnalysisView(true);
  EXPECT_TRUE(host.checked["ActionAnalysisToggle"]) << "the mark ends at the value";

  // "In View" is run on the patient made current first, told to end at the value.
  const uint64_t a = NewPatient("Ann");
  NewPatient("Bob");
  host.log.clear();
  model.SetPatientInView(a, true);
  EXPECT_EQ(model.CurrentPatient(), a);
  // The mark has to stand at the opposite of the wanted value when the command starts: false here
  // becomes true once a real window inverts it.
  EXPECT_FALSE(Patient(a).Visible) << "inverted by the command, which this host only logs";
  EXPECT_EQ(host.log.back(), "ActionPatientInView");
}

TEST_F(AutomationModel, DisplayModeChangesThePageOnlyForANewMode)
{
  struct Case {
    int32_t from, put, to;
    bool changes;
  };
  // Only 3 selects mode 3, and the other values tried count as 2. From 3, putting 7 gives 2 with
  // one page change; from 2, putting 0 stays at 2 and logs nothing.
  for (const Case& c : {Case{2, 0, 2, false}, Case{2, 1, 2, false}, Case{2, 3, 3, true},
                        Case{3, 3, 3, false}, Case{3, 2, 2, true}, Case{3, 7, 2, true}}) {
    host.displayMode = c.from;
    host.log.clear();
    model.SetDisplayMode(c.put);
    EXPECT_EQ(model.GetDisplayMode(), c.to) << c.from << " put " << c.put;
    EXPECT_EQ(host.log.size(), c.changes ? 1u : 0u) << c.from << " put " << c.put;
  }
}

TEST_F(AutomationModel, VisibleShowsOnceFirstAndSettingsReportFailure)
{
  model.SetVisible(false);
  EXPECT_EQ(host.log, (std::vector<std::string>{"first show", "hide"}));
  EXPECT_EQ(model.SaveIniSettings(), 0);
  host.settingsWritable = false;
  EXPECT_EQ(model.SaveIniSettings(), -1);
}

TEST_F(AutomationModel, RecordsReportTheirKindAndTracingValues)
{
  const uint64_t a = NewPatient("Ann");
  TQXPatient& patient = Patient(a);
  // The factory passed to AddChild fixes the record's type, which is what makes the cast valid.
  // The template is added first and so has index 0, the dataset index 1.
  auto* type = static_cast<TXRayType*>(patient.AddChild(&NewRecord<TXRayType>));
  auto* dataset = static_cast<TXRay*>(patient.AddChild(&NewRecord<TXRay>));
  type->name = "Ricketts";
  dataset->xRType = type;
  // Cleared so that the mark checked further down can only come from the magnification change.
  dataset->Dirty = false;

  ASSERT_EQ(model.RecordCount(a), 2);
  const uint64_t t = model.RecordAt(a, 0);
  const uint64_t d = model.RecordAt(a, 1);
  EXPECT_EQ(model.RecordAt(a, -1), 0u);
  EXPECT_EQ(model.RecordAt(a, 2), 0u);
  EXPECT_EQ(model.RecordObjectType(t), 0);
  EXPECT_EQ(model.RecordObjectType(d), 1);
  EXPECT_EQ(model.RecordObjectType(0), -1);
  EXPECT_EQ(model.RecordTemplateName(d), "Ricketts");
  EXPECT_EQ(model.RecordTemplateName(t), "Ricketts") << "a template is its own template";

  model.SetRecordMagnification(d, 2);
  EXPECT_FLOAT_EQ(model.RecordMagnification(d), 2.0f);
  EXPECT_TRUE(dataset->Dirty) << "a client's change asks to be saved";
  model.SetRecordComments(d, "class II");
  EXPECT_EQ(model.RecordComments(d), "class II");
  EXPECT_EQ(model.SelectedRecord(a), 0u);
  model.SelectRecord(d);
  EXPECT_EQ(model.SelectedRecord(a), d);
  EXPECT_EQ(model.RecordMagnification(0), 0.0f);
  // The bound only has to tell a present-day date from zero.
  EXPECT_GT(model.RecordDateTaken(0), 40000.0) << "over nothing: the current date";
}

// Closing a record without its prompt clears both of its marks before the command runs;
// the command's own effect is tested on the program's main window.
TEST_F(AutomationModel, ClosingARecordWithoutPromptClearsBothMarksAndSelectsIt)
{
  host.enabled = {"ActionObjectClose"};
  const uint64_t a = NewPatient("Ann");
  auto* dataset = Patient(a).AddChild(&NewRecord<TXRay>);
  dataset->Dirty = true;
  dataset->DirtyLink = true;
  model.CloseRecord(model.RecordAt(a, 0), false);
  // The pointer is still valid because the fake host merely logs this command and does not delete
  // the record.
  EXPECT_FALSE(dataset->Dirty);
  EXPECT_FALSE(dataset->DirtyLink);
  EXPECT_EQ(Patient(a).SelectedChild, dataset);
  EXPECT_EQ(host.log.back(), "ActionObjectClose");
}

}  // namespace
