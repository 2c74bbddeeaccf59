#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TOpenPatients;
class TRadChild;
class TRadiograph;
class TXRayType;

// What an action shows; a fresh action is visible, enabled and unchecked.
struct TActionFlags {
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  bool operator==(const TActionFlags&) const = default;
};

// Kinds of non-tracing records that the rules tell apart.
enum class TObjectKind { Other, Image, Mesh, PointCloud, Volume, Slice, SoftBody };
// Image for image records, Other for every other record.
TObjectKind ImageOrOtherKind(const TRadChild& aRecord);

// Everything the rules read that is neither the open patients nor a settings variable
// kept in a lower folder: the main window fills it before each call.
struct TActionInputs {
  bool display3DMode = false;
  // The tool number of the current tool (0 none).
  int32_t currentTool = 0;
  // Tells the kind of a selected record; the main window installs the full test once
  // every record kind exists.
  TObjectKind (*objectKind)(const TRadChild&) = ImageOrOtherKind;

  // The movement window's texts of its last movement and of the movement to repeat.
  std::string lastMovement;
  std::string lastMovementRedo;
  // The clipboard offers a bitmap or a vector picture.
  bool clipboardPicture = false;
  bool printerAvailable = false;
  bool meshAlignWindowVisible = false;
  // The selected image's undo state (0 nothing, 1 can undo, 2 can redo).
  int32_t selectedImageUndoFlag = 0;
  // The selected volume holds segmentation labels.
  bool selectedVolumeHasLabels = false;
  // The selected volume's labels keep an undo (single-selection mode).
  bool selectedVolumeLabelUndo = false;
  // The selected mesh's texture alpha makes it transparent.
  bool selectedMeshTextureAlpha = false;
  // The selected mesh has a texture picture.
  bool selectedMeshHasTexture = false;
  // The soft-body simulation runs.
  bool softBodyRunning = false;
  // The template of the element put aside for pasting; null when none.
  const TXRayType* copiedElementTemplate = nullptr;
  // Captions of the script window's tabs, in tab order.
  std::vector<std::string> scriptTabCaptions;
  // Text of the superimposition list's selected item before the refill.
  std::string selectedSuperimposition;

  // Options of the main window with no settings variable below this folder.
  bool show3DPrinterBox = false;
  bool datasetLockedMoveSelected = false;
  bool objTransformIntegrate = false;
  bool pivotAutoObject = false;
  bool pivotSizeScale = false;
  int32_t objTransformMode = 0;
  int32_t pivotSize = 0;
  int32_t pivotDisplay = 0;
  int32_t pageAreaToMove = 0;
};

// A caption, hint or image index the main window writes directly on an action.
struct TActionText {
  int32_t action = -1;  // catalogue position
  std::string caption;
  std::optional<std::string> hint;
  std::optional<int32_t> imageIndex;
  bool changed = true;  // differs from the previous call
};

// A dataset or template entry of the Windows menu.
struct TDatasetMenuEntry {
  std::string caption;
  TRadiograph* record = nullptr;
};

// An entry of the Run menu: runs the script of tab `shortcutDigit` with Ctrl+digit.
struct TScriptMenuEntry {
  std::string caption;
  int32_t action = -1;  // catalogue position of the run action
  int32_t shortcutDigit = 0;
};

// One list of the dataset panel after a refill; selected is -1 for no selection.
struct TPanelList {
  std::vector<std::string> items;
  int32_t selected = -1;
};

struct TDatasetPanel {
  std::string statusText;  // selection panel of the status bar
  bool listsEnabled = false;
  TPanelList analyses;
  TPanelList superimpositions;
  TPanelList views;
};

// The result of one update, in catalogue order where per action.
struct TActionUpdate {
  std::vector<TActionFlags> states;
  // Bits per action: 1 Visible, 2 Enabled, 4 Checked differ from the snapshot.
  std::vector<uint8_t> changed;
  std::vector<TActionText> texts;
  bool zoomBoxEnabled = true;
  bool hideSegmentationWindow = false;
  int32_t edgeLockImageIndex = 64;
  std::vector<TDatasetMenuEntry> windowsMenu;
  std::vector<TScriptMenuEntry> runMenu;
  TDatasetPanel panel;
  // The tool to make current because the current one cannot be used; -1 for none.
  int32_t fallbackTool = -1;
  bool adaptiveThresholdActive = false;
};

inline constexpr uint8_t VisibleChanged = 1, EnabledChanged = 2, CheckedChanged = 4;

// Decides the state of the main window's actions and the menus and lists that follow
// the open documents. Keeps only the texts of the previous call, to report which
// changed; every call recomputes everything else from its arguments.
// The main window reads its actions' flags into a snapshot, calls Update, writes the
// flags whose bits are set in `changed` and the texts marked changed, rebuilds the two
// menus and the panel lists, selects `fallbackTool` when set and stores
// `adaptiveThresholdActive`.
class TActionRules {
public:
  // snapshot: the actions' current flags in catalogue order (missing entries count as
  // fresh actions). Values the rules write only under a condition keep the snapshot's.
  TActionUpdate Update(const std::vector<TActionFlags>& snapshot, const TOpenPatients& state,
                       const TActionInputs& inputs);

private:
  std::vector<TActionText> lastTexts;
};
