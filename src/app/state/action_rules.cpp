#include "app/state/action_rules.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/settings/settings_values.h"
#include "app/state/action_catalogue.h"
#include "app/state/action_menus.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/elements/template_editor.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "render/opengl_camera.h"

namespace {

// The terms of the rules, evaluated once per call.
struct TTerms {
  bool view3D = false;
  bool freeSlot = false;
  bool anyPatient = false;
  const TQXPatient* patient = nullptr;
  bool patientShown = false;
  TRadChild* sel = nullptr;
  bool selection = false;
  bool selectionShown = false;
  bool object = false;
  TObjectKind selKind = TObjectKind::Other;
  bool selIsDataset = false;
  bool selIsTemplate = false;
  TRadiograph* current = nullptr;
  const TXRayType* currentTemplate = nullptr;
  bool dataset = false;
  bool tracingIdle = false;
  bool datasetFocused = false;
  TRadChild* selImage = nullptr;
  bool imageReady = false;
  bool volumeTools = false;
  bool pageTool = false;
  std::string undoText, redoText, objectUndoText;
};

TTerms EvaluateTerms(const TOpenPatients& state, const TActionInputs& in)
{
  TTerms t;
  t.view3D = in.display3DMode;
  t.freeSlot = state.EmptyPlaceAtBelow(0) >= 0;
  t.anyPatient = state.NumberOfPatients() > 0;
  t.patient = state.CurrentPatient;
  t.patientShown = t.patient && t.patient->Visible;
  t.sel = t.patient ? t.patient->SelectedChild : nullptr;
  t.selection = t.sel != nullptr;
  t.selectionShown = t.patientShown && t.selection && t.sel->visible();
  t.object = t.selection && !t.sel->IsTracingRecord();
  if (t.object) t.selKind = in.objectKind(*t.sel);
  t.selIsDataset = t.selection && dynamic_cast<const TXRay*>(t.sel) != nullptr;
  t.selIsTemplate = t.selection && dynamic_cast<const TXRayType*>(t.sel) != nullptr;
  if (t.patient) t.current = state.CurrentRadiograph;
  t.dataset = t.current != nullptr;
  t.currentTemplate = dynamic_cast<const TXRayType*>(t.current);
  t.tracingIdle = t.dataset && !t.currentTemplate && !t.current->Digitizing;
  t.datasetFocused = t.patientShown && t.current && t.current->visible() && t.sel == t.current;
  t.selImage = t.patient ? t.patient->GetSelectedImage() : nullptr;
  t.imageReady = t.patientShown && t.selImage && t.selImage->HasValidData();
  t.volumeTools = t.object && t.selKind == TObjectKind::Volume && t.view3D;
  t.pageTool = in.currentTool == 10;
  if (t.selection && t.sel->visible()) {
    t.undoText = in.lastMovement;
    t.redoText = in.lastMovementRedo;
  }
  if (t.selection) t.objectUndoText = t.sel->GetObjectUndoCaption();
  return t;
}

// The flags being computed, addressed by action name.
class TFlagBuffer {
public:
  explicit TFlagBuffer(const std::vector<TActionFlags>& snapshot) : flags(snapshot)
  {
    flags.resize(ActionCatalogue().size());
  }
  TActionFlags& operator[](std::string_view name) { return flags[Position(name)]; }
  void Enable(std::string_view name, bool value) { (*this)[name].Enabled = value; }
  void Check(std::string_view name, bool value) { (*this)[name].Checked = value; }
  // Checks one member of a radio group and unchecks the others, as the action group does.
  void CheckInGroup(std::string_view name)
  {
    const int32_t group = ActionCatalogue()[Position(name)].groupIndex;
    for (size_t i = 0; group != 0 && i < flags.size(); ++i)
      if (ActionCatalogue()[i].groupIndex == group) flags[i].Checked = false;
    Check(name, true);
  }
  std::vector<TActionFlags> Take() { return std::move(flags); }

private:
  static size_t Position(std::string_view name)
  {
    const int32_t index = ActionIndex(name);
    if (index < 0) throw std::logic_error("unknown action " + std::string(name));
    return static_cast<size_t>(index);
  }
  std::vector<TActionFlags> flags;
};

void SettingsChecks(TFlagBuffer& b, const TActionInputs& in)
{
  b.Check("ActionMoveOriginal", MoveOriginalAreas);
  b.Check("ActionMoveCurrent", !MoveOriginalAreas);
  b.Check("ActionMovementCompile", CompileMovements);
  b.Check("ActionSnapMovements", ViewSettings.snapMovements);
  b.Check("ActionToggleGrid", ViewSettings.viewGrid);
  b.Check("ActionShowPageTracing", ViewSettings.viewPage[0]);
  b.Check("ActionShowPageText", ViewSettings.viewPage[1]);
  b.Check("ActionShowPageExt", ViewSettings.viewPage[2]);
  b.Check("ActionShow3DPrinter", in.show3DPrinterBox);
  b.Check("ActionDatasetLockMove", in.datasetLockedMoveSelected);
  b.Check("ActionObjTransformIntegrate", in.objTransformIntegrate);
  b.Check("ActionPivotAutoObject", in.pivotAutoObject);
  b.Check("ActionObjPivotSizeScale", in.pivotSizeScale);
  b.Check("Action3DaxesIntegrated", AxesIntegrated);
  b.Check("ActionAxisPlaneX", View3DSettings.axisPlanes[0]);
  b.Check("ActionAxisPlaneY", View3DSettings.axisPlanes[1]);
  b.Check("ActionAxisPlaneZ", View3DSettings.axisPlanes[2]);
  const int32_t grids = ViewSettings.axisGrid;
  b.Check("ActionGridScreen", grids & 1);
  b.Check("ActionGridXY", grids & 2);
  b.Check("ActionGridXZ", grids & 4);
  b.Check("ActionGridYZ", grids & 8);
  b.Enable("ActionTwainSource", true);
  b.Enable("ActionPCAViewer", true);
}

template <size_t N>
void CheckOneOf(TFlagBuffer& b, const std::string_view (&names)[N], int32_t value, bool when = true)
{
  for (size_t i = 0; i < N; ++i) b.Check(names[i], when && value == static_cast<int32_t>(i));
}

void RadioGroups(TFlagBuffer& b, const TActionInputs& in, const TTerms& t)
{
  CheckOneOf(b, {"ActionEdgeNone", "ActionEdgeOrient", "ActionEdgeAuto"},
             GeneralSettings.autoEdgeLock);
  const std::string_view morph[] = {"ActionMorphQuality0", "ActionMorphQuality1",
                                    "ActionMorphQuality2"};
  CheckOneOf(b, morph, MorphQuality);
  for (std::string_view name : morph) b.Enable(name, WarpFunction != 3);
  CheckOneOf(b, {"ActionAnalModeCurrent", "ActionAnalModeCompare", "ActionAnalModeAll"},
             GeneralSettings.analysisMode);
  CheckOneOf(b, {"ActionObjTransformObj", "ActionObjTransformPivot", "ActionObjTransformObjPiv"},
             in.objTransformMode);
  CheckOneOf(
      b,
      {"ActionObjPivotSize0", "ActionObjPivotSize1", "ActionObjPivotSize2", "ActionObjPivotSize3"},
      in.pivotSize);
  CheckOneOf(b, {"ActionObjShowPivotBoth", "ActionObjShowPivotOnly", "ActionObjShowPivotBox"},
             in.pivotDisplay);
  CheckOneOf(b, {"Action3DAxesStyleTri", "Action3DAxesStyleCross"}, AxesStyle);
  CheckOneOf(b, {"ActionMovePageTracing", "ActionMovePageText", "ActionMovePageExt"},
             in.pageAreaToMove, t.pageTool);
}

void PageAndSlots(TFlagBuffer& b, const TTerms& t)
{
  for (std::string_view name :
       {"ActionZoom", "ActionAngle", "ActionSaveVector", "ActionCopyPicture", "ActionFitAll"})
    b.Enable(name, !t.view3D);
  b.Enable("Action3DTarget", t.view3D);
  b.Enable("ActionExportPDF3D", t.view3D);
  for (std::string_view name : {"ActionNewPatient", "ActionOpenPatient", "ActionNewType",
                                "ActionOpenType", "ActionMean", "ActionAcquire", "ActionImageOpen",
                                "ActionMeshOpen", "ActionVolumeOpen", "ActionVolumeOpenDICOMFolder",
                                "ActionCloudOpen"})
    b.Enable(name, t.freeSlot);
  b.Enable("ActionCloseAll", t.anyPatient);
}

void CurrentPatientRules(TFlagBuffer& b, const TActionInputs& in, const TTerms& t)
{
  const bool p = t.patient != nullptr;
  for (std::string_view name :
       {"ActionSoftBodyOpen", "ActionSaveInto", "ActionSave", "ActionProperties",
        "ActionPatientInView", "ActionClose", "ActionMeshCreateFrom", "ActionMeshCreateFromCur",
        "ActionMeshCreateMergeMeshes", "ActionPtCloudCreateFrom", "ActionSliceCreate",
        "ActionSliceCreateCur", "ActionExcelConnect", "ActionWordConnect",
        "ActionDatasetsAllRecalcPoints"})
    b.Enable(name, p);
  for (std::string_view name : {"ActionMeshCreateFromIm", "ActionImageCreateFrom",
                                "ActionImageCreateComposite", "ActionImageCreateVolSlice"})
    b.Enable(name, p);
  if (p) b.Check("ActionPatientInView", t.patient->Visible);
  b.Enable("ActionNew", p && !t.patient->isTemplate);
  b.Enable("ActionViewBestFit", p && !t.view3D);
  b.Enable("ActionPrint", p && in.printerAvailable);
  b.Enable("ActionQuickPrint", p && in.printerAvailable);
  b.Enable("ActionPPConnect", p && !t.view3D);
  b.Enable("ActionImagePaste", p && in.clipboardPicture);
  for (std::string_view name : {"ActionObjectFlipX", "ActionObjectFlipY", "ActionObjectFlipZ"})
    b.Enable(name, t.selectionShown);
}

void SelectedRecordRules(TFlagBuffer& b, const TTerms& t)
{
  const bool s = t.selection;
  for (std::string_view name :
       {"ActionObjectProperties", "ActionInView", "ActionFlickerToggle", "ActionCheckerToggle",
        "ActionObjectPin", "ActionAlignAxisX", "ActionAlignAxisY", "ActionAlignAxisZ",
        "ActionAlignZtoZX", "ActionAlignZtoZY", "ActionAlignXtoXZ", "ActionAlignXtoXY",
        "ActionAlignYtoYZ", "ActionAlignYtoYX", "ActionObjectScaleToRuler", "ActionMoveReset"})
    b.Enable(name, s);
  b.Enable("ActionObjectClose", s && !t.selIsTemplate);
  b.Enable("ActionObjectReload", s && !t.sel->fileName.empty());
  if (s) b.Check("ActionInView", t.sel->visible());
  b.Enable("Action3DTargetObject", s && t.view3D);
  b.Check("ActionObjectPin", s && t.sel->pinned);
  const TObjectKind k = t.selKind;
  b.Enable("ActionImageBoxCount",
           t.object &&
               (k == TObjectKind::Mesh || k == TObjectKind::PointCloud || k == TObjectKind::Image));
  b.Enable("ActionObjectDuplicate",
           t.selIsDataset || (t.object && (k == TObjectKind::Mesh || k == TObjectKind::Image ||
                                           k == TObjectKind::Slice)));
  b.Enable("ActionUndoLast", !t.undoText.empty());
  b.Enable("ActionRedoLast", !t.redoText.empty());
  b.Enable("ActionObjectUndo", !t.objectUndoText.empty());
}

void DatasetRules(TFlagBuffer& b, const TOpenPatients& state, const TTerms& t)
{
  for (std::string_view name :
       {"ActionTypeBrowser", "ActionSaveResults", "ActionCopyResults", "ActionDigCoords",
        "ActionDatasetRecalcPoints", "ActionDigCoordsRandomOnObj", "ActionDigCoordsRepulsionOnObj",
        "ActionDigCoordsRelocateOnObj", "ActionDatasetSymmetryRelabel"})
    b.Enable(name, t.dataset);
  for (std::string_view name : {"ActionSelectArea", "ActionSelectAll", "ActionSelectInverse",
                                "ActionOrientate", "ActionOrientateSelect", "ActionFitDatasetMesh"})
    b.Enable(name, t.datasetFocused);
  b.Enable("ActionObjectResize", t.datasetFocused || t.object);
  b.Enable("ActionShapeFromNum", t.tracingIdle);
  b.Enable("ActionSortShape", t.tracingIdle);
  b.Enable("ActionSetRef", t.tracingIdle);
  b.Check("ActionSetRef", t.tracingIdle && state.ReferenceDataset == t.current);
  const bool shownIdle = t.tracingIdle && t.current->visible();
  b.Enable("ActionGetFromType", shownIdle);
  b.Enable("ActionGetFromTypeTPS", shownIdle);
  b.Enable("ActionSuperimpose", shownIdle);
  b.Enable("ActionGetCoords", shownIdle && state.theReference() != nullptr);
  b.Enable("ActionRedigitize", shownIdle && !t.current->Aligning);
}

void TemplateEditorRules(TFlagBuffer& b, const TActionInputs& in, const TTerms& t)
{
  struct TEditorAction {
    std::string_view name;
    TElementType kind;
    bool lockedWhileAligning;
  };
  static constexpr TEditorAction editors[] = {{"ActionDigPoints", xrDigPoint, true},
                                              {"ActionSnakes", xrDigSnake, true},
                                              {"ActionDerPoints", xrDerPoint, true},
                                              {"ActionAreas", xrArea, false},
                                              {"ActionDrawing", xrDrawing, false},
                                              {"ActionVariables", xrVariable, true},
                                              {"ActionAnalyses", xrAnalysis, false},
                                              {"ActionSupImps", xrSupImp, false},
                                              {"ActionOrientations", xrOrient, false},
                                              {"ActionProtocols", xrProtocol, false},
                                              {"ActionVTORel", xrHardSoft, false},
                                              {"ActionViews", xrView, false},
                                              {"ActionPCAs", xrPCA, false},
                                              {"ActionSlidingGroups", xrSlidingGroup, false}};
  const TXRayType* type = t.currentTemplate;
  for (const TEditorAction& e : editors) {
    b.Enable(e.name, type && !(e.lockedWhileAligning && type->Aligning));
    if (type) b.Check(e.name, type->Editor(e.kind) != nullptr);
  }
  b.Enable("ActionFlipTemplate", type != nullptr);
  b.Enable("ActionTemplatePaste", type && in.copiedElementTemplate);
}

void ObjectRules(TFlagBuffer& b, const TOpenPatients& state, const TActionInputs& in,
                 const TTerms& t)
{
  const bool o = t.object;
  const TObjectKind k = t.selKind;
  const bool mesh = o && k == TObjectKind::Mesh, volume = o && k == TObjectKind::Volume;
  const bool cloud = o && k == TObjectKind::PointCloud, slice = o && k == TObjectKind::Slice;
  const bool image = o && k == TObjectKind::Image;
  b.Enable("ActionObjectSave", o && !slice);
  b.Enable("ActionObjectSetRef", mesh || cloud || image || volume || slice);
  b.Check("ActionObjectSetRef", o && state.ReferenceObject == t.sel);
  b.Enable("ActionImageT", o && (t.view3D || t.selImage));
  b.Enable("ActionLabelBrush", o && (t.selImage || (t.view3D && (mesh || volume))));
  b.Enable("ActionVolAreaSelect", t.view3D && (mesh || volume));
  b.Enable("ActionCutLine", t.view3D && mesh);
  for (std::string_view name :
       {"ActionMeshCreateFromSel", "ActionMeshCreateAll", "ActionMeshCreateSeparate"})
    b.Enable(name, mesh);
  for (std::string_view name :
       {"ActionMeshLoadTexture", "ActionMeshTexProperties", "ActionMeshTexTransparent"})
    b.Enable(name, mesh);
  b.Check("ActionMeshTexTransparent", mesh && in.selectedMeshTextureAlpha);
  if (t.view3D && mesh) b.Enable("ActionAreaTriVertToggle", true);
  if (volume) b.Enable("ActionAreaTriVertToggle", false);
  b.Enable("ActionSetInWarpingField", mesh || cloud);
  b.Check("ActionSetInWarpingField", (mesh || cloud) && t.sel->WarpingEnabled);
  b.Enable("ActionObjFreezeTransform", mesh || cloud || (o && k == TObjectKind::SoftBody));
  b.Enable("ActionEditSlicePath", slice);
  for (std::string_view name :
       {"ActionSliceCreateSections", "ActionSliceClearSections", "ActionSliceCopySections"})
    b.Enable(name, slice);
  b["ActionVolSaveImageStack"].Visible = volume;
  b.Enable("ActionVolSaveImageStack", volume);
  b.Enable("ActionVolMIPColorize", volume);
  for (std::string_view name :
       {"ActionVolSegmentation", "ActionRGThreshold", "ActionRGThresholdGrad", "ActionRGStats",
        "ActionRGSurface", "ActionRGMaxGrad", "ActionVolAdaptiveThreshold"})
    b.Enable(name, t.volumeTools);
  for (std::string_view name :
       {"ActionVolDeleteLabels", "ActionVolShowLbls", "ActionVolMultiSelToggle"})
    b.Enable(name, t.volumeTools && in.selectedVolumeHasLabels);
  b.Enable("ActionVolSegLoad", t.volumeTools);
  for (std::string_view name : {"ActionVolAIsoDeleteLast", "ActionVolAIsoDeleteAll",
                                "ActionVolAIsoSetToPri", "ActionVolAIsoSetToSec"})
    b.Enable(name, volume);
  b.Enable("ActionVolSegSave", t.volumeTools && in.selectedVolumeHasLabels);
  b.Enable("ActionVolSegUndo", t.volumeTools && in.selectedVolumeLabelUndo);
}

void ImageRules(TFlagBuffer& b, const TOpenPatients& state, const TActionInputs& in,
                const TTerms& t)
{
  for (std::string_view name : ActionsOfCategory(ImageAdjustCategory)) b.Enable(name, t.imageReady);
  for (std::string_view name :
       {"ActionImageRotLeft", "ActionImageRotRight", "ActionImageRot180", "ActionImageFreeRotate",
        "ActionImageDownsample", "ActionImageCopyClipboard", "ActionImageFlipResampleX",
        "ActionImageFlipResampleY"})
    b.Enable(name, t.imageReady);
  const bool undoable =
      t.imageReady && (in.selectedImageUndoFlag == 1 || in.selectedImageUndoFlag == 2);
  b.Enable("ActionImageReset", undoable);
  b.Enable("ActionImageUndoRedo", undoable);
  b.Enable("ActionAlignTracing", t.imageReady && t.current && !t.current->Digitizing);
  const TRadChild* refImage =
      state.ReferenceObject && in.objectKind(*state.ReferenceObject) == TObjectKind::Image
          ? state.ReferenceObject
          : nullptr;
  const bool refIsDataset = dynamic_cast<const TXRay*>(state.ReferenceDataset) != nullptr;
  b.Enable("ActionImageMorph", t.patient && refImage && refIsDataset && t.current &&
                                   t.current != state.ReferenceDataset);
  b.Enable("ActionImageAlignImage", t.patient && t.selImage && refImage && refImage != t.selImage);
  b.Enable("ActionImageCrop", t.imageReady);
  b.Enable("ActionImageImageToSelection", t.imageReady && refImage);
}

// The actions that need a shown dataset, decided after the tables.
void DatasetToolRules(TFlagBuffer& b, const TActionInputs& in, const TTerms& t)
{
  b.Enable("ActionChooser", t.datasetFocused);
  b.Enable("ActionTranslate", t.datasetFocused);
  b.Enable("ActionRotate", t.datasetFocused);
  b.Enable("ActionMagn", t.datasetFocused && !t.view3D);
  const bool tracing = t.dataset && t.patientShown && t.current->visible() &&
                       (t.current->Digitizing || t.current->Aligning);
  b.Enable("ActionDig", in.meshAlignWindowVisible || tracing);
}

std::string_view ToolAction(int32_t tool)
{
  for (const TActionEntry& entry : ActionCatalogue())
    if (entry.groupIndex == ToolGroupIndex && entry.tag == tool && entry.name != "ActionImageT")
      return entry.name;
  return {};
}

// The tool to fall back to when the current tool's action is disabled; -1 for none.
int32_t FallbackTool(TFlagBuffer& b, int32_t tool)
{
  constexpr int32_t none = 0, orbit = 11, zoom = 2;
  const std::string_view name = ToolAction(tool);
  const bool checkable = !name.empty() && tool != none && tool != 5 && tool != 6 && tool != 10;
  const bool orbitEnabled = b["Action3DOrbit"].Enabled;
  int32_t next = -1;
  if (checkable && !b[name].Enabled) {
    if (tool == zoom)
      next = orbit;
    else if (tool >= 12)
      next = orbitEnabled ? orbit : none;
    else
      next = none;
  }
  const int32_t current = next >= 0 ? next : tool;
  if (current == none && orbitEnabled) next = orbit;
  return next;
}

std::string UndoCaption(const std::string& text, const char* empty)
{
  return text.empty() ? empty : "Undo: " + text;
}

std::vector<TActionText> ActionTexts(const TActionInputs& in, const TTerms& t)
{
  std::vector<TActionText> texts;
  auto add = [&](std::string_view name, std::string caption,
                 std::optional<std::string> hint = std::nullopt,
                 std::optional<int32_t> image = std::nullopt) {
    texts.push_back({ActionIndex(name), std::move(caption), std::move(hint), image});
  };
  const int32_t flag = t.imageReady ? in.selectedImageUndoFlag : 0;
  if (flag == 1)
    add("ActionImageUndoRedo", "&Undo Image", std::nullopt, 102);
  else if (flag == 2)
    add("ActionImageUndoRedo", "&Redo Image", std::nullopt, 103);
  else
    add("ActionImageUndoRedo", "&Cannot Undo/Redo");

  add("ActionUndoLast", UndoCaption(t.undoText, "Cannot Undo"));
  add("ActionRedoLast", t.redoText.empty() ? "Cannot Repeat" : "Redo: " + t.redoText);
  const std::string objectUndo = UndoCaption(t.objectUndoText, "Cannot Undo");
  add("ActionObjectUndo", objectUndo, objectUndo + "|" + objectUndo);

  if (t.patient && t.patient->isTemplate) {
    add("ActionSaveInto", "Save...", "Save Template...|Save the template to a specified file");
    add("ActionSave", "Pack and Save",
        "Save Template and Objects|Save the template. Also save any linked objects to a "
        "folder.");
  } else {
    add("ActionSaveInto", "Save...",
        "Save Patient...|Save the patient to a specified file. Objects can be saved separately");
    add("ActionSave", "Pack and Save",
        "Save Patient and Objects|Save the current patient. Also save any linked objects to a "
        "folder.");
  }
  return texts;
}

}  // namespace

TObjectKind ImageOrOtherKind(const TRadChild& aRecord)
{
  return aRecord.IsImageRecord() ? TObjectKind::Image : TObjectKind::Other;
}

TActionUpdate TActionRules::Update(const std::vector<TActionFlags>& snapshot,
                                   const TOpenPatients& state, const TActionInputs& inputs)
{
  const TTerms t = EvaluateTerms(state, inputs);
  TFlagBuffer b(snapshot);
  SettingsChecks(b, inputs);
  RadioGroups(b, inputs, t);
  PageAndSlots(b, t);
  CurrentPatientRules(b, inputs, t);
  SelectedRecordRules(b, t);
  DatasetRules(b, state, t);
  TemplateEditorRules(b, inputs, t);
  ObjectRules(b, state, inputs, t);
  ImageRules(b, state, inputs, t);
  DatasetToolRules(b, inputs, t);

  TActionUpdate update;
  update.zoomBoxEnabled = !t.view3D;
  update.hideSegmentationWindow = !b["ActionVolSegmentation"].Enabled;
  static constexpr int32_t edgeLockImages[] = {64, 63, 37};
  const int32_t edgeLock = GeneralSettings.autoEdgeLock;
  update.edgeLockImageIndex = edgeLock >= 0 && edgeLock <= 2 ? edgeLockImages[edgeLock] : 64;
  update.windowsMenu = DatasetMenuEntries(state);
  update.runMenu = ScriptMenuEntries(inputs.scriptTabCaptions);
  update.panel = FillDatasetPanel(t.current, inputs.selectedSuperimposition);

  int32_t tool = inputs.currentTool;
  if (const std::string_view name = ToolAction(tool); !name.empty() && tool != 0 && tool != 10)
    b.CheckInGroup(name);
  update.fallbackTool = FallbackTool(b, tool);
  if (update.fallbackTool >= 0) {
    tool = update.fallbackTool;
    b.CheckInGroup(ToolAction(tool));
  }
  update.adaptiveThresholdActive = tool == 21 && b["ActionVolAdaptiveThreshold"].Enabled;

  update.states = b.Take();
  update.changed.resize(update.states.size());
  for (size_t i = 0; i < update.states.size(); ++i) {
    const TActionFlags before = i < snapshot.size() ? snapshot[i] : TActionFlags{};
    const TActionFlags& after = update.states[i];
    update.changed[i] = (before.Visible != after.Visible ? VisibleChanged : 0) |
                        (before.Enabled != after.Enabled ? EnabledChanged : 0) |
                        (before.Checked != after.Checked ? CheckedChanged : 0);
  }

  update.texts = ActionTexts(inputs, t);
  for (TActionText& text : update.texts)
    for (const TActionText& last : lastTexts)
      if (last.action == text.action)
        text.changed = last.caption != text.caption || last.hint != text.hint ||
                       (text.imageIndex && last.imageIndex != text.imageIndex);
  lastTexts = update.texts;
  return update;
}
