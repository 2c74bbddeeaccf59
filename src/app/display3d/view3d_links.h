#pragma once
// What the 3D view asks of the main window, one small interface per concern. The window
// implements them (shell/main_form_view3d_links.*) and hands them to the view, which
// keeps references: every call reaches the window, none is optional.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"

class TDigPoint;
class TMeshSurface;
class TRadChild;

// The region-growing seeds' settings: the gradient limits (0..100) of "Threshold and
// Gradient" and "Max Gradient", whether the gradient must lie below the limit, and the
// threshold "Isosurface" follows (0 primary, 1 secondary).
struct TSeedSettings {
  int32_t gradientLimit = 1;
  bool gradientBelow = false;
  int32_t isoThreshold = 0;
  int32_t maxGradientLimit = 1;
};

// What the Select / Move tool's menu offers at a right click: the areas and the
// digitized point there, and whether choosing one adds it to the selection (Shift).
struct TChooserItems {
  std::vector<std::string> areas;
  std::string point;
  bool addToSelection = false;
};

// The wheel images of the 3D tool bar: the left-right and up-down strips (orbit-wheel
// frames 0..5, pan-wheel frames 6..11) and the zoom strip (frames 0..5).
enum class TWheelImage { LeftRight, UpDown, Zoom };

// Texts and pictures the view shows through the window: console, log, status bar, zoom,
// the wheel and lock images, errors.
class TView3DFeedback {
public:
  virtual ~TView3DFeedback() = default;
  // A console line (0 message, 1 warning, 2 error).
  virtual void PostToConsole(const std::string& text, uint8_t priority) = 0;
  // Writes a line to the program's log.
  virtual void Log(const std::string& text) = 0;
  // Shows a text in panel 0 of the status bar.
  virtual void StatusText(const std::string& text) = 0;
  // Shows a text in panel 1 of the status bar (the name of what the mouse is over).
  virtual void ItemText(const std::string& text) = 0;
  // The zoom factor text of the 3D page changed.
  virtual void ZoomCaption(const std::string& text) = 0;
  // A wheel image shows one of its frames.
  virtual void WheelFrame(TWheelImage wheel, int32_t frame) = 0;
  // The lock image shows the locked or the unlocked icon.
  virtual void RotationLockImage(bool locked) = 0;
  // The software volume renderer's progress picture shows its picture 0..15 (the stages
  // done of a series); -1 hides it.
  virtual void VolumeRenderProgress(int32_t picture) = 0;
  // The message box "OpenGL Error: %d".
  virtual void ErrorBox(const std::string& text) = 0;
};

// The window's tool state the view's mouse tools read.
class TView3DToolState {
public:
  virtual ~TView3DToolState() = default;
  // The tag of the current tool action (0 none).
  virtual int32_t CurrentTool() = 0;
  // The Translate tool's constraint: 0 free, 1 along x, 2 along y, 3 along z.
  virtual int32_t TranslateAxisMode() = 0;
  // The radius of the image paintbrush (its size menu).
  virtual int32_t ImageBrushRadius() = 0;
  // The region-growing settings of the segmentation window (its defaults while it was
  // never shown).
  virtual TSeedSettings SeedSettings() = 0;
};

// How the window follows what the view did, and the windows the view's tools feed.
class TView3DReactions {
public:
  virtual ~TView3DReactions() = default;
  // The 3D page is the active page of the display.
  virtual bool Display3DMode() = 0;
  virtual void DrawDisplay() = 0;
  // The current patient's selected record changed (tree, actions, pages).
  virtual void SelectionChanged() = 0;
  // The property pages of the selected record are filled anew.
  virtual void PropertiesChanged() = 0;
  // The 3D ruler's ends changed (the ruler-coordinates window follows).
  virtual void RulerChanged() = 0;
  // Runs the preset-view action of a tag 1..6 ("Action3DView1" ... "Action3DView6").
  virtual void PresetView(int32_t tag) = 0;
  // "Cut the Mesh": the selected mesh cut along its cut line (Ctrl with the Cut Line tool).
  virtual void CutAlongLine() = 0;
  // The landmark the digitize window of a dataset asks for next (null while it digitizes
  // a curve or has no window).
  virtual TDigPoint* DigitizeWindowPoint(TRadChild& dataset) = 0;
  // A dataset being digitized moved by a matrix: its digitize window's stored points follow.
  virtual void DigitizeWindowMoved(TRadChild& dataset, const TMatrix4d& matrix) = 0;
  // A point (x, y) for the alignment window of a dataset being aligned to its image.
  virtual void AlignmentPoint(TRadChild& dataset, double x, double y) = 0;
  // Takes the mesh's undo step before a click changes it; false when the user would
  // rather not go on without one.
  virtual bool MeshUndoStep(TMeshSurface& mesh, const std::string& caption) = 0;
  // The selected mesh's holes or their selection changed (the holes window follows).
  virtual void HolesChanged() = 0;
  // The selected record moved during a handle drag (the position dialog follows).
  virtual void ObjectPoseChanged() = 0;
  // The selected mesh's triangle selection changed (the mesh alignment window's count of
  // selected vertices follows).
  virtual void MeshSelectionChanged() = 0;
  // A digitizer ray (from depth 0 towards depth 1): while the mesh alignment window is
  // shown it takes a pair point there and the answer is true.
  virtual bool AlignmentPairRay(const vectord3& origin, const vectord3& direction) = 0;
  // Whether the mesh alignment window is shown (the digitizer's hover preview pauses).
  virtual bool AlignmentWindowShown() = 0;
  // Draws the mesh alignment window's pair points while it is shown.
  virtual void DrawAlignmentPairs() = 0;
};

// The pop-up menus of the view's tools, shown at a paint box point.
class TView3DMenus {
public:
  virtual ~TView3DMenus() = default;
  // The Select / Move tool's menu.
  virtual void ChooserMenu(const TChooserItems& items, int32_t x, int32_t y) = 0;
  // The menu of the cut-line point under the mouse.
  virtual void CutPointMenu(int32_t x, int32_t y) = 0;
  // The menu of the selected mesh's hole under the mouse.
  virtual void HoleMenu(int32_t hole, int32_t x, int32_t y) = 0;
  // The 3D ruler's menu for ruler end 0 or 1.
  virtual void RulerMenu(int32_t end, int32_t x, int32_t y) = 0;
};

// The four interfaces the view is made with.
struct TView3DLinks {
  TView3DFeedback& feedback;
  TView3DToolState& tools;
  TView3DReactions& reactions;
  TView3DMenus& menus;
};
