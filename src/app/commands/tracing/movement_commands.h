#pragma once

class TCommandContext;
class TCommandRegistry;
class TMovementForm;

// What the movement commands ask of the window: its movements window, and the shown
// display painted at once for each frame of an animated turn.
class TMovementWindow {
public:
  virtual ~TMovementWindow() = default;
  // The movements window, made on first use.
  virtual TMovementForm& MovementWindow() = 0;
  // Shows and raises the movements window, filled with the selected record's movements.
  virtual void ShowMovementWindow() = 0;
  virtual void RepaintDisplayNow() = 0;
  // The 3D ruler's ends moved with the object they were aligned by: the window of its
  // coordinates follows.
  virtual void RulerMoved() = 0;
};

// The commands that move records and what they read: Undo and Redo of the selected
// record's last movement (through the movements window), the selected object's axes
// aligned with the 3D ruler (an axis along it, or into a plane through it) in an animated
// turn, the print area "Page Translate" moves, the moves of a locked dataset's selected
// area and the pivot to an object selected in the 3D view; the action rules' inputs of the
// selected record's movements, the selected image's undo and the element put aside for
// pasting; the transform target of the 3D move tools ("Object", "Pivot", "Object and
// Pivot", a radio group over ObjTransformMode), "Integrated in View" of the pivot
// (ObjTransformIntegrate), "Movement", which shows the movements window, and "Original
// Area", "Current Area" and "Movement: Compile", which run that window's own switches.
void RegisterMovementCommands(TCommandRegistry& commands, TCommandContext& window,
                              TMovementWindow& movements);
