/*
 * Runs the dataset commands by their action names on a main form and checks the datasets, undo
 * steps, messages and digitize windows that result. Tests make patients and datasets through
 * shared helpers, set the dialogs' answers on `ask`, trigger an action and compare what `ask` and
 * `windows` recorded. Commands that edit points are also undone directly through the dataset's
 * last undo step. The tablet tests talk to a pseudo-terminal in place of a device, so bytes sent
 * on its line travel the whole way from the port to the digitized point.
 */
#include <QAction>
#include <QTest>
#include <cmath>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands/tracing/tablet_digitizing.h"
#include "app/settings/settings_values.h"
#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "tracing_test_support.h"
#include "ui/tablet/tablet_test_support.h"

namespace {

using ::testing::ElementsAre;

// The tablet "Pseudo" on a pseudo-terminal's port, added to the tablet list and in use while
// the value lives; the list and the tablet in use are put back after.
class TPseudoTablet {
public:
  // The members below are initialised before this body runs, so they hold the list and the choice
  // as they were before the entry is added.
  explicit TPseudoTablet(const std::string& port)
  {
    Digitizers.push_back(
        {"Pseudo", "FxxxxxSSyyyyySCL, " + port + ", 9600, Even, 8, 2, 3000.0, 0.0"});
    DigitizerInUse = "Pseudo";
  }
  // The whole list is put back, so entries a test appends after construction are removed with this
  // one.
  ~TPseudoTablet()
  {
    Digitizers = savedTablets_;
    DigitizerInUse = savedInUse_;
  }

private:
  std::vector<TDigitizerEntry> savedTablets_ = Digitizers;
  std::string savedInUse_ = DigitizerInUse;
};

TEST_F(TracingCommandTest, NewDatasetIsDigitizedSavedClosedAndFoundAgainOnReopening)
{
  // Answers the New Patient dialog. The ID given here is the one the test later reopens the
  // patient by.
  form->AskNewPatient = [](TNewPatientFields& fields, bool) {
    fields.id = "7";
    fields.name = "Smith";
    fields.fileName = RadiographSettings.defaultFile;
    return true;
  };
  Trigger("ActionNewPatient");
  ask->templateName = EveryKind;
  Trigger("ActionNew");

  auto* dataset = dynamic_cast<TXRay*>(open->CurrentRadiograph);
  ASSERT_NE(dataset, nullptr);
  EXPECT_EQ(dataset->parent, open->CurrentPatient);
  EXPECT_EQ(dataset->xRType->name, EveryKind);
  EXPECT_EQ(dataset->Magn, 10);
  EXPECT_EQ(dataset->Comments, "first visit");
  // The template has a protocol: the source is asked, then the digitize window opens.
  EXPECT_TRUE(dataset->Digitizing);
  EXPECT_THAT(windows.digitizeFlags, ElementsAre(-1));
  // Device 1 means no input device, so nothing may have been started and the user is told to
  // digitize on-screen.
  EXPECT_EQ(dataset->DigDevice, 1);
  EXPECT_TRUE(ask->started.empty());
  EXPECT_TRUE(
      ConsoleHas("Select and use the [Digitizer] tool for digitizing the points on-screen."));

  dataset->Points[0]->SetXYZ(12, 34, 0);
  // Digitizing is ended before the save and close, as it would be when the user closes the
  // digitize window.
  dataset->EndDigitize();
  Trigger("ActionSave");
  Trigger("ActionCloseAll");
  ASSERT_EQ(open->NumberOfPatients(), 0);

  // All patients were closed, so what is checked from here on was read back from disk and not left
  // over in memory.
  form->ProcessParameters("\"/load\" \"id:7\" ", false);
  ASSERT_EQ(open->NumberOfPatients(), 1);
  auto* reopened = dynamic_cast<TXRay*>(open->CurrentPatient->CurrentRad);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->xRType->name, EveryKind);
  EXPECT_EQ(reopened->Comments, "first visit");
  EXPECT_EQ(XY(*reopened, 0), (std::array<double, 2>{12, 34}));
}

// A new patient's first dataset, made in the New Patient dialog, is digitized at once as a
// dataset made by New Dataset is: the window of its own template, or the reason it cannot.
TEST_F(TracingCommandTest, ANewPatientsFirstDatasetIsDigitizedAtOnce)
{
  struct TCase {
    std::string templateName;
    bool digitizing;
  };
  // EveryKind has a protocol and Ceph has none, which decides between opening a digitize window
  // and showing the reason.
  for (const TCase& c : {TCase{EveryKind, true}, TCase{Ceph, false}}) {
    SCOPED_TRACE(c.templateName);
    // Both passes share one fixture, so the records are emptied to let each pass compare exact
    // lists.
    ask->shown.clear();
    windows.digitizeFlags.clear();
    form->AskNewPatient = [&c, this](TNewPatientFields& fields, bool withDataset) {
      EXPECT_TRUE(withDataset);
      fields.id = "7";
      fields.fileName = RadiographSettings.defaultFile;
      fields.withDataset = true;
      fields.templateName = c.templateName;
      fields.templateFile = templates.File(c.templateName == Ceph ? "ceph.qxrx" : "every.qxrx");
      return true;
    };
    Trigger("ActionNewPatient");
    auto* dataset = dynamic_cast<TXRay*>(open->CurrentRadiograph);
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(dataset->xRType->name, c.templateName);
    EXPECT_EQ(dataset->Digitizing, c.digitizing);
    if (c.digitizing) {
      // The input source is asked first, as for New Dataset.
      EXPECT_THAT(windows.digitizeFlags, ElementsAre(-1));
      EXPECT_THAT(ask->shown, ElementsAre("Select Digitizing Input"));
    } else {
      EXPECT_TRUE(windows.digitizeFlags.empty());
      EXPECT_THAT(ask->shown,
                  ElementsAre("Cannot digitize. No Protocol has been defined in the Template"));
    }
    // Ended in both passes so that the next new patient starts with no dataset still digitizing.
    dataset->EndDigitize();
  }
}

TEST_F(TracingCommandTest, NewDatasetCancelledMakesNothingAndWithoutProtocolIsNotDigitized)
{
  TQXPatient& patient = NewPatient("1");
  // An empty optional is the template dialog cancelled: no dataset may be added to the patient.
  ask->templateName.reset();
  Trigger("ActionNew");
  EXPECT_EQ(patient.ChildCount(), 0);

  ask->templateName = Ceph;
  Trigger("ActionNew");
  ASSERT_EQ(patient.ChildCount(), 1);
  EXPECT_FALSE(open->CurrentRadiograph->Digitizing);
  EXPECT_TRUE(windows.digitizeFlags.empty());
  const std::string why = "Cannot digitize. No Protocol has been defined in the Template";
  EXPECT_EQ(ask->shown.back(), why);
  EXPECT_TRUE(ConsoleHas(why));
}

TEST_F(TracingCommandTest, RedigitizeAsksForPositionalAdjustmentOnlyForDigitizedDatasets)
{
  struct TCase {
    bool digitized, askSetting, answer;
    bool asked;
    int32_t flag;
  };
  // The question needs a dataset with points and the setting switched on. Only a yes to it gives
  // -3: the third row is asked, answers no and gets -1, while the last has its yes ignored because
  // it is never asked.
  const TCase cases[] = {{false, true, true, false, -1},
                         {true, true, true, true, -3},
                         {true, true, false, true, -1},
                         {true, false, true, false, -1}};
  TQXPatient& patient = NewPatient("1");
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.digitized << c.askSetting << c.answer);
    // A new dataset for each case, with one point placed or none, so that an earlier case cannot
    // make it count as digitized.
    NewDataset(patient, EveryKind,
               c.digitized ? std::vector<std::array<double, 2>>{{1, 2}}
                           : std::vector<std::array<double, 2>>{});
    GeneralSettings.askPositionalAdjustment = c.askSetting;
    ask->yes = c.answer;
    ask->shown.clear();
    windows.digitizeFlags.clear();
    Trigger("ActionRedigitize");
    // The list is searched instead of compared whole, because other boxes, such as the input
    // source question, are recorded in it too.
    const bool asked = std::find_if(ask->shown.begin(), ask->shown.end(), [](const auto& s) {
                         return s.find("positional adjustment") != std::string::npos;
                       }) != ask->shown.end();
    EXPECT_EQ(asked, c.asked);
    EXPECT_THAT(windows.digitizeFlags, ElementsAre(c.flag));
  }
}

TEST_F(TracingCommandTest, InputSourceIsRememberedAskedOrNone)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {});
  // A remembered source starts without asking.
  GeneralSettings.inputDevice = 3;
  Trigger("ActionRedigitize");
  dataset.EndDigitize();  // the user closes the digitize window
  EXPECT_EQ(dataset.DigDevice, 3);
  EXPECT_THAT(ask->started, ElementsAre(3));
  EXPECT_TRUE(ask->shown.empty());
  // Closing the source dialog without a choice means none.
  GeneralSettings.inputDevice = 0;
  ask->source.reset();
  Trigger("ActionRedigitize");
  dataset.EndDigitize();  // the user closes the digitize window
  EXPECT_EQ(dataset.DigDevice, 1);
  // `started` is not cleared between the steps, so the lone 3 is still from the first one:
  // choosing no source started nothing.
  EXPECT_THAT(ask->started, ElementsAre(3));
  // "Use the same choice next time" remembers it.
  ask->source = 5;
  ask->sourceNextTime = true;
  Trigger("ActionRedigitize");
  dataset.EndDigitize();  // the user closes the digitize window
  EXPECT_EQ(GeneralSettings.inputDevice, 5);
  EXPECT_THAT(ask->started, ElementsAre(3, 5));
}

TEST_F(TracingCommandTest, ATabletDigitizesWhatItSendsIntoTheCurrentDataset)
{
  RecordedMessages tabletMessages;
  // Collects the tablet's own messages, so the test can check that the tablet gave its reason
  // before the command's box.
  form->Tablet().SetMessageFunction(RecordedMessages::Record);
  PseudoTerminal line;
  ASSERT_FALSE(line.port.empty());
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {});
  GeneralSettings.inputDevice = 2;
  const TPseudoTablet pseudo(line.port);
  // Added after `pseudo` is constructed, so its destructor drops this entry as well.
  Digitizers.push_back(
      {"Missing", "FxxxxxSSyyyyySCL, /dev/no-such-tablet, 9600, Even, 8, 2, 3000.0, 0.0"});

  // Three stages follow: a name not in the list fails before any port is tried, a listed tablet
  // with a port that cannot be opened fails on opening, and the last one connects.
  DigitizerInUse = "No such tablet";
  Trigger("ActionRedigitize");
  EXPECT_EQ(ask->shown.back(),
            "Could not initialize Digitizer data from .INI file.\r\n\r\nDigitizer cannot be used.");
  dataset.EndDigitize();

  DigitizerInUse = "Missing";
  Trigger("ActionRedigitize");
  EXPECT_EQ(ask->shown.back(), "Error opening Digitizer.\r\n\r\nDigitizer cannot be used.");
  ASSERT_FALSE(tabletMessages.texts.empty()) << "the tablet said why first";
  EXPECT_EQ(tabletMessages.texts.back().rfind("Unable to Connect with Digitizer.", 0), 0u);
  // A failed opening must leave no half-made tablet behind, since a non-null pointer is taken
  // below as the sign of a working one.
  EXPECT_EQ(form->Tablet().TheDigitizer(), nullptr);
  dataset.EndDigitize();

  DigitizerInUse = "Pseudo";
  Trigger("ActionRedigitize");
  ASSERT_NE(form->Tablet().TheDigitizer(), nullptr);
  line.Send("+12345  06789 \r\n");
  // The wait runs the event loop, without which the bytes would not be read; it ends as soon as a
  // point arrives, or after five seconds.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !windows.digitized.empty(); }, 5000));
  ASSERT_EQ(windows.digitized.size(), 1u);
  // The values agree with the entry's 3000.0: 12345 / 3000 × 10 = 41.15 and 6789 / 3000 × 10 =
  // 22.63, with the sign of y turned.
  EXPECT_NEAR(windows.digitized[0][0], 41.15, 0.005);
  EXPECT_NEAR(windows.digitized[0][1], -22.63, 0.005);

  // Bad data stops the tablet.
  line.Send(std::string("\0bad", 4));
  // The explicit length of 4 in the send is needed because the data begins with a NUL, at which a
  // plain C string would end and send nothing.
  EXPECT_TRUE(QTest::qWaitFor([this] { return form->Tablet().TheDigitizer() == nullptr; }, 5000));
  dataset.EndDigitize();
}

// Two datasets digitizing from one tablet share it: the end of digitizing of one (the
// message its digitize window posts) keeps the tablet open and read for the other; the
// end of the last closes it.
TEST_F(TracingCommandTest, DatasetsDigitizingFromOneTabletKeepItUntilTheLastEnds)
{
  RecordedMessages tabletMessages;
  form->Tablet().SetMessageFunction(RecordedMessages::Record);
  PseudoTerminal line;
  ASSERT_FALSE(line.port.empty());
  TQXPatient& patient = NewPatient("1");
  GeneralSettings.inputDevice = 2;
  const TPseudoTablet pseudo(line.port);

  TXRay& first = NewDataset(patient, EveryKind, {});
  Trigger("ActionRedigitize");
  // Kept to compare by address: the second dataset must take up this same object and not open the
  // port again.
  TDigitizer* tablet = form->Tablet().TheDigitizer();
  ASSERT_NE(tablet, nullptr);
  TXRay& second = NewDataset(patient, EveryKind, {});
  Trigger("ActionRedigitize");
  EXPECT_EQ(form->Tablet().TheDigitizer(), tablet) << "the open tablet is taken up again";
  ASSERT_TRUE(first.Digitizing && second.Digitizing);

  // The dataset's own digitizing ends first, then the form is told. The form has to find `second`
  // finished and `first` still going to know that the tablet must stay.
  second.EndDigitize();
  form->EndDigitize();
  ASSERT_EQ(form->Tablet().TheDigitizer(), tablet) << "the first dataset still uses it";
  // `second` was the current dataset and has stopped digitizing, so `first` is made current before
  // the tablet sends its point.
  open->SetCurrent(&first);
  line.Send("+12345  06789 \r\n");
  EXPECT_TRUE(QTest::qWaitFor([this] { return !windows.digitized.empty(); }, 5000))
      << "the tablet is still read";

  first.EndDigitize();
  form->EndDigitize();
  EXPECT_EQ(form->Tablet().TheDigitizer(), nullptr);
}

// Descriptors of this process open on `path`.
int OpenDescriptorsOn(const std::string& path)
{
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    // The error code form keeps a descriptor that vanishes during the walk from throwing; a failed
    // read gives an empty path, which does not match and is not counted.
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) == path) ++count;
  }
  return count;
}

TEST_F(TracingCommandTest, TheTabletClosesWithTheMainWindow)
{
  RecordedMessages tabletMessages;
  form->Tablet().SetMessageFunction(RecordedMessages::Record);
  PseudoTerminal line;
  ASSERT_FALSE(line.port.empty());
  TQXPatient& patient = NewPatient("1");
  NewDataset(patient, EveryKind, {});
  GeneralSettings.inputDevice = 2;
  const TPseudoTablet pseudo(line.port);
  Trigger("ActionRedigitize");
  ASSERT_NE(form->Tablet().TheDigitizer(), nullptr);
  EXPECT_EQ(OpenDescriptorsOn(line.port), 2);  // the tablet's and the test's own end

  // Cleared before the form goes, so that nothing in the fixture reaches through it afterwards.
  open = nullptr;
  form.reset();
  // One descriptor is left, the test's own end; a count of 2 would mean the form went away without
  // closing the tablet.
  EXPECT_EQ(OpenDescriptorsOn(line.port), 1);
}

TEST_F(TracingCommandTest, GetCoordinatesFromReferenceChecksInOrderThenCopiesTheSelection)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& other = NewDataset(patient, Ceph, {{5, 5}});
  TXRay& reference = NewDataset(patient, EveryKind, {{100, 200}, {300, 400}});
  TXRay& dataset = NewDataset(patient, EveryKind, {{1, 2}, {3, 4}});
  const std::string prefix = "Could not get coordinates. ";
  struct TCase {
    TXRay* ref;
    bool select;
    const char* message;
  };
  // The rows follow the order of the checks: each passes the ones before it and fails at the next.
  // The last has a fitting reference and lacks only a selection.
  const TCase cases[] = {{nullptr, true, "No reference Dataset."},
                         {&dataset, true, "Reference Dataset identical to selected."},
                         {&other, true, "Reference Dataset is not of the same Template."},
                         {&reference, false, "No points selected."}};
  for (const TCase& c : cases) {
    open->ReferenceDataset = c.ref;
    dataset.currentArea.clear();
    if (c.select) dataset.currentArea.push_back(dataset.xRType->DigPoints[0].get());
    open->SetSelected(&patient, &dataset);
    RunCommand("ActionGetCoords");
    EXPECT_EQ(ask->shown.back(), prefix + c.message);
    // A refusal must change nothing: the point keeps its place and no undo step is added.
    EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{1, 2}));
    EXPECT_TRUE(dataset.TotalUndo.empty());
  }
  // Only the first point is selected, so it takes (100, 200) from the reference while the second
  // keeps (3, 4) and does not become (300, 400).
  dataset.currentArea = {dataset.xRType->DigPoints[0].get()};
  Trigger("ActionGetCoords");
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{100, 200}));
  EXPECT_EQ(XY(dataset, 1), (std::array<double, 2>{3, 4})) << "only the selection";
  ASSERT_EQ(dataset.TotalUndo.size(), 1u);
  // The step is undone directly on the dataset and not through a command, which tests the recorded
  // step by itself.
  dataset.TotalUndo.back()->Undo(dataset);
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{1, 2}));
}

TEST_F(TracingCommandTest, RelabelAndTemplateCoordinatesAreOneUndoStepEach)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 25}});
  Trigger("ActionDatasetSymmetryRelabel");
  // S and N form the template's one symmetric pair: their coordinates change places.
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{60, 25}));
  EXPECT_EQ(XY(dataset, 1), (std::array<double, 2>{10, 20}));
  EXPECT_TRUE(ConsoleHas("Symmetric points and curves relabelled: 1."));
  ASSERT_EQ(dataset.TotalUndo.size(), 1u);
  dataset.TotalUndo.back()->Undo(dataset);
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{10, 20}));

  // The template's default positions: Me at (40, 80, 2.5); Go has none.
  Trigger("ActionGetFromType");
  EXPECT_EQ(XY(dataset, 2), (std::array<double, 2>{40, 80}));
  EXPECT_EQ(dataset.Points[2]->GetZ(), 2.5);
  EXPECT_FALSE(dataset.Points[3]->GetValid());
  // Two steps although the relabelling was undone: calling Undo on a step directly does not take
  // it off the list.
  EXPECT_EQ(dataset.TotalUndo.size(), 2u);
  dataset.TotalUndo.back()->Undo(dataset);
  // The point had no position before the command, so undoing must make it invalid again, not leave
  // it at some coordinate.
  EXPECT_FALSE(dataset.Points[2]->GetValid());
}

TEST_F(TracingCommandTest, ResetPointsReachesTheCurrentDatasetOrEveryDatasetOfThePatient)
{
  struct TCase {
    const char* action;
    bool otherReset;
  };
  for (const TCase& c :
       {TCase{"ActionDatasetRecalcPoints", false}, TCase{"ActionDatasetsAllRecalcPoints", true}}) {
    SCOPED_TRACE(c.action);
    // The action's name serves as the patient's ID, which keeps the patients of the two passes
    // apart.
    TQXPatient& patient = NewPatient(c.action);
    TXRay& other = NewDataset(patient, EveryKind, {});
    TXRay& current = NewDataset(patient, EveryKind, {});
    // Both are cleared after being made, so a set flag afterwards can only come from the command.
    // It marks which datasets the reset reached.
    other.Dirty = current.Dirty = false;
    Trigger(c.action);
    EXPECT_TRUE(current.Dirty);
    EXPECT_EQ(other.Dirty, c.otherReset);
  }
}

TEST_F(TracingCommandTest, SelectionCommandsShowTheSelectionInTheStatusBar)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 25}, {40, 80}});
  Trigger("ActionSelectAll");
  // The text stands for any selection of more than one element; clearing the selection must empty
  // the status too.
  EXPECT_EQ(ask->status, "Multiple Selection");
  EXPECT_FALSE(dataset.currentArea.empty());
  Trigger("ActionSelectNone");
  EXPECT_EQ(ask->status, "");
  EXPECT_TRUE(dataset.currentArea.empty());
}

TEST_F(TracingCommandTest, SelectAreaTakesTheChosenNamesAndSkipsUnknownOnes)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 25}});
  // N is selected beforehand to show two things: the dialog starts with it chosen, and the answer
  // replaces it, as N is absent from the result.
  dataset.currentArea = {dataset.xRType->DigPoints[1].get()};
  ask->selectAreas = {"Face"};
  // "Missing" is not among the offered names and is dropped without stopping the rest.
  ask->selectPoints = {"S", "Profile", "Missing"};
  Trigger("ActionSelectArea");
  EXPECT_THAT(ask->offeredAreas, ElementsAre("Face"));
  EXPECT_THAT(ask->offeredPoints, ElementsAre("S", "N", "Me \"menton\"", "Go", "Profile"));
  EXPECT_THAT(ask->preselected, ElementsAre("N"));
  std::vector<std::string> selected;
  for (TXRayElement* element : dataset.currentArea) selected.push_back(element->name);
  // The chosen area comes first, then the points and curves in the order they were chosen.
  EXPECT_THAT(selected, ElementsAre("Face", "S", "Profile"));
  EXPECT_EQ(ask->status, "Multiple Selection");

  // A no from `ask` is the dialog cancelled. N is still given as an answer, so taking it by
  // mistake would change the count of three.
  ask->yes = false;
  ask->selectPoints = {"N"};
  Trigger("ActionSelectArea");
  EXPECT_EQ(dataset.currentArea.size(), 3u) << "cancelled: unchanged";
}

TEST_F(TracingCommandTest, EditedCoordinatesAreOneUndoStepAndCancellingPutsThemBack)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& dataset = NewDataset(patient, EveryKind, {{10, 20}, {60, 25}});
  ask->yes = false;
  Trigger("ActionDigCoords");
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{10, 20}));
  // Cancelling must also leave no empty step in the undo list.
  EXPECT_TRUE(dataset.TotalUndo.empty());
  ask->yes = true;
  Trigger("ActionDigCoords");
  // The accepted edit moves the point from (10, 20) to (11, 21), and its undo gives (10, 20) back.
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{11, 21}));
  ASSERT_EQ(dataset.TotalUndo.size(), 1u);
  dataset.TotalUndo.back()->Undo(dataset);
  EXPECT_EQ(XY(dataset, 0), (std::array<double, 2>{10, 20}));
}

TEST_F(TracingCommandTest, ThinPlateSplineOffersTheReferenceOnlyForAnotherDatasetOfTheTemplate)
{
  TQXPatient& patient = NewPatient("1");
  TXRay& other = NewDataset(patient, Ceph, {{5, 5}});
  TXRay& reference = NewDataset(patient, EveryKind, {{1, 1}});
  TXRay& dataset = NewDataset(patient, EveryKind, {{1, 2}});
  struct TCase {
    TXRay* ref;
    bool offered;
  };
  // None of the first three can serve as a reference: there is none, it is the dataset itself, or
  // it belongs to another template.
  for (const TCase& c : {TCase{nullptr, false}, TCase{&dataset, false}, TCase{&other, false},
                         TCase{&reference, true}}) {
    open->ReferenceDataset = c.ref;
    // Preset to the opposite of what is expected, so the check fails if the command never sets it.
    ask->tpsReferenceOffered = !c.offered;
    Trigger("ActionGetFromTypeTPS");
    EXPECT_EQ(ask->tpsReferenceOffered, c.offered);
  }
  // Each of the four runs adds its step, whether or not the reference was offered.
  EXPECT_EQ(dataset.TotalUndo.size(), 4u) << "each run is one undo step";
}

}  // namespace
