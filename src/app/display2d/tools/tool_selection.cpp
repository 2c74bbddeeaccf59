/*
 * Decides which mouse tool becomes current and which cursors and help texts go with it. A choice
 * takes two steps: ToolFor turns an action's tag into the tool to use by comparing it with the
 * current one, and Select then stores that tool and returns its look. ToolFor has to come first,
 * because after Select the new tag would equal Tool2D and look like a repeated choice. The looks
 * come from one table, except that of Translate, which depends on the chosen constraint.
 */
#include "app/display2d/tools/tool_selection.h"

namespace {

const char* const RightClickLabel = "|[Right-click]: Change measurement label position.";
const char* const SeedHelp = "|[Right-click]: Plant a seed for region growing.";

// The looks that do not depend on a setting, by tool number.
TToolLook FixedLook(uint8_t tag, bool meshSelected)
{
  switch (tag) {
    case toolChooser:
      return {crDefaultArrow, crDefaultArrow, "",
              "|[Ctrl]+[Left-drag]: Move selected area,   [Right-click]: Open selection menu."};
    case toolZoom: return {crZoom, crZoomGL, "", ""};
    case toolRotate: return {crRotate, crRotate, "", "|[Right-drag]: Move selected area."};
    case toolRotCenter:
      return {crRotationPt, crDefaultArrow, "",
              "|[Right-click]: Place Red point,   [Ctrl]+[Right-click]: Place Blue point,   "
              "[Shift]+[Left-drag]: Move both points."};
    case toolRuler:
      return {crRuler, crRuler, RightClickLabel,
              "|[Right-click]: Place Red point,   [Ctrl]+[Right-click]: Place Blue point."};
    case toolAngle: return {crAngle, crDefaultArrow, "", ""};
    case toolDig:
      // The two help texts differ because Ctrl with a right click overrides the edge-lock in the
      // 2D view but centres the view in 3D.
      return {crDigitizer, crDigitizer,
              "|[Right-click]: Digitize point/add point to curve,   [Ctrl]+[Right-click]: "
              "Override edge-lock,   [Shift]+[Right-click]: Add intermediate point to curve.",
              "|[Right-click]: Digitize point/add point to curve,   [Shift]+[Right-click]: Add "
              "intermediate point to curve,   [Ctrl]+[Right-click]: Centre view on mouse point."};
    case toolMagn: return {crRuler, crDefaultArrow, RightClickLabel, ""};
    case toolPageT: return {crHand, crDefaultArrow, "", ""};
    case toolOrbit:
      return {crHand, crOrbit3D, "",
              "|[Left-drag]: Rotate,  [Middle-drag] or [Shift]+[Left-drag]: Pan,  [Wheel] or "
              "[Ctrl]+[Left-drag]: Zoom,  [Alt]+[Left-drag]: Roll,  [Right-click]: Target."};
    case toolTarget3D:
      return {crDefaultArrow, crRotationPt, "",
              "|Target the view. [Right-click]: Centre a point in the display."};
    case toolEditSlicePath:
      return {crDefaultArrow, crOrbit3D, "",
              "|[Left-drag]: Move control point / adjust twist,   [Right-click]: Place a point,   "
              "[Double-click]: Reset twist to zero."};
    // The braces give the local string its own scope; without them the later case labels would
    // jump past its initialisation, which C++ rejects.
    case toolLabelBrush: {
      const std::string paint =
          "|Select pixels/voxels by painting on images, ortho-slices or isosurfaces. "
          "[Right-mouse]: Select,   [Shift]+[Right-mouse]: Deselect.";
      return {crSegBrush, crSegBrush, paint,
              meshSelected ? "|[Right-click]: Select triangles,   [Ctrl]+[Right-click]: Select "
                             "entire connected surface,   Add [Shift] to Deselect."
                           : paint};
    }
    // Tags 15 to 19 have no name in TTool2D but are valid tools that share one look.
    case 15:
    case 16:
    case 17:
    case 18:
    case 19: return {crDefaultArrow, crDefaultArrow, "", SeedHelp};
    case toolVolAreaSelect:
      return {crDefaultArrow, crAreaOutline, "",
              "|[Right-mouse]: Draw outline.   Select: [Ctrl]+[Right-click] inside or outside "
              "area.   Deselect: [Shift]+[Right-click]."};
    case toolVolAdaptiveThreshold:
      return {crDefaultArrow, crDefaultArrow, "",
              "|Adaptive Threshold: [Right-click]: Set to primary threshold,   "
              "[Ctrl]+[Right-click]: Set to secondary threshold."};
    case toolCutLine:
      return {crDefaultArrow, crKnife, "",
              "|[Right-mouse]: Draw outline.   Cut: [Ctrl]+[Right-click]."};
    // None and Translate end up here as well as unknown tags, with arrows and no help; Select then
    // fills in the look of Translate.
    default: return {};
  }
}

}  // namespace

// For example, constraint 2 over a marker gives crSmallMoverV, and away from one crMoverV.
int32_t TranslateCursor(int32_t constraint, bool small)
{
  switch (constraint) {
    case 0: return small ? crSmallMover : crMover;
    case 1: return small ? crSmallMoverH : crMoverH;
    case 2: return small ? crSmallMoverV : crMoverV;
    case 3: return small ? crSmallMoverZ : crMoverZ;
    default: return crRotate;
  }
}

// Leaves Tool2D unchanged. With the Ruler current, tag 6 gives Orbit (11) while tag 7 gives the
// Protractor; with None current, tag 0 stays None.
uint8_t TToolSelection::ToolFor(int32_t tag, bool isAction) const
{
  if (!isAction) return toolOrbit;
  // Only the low eight bits of the tag count, the width in which Tool2D is stored.
  const auto t = static_cast<uint8_t>(tag);
  return t == Tool2D && t != toolNone ? uint8_t(toolOrbit) : t;
}

// Takes the tag as it is, without the repeated-choice rule of ToolFor, so selecting the same tool
// twice keeps it.
TToolLook TToolSelection::Select(uint8_t tag, bool meshSelected)
{
  Tool2D = tag;
  TToolLook look = FixedLook(tag, meshSelected);
  if (tag == toolTranslate) {
    // Reads the constraint at the moment of choice; both views get the large mover, since the
    // small ones are for hovering over a marker.
    look.cursor2D = look.cursor3D = TranslateCursor(TranslateConstraint, false);
    look.help3D = "|[Right-drag]: Move selected area.";
  }
  return look;
}

// Worked out from the current state at each call, so a constraint changed while Translate is
// active shows up without selecting the tool again. Tools without a case get the arrow.
int32_t TToolSelection::Cursor2D() const
{
  switch (Tool2D) {
    case toolZoom: return crZoom;
    case toolTranslate: return TranslateCursor(TranslateConstraint, false);
    case toolRotate: return crRotate;
    case toolRotCenter: return crRotationPt;
    case toolRuler:
    case toolMagn: return crRuler;
    case toolAngle: return crAngle;
    case toolDig: return crDigitizer;
    case toolPageT:
    case toolOrbit: return crHand;
    default: return crDefaultArrow;
  }
}

// Zoom and the Protractor itself are among the tools that return false, so the user can zoom
// between drawing the first arm and the second without losing it. The tags from 12 upwards return
// false too.
bool TToolSelection::FreesProtractorArm(uint8_t tag)
{
  switch (tag) {
    case toolNone:
    case toolChooser:
    case toolTranslate:
    case toolRotate:
    case toolRotCenter:
    case toolRuler:
    case toolDig:
    case toolMagn:
    case toolPageT:
    case toolOrbit: return true;
    default: return false;
  }
}
