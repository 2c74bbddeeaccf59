#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing_types.h"

// A pen: colour, width in world units (0 draws one device pixel wide), dash style,
// caps and joins. Every setter returns its status; a status other than Ok is also kept
// in the pen's last result (Ok leaves it as it was).
class TGPPen : public TGPLastStatus {
public:
  TGPPen(uint32_t color, float width);

  Status SetStartCap(int32_t cap);
  Status SetEndCap(int32_t cap);
  // DashStyleSolid ... DashStyleCustom; a custom style uses the last dash pattern set.
  Status SetDashStyle(DashStyle dashStyle);
  // Custom dashes: alternating dash and gap lengths in units of the pen width (an odd
  // count repeats with dash and gap swapped, as a cycle). Sets DashStyleCustom.
  // InvalidParameter for no entries or an entry that is not positive.
  Status SetDashPattern(const float* dashArray, int32_t count);
  // Custom dashes from a 16-bit on/off pattern: runs of equal bits from the highest set
  // bit down to bit 0, dash first, each run's length times factor; pattern 0 counts as 1.
  // 0xFF00 gives (8, 8), 0x0F0F gives (4, 4, 4), 0x00FF gives (8).
  Status SetDashPattern(float factor, uint16_t pattern);
  Status SetColor(uint32_t color);
  Status SetWidth(float width);
  Status SetLineJoin(LineJoin lineJoin);


  uint32_t Color() const { return color_; }
  float Width() const { return width_; }
  DashStyle GetDashStyle() const { return dashStyle_; }
  // The dash lengths in units of the pen width; empty for a solid pen.
  std::vector<float> DashArray() const;
  int32_t StartCap() const { return startCap_; }
  int32_t EndCap() const { return endCap_; }
  LineJoin GetLineJoin() const { return lineJoin_; }

private:

  uint32_t color_;
  float width_;
  DashStyle dashStyle_ = DashStyleSolid;
  std::vector<float> customDashes_;
  int32_t startCap_ = LineCapFlat;
  int32_t endCap_ = LineCapFlat;
  LineJoin lineJoin_ = LineJoinMiter;
};
