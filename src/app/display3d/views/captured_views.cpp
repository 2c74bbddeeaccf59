/*
 * Maps view numbers 1 to 8 to entries 0 to 7 of two stores and returns references, so callers
 * write straight into the stored view or matrix.
 */
#include "app/display3d/views/captured_views.h"

#include <array>
#include <stdexcept>
#include <string>

#include "app/settings/settings_values.h"

namespace {

std::array<TMatrix4d, CapturedViewCount3D> CapturedViewMatrices3D{};

// The check runs before the subtraction, so 0 throws instead of wrapping to a huge index.
size_t Slot(int32_t Idx)
{
  CheckCapturedViewIndex(Idx);
  return size_t(Idx - 1);
}

}  // namespace

void CheckCapturedViewIndex(int32_t Idx)
{
  if (Idx < 1 || Idx > CapturedViewCount3D)
    throw std::out_of_range("Captured view " + std::to_string(Idx) +
                            " does not exist: views are numbered 1 to 8.");
}

TCustomView& CapturedView3D(int32_t Idx)
{
  return View3DSettings.customViews[Slot(Idx)];
}

TMatrix4d& CapturedViewMatrix3D(int32_t Idx)
{
  return CapturedViewMatrices3D[Slot(Idx)];
}
