/*
 * Checks the rules that turn open patients, the selection and a set of inputs into action flags,
 * texts, menus and panel lists. A fixture test arranges the state, calls Update and reads the
 * result from last. The flags of one call are handed to the next, so a flag the rules leave alone
 * keeps its value, and Before plants such a value on purpose. Stub records and stub editors
 * replace real images, meshes, volumes and windows, so no main window is needed. Tests that change
 * global settings put them back at their end.
 */
#include "app/state/action_rules.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/settings_values.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "app/state/stub_records.h"
#include "document/elements/movement.h"
#include "document/elements/template_editor.h"
#include "document/elements/tracing_windows.h"
#include "document/measure/drawing.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

// Given to the rules as inputs.objectKind, which is how they learn a record's kind without knowing
// the concrete class. Tracing datasets and templates match none of the tests and come out as
// Other.
TObjectKind StubKind(const TRadChild& aRecord)
{
  if (aRecord.IsImageRecord()) return TObjectKind::Image;
  if (dynamic_cast<const TStubMesh*>(&aRecord)) return TObjectKind::Mesh;
  if (dynamic_cast<const TStubVolume*>(&aRecord)) return TObjectKind::Volume;
  return TObjectKind::Other;
}

// Reports its kind and does nothing else, which is enough for a template to count an editor of
// that kind as open.
class TStubEditor : public TTemplateEditor {
public:
  explicit TStubEditor(TElementType kind) : kind(kind) {}
  TElementType Kind() const override { return kind; }
  void ShowEditor(bool) override {}
  TXRayElement* CurrentElement() const override { return nullptr; }
  TElementType kind;
};

// Makes a fresh stub on each call and passes ownership to the caller, so the factory keeps no list
// of editors.
class TStubWindows : public TTemplateEditorFactory {
public:
  std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType&, TElementType kind) override
  {
    return std::make_unique<TStubEditor>(kind);
  }
};

class ActionRules : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Installs a pointer to a fixture member in global state, so it has to be taken out again in
    // TearDown. Only the editor factory is supplied; the other concerns keep their default values.
    InstallTracingWindows({.editors = &windows});
    inputs.objectKind = StubKind;
  }
  // Runs before the fixture's members are destroyed, so the global setting no longer points at
  // windows when that object goes away.
  void TearDown() override { InstallTracingWindows({}); }

  // Returns a plain pointer for the test's convenience; the record itself is owned by state from
  // then on and lives until its slot is emptied or the fixture ends.
  TQXPatient* Open()
  {
    auto patient = std::make_unique<TQXPatient>();
    // Taken before the placing, because PlacePatient receives the unique_ptr by reference and can
    // empty it.
    TQXPatient* raw = patient.get();
    EXPECT_TRUE(state.PlacePatient(state.EmptyPlaceAtBelow(0), patient));
    return raw;
  }
  template <class T>
  T* Add(TQXPatient* p)
  {
    // The downcast holds because the creator function passed in makes exactly a T. The patient
    // owns the new child.
    return static_cast<T*>(p->AddChild(&NewRecord<T>));
  }

  // One call, with the actions holding what the previous call gave them.
  const TActionUpdate& Update()
  {
    // The old states are both input and, through the assignment, replaced by the result.
    // Everything else in last is replaced as well, so references into it from an earlier call must
    // not be kept.
    last = rules.Update(last.states, state, inputs);
    return last;
  }
  const TActionFlags& Flags(std::string_view name) const
  {
    // An unknown name gives index -1, which becomes a huge size_t, so at() throws and a misspelt
    // action fails the test instead of reading a wrong flag.
    return last.states.at(static_cast<size_t>(ActionIndex(name)));
  }
  // Sets up what an action held before the next Update. The name must be in the catalogue, as the
  // index is not checked here.
  TActionFlags& Before(std::string_view name)
  {
    // Before the first Update the vector is empty, so it is brought to one entry per catalogue
    // action; later this changes nothing.
    last.states.resize(ActionCatalogue().size());
    return last.states[static_cast<size_t>(ActionIndex(name))];
  }
  // Searches the texts of the latest call and throws if it issued none for the action, so a
  // missing text is not mistaken for an empty one.
  const TActionText& Text(std::string_view name) const
  {
    for (const TActionText& text : last.texts)
      if (text.action == ActionIndex(name)) return text;
    throw std::out_of_range(std::string(name));
  }

  // Declared before state and therefore destroyed after it, so the factory outlives the templates
  // that hold its editors.
  TStubWindows windows;
  TOpenPatients state;
  TActionInputs inputs;
  TActionRules rules;
  TActionUpdate last;
};

TEST(ActionCatalogue, NamesAreUniqueAndCategoriesAndToolsComplete)
{
  std::set<std::string_view> names;
  for (const TActionEntry& entry : ActionCatalogue()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_FALSE(entry.caption.empty()) << entry.name;
  }
  EXPECT_EQ(ActionsOfCategory(EditTypeCategory).size(), 16u);
  EXPECT_EQ(ActionsOfCategory(ImageAdjustCategory).size(), 19u);
  // Within the tool group the tag serves as the tool number: the tag 21 checked below is the value
  // that later tests put into inputs.currentTool. ActionImageT is left out of the uniqueness rule.
  std::set<int32_t> tools;
  for (const TActionEntry& entry : ActionCatalogue())
    if (entry.groupIndex == ToolGroupIndex && entry.name != "ActionImageT") {
      EXPECT_TRUE(tools.insert(entry.tag).second) << entry.name;
    }
  EXPECT_EQ(tools.size(), 23u);
  // 23 distinct tags with 22 as the largest fit the range 0 to 22 without a gap.
  EXPECT_EQ(*tools.rbegin(), 22);
  EXPECT_EQ(ActionCatalogue()[ActionIndex("ActionVolAdaptiveThreshold")].tag, 21);
  EXPECT_EQ(ActionIndex("ActionDoesNotExist"), -1);
}

TEST_F(ActionRules, NoPatientDisablesPatientActionsAndKeepsConditionalChecks)
{
  // Planted check marks: without a patient the rules have nothing to derive them from and must
  // leave them as they were, so both are still set after the call.
  Before("ActionPatientInView").Checked = true;
  Before("ActionInView").Checked = true;
  Update();
  for (const char* name : {"ActionCloseAll", "ActionSave", "ActionNew", "ActionObjectProperties",
                           "ActionTypeBrowser", "ActionImageLevels", "ActionDigPoints",
                           "ActionObjectSave", "ActionUndoLast", "ActionChooser", "ActionDig"})
    EXPECT_FALSE(Flags(name).Enabled) << name;
  for (const char* name :
       {"ActionNewPatient", "ActionCloudOpen", "ActionZoom", "ActionTwainSource"})
    EXPECT_TRUE(Flags(name).Enabled) << name;
  EXPECT_TRUE(Flags("ActionPatientInView").Checked);
  EXPECT_TRUE(Flags("ActionInView").Checked);
  EXPECT_EQ(last.panel.statusText, "");
  EXPECT_FALSE(last.panel.listsEnabled);
  // The two fixed entries are present even when there is no template to supply views.
  EXPECT_EQ(last.panel.views.items, (std::vector<std::string>{"<all>", "<none>"}));
  EXPECT_EQ(Text("ActionUndoLast").caption, "Cannot Undo");
  EXPECT_EQ(Text("ActionRedoLast").caption, "Cannot Repeat");
  EXPECT_EQ(Text("ActionObjectUndo").hint, "Cannot Undo|Cannot Undo");
  EXPECT_EQ(Text("ActionImageUndoRedo").caption, "&Cannot Undo/Redo");
  EXPECT_EQ(Text("ActionSave").hint,
            "Save Patient and Objects|Save the current patient. Also save any linked objects to "
            "a folder.");
}

TEST_F(ActionRules, TemplateHeldAsPatientNamesTheTemplateInSaveHints)
{
  TQXPatient* patient = Open();
  patient->isTemplate = true;
  // Selects the patient itself with no record in it, so the save texts depend on isTemplate alone.
  state.SetSelected(patient, nullptr);
  Update();
  EXPECT_FALSE(Flags("ActionNew").Enabled);
  EXPECT_TRUE(Flags("ActionSave").Enabled);
  EXPECT_EQ(Text("ActionSaveInto").caption, "Save...");
  EXPECT_EQ(Text("ActionSaveInto").hint, "Save Template...|Save the template to a specified file");
  EXPECT_EQ(Text("ActionSave").hint,
            "Save Template and Objects|Save the template. Also save any linked objects to a "
            "folder.");
}

TEST_F(ActionRules, OpenActionsFollowTheFreeSlots)
{
  // Fills every slot, so that actions which would need a free one are disabled, while closing
  // remains possible.
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i) Open();
  Update();
  for (const char* name : {"ActionNewPatient", "ActionOpenPatient", "ActionNewType",
                           "ActionOpenType", "ActionMean", "ActionAcquire", "ActionImageOpen",
                           "ActionMeshOpen", "ActionVolumeOpen", "ActionCloudOpen"})
    EXPECT_FALSE(Flags(name).Enabled) << name;
  EXPECT_TRUE(Flags("ActionCloseAll").Enabled);
  // Emptying a single slot is enough to bring the opening actions back.
  state.RemovePatient(state.Slot(9));
  Update();
  EXPECT_TRUE(Flags("ActionMean").Enabled);
  EXPECT_TRUE(Flags("ActionCloudOpen").Enabled);
}

TEST_F(ActionRules, PastingAnImageNeedsAPatientAndAPictureOnTheClipboard)
{
  // The two conditions are tested one at a time: first a picture without a patient, then a patient
  // without a picture, and last both together.
  inputs.clipboardPicture = true;
  Update();
  EXPECT_FALSE(Flags("ActionImagePaste").Enabled) << "no patient";
  state.SetSelected(Open(), nullptr);
  inputs.clipboardPicture = false;
  Update();
  EXPECT_FALSE(Flags("ActionImagePaste").Enabled);
  inputs.clipboardPicture = true;
  Update();
  EXPECT_TRUE(Flags("ActionImagePaste").Enabled);
}

TEST_F(ActionRules, FocusedDatasetEnablesItsToolsAndReferenceCheck)
{
  TQXPatient* patient = Open();
  TXRay* dataset = Add<TXRay>(patient);
  TXRay* other = Add<TXRay>(patient);
  state.SetCurrent(dataset);
  state.SetSelected(patient, dataset);
  // The reference is another dataset at first, so ActionSetRef is enabled but unchecked; it is
  // checked only once the focused dataset is the reference itself.
  state.ObjectSetRef(other, true);
  Update();
  for (const char* name :
       {"ActionChooser", "ActionTranslate", "ActionRotate", "ActionMagn", "ActionSelectAll",
        "ActionSetRef", "ActionGetCoords", "ActionObjectResize"})
    EXPECT_TRUE(Flags(name).Enabled) << name;
  EXPECT_FALSE(Flags("ActionSetRef").Checked);
  EXPECT_FALSE(Flags("ActionDig").Enabled);
  EXPECT_TRUE(last.panel.listsEnabled);

  state.ObjectSetRef(dataset, true);
  Update();
  EXPECT_TRUE(Flags("ActionSetRef").Checked);

  // The dataset is still the reference, yet digitizing both disables ActionSetRef and clears its
  // check mark, while ActionDig becomes available.
  dataset->Digitizing = true;
  Update();
  for (const char* name : {"ActionSetRef", "ActionSortShape", "ActionShapeFromNum"})
    EXPECT_FALSE(Flags(name).Enabled) << name;
  EXPECT_FALSE(Flags("ActionSetRef").Checked);
  EXPECT_TRUE(Flags("ActionDig").Enabled);

  // Hiding the dataset takes away the tools that work on its points, but ActionTypeBrowser does
  // not depend on visibility.
  dataset->SetVisible(false);
  Update();
  EXPECT_FALSE(Flags("ActionChooser").Enabled);
  EXPECT_FALSE(Flags("ActionSelectAll").Enabled);
  EXPECT_TRUE(Flags("ActionTypeBrowser").Enabled);
}

TEST_F(ActionRules, TemplateEditorsWhileAligningAndTheirCheckMarks)
{
  TQXPatient* patient = Open();
  TXRayType* type = Add<TXRayType>(patient);
  state.SetCurrent(type);
  // Opens a stub editor through the installed factory; the open editor is what sets the check mark
  // of ActionAreas further down.
  type->OpenDefiningDlg(xrArea);
  type->Aligning = true;
  Update();
  const std::set<std::string_view> locked{"ActionDigPoints", "ActionSnakes", "ActionDerPoints",
                                          "ActionVariables"};
  int enabled = 0;
  for (ActionId id : ActionsOfCategory(EditTypeCategory)) {
    const std::string_view name = ActionEntry(id).name;
    if (locked.count(name)) {
      EXPECT_FALSE(Flags(name).Enabled) << name;
    }
    // A bool adds 0 or 1, so this counts the enabled actions of the category.
    enabled += Flags(name).Enabled;
  }
  // The category has 16 actions. With the four locked ones off 12 remain, so 11 means that exactly
  // one more is disabled.
  EXPECT_EQ(enabled, 11);
  // No element template has been copied yet; the action becomes available once
  // copiedElementTemplate is set below.
  EXPECT_FALSE(Flags("ActionTemplatePaste").Enabled);
  EXPECT_TRUE(Flags("ActionAreas").Checked);
  EXPECT_FALSE(Flags("ActionDrawing").Checked);

  inputs.copiedElementTemplate = type;
  type->ClosedDefiningDlg(xrArea);
  Update();
  EXPECT_TRUE(Flags("ActionTemplatePaste").Enabled);
  EXPECT_FALSE(Flags("ActionAreas").Checked);

  // Without a template the check marks stay as they were.
  Before("ActionViews").Checked = true;
  state.SetSelected(Open(), nullptr);
  Update();
  EXPECT_FALSE(Flags("ActionViews").Enabled);
  EXPECT_TRUE(Flags("ActionViews").Checked);
}

TEST_F(ActionRules, MovementCaptionsNeedAShownSelection)
{
  TQXPatient* patient = Open();
  TStubMesh* mesh = Add<TStubMesh>(patient);
  state.SetSelected(patient, mesh);
  // The movement names come in as inputs and are not read from the mesh, so they are still set
  // when the mesh is hidden below.
  inputs.lastMovement = "Rotate";
  inputs.lastMovementRedo = "Translate";
  Update();
  EXPECT_EQ(Text("ActionUndoLast").caption, "Undo: Rotate");
  EXPECT_EQ(Text("ActionRedoLast").caption, "Redo: Translate");
  EXPECT_TRUE(Flags("ActionUndoLast").Enabled);
  EXPECT_TRUE(Flags("ActionRedoLast").Enabled);

  // A hidden record loses the movement undo and redo although both names are still given. The
  // snapshot pushed next can still be undone, because the object undo does not require a shown
  // record.
  mesh->SetVisible(false);
  mesh->PushUndo("Smooth");
  Update();
  EXPECT_EQ(Text("ActionUndoLast").caption, "Cannot Undo");
  EXPECT_EQ(Text("ActionRedoLast").caption, "Cannot Repeat");
  EXPECT_FALSE(Flags("ActionUndoLast").Enabled);
  EXPECT_FALSE(Flags("ActionRedoLast").Enabled);
  EXPECT_EQ(Text("ActionObjectUndo").caption, "Undo: Smooth");
  EXPECT_EQ(Text("ActionObjectUndo").hint, "Undo: Smooth|Undo: Smooth");
  EXPECT_TRUE(Flags("ActionObjectUndo").Enabled);
}

// "Undo" names the shown record's latest edit: an object snapshot taken after its
// movements, else its last movement; undoing the snapshot hands it back to the movement.
TEST_F(ActionRules, UndoNamesTheLatestEditOfMovementsAndSnapshots)
{
  TQXPatient* patient = Open();
  TStubMesh* mesh = Add<TStubMesh>(patient);
  state.SetSelected(patient, mesh);
  // The order of edits is Smooth, a movement, then Decimation. The caption has to go through
  // Rotate, Decimation, back to Rotate and finally to Smooth as the later edits are taken away.
  mesh->PushUndo("Smooth");
  TMovement move;
  // Records the movement on the mesh itself. The name in lastMovement only supplies the caption;
  // which edit is the latest is decided from the mesh.
  move.CopyToChild(*mesh);
  inputs.lastMovement = "Rotate";
  Update();
  EXPECT_EQ(Text("ActionUndoLast").caption, "Undo: Rotate");
  EXPECT_FALSE(ObjectUndoIsLatest(*mesh));

  mesh->PushUndo("Decimation");
  Update();
  EXPECT_TRUE(ObjectUndoIsLatest(*mesh));
  EXPECT_EQ(Text("ActionUndoLast").caption, "Undo: Decimation");
  EXPECT_TRUE(Flags("ActionUndoLast").Enabled);
  EXPECT_EQ(Text("ActionObjectUndo").caption, "Undo: Decimation");

  // Drops the Decimation snapshot by hand, which leaves the movement as the newest edit again.
  mesh->undoStack.pop_back();
  Update();
  EXPECT_EQ(Text("ActionUndoLast").caption, "Undo: Rotate");
  // With both the recorded movement and its name gone, the older Smooth snapshot is what remains
  // to be undone.
  mesh->TotalUndo.clear();
  inputs.lastMovement.clear();
  Update();
  EXPECT_EQ(Text("ActionUndoLast").caption, "Undo: Smooth");
}

TEST_F(ActionRules, ImageUndoFlagSetsCaptionImageAndEnabling)
{
  TQXPatient* patient = Open();
  state.SetSelected(patient, Add<TStubImage>(patient));
  struct Case {
    int32_t flag;
    const char* caption;
    // An empty value means that no image index is given, which differs from asking for index 0.
    std::optional<int32_t> image;
    bool enabled;
  };
  // Flag 1 offers undo, 2 offers redo and 0 neither. ActionImageReset is enabled together with the
  // undo action, while levels and rotation do not depend on the flag.
  for (const Case& c : {Case{1, "&Undo Image", 102, true}, Case{2, "&Redo Image", 103, true},
                        Case{0, "&Cannot Undo/Redo", std::nullopt, false}}) {
    inputs.selectedImageUndoFlag = c.flag;
    Update();
    EXPECT_EQ(Text("ActionImageUndoRedo").caption, c.caption) << c.flag;
    EXPECT_EQ(Text("ActionImageUndoRedo").imageIndex, c.image) << c.flag;
    EXPECT_EQ(Flags("ActionImageUndoRedo").Enabled, c.enabled) << c.flag;
    EXPECT_EQ(Flags("ActionImageReset").Enabled, c.enabled) << c.flag;
    EXPECT_TRUE(Flags("ActionImageLevels").Enabled);
    EXPECT_TRUE(Flags("ActionImageRot180").Enabled);
  }
  // Hiding the patient is enough, though the image's own visibility is untouched: even with flag 1
  // the caption returns to the one for nothing to undo.
  patient->Visible = false;
  inputs.selectedImageUndoFlag = 1;
  Update();
  EXPECT_FALSE(Flags("ActionImageLevels").Enabled);
  EXPECT_EQ(Text("ActionImageUndoRedo").caption, "&Cannot Undo/Redo");
}

TEST_F(ActionRules, RecordKindsDecideObjectActions)
{
  TQXPatient* patient = Open();
  TStubVolume* volume = Add<TStubVolume>(patient);
  TStubMesh* mesh = Add<TStubMesh>(patient);
  TRadChild* image = Add<TStubImage>(patient);
  const std::vector<std::string_view> volumeTools{"ActionVolSegmentation",
                                                  "ActionRGThreshold",
                                                  "ActionRGThresholdGrad",
                                                  "ActionRGStats",
                                                  "ActionRGSurface",
                                                  "ActionRGMaxGrad",
                                                  "ActionVolAdaptiveThreshold",
                                                  "ActionLabelBrush",
                                                  "ActionVolAreaSelect"};

  state.SetSelected(patient, volume);
  inputs.display3DMode = true;
  // Planted as enabled, so the false result below proves that selecting a volume clears the flag
  // and does not merely leave it alone.
  Before("ActionAreaTriVertToggle").Enabled = true;
  Update();
  for (std::string_view name : volumeTools) EXPECT_TRUE(Flags(name).Enabled) << name;
  EXPECT_TRUE(Flags("ActionVolSaveImageStack").Visible);
  EXPECT_TRUE(Flags("ActionVolSaveImageStack").Enabled);
  EXPECT_FALSE(Flags("ActionVolDeleteLabels").Enabled);
  EXPECT_FALSE(Flags("ActionAreaTriVertToggle").Enabled);
  EXPECT_TRUE(last.hideSegmentationWindow) << "a volume without segmentation data";
  // Labels enable the label actions and stop the request to hide the segmentation window.
  inputs.selectedVolumeHasLabels = true;
  Update();
  EXPECT_TRUE(Flags("ActionVolShowLbls").Enabled);
  EXPECT_FALSE(last.hideSegmentationWindow);

  // The volume tools need 3D mode as well as a volume. Leaving it also asks for the segmentation
  // window to be hidden, although the volume still has labels.
  inputs.display3DMode = false;
  Update();
  for (std::string_view name : volumeTools) EXPECT_FALSE(Flags(name).Enabled) << name;
  EXPECT_TRUE(Flags("ActionVolSaveImageStack").Visible);
  EXPECT_TRUE(last.hideSegmentationWindow);

  state.SetSelected(patient, mesh);
  Update();
  EXPECT_TRUE(Flags("ActionSetInWarpingField").Enabled);
  EXPECT_TRUE(Flags("ActionObjFreezeTransform").Enabled);
  EXPECT_FALSE(Flags("ActionCutLine").Enabled);
  EXPECT_FALSE(Flags("ActionVolAreaSelect").Enabled);
  // For other kinds of record the action disappears from view, whereas for a volume in 2D it stays
  // visible.
  EXPECT_FALSE(Flags("ActionVolSaveImageStack").Visible);
  EXPECT_FALSE(Flags("ActionVolSaveImageStack").Enabled);
  EXPECT_FALSE(Flags("ActionAreaTriVertToggle").Enabled);
  // Cutting and the triangle toggle are available for a mesh only in 3D mode; the warping and
  // freezing actions were already enabled in 2D.
  inputs.display3DMode = true;
  Update();
  EXPECT_TRUE(Flags("ActionCutLine").Enabled);
  EXPECT_TRUE(Flags("ActionAreaTriVertToggle").Enabled);

  state.SetSelected(patient, image);
  Update();
  // Enabled by the mesh call just before, and still enabled with an image selected.
  EXPECT_TRUE(Flags("ActionAreaTriVertToggle").Enabled);
  EXPECT_FALSE(Flags("ActionSetInWarpingField").Enabled);
  EXPECT_TRUE(Flags("ActionObjectDuplicate").Enabled);
}

TEST_F(ActionRules, ToolFallsBackWhenItsActionIsDisabled)
{
  TQXPatient* patient = Open();
  TStubVolume* volume = Add<TStubVolume>(patient);
  struct Case {
    const char* what;
    bool view3D;
    bool volumeSelected;
    bool orbitEnabled;
    int32_t tool;
    // The tool to switch to, or -1 when the current one is kept. An unusable tool gives way to 11
    // if the orbit action is enabled, and otherwise to 0, meaning no tool.
    int32_t fallback;
  };
  const Case cases[] = {
      {"zoom on the 3D page", true, false, true, 2, 11},
      {"zoom on the 2D page", false, false, true, 2, -1},
      {"paintbrush without a record, orbit usable", false, false, true, 14, 11},
      {"paintbrush without a record, orbit disabled", false, false, false, 14, 0},
      {"paintbrush on a volume in 3D", true, true, false, 14, -1},
      {"translate without a dataset, orbit disabled", false, false, false, 3, 0},
      {"translate without a dataset, then orbit", false, false, true, 3, 11},
      {"no tool, orbit usable", false, false, true, 0, 11},
      {"no tool, orbit disabled", false, false, false, 0, -1},
      {"ruler is never tested", false, false, false, 6, -1},
      {"page translate is never tested", true, false, false, 10, -1},
  };
  for (const Case& c : cases) {
    inputs.display3DMode = c.view3D;
    inputs.currentTool = c.tool;
    state.SetSelected(patient, c.volumeSelected ? volume : nullptr);
    // The rules look at the flag the orbit action held before the call. It is planted anew for
    // each case because the states carry over from the previous one.
    Before("Action3DOrbit").Enabled = c.orbitEnabled;
    Update();
    EXPECT_EQ(last.fallbackTool, c.fallback) << c.what;
    // The check marks must already show the tool after the fallback: for the paintbrush, 14,
    // falling back to 11, only the action with tag 11 is checked.
    const int32_t current = c.fallback >= 0 ? c.fallback : c.tool;
    // The comparison by tag is not made for no tool, 0, or for page translate, 10.
    if (current == 0 || current == 10) continue;
    for (const TActionEntry& e : ActionCatalogue()) {
      if (e.groupIndex == ToolGroupIndex && e.name != "ActionImageT") {
        EXPECT_EQ(Flags(e.name).Checked, e.tag == current) << c.what << " " << e.name;
      }
    }
  }
}

TEST_F(ActionRules, AdaptiveThresholdActiveNeedsTheUsableTool)
{
  TQXPatient* patient = Open();
  state.SetSelected(patient, Add<TStubVolume>(patient));
  inputs.currentTool = 21;
  inputs.display3DMode = true;
  Update();
  EXPECT_TRUE(last.adaptiveThresholdActive);
  EXPECT_EQ(last.fallbackTool, -1);
  inputs.display3DMode = false;
  // With orbit disabled beforehand, leaving 3D makes the threshold tool fall back to 0. The tool
  // input still says 21, so being chosen is not enough for it to be active.
  Before("Action3DOrbit").Enabled = false;
  Update();
  EXPECT_FALSE(last.adaptiveThresholdActive);
  EXPECT_EQ(last.fallbackTool, 0);
}

TEST_F(ActionRules, WindowsMenuListsDatasetsPatientByPatientAndIsRebuilt)
{
  // The title modes are globals that outlive the test. They decide how the captions are built, so
  // they are fixed here and restored at the end.
  const int32_t titleMode = DatasetTitleMode, patientMode = PatientTitleMode;
  DatasetTitleMode = 3;
  PatientTitleMode = 0;
  for (const char* id : {"P1", "P2"}) {
    TQXPatient* patient = Open();
    patient->SetID(id);
    for (const char* comment : {"before", "after"}) Add<TXRay>(patient)->Comments = comment;
    // A record that is not a tracing, added to show that the menu leaves it out.
    Add<TStubMesh>(patient);
  }
  const std::vector<std::string> expected{"P1: before", "P1: after", "P2: before", "P2: after"};
  // The second call must give the same four entries; a menu that was appended to would have eight.
  for (int call = 0; call < 2; ++call) {
    Update();
    std::vector<std::string> captions;
    for (const TDatasetMenuEntry& entry : last.windowsMenu) {
      captions.push_back(entry.caption);
      EXPECT_TRUE(entry.record->IsTracingRecord());
    }
    EXPECT_EQ(captions, expected);
  }
  // Entry 3 is "P2: after", the second child of the patient in slot 1, so captions and records
  // stay paired.
  EXPECT_EQ(last.windowsMenu[3].record, state.Slot(1)->Children[1].get());
  DatasetTitleMode = titleMode;
  PatientTitleMode = patientMode;
}

TEST_F(ActionRules, RunMenuTakesTheFirstTenScriptsWithoutExtensions)
{
  for (int i = 0; i < 12; ++i) inputs.scriptTabCaptions.push_back("s" + std::to_string(i) + ".txt");
  // Only the last extension is removed, so "skull.mod.txt" becomes "skull.mod", and a name without
  // one stays whole.
  inputs.scriptTabCaptions[0] = "skull.mod.txt";
  inputs.scriptTabCaptions[1] = "noext";
  Update();
  ASSERT_EQ(last.runMenu.size(), 10u);
  EXPECT_EQ(last.runMenu[0].caption, "skull.mod");
  EXPECT_EQ(last.runMenu[1].caption, "noext");
  // Of the twelve scripts s10 and s11 are dropped, which leaves s9 as the last entry.
  EXPECT_EQ(last.runMenu[9].caption, "s9");
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(last.runMenu[i].shortcutDigit, i);
    EXPECT_EQ(last.runMenu[i].action, ActionIndex("ActionRunScript" + std::to_string(i)));
  }
}

TEST_F(ActionRules, SuperimpositionListKeepsItsSelection)
{
  TQXPatient* patient = Open();
  TXRayType* type = Add<TXRayType>(patient);
  for (const char* name : {"Sella", "Nasion"}) type->AddElement(name, xrSupImp);
  type->AddElement("Basic", xrAnalysis);
  type->AddElement("Lines", xrView);
  state.SetCurrent(type);
  // The chosen view is stored on the template, while the chosen superimposition comes in by name
  // through the inputs.
  type->SetCurrentView("Lines");
  inputs.selectedSuperimposition = "Nasion";
  Update();
  EXPECT_EQ(last.panel.superimpositions.items, (std::vector<std::string>{"Sella", "Nasion"}));
  // The name is looked up in the rebuilt list, where "Nasion" is the second entry and so has index
  // 1.
  EXPECT_EQ(last.panel.superimpositions.selected, 1);
  EXPECT_EQ(last.panel.analyses.items, std::vector<std::string>{"Basic"});
  EXPECT_EQ(last.panel.analyses.selected, -1);
  EXPECT_EQ(last.panel.views.items, (std::vector<std::string>{"<all>", "<none>", "Lines"}));
  // "Lines" has index 2 because the two fixed entries come before the template's own views.
  EXPECT_EQ(last.panel.views.selected, 2);
  inputs.selectedSuperimposition = "Gone";
  Update();
  // A name that is no longer in the list selects the first entry, not -1.
  EXPECT_EQ(last.panel.superimpositions.selected, 0);
}

TEST_F(ActionRules, SettingsVariablesAreMirrored)
{
  const auto view = ViewSettings;
  const auto general = GeneralSettings;
  const int32_t warp = WarpFunction, quality = MorphQuality;
  const bool original = MoveOriginalAreas;
  // One bit per grid, from the lowest up: screen, XY, XZ, YZ. Here bits 1 and 3 are set, so XY and
  // YZ are checked and the other two are not.
  ViewSettings.axisGrid = 0b1010;
  ViewSettings.viewPage = {false, true, false};
  GeneralSettings.autoEdgeLock = 1;
  WarpFunction = 3;
  MorphQuality = 2;
  MoveOriginalAreas = false;
  inputs.pageAreaToMove = 1;
  Update();
  EXPECT_FALSE(Flags("ActionGridScreen").Checked);
  EXPECT_TRUE(Flags("ActionGridXY").Checked);
  EXPECT_FALSE(Flags("ActionGridXZ").Checked);
  EXPECT_TRUE(Flags("ActionGridYZ").Checked);
  EXPECT_TRUE(Flags("ActionShowPageText").Checked);
  EXPECT_TRUE(Flags("ActionEdgeOrient").Checked);
  EXPECT_FALSE(Flags("ActionEdgeAuto").Checked);
  EXPECT_EQ(last.edgeLockImageIndex, 63);
  EXPECT_TRUE(Flags("ActionMorphQuality2").Checked);
  // The check mark mirrors the setting even while the action itself is disabled.
  EXPECT_FALSE(Flags("ActionMorphQuality2").Enabled);
  EXPECT_TRUE(Flags("ActionMoveCurrent").Checked);
  EXPECT_FALSE(Flags("ActionMovePageText").Checked);
  // The page area to move is already 1, but its check mark appears only once tool 10 is the
  // current one.
  inputs.currentTool = 10;
  Update();
  EXPECT_TRUE(Flags("ActionMovePageText").Checked);
  EXPECT_FALSE(Flags("ActionMovePageTracing").Checked);
  // A failed EXPECT does not end the test, so the globals are restored in that case too.
  ViewSettings = view;
  GeneralSettings = general;
  WarpFunction = warp;
  MorphQuality = quality;
  MoveOriginalAreas = original;
}

TEST_F(ActionRules, ASecondCallWithNothingChangedReportsNoChange)
{
  TQXPatient* patient = Open();
  TXRay* dataset = Add<TXRay>(patient);
  state.SetCurrent(dataset);
  state.SetSelected(patient, dataset);
  Update();
  // Counts the unchanged entries; if they were all of them, the first call would have reported
  // nothing.
  EXPECT_NE(std::count(last.changed.begin(), last.changed.end(), 0), last.changed.size());
  // The states from the first call go back in, so with the same inputs neither a flag nor a text
  // may count as changed.
  Update();
  for (size_t i = 0; i < last.changed.size(); ++i)
    EXPECT_EQ(last.changed[i], 0) << ActionCatalogue()[i].name;
  for (const TActionText& text : last.texts) EXPECT_FALSE(text.changed);

  inputs.display3DMode = true;
  Update();
  // Equality, not a test for one bit: the switch to 3D may alter the enabled state of these
  // actions and nothing else.
  EXPECT_EQ(last.changed[ActionIndex("ActionZoom")], EnabledChanged);
  EXPECT_EQ(last.changed[ActionIndex("Action3DTarget")], EnabledChanged);
  EXPECT_FALSE(last.zoomBoxEnabled);
}

}  // namespace
