#pragma once

class TCommandContext;
class TCommandRegistry;

// The window's movements window.
class TMovementWindowDisplay {
public:
  virtual ~TMovementWindowDisplay() = default;
  // Shows and raises the window, filled with the selected record's movements.
  virtual void ShowMovementWindow() = 0;
};

// The transform target of the 3D move tools ("Object", "Pivot", "Object and Pivot", a
// radio group over ObjTransformMode), "Integrated in View" of the pivot
// (ObjTransformIntegrate) and "Movement", which shows the movements window.
void RegisterMovementCommands(TCommandRegistry& commands, TCommandContext& window,
                              TMovementWindowDisplay& movements);
