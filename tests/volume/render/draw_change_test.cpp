// Which volume changes redraw the 3D view: the cases of each kind of change, worked by
// hand from the volume's rendering state and the slices shown.

#include "volume/render/draw_change.h"

#include <gtest/gtest.h>

#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

namespace {

// Each plane has its own bit (x 1, y 2, z 4) and the volumes' bits are joined by OR: 1 | 4 = 5.
TEST(DrawChange, TheSliceMaskJoinsTheSlicesOfEveryVisibleVolume)
{
  TRawVolume a, b;
  a.sliceVisibility = {true, false, false};
  b.sliceVisibility = {false, false, true};
  EXPECT_EQ(ShownSliceMask({}), 0);
  EXPECT_EQ(ShownSliceMask({&a}), 1);
  EXPECT_EQ(ShownSliceMask({&a, &b}), 5);
}

TEST(DrawChange, EachChangeRedrawsOnlyWhereItShows)
{
  TRawVolume v;
  struct Case {
    const char* what;
    TDrawChangeParam change;
    // Its meaning depends on the change: for a threshold, 0 is the primary and 1 the secondary;
    // for a moved slice it is the plane's mask bit.
    int32_t extra;
    bool rendered;
    TVolRenderingMode mode;
    // Which isosurface is drawn: 0 the primary, 1 the secondary, 2 both.
    int32_t isoRender;
    bool isolines;
    int32_t sliceMask;
    bool shows;
  };
  // Isolines make a threshold matter even for a volume that is not rendered, provided the slice
  // mask is not 0. A moved slice shows when its bit is in the mask: 2 & 3 is 2, while 4 & 3 is 0.
  const Case cases[] = {
      {"primary threshold of the primary isosurface", dcpIsovalue, 0, true, vrmIso, 0, false, 0,
       true},
      {"secondary threshold, primary isosurface", dcpIsovalue, 1, true, vrmIso, 0, false, 0, false},
      {"secondary threshold of the secondary isosurface", dcpIsovalue, 1, true, vrmIso, 1, false, 0,
       true},
      {"either threshold of both isosurfaces", dcpIsovalue, 1, true, vrmIso, 2, false, 0, true},
      {"a threshold while rendering MIP", dcpIsovalue, 0, true, vrmMIP, 0, false, 0, false},
      {"a threshold, not rendered", dcpIsovalue, 0, false, vrmIso, 0, false, 0, false},
      {"a threshold drawn as isolines on a shown slice", dcpIsovalue, 1, false, vrmMIP, 0, true, 2,
       true},
      {"isolines on but no slice shown", dcpIsovalue, 1, false, vrmMIP, 0, true, 0, false},
      {"widgets of a transfer rendering", dcpTransferFunctionWidgets, 0, true, vrmTransfer, 0,
       false, 0, true},
      {"widgets of an isosurface rendering", dcpTransferFunctionWidgets, 0, true, vrmIso, 0, false,
       0, false},
      {"widgets, not rendered", dcpTransferFunctionWidgets, 0, false, vrmTransfer, 0, false, 0,
       false},
      {"MIP brightness of a MIP rendering", dcpMIPBrightness, 0, true, vrmMIP, 0, false, 0, true},
      {"MIP brightness of an X-ray rendering", dcpMIPBrightness, 0, true, vrmXRay, 0, false, 0,
       false},
      {"the y slice moved, y shown", dcpSliceTrack, 2, false, vrmIso, 0, false, 3, true},
      {"the z slice moved, x and y shown", dcpSliceTrack, 4, false, vrmIso, 0, false, 3, false},
      {"a histogram recalculated", dcpHistoRecalc, 0, false, vrmIso, 0, false, 0, true},
  };
  for (const Case& c : cases) {
    // One volume serves all the cases, so every field a case depends on is set again here and
    // nothing carries over from the case before.
    v.renderVolumeFlag = c.rendered;
    v.renderingMode = c.mode;
    v.isoRender = c.isoRender;
    IsolinesShow = c.isolines;
    EXPECT_EQ(DrawChangeShows(c.change, c.extra, &v, c.sliceMask), c.shows) << c.what;
  }
  // Without a volume only a slice position can show (on another patient's volume).
  for (TDrawChangeParam change :
       {dcpIsovalue, dcpTransferFunctionWidgets, dcpMIPBrightness, dcpHistoRecalc})
    EXPECT_FALSE(DrawChangeShows(change, 0, nullptr, 7)) << int(change);
  // The moved slice's bit 1 is in mask 1, which is enough without a volume; the other changes
  // failed above even with mask 7, all three planes shown.
  EXPECT_TRUE(DrawChangeShows(dcpSliceTrack, 1, nullptr, 1));
  // IsolinesShow is a global and not part of the volume, so the settings are reset before other
  // tests run.
  ResetVolumeRenderSettings();
}

}  // namespace
