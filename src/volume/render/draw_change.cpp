/*
 * Decides whether a change is visible in the 3D view. ShownSliceMask condenses the visible volumes
 * into three bits, which the caller passes to DrawChangeShows along with the change.
 */
#include "volume/render/draw_change.h"

#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

int32_t ShownSliceMask(const std::vector<const TRawVolume*>& visibleVolumes)
{
  // One volume showing x and another showing z give 1 | 4 = 5.
  int32_t mask = 0;
  for (const TRawVolume* volume : visibleVolumes)
    for (int32_t axis = 0; axis < 3; ++axis)
      if (volume->sliceVisibility[size_t(axis)]) mask |= 1 << axis;
  return mask;
}

bool DrawChangeShows(TDrawChangeParam change, int32_t extra, const TRawVolume* volume,
                     int32_t sliceMask)
{
  // False for a null volume, so the cases that test it first never dereference null.
  const bool rendered = volume && volume->renderVolumeFlag;
  switch (change) {
    case dcpIsovalue: {
      if (!volume) return false;
      if (IsolinesShow && sliceMask != 0) return true;
      if (!rendered || volume->renderingMode != vrmIso) return false;
      return volume->isoRender == 0 ? extra == 0 : volume->isoRender == 1 ? extra == 1 : true;
    }
    case dcpTransferFunctionWidgets: return rendered && volume->renderingMode == vrmTransfer;
    case dcpSliceTrack: return (extra & sliceMask) != 0;
    case dcpMIPBrightness: return rendered && volume->renderingMode == vrmMIP;
    case dcpHistoRecalc: return volume != nullptr;
  }
  return false;
}
