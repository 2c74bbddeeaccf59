// The value text of a measurement on a canvas or in the 3D view, and its hit test.

#include "document/measure/variable.h"

bool TXRVariable::Contains(double ax, double ay) const
{
  return (displayMode & 3) != 0 && textRect.Left < ax && ax < textRect.Right && textRect.Top < ay &&
         ay < textRect.Bottom;
}
