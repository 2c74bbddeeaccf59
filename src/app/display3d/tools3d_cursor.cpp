// The paint box's cursor: chosen from the handle under the mouse first, and from the
// current tool where the handle leaves it open. Choosing it makes the view ignore the
// next mouse move.

#include <QWidget>

#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/tool_selection.h"
#include "app/display3d/paint_box.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"

namespace {

bool Between(int32_t v, int32_t low, int32_t high)
{
  return v >= low && v <= high;
}

// Modes 1 to 3 each have a cursor of their own; any other mode means free movement and gives
// freeCursor.
int32_t ByAxisMode(int32_t mode, int32_t freeCursor)
{
  switch (mode) {
    case 1: return crMoverH;
    case 2: return crMoverV;
    case 3: return crMoverZ;
    default: return freeCursor;
  }
}

int32_t SmallByAxisMode(int32_t mode, int32_t freeCursor)
{
  switch (mode) {
    case 1: return crSmallMoverH;
    case 2: return crSmallMoverV;
    case 3: return crSmallMoverZ;
    default: return freeCursor;
  }
}

// The cursor of a tool over empty space; `current` where the tool has none of its own.
int32_t ToolOwnCursor(int32_t tool, bool ctrl, int32_t axisMode, int32_t current)
{
  switch (tool) {
    case 11: return crOrbit3D;
    case 1:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 21: return crDefaultArrow;
    // Ctrl matters only in free movement: axis mode 2 gives crMoverV either way, while mode 0
    // gives crMover with Ctrl and crMoverLock without.
    case 3: return ByAxisMode(axisMode, ctrl ? crMover : crMoverLock);
    case 4: return crRotate;
    case 5:
    case 12: return crRotationPt;
    case 6: return crRuler;
    case 8: return crDigitizer;
    case 14: return crSegBrush;
    case 20: return crAreaOutline;
    case 22: return crKnife;
    default: return current;
  }
}

}  // namespace

// Codes that no range takes, such as 0 for empty space or 33, fall through to the tool's own
// cursor at the end. The ranges must agree with those that the mouse handlers test.
int32_t ToolCursor3D(int32_t code, int32_t tool, bool ctrl, int32_t axisMode, int32_t current)
{
  if (Between(code, 1, 3)) return crMoverH;
  if (Between(code, 4, 7)) return crMover;
  if (Between(code, 8, 10) || Between(code, 12, 15)) return crRotate;
  if (code == 11 || code == 16) return crRotateFree;
  if (Between(code, 20, 29)) return crClip3D;
  if (code == 30) return ByAxisMode(axisMode, crMover);
  if (code == 31) return crRotate;
  if (code == 32) return crScale;
  if (Between(code, 40, 47)) return crRotateFree;
  if (Between(code, 48, 59)) return crRotate;
  if (Between(code, 60, 65)) return crMover;
  if (Between(code, 80, 83)) return crSmallMover;
  if (code == 85) return crLight;
  if (Between(code, 90, 95)) return crRotationPt;
  if (Between(code, 100, 119)) return crSmallMover;
  if (Between(code, 120, 140)) return crSmallRotate;
  // Markers show what the tool would do to them: code 10005 with tool 3 and axis mode 2 gives
  // crSmallMoverV, with tool 4 crSmallRotate, and a tool that leaves markers alone keeps the
  // current cursor.
  if (Between(code, 10000, 39999)) {
    if (tool == 1 || tool == 3 || tool == 8)
      return SmallByAxisMode(axisMode, ctrl ? crSmallMover : crSmallMoverLock);
    return tool == 4 ? crSmallRotate : current;
  }
  if (Between(code, 40000, 49999)) return crDefaultArrow;
  if (Between(code, 50000, 59999)) return ctrl ? crDeletePoint : crSmallMoverLock;
  return ToolOwnCursor(tool, ctrl, axisMode, current);
}

void TView3D::ShowToolChosen(int32_t cursor, const std::string& help)
{
  // Stored even without a paint box, because SetToolCursor falls back on it.
  toolCursor_ = cursor;
  if (!paintBox_) return;
  paintBox_->setCursor(ProgramCursor(cursor));
  // The first character of help is dropped, so a text of one character or none clears the tip.
  paintBox_->setStatusTip(QString::fromStdString(help.size() > 1 ? help.substr(1) : std::string()));
}

void TView3D::SetToolCursor(Qt::KeyboardModifiers keys, int32_t code)
{
  const int32_t axisMode = links_.tools.TranslateAxisMode();
  // The last cursor goes in as the fallback, so a tool without one changes nothing.
  toolCursor_ = ToolCursor3D(code, links_.tools.CurrentTool(), keys.testFlag(Qt::ControlModifier),
                             axisMode, toolCursor_);
  if (paintBox_) paintBox_->setCursor(ProgramCursor(toolCursor_));
  // Default3DMove uses this up on its next call, returning before it picks or drags.
  SkipNextMove3D = true;
}
