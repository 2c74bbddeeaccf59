#pragma once

#include <cstdint>
#include <string>

// Tool numbers of the main window's mouse tools (the tags of the tool actions).
enum TTool2D : uint8_t {
  toolNone = 0,
  toolChooser = 1,
  toolZoom = 2,
  toolTranslate = 3,
  toolRotate = 4,
  toolRotCenter = 5,
  toolRuler = 6,
  toolAngle = 7,
  toolDig = 8,
  toolMagn = 9,
  toolPageT = 10,
  toolOrbit = 11,
  toolTarget3D = 12,
  toolEditSlicePath = 13,
  toolLabelBrush = 14,
  toolVolAreaSelect = 20,
  toolVolAdaptiveThreshold = 21,
  toolCutLine = 22,
};

// Program cursor numbers the tools show.
enum TToolCursor : int32_t {
  crDefaultArrow = 0,
  crAngle = 1,
  crRotate = 2,
  crRuler = 3,
  crSmallMover = 4,
  crSmallRotate = 5,
  crZoom = 6,
  crMover = 7,
  crRotationPt = 8,
  crDigitizer = 9,
  crHand = 10,
  crMoverH = 11,
  crMoverV = 12,
  crSmallMoverH = 13,
  crSmallMoverV = 14,
  crZoomGL = 15,
  crOrbit3D = 16,
  crRotateFree = 17,
  crClip3D = 18,
  crLight = 19,
  crMoverZ = 20,
  crSmallMoverZ = 21,
  crAreaOutline = 24,
  crSegBrush = 25,
  crScale = 26,
  crKnife = 27,
  crSmallMoverLock = 28,
  crMoverLock = 29,
  crDeletePoint = 30,
  // The system's sizing arrows.
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
};

// Half the side of the handles of the Select / Move tool and the image frame, in pixels.
inline constexpr int32_t HandlePixels = 5;

// The mover cursor of a translate constraint (0 free, 1 x, 2 y, 3 z); small: over a
// marker. A constraint outside 0..3 gives the rotate cursor.
int32_t TranslateCursor(int32_t constraint, bool small);

// What choosing a tool shows: the cursors of both views and the status-bar help texts
// (each beginning with "|"; empty for tools without one).
struct TToolLook {
  int32_t cursor2D = crDefaultArrow;
  int32_t cursor3D = crDefaultArrow;
  std::string help2D;
  std::string help3D;
};

// The current mouse tool of both views and the choice of a new one. Plain state; the
// main window applies the look and redraws.
class TToolSelection {
public:
  // The tool a tool action with this tag selects: choosing the current tool again
  // (other than None) returns to Orbit; no action (isAction false) gives Orbit too.
  uint8_t ToolFor(int32_t tag, bool isAction) const;
  // Makes tag the current tool and returns its look. meshSelected: the current
  // patient's selected object is a mesh (the Paintbrush's 3D help then names triangles).
  TToolLook Select(uint8_t tag, bool meshSelected = false);
  // The 2D display's cursor of the current tool (restored after a temporary cursor).
  int32_t Cursor2D() const;
  // Tools whose choice frees a first protractor arm left by the Protractor.
  static bool FreesProtractorArm(uint8_t tag);

  uint8_t Tool2D = toolOrbit;
  // Chosen in the Translate tool's menu: 0 free, 1 along x, 2 along y, 3 along z.
  int32_t TranslateConstraint = 0;
};
