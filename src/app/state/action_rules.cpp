/*
 * Works out the state of the window's actions: which are enabled, checked or visible, their
 * changing captions, the menus and the tool to fall back to. TActionRules::Update first reduces
 * the open patients and inputs to a set of terms, then passes a copy of the caller's flags through
 * the rule functions, which write to it in turn. A flag that no rule writes keeps its snapshot
 * value. The tool choice reads the finished flags, so it runs after the rules. Flags are compared
 * with the snapshot to report changes, texts with those of the previous call, kept in lastTexts.
 */
#include "app/state/action_rules.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/settings/settings_values.h"
#include "app/state/action_catalogue.h"
#include "app/state/action_menus.h"
#include "app/state/open_patients.h"
#include "app/state/template_editor_actions.h"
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
  // The selected record of the current patient, whatever its kind; null without a patient or
  // selection.
  TRadChild* sel = nullptr;
  bool selection = false;
  bool selectionShown = false;
  // A selected record that is not a tracing record; selKind has meaning only while this is true
  // and is Other otherwise.
  bool object = false;
  TObjectKind selKind = TObjectKind::Other;
  bool selIsDataset = false;
  bool selIsTemplate = false;
  // Set only together with patient, so a rule that has tested current need not test patient.
  TRadiograph* current = nullptr;
  const TXRayType* currentTemplate = nullptr;
  bool dataset = false;
  bool tracingIdle = false;
  // The current dataset is also the selected record, and both it and the current patient are
  // visible.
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
  // The kind is asked for only when an object is selected; a selected tracing record does not
  // reach the callback here.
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
  // Movement texts belong to a shown record: a hidden selection leaves both empty, while the
  // object's undo caption below is still read.
  if (t.selection && t.sel->visible()) {
    t.undoText = in.lastMovement;
    t.redoText = in.lastMovementRedo;
  }
  if (t.selection) t.objectUndoText = t.sel->GetObjectUndoCaption();
  // "Undo" (Ctrl+Z, the tool bar) takes the shown record's latest edit: a movement or,
  // when it is newer, the object's own snapshot.
  if (t.selection && t.sel->visible() && ObjectUndoIsLatest(*t.sel)) t.undoText = t.objectUndoText;
  return t;
}

// The flags being computed, addressed by action.
class TFlagBuffer {
public:
  explicit TFlagBuffer(const std::vector<TActionFlags>& snapshot) : flags(snapshot)
  {
    // A shorter snapshot is filled up with default flags and a longer one cut, so the index of
    // each catalogued action is valid in operator[].
    flags.resize(ActionCatalogue().size());
  }
  TActionFlags& operator[](ActionId id) { return flags[ActionPosition(id)]; }
  void Enable(ActionId id, bool value) { (*this)[id].Enabled = value; }
  void Check(ActionId id, bool value) { (*this)[id].Checked = value; }
  // Checks one member of a radio group and unchecks the others, as the action group does.
  void CheckInGroup(ActionId id)
  {
    const int32_t group = ActionEntry(id).groupIndex;
    // Group 0 means no group; without the test, checking an ungrouped action would uncheck every
    // other ungrouped one.
    for (size_t i = 0; group != 0 && i < flags.size(); ++i)
      if (ActionCatalogue()[i].groupIndex == group) flags[i].Checked = false;
    Check(id, true);
  }
  // Moves the flags out, so the buffer must not be read or written afterwards.
  std::vector<TActionFlags> Take() { return std::move(flags); }

private:
  std::vector<TActionFlags> flags;
};

void SettingsChecks(TFlagBuffer& b, const TActionInputs& in)
{
  b.Check(ActionId::ActionMoveOriginal, MoveOriginalAreas);
  b.Check(ActionId::ActionMoveCurrent, !MoveOriginalAreas);
  b.Check(ActionId::ActionMovementCompile, CompileMovements);
  b.Check(ActionId::ActionSnapMovements, ViewSettings.snapMovements);
  b.Check(ActionId::ActionToggleGrid, ViewSettings.viewGrid);
  b.Check(ActionId::ActionShowPageTracing, ViewSettings.viewPage[0]);
  b.Check(ActionId::ActionShowPageText, ViewSettings.viewPage[1]);
  b.Check(ActionId::ActionShowPageExt, ViewSettings.viewPage[2]);
  b.Check(ActionId::ActionShow3DPrinter, in.show3DPrinterBox);
  b.Check(ActionId::ActionDatasetLockMove, in.datasetLockedMoveSelected);
  b.Check(ActionId::ActionObjTransformIntegrate, in.objTransformIntegrate);
  b.Check(ActionId::ActionPivotAutoObject, in.pivotAutoObject);
  b.Check(ActionId::ActionObjPivotSizeScale, in.pivotSizeScale);
  b.Check(ActionId::Action3DaxesIntegrated, AxesIntegrated);
  b.Check(ActionId::ActionAxisPlaneX, View3DSettings.axisPlanes[0]);
  b.Check(ActionId::ActionAxisPlaneY, View3DSettings.axisPlanes[1]);
  b.Check(ActionId::ActionAxisPlaneZ, View3DSettings.axisPlanes[2]);
  // One bit for each grid: a value of 5 (1 + 4) checks ActionGridScreen and ActionGridXZ.
  const int32_t grids = ViewSettings.axisGrid;
  b.Check(ActionId::ActionGridScreen, grids & 1);
  b.Check(ActionId::ActionGridXY, grids & 2);
  b.Check(ActionId::ActionGridXZ, grids & 4);
  b.Check(ActionId::ActionGridYZ, grids & 8);
  b.Enable(ActionId::ActionTwainSource, true);
  b.Enable(ActionId::ActionPCAViewer, true);
  b.Enable(ActionId::ActionProcrustes, true);
  b.Enable(ActionId::ActionPermutations, true);
  b.Enable(ActionId::ActionWarpTPS, true);
  b.Enable(ActionId::ActionTPSOptions, true);
  b.Enable(ActionId::ActionSetSlide, true);
  for (int32_t mode = 0; mode < 5; ++mode)
    b.Enable(ActionAfter(ActionId::MenuChooser3DSlide0, mode), true);
}

// Treats names as the choices 0 to N - 1 and checks the one at position value. With analysisMode
// 1, ActionAnalModeCompare is checked and the two others are unchecked. A value outside the range,
// or a false when, unchecks them all. The order of the names in a call is therefore part of the
// rule. N is deduced from the list, so a choice is added at the end by adding its name.
template <size_t N>
void CheckOneOf(TFlagBuffer& b, const ActionId (&names)[N], int32_t value, bool when = true)
{
  for (size_t i = 0; i < N; ++i) b.Check(names[i], when && value == static_cast<int32_t>(i));
}

void RadioGroups(TFlagBuffer& b, const TActionInputs& in, const TTerms& t)
{
  CheckOneOf(b, {ActionId::ActionEdgeNone, ActionId::ActionEdgeOrient, ActionId::ActionEdgeAuto},
             GeneralSettings.autoEdgeLock);
  const ActionId morph[] = {ActionId::ActionMorphQuality0, ActionId::ActionMorphQuality1,
                            ActionId::ActionMorphQuality2};
  CheckOneOf(b, morph, MorphQuality);
  // The three qualities are disabled together while WarpFunction is 3; the checked one stays
  // marked.
  for (ActionId name : morph) b.Enable(name, WarpFunction != 3);
  CheckOneOf(b,
             {ActionId::ActionAnalModeCurrent, ActionId::ActionAnalModeCompare,
              ActionId::ActionAnalModeAll},
             GeneralSettings.analysisMode);
  CheckOneOf(b,
             {ActionId::ActionObjTransformObj, ActionId::ActionObjTransformPivot,
              ActionId::ActionObjTransformObjPiv},
             in.objTransformMode);
  CheckOneOf(b,
             {ActionId::ActionObjPivotSize0, ActionId::ActionObjPivotSize1,
              ActionId::ActionObjPivotSize2, ActionId::ActionObjPivotSize3},
             in.pivotSize);
  CheckOneOf(b,
             {ActionId::ActionObjShowPivotBoth, ActionId::ActionObjShowPivotOnly,
              ActionId::ActionObjShowPivotBox},
             in.pivotDisplay);
  CheckOneOf(b, {ActionId::Action3DAxesStyleTri, ActionId::Action3DAxesStyleCross}, AxesStyle);
  CheckOneOf(
      b,
      {ActionId::ActionMovePageTracing, ActionId::ActionMovePageText, ActionId::ActionMovePageExt},
      in.pageAreaToMove, t.pageTool);
}

void PageAndSlots(TFlagBuffer& b, const TTerms& t)
{
  for (ActionId name : {ActionId::ActionZoom, ActionId::ActionAngle, ActionId::ActionSaveVector,
                        ActionId::ActionCopyPicture, ActionId::ActionFitAll})
    b.Enable(name, !t.view3D);
  b.Enable(ActionId::Action3DTarget, t.view3D);
  b.Enable(ActionId::ActionCopyBitmap3D, t.view3D);
  b.Enable(ActionId::ActionExportPDF3D, t.view3D);
  for (ActionId name :
       {ActionId::ActionNewPatient, ActionId::ActionOpenPatient, ActionId::ActionNewType,
        ActionId::ActionOpenType, ActionId::ActionMean, ActionId::ActionAcquire,
        ActionId::ActionImageOpen, ActionId::ActionMeshOpen, ActionId::ActionVolumeOpen,
        ActionId::ActionVolumeOpenDICOMFolder, ActionId::ActionCloudOpen})
    b.Enable(name, t.freeSlot);
  b.Enable(ActionId::ActionCloseAll, t.anyPatient);
}

void CurrentPatientRules(TFlagBuffer& b, const TActionInputs& in, const TTerms& t)
{
  const bool p = t.patient != nullptr;
  for (ActionId name :
       {ActionId::ActionSoftBodyOpen, ActionId::ActionSaveInto, ActionId::ActionSave,
        ActionId::ActionProperties, ActionId::ActionPatientInView, ActionId::ActionClose,
        ActionId::ActionMeshCreateFrom, ActionId::ActionMeshCreateFromCur,
        ActionId::ActionMeshCreateMergeMeshes, ActionId::ActionPtCloudCreateFrom,
        ActionId::ActionSliceCreate, ActionId::ActionSliceCreateCur, ActionId::ActionExcelConnect,
        ActionId::ActionWordConnect, ActionId::ActionDatasetsAllRecalcPoints,
        ActionId::ActionLockAllChildren})
    b.Enable(name, p);
  for (ActionId name : {ActionId::ActionMeshCreateFromIm, ActionId::ActionImageCreateFrom,
                        ActionId::ActionImageCreateComposite, ActionId::ActionImageCreateVolSlice})
    b.Enable(name, p);
  // Without a patient there is nothing to read, and the check stays as the snapshot had it.
  if (p) b.Check(ActionId::ActionPatientInView, t.patient->Visible);
  b.Enable(ActionId::ActionSoftBdCreate, p);
  b.Enable(ActionId::ActionSoftBodyRun, p && !in.softBodyRunning);
  // Depends on the run alone, so a soft-body run can be stopped even when no patient is current.
  b.Enable(ActionId::ActionSoftBodyStop, in.softBodyRunning);
  b.Enable(ActionId::ActionNew, p && !t.patient->isTemplate);
  b.Enable(ActionId::ActionViewBestFit, p && !t.view3D);
  b.Enable(ActionId::ActionPrint, p && in.printerAvailable);
  b.Enable(ActionId::ActionQuickPrint, p && in.printerAvailable);
  b.Enable(ActionId::ActionPPConnect, p && !t.view3D);
  b.Enable(ActionId::ActionImagePaste, p && in.clipboardPicture);
  for (ActionId name :
       {ActionId::ActionObjectFlipX, ActionId::ActionObjectFlipY, ActionId::ActionObjectFlipZ})
    b.Enable(name, t.selectionShown);
}

void SelectedRecordRules(TFlagBuffer& b, const TTerms& t)
{
  const bool s = t.selection;
  for (ActionId name :
       {ActionId::ActionObjectProperties, ActionId::ActionInView, ActionId::ActionFlickerToggle,
        ActionId::ActionCheckerToggle, ActionId::ActionObjectPin, ActionId::ActionAlignAxisX,
        ActionId::ActionAlignAxisY, ActionId::ActionAlignAxisZ, ActionId::ActionAlignZtoZX,
        ActionId::ActionAlignZtoZY, ActionId::ActionAlignXtoXZ, ActionId::ActionAlignXtoXY,
        ActionId::ActionAlignYtoYZ, ActionId::ActionAlignYtoYX, ActionId::ActionObjectScaleToRuler,
        ActionId::ActionMoveReset})
    b.Enable(name, s);
  b.Enable(ActionId::ActionObjectClose, s && !t.selIsTemplate);
  b.Enable(ActionId::ActionObjectReload, s && !t.sel->fileName.empty());
  if (s) b.Check(ActionId::ActionInView, t.sel->visible());
  b.Enable(ActionId::Action3DTargetObject, s && t.view3D);
  b.Check(ActionId::ActionObjectPin, s && t.sel->pinned);
  const TObjectKind k = t.selKind;
  b.Enable(ActionId::ActionImageBoxCount,
           t.object &&
               (k == TObjectKind::Mesh || k == TObjectKind::PointCloud || k == TObjectKind::Image));
  // A dataset qualifies by its type, an object by its kind; point clouds, volumes and soft bodies
  // do not qualify.
  b.Enable(ActionId::ActionObjectDuplicate,
           t.selIsDataset || (t.object && (k == TObjectKind::Mesh || k == TObjectKind::Image ||
                                           k == TObjectKind::Slice)));
  // The enabled state follows the same texts that ActionTexts turns into captions, so an action
  // reading "Cannot Undo" is also disabled. ActionObjectUndo looks at the object's own caption and
  // stays available for a hidden record; ActionUndoLast does not.
  b.Enable(ActionId::ActionUndoLast, !t.undoText.empty());
  b.Enable(ActionId::ActionRedoLast, !t.redoText.empty());
  b.Enable(ActionId::ActionObjectUndo, !t.objectUndoText.empty());
}

void DatasetRules(TFlagBuffer& b, const TOpenPatients& state, const TTerms& t)
{
  // A template counts as a dataset here, since t.dataset asks only for a current record.
  for (ActionId name :
       {ActionId::ActionTypeBrowser, ActionId::ActionSaveResults, ActionId::ActionCopyResults,
        ActionId::ActionDigCoords, ActionId::ActionDatasetRecalcPoints,
        ActionId::ActionDigCoordsRandomOnObj, ActionId::ActionDigCoordsRepulsionOnObj,
        ActionId::ActionDigCoordsRelocateOnObj, ActionId::ActionDatasetSymmetryRelabel})
    b.Enable(name, t.dataset);
  for (ActionId name :
       {ActionId::ActionSelectArea, ActionId::ActionSelectAll, ActionId::ActionSelectInverse,
        ActionId::ActionOrientate, ActionId::ActionOrientateSelect, ActionId::ActionFitDatasetMesh})
    b.Enable(name, t.datasetFocused);
  b.Enable(ActionId::ActionObjectResize, t.datasetFocused || t.object);
  b.Enable(ActionId::ActionShapeFromNum, t.tracingIdle);
  b.Enable(ActionId::ActionSortShape, t.tracingIdle);
  b.Enable(ActionId::ActionSetRef, t.tracingIdle);
  b.Check(ActionId::ActionSetRef, t.tracingIdle && state.ReferenceDataset == t.current);
  // Looks at the dataset's own visibility, neither at the patient's nor at the selection.
  const bool shownIdle = t.tracingIdle && t.current->visible();
  b.Enable(ActionId::ActionGetFromType, shownIdle);
  b.Enable(ActionId::ActionGetFromTypeTPS, shownIdle);
  b.Enable(ActionId::ActionSuperimpose, shownIdle);
  b.Enable(ActionId::ActionGetCoords, shownIdle && state.theReference() != nullptr);
  b.Enable(ActionId::ActionRedigitize, shownIdle && !t.current->Aligning);
}

void TemplateEditorRules(TFlagBuffer& b, const TActionInputs& in, const TTerms& t)
{
  const TXRayType* type = t.currentTemplate;
  // The table drives the rules: a row with digitizes set is disabled while the template is
  // aligning, the others need a template and nothing more. An action is checked while the template
  // returns an editor of its kind; with no template the checks keep the snapshot's value.
  for (const TTemplateEditorAction& e : TemplateEditorActions()) {
    b.Enable(e.action, type && !(e.digitizes && type->Aligning));
    if (type) b.Check(e.action, type->Editor(e.kind) != nullptr);
  }
  b.Enable(ActionId::ActionFlipTemplate, type != nullptr);
  b.Enable(ActionId::ActionTemplatePaste, type && in.copiedElementTemplate);
}

void ObjectRules(TFlagBuffer& b, const TOpenPatients& state, const TActionInputs& in,
                 const TTerms& t)
{
  const bool o = t.object;
  const TObjectKind k = t.selKind;
  const bool mesh = o && k == TObjectKind::Mesh, volume = o && k == TObjectKind::Volume;
  const bool cloud = o && k == TObjectKind::PointCloud, slice = o && k == TObjectKind::Slice;
  const bool image = o && k == TObjectKind::Image;
  b.Enable(ActionId::ActionObjectSave, o && !slice);
  b.Enable(ActionId::ActionObjectSetRef, mesh || cloud || image || volume || slice);
  b.Check(ActionId::ActionObjectSetRef, o && state.ReferenceObject == t.sel);
  b.Enable(ActionId::ActionImageT, o && (t.view3D || t.selImage));
  // Enabled for a selected image in either view, but for meshes and volumes in the 3D view alone.
  b.Enable(ActionId::ActionLabelBrush, o && (t.selImage || (t.view3D && (mesh || volume))));
  b.Enable(ActionId::ActionVolAreaSelect, t.view3D && (mesh || volume));
  b.Enable(ActionId::ActionCutLine, t.view3D && mesh);
  for (ActionId name : {ActionId::ActionMeshCreateFromSel, ActionId::ActionMeshCreateAll,
                        ActionId::ActionMeshCreateSeparate})
    b.Enable(name, mesh);
  for (ActionId name : {ActionId::ActionMeshLoadTexture, ActionId::ActionMeshTexProperties,
                        ActionId::ActionMeshTexTransparent})
    b.Enable(name, mesh);
  b.Check(ActionId::ActionMeshTexTransparent, mesh && in.selectedMeshTextureAlpha);
  b.Enable(ActionId::ActionMeshExtractTexture, mesh && in.selectedMeshHasTexture);
  // Three outcomes: a mesh in the 3D view enables the action, a volume disables it, and for
  // anything else the snapshot's value stands. Turning the two tests into one Enable call would
  // lose the third case.
  if (t.view3D && mesh) b.Enable(ActionId::ActionAreaTriVertToggle, true);
  if (volume) b.Enable(ActionId::ActionAreaTriVertToggle, false);
  b.Enable(ActionId::ActionSetInWarpingField, mesh || cloud);
  b.Check(ActionId::ActionSetInWarpingField, (mesh || cloud) && t.sel->WarpingEnabled);
  b.Enable(ActionId::ActionObjFreezeTransform, mesh || cloud || (o && k == TObjectKind::SoftBody));
  b.Enable(ActionId::ActionSoftBdReset, o && k == TObjectKind::SoftBody);
  b.Enable(ActionId::ActionEditSlicePath, slice);
  for (ActionId name : {ActionId::ActionSliceCreateSections, ActionId::ActionSliceClearSections,
                        ActionId::ActionSliceCopySections})
    b.Enable(name, slice);
  // The one action whose Visible flag is written by these rules; it is shown only for a volume.
  b[ActionId::ActionVolSaveImageStack].Visible = volume;
  b.Enable(ActionId::ActionVolSaveImageStack, volume);
  b.Enable(ActionId::ActionVolMIPColorize, volume);
  // volumeTools asks for the 3D view as well as a volume, unlike the plain volume test used for
  // some of the actions around it.
  for (ActionId name :
       {ActionId::ActionVolSegmentation, ActionId::ActionRGThreshold,
        ActionId::ActionRGThresholdGrad, ActionId::ActionRGStats, ActionId::ActionRGSurface,
        ActionId::ActionRGMaxGrad, ActionId::ActionVolAdaptiveThreshold})
    b.Enable(name, t.volumeTools);
  for (ActionId name : {ActionId::ActionVolDeleteLabels, ActionId::ActionVolShowLbls,
                        ActionId::ActionVolMultiSelToggle})
    b.Enable(name, t.volumeTools && in.selectedVolumeHasLabels);
  b.Enable(ActionId::ActionVolSegLoad, t.volumeTools);
  for (ActionId name : {ActionId::ActionVolAIsoDeleteLast, ActionId::ActionVolAIsoDeleteAll,
                        ActionId::ActionVolAIsoSetToPri, ActionId::ActionVolAIsoSetToSec})
    b.Enable(name, volume);
  b.Enable(ActionId::ActionVolSegSave, t.volumeTools && in.selectedVolumeHasLabels);
  b.Enable(ActionId::ActionVolSegUndo, t.volumeTools && in.selectedVolumeLabelUndo);
}

void ImageRules(TFlagBuffer& b, const TOpenPatients& state, const TActionInputs& in,
                const TTerms& t)
{
  // The list comes from the catalogue, so an action added to the category in actions.def falls
  // under this rule without a change here.
  for (ActionId name : ActionsOfCategory(ImageAdjustCategory)) b.Enable(name, t.imageReady);
  for (ActionId name : {ActionId::ActionImageRotLeft, ActionId::ActionImageRotRight,
                        ActionId::ActionImageRot180, ActionId::ActionImageFreeRotate,
                        ActionId::ActionImageDownsample, ActionId::ActionImageCopyClipboard,
                        ActionId::ActionImageFlipResampleX, ActionId::ActionImageFlipResampleY})
    b.Enable(name, t.imageReady);
  // Flag 1 stands for an undo and 2 for a redo, as in the captions of ActionTexts; any other value
  // disables both actions.
  const bool undoable =
      t.imageReady && (in.selectedImageUndoFlag == 1 || in.selectedImageUndoFlag == 2);
  b.Enable(ActionId::ActionImageReset, undoable);
  b.Enable(ActionId::ActionImageUndoRedo, undoable);
  b.Enable(ActionId::ActionAlignTracing, t.imageReady && t.current && !t.current->Digitizing);
  const TRadChild* refImage =
      state.ReferenceObject && in.objectKind(*state.ReferenceObject) == TObjectKind::Image
          ? state.ReferenceObject
          : nullptr;
  const bool refIsDataset = dynamic_cast<const TXRay*>(state.ReferenceDataset) != nullptr;
  // Morphing needs two sides: a reference image and a reference dataset on one, and a current
  // dataset other than that reference on the other.
  b.Enable(ActionId::ActionImageMorph, t.patient && refImage && refIsDataset && t.current &&
                                           t.current != state.ReferenceDataset);
  b.Enable(ActionId::ActionImageAlignImage,
           t.patient && t.selImage && refImage && refImage != t.selImage);
  b.Enable(ActionId::ActionImageCrop, t.imageReady);
  b.Enable(ActionId::ActionImagePolar, t.imageReady);
  b.Enable(ActionId::ActionImageImageToSelection, t.imageReady && refImage);
}

// The actions that need a shown dataset, decided after the tables.
void DatasetToolRules(TFlagBuffer& b, const TActionInputs& in, const TTerms& t)
{
  b.Enable(ActionId::ActionChooser, t.datasetFocused);
  b.Enable(ActionId::ActionTranslate, t.datasetFocused);
  b.Enable(ActionId::ActionRotate, t.datasetFocused);
  b.Enable(ActionId::ActionMagn, t.datasetFocused && !t.view3D);
  const bool tracing = t.dataset && t.patientShown && t.current->visible() &&
                       (t.current->Digitizing || t.current->Aligning);
  // A visible mesh alignment window enables digitizing without a dataset; otherwise a shown
  // dataset must be in the middle of digitizing or aligning.
  b.Enable(ActionId::ActionDig, in.meshAlignWindowVisible || tracing);
}

// Finds the action in the tool group whose tag is the tool number, taking the first in id order.
// ActionImageT is passed over even where its group and tag match, so it is never the answer. A
// tool number without an action gives nullopt, and the callers then check nothing.
std::optional<ActionId> ToolAction(int32_t tool)
{
  for (const TActionEntry& entry : ActionCatalogue())
    if (entry.groupIndex == ToolGroupIndex && entry.tag == tool &&
        entry.id != ActionId::ActionImageT)
      return entry.id;
  return std::nullopt;
}

// The tool to fall back to when the current tool's action is disabled; -1 for none.
int32_t FallbackTool(TFlagBuffer& b, int32_t tool)
{
  constexpr int32_t none = 0, orbit = 11, zoom = 2;
  const std::optional<ActionId> action = ToolAction(tool);
  // Tools 0, 5, 6 and 10 are never judged by their action, nor is a tool that has none.
  const bool checkable = action && tool != none && tool != 5 && tool != 6 && tool != 10;
  const bool orbitEnabled = b[ActionId::Action3DOrbit].Enabled;
  int32_t next = -1;
  if (checkable && !b[*action].Enabled) {
    // A disabled zoom goes to orbit directly; tools from 12 on go there if orbit is enabled and to
    // none if not; the rest go to none for now.
    if (tool == zoom)
      next = orbit;
    else if (tool >= 12)
      next = orbitEnabled ? orbit : none;
    else
      next = none;
  }
  const int32_t current = next >= 0 ? next : tool;
  // The none tool gives way to orbit whenever orbit is enabled, both as the current tool and as a
  // fallback just chosen. Were tool 3 disabled, next would be 0 and then 11 with orbit enabled, or
  // stay 0 without. Tool 0 becomes 11 in the first case and gives -1 in the second.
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
  auto add = [&](ActionId id, std::string caption, std::optional<std::string> hint = std::nullopt,
                 std::optional<int32_t> image = std::nullopt) {
    texts.push_back(
        {static_cast<int32_t>(ActionPosition(id)), std::move(caption), std::move(hint), image});
  };
  // Without a ready image the flag counts as 0, so the caption comes from the last branch whatever
  // the input says.
  const int32_t flag = t.imageReady ? in.selectedImageUndoFlag : 0;
  if (flag == 1)
    add(ActionId::ActionImageUndoRedo, "&Undo Image", std::nullopt, 102);
  else if (flag == 2)
    add(ActionId::ActionImageUndoRedo, "&Redo Image", std::nullopt, 103);
  else
    add(ActionId::ActionImageUndoRedo, "&Cannot Undo/Redo");

  add(ActionId::ActionUndoLast, UndoCaption(t.undoText, "Cannot Undo"));
  add(ActionId::ActionRedoLast, t.redoText.empty() ? "Cannot Repeat" : "Redo: " + t.redoText);
  const std::string objectUndo = UndoCaption(t.objectUndoText, "Cannot Undo");
  add(ActionId::ActionObjectUndo, objectUndo, objectUndo + "|" + objectUndo);

  // With no patient the else branch applies, so the patient wording is the default.
  if (t.patient && t.patient->isTemplate) {
    add(ActionId::ActionSaveInto, "Save...",
        "Save Template...|Save the template to a specified file");
    add(ActionId::ActionSave, "Pack and Save",
        "Save Template and Objects|Save the template. Also save any linked objects to a "
        "folder.");
  } else {
    add(ActionId::ActionSaveInto, "Save...",
        "Save Patient...|Save the patient to a specified file. Objects can be saved separately");
    add(ActionId::ActionSave, "Pack and Save",
        "Save Patient and Objects|Save the current patient. Also save any linked objects to a "
        "folder.");
  }
  return texts;
}

}  // namespace

// Tells images from everything else. Used as inputs.objectKind, it leaves the mesh, point cloud,
// slice, volume and soft body rules unmet, since none of those kinds is returned.
TObjectKind ImageOrOtherKind(const TRadChild& aRecord)
{
  return aRecord.IsImageRecord() ? TObjectKind::Image : TObjectKind::Other;
}

// Runs the rules once and packs the result. The snapshot should hold the flags as the actions have
// them now, in id order, because the changed masks are measured against it. Successive calls on
// one object are linked through lastTexts.
TActionUpdate TActionRules::Update(const std::vector<TActionFlags>& snapshot,
                                   const TOpenPatients& state, const TActionInputs& inputs)
{
  const TTerms t = EvaluateTerms(state, inputs);
  TFlagBuffer b(snapshot);
  // Where two of these calls write the same flag, the later one wins, so keep their order in mind
  // when adding a rule.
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
  // A volume without segmentation data (none made yet, or just deleted) has nothing the
  // segmentation window could show or act on.
  update.hideSegmentationWindow =
      !b[ActionId::ActionVolSegmentation].Enabled || !inputs.selectedVolumeHasLabels;
  static constexpr int32_t edgeLockImages[] = {64, 63, 37};
  const int32_t edgeLock = GeneralSettings.autoEdgeLock;
  // The positions match autoEdgeLock 0, 1 and 2; anything outside uses 64, the same as 0.
  update.edgeLockImageIndex = edgeLock >= 0 && edgeLock <= 2 ? edgeLockImages[edgeLock] : 64;
  update.windowsMenu = DatasetMenuEntries(state);
  update.runMenu = ScriptMenuEntries(inputs.scriptTabCaptions);
  update.panel = FillDatasetPanel(t.current, inputs.selectedSuperimposition);

  int32_t tool = inputs.currentTool;
  // The check goes on after the rules and also clears the marks of the other tools in the group.
  // Tools 0 and 10 are left alone.
  if (const std::optional<ActionId> action = ToolAction(tool); action && tool != 0 && tool != 10)
    b.CheckInGroup(*action);
  update.fallbackTool = FallbackTool(b, tool);
  // -1 means the tool stays. Otherwise the mark moves to the new tool, which the rest of the
  // function takes as the current one.
  if (update.fallbackTool >= 0) {
    tool = update.fallbackTool;
    if (const std::optional<ActionId> action = ToolAction(tool)) b.CheckInGroup(*action);
  }
  // Looks at the tool after the fallback, so a tool 21 that has just been replaced does not count
  // as active.
  update.adaptiveThresholdActive = tool == 21 && b[ActionId::ActionVolAdaptiveThreshold].Enabled;

  // Must come after the last read of b, which is emptied here.
  update.states = b.Take();
  update.changed.resize(update.states.size());
  for (size_t i = 0; i < update.states.size(); ++i) {
    const TActionFlags before = i < snapshot.size() ? snapshot[i] : TActionFlags{};
    const TActionFlags& after = update.states[i];
    // A mask of the flags that differ: a change in both Enabled and Checked sets their two bits,
    // and no change gives 0.
    update.changed[i] = (before.Visible != after.Visible ? VisibleChanged : 0) |
                        (before.Enabled != after.Enabled ? EnabledChanged : 0) |
                        (before.Checked != after.Checked ? CheckedChanged : 0);
  }

  update.texts = ActionTexts(inputs, t);
  // Unlike the flags, texts are compared with the previous call. An entry absent from that call
  // keeps the default of its changed member. An image is compared only when the new entry has one:
  // going from "&Undo Image" with 102 to "&Redo Image" with 103 differs in caption and image,
  // while "&Cannot Undo/Redo" brings no image and differs by its caption.
  for (TActionText& text : update.texts)
    for (const TActionText& last : lastTexts)
      if (last.action == text.action)
        text.changed = last.caption != text.caption || last.hint != text.hint ||
                       (text.imageIndex && last.imageIndex != text.imageIndex);
  lastTexts = update.texts;
  return update;
}
