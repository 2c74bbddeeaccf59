#pragma once

#include <cstdint>
#include <memory>

#include "platform/drawing_types.h"

// A fill: solid colour or one of the 53 hatch patterns (8 x 8 device pixels in a fore
// and a back colour, aligned to the device origin whatever the transform). A brush
// whose creation failed, and a plain TGPBrush, has no fill: drawing with it fails with
// InvalidParameter. Status handling as for TGPPen.
class TGPBrush : public TGPLastStatus {
public:
  // No fill; the last result is NotImplemented.
  TGPBrush();
  virtual ~TGPBrush() = default;

  // A new brush with the same fill, carrying this brush's last result.
  virtual std::unique_ptr<TGPBrush> Clone() const;
  // The kind of fill; 255 for a brush without one.
  int32_t GetType() const;

  bool Valid() const { return valid_; }
  uint32_t ForeColor() const { return foreColor_; }
  uint32_t BackColor() const { return backColor_; }
  HatchStyle GetHatchStyle() const { return hatchStyle_; }

protected:

  bool valid_ = false;
  BrushType type_ = BrushTypeSolidColor;
  uint32_t foreColor_ = 0;
  uint32_t backColor_ = 0;
  HatchStyle hatchStyle_ = HatchStyleHorizontal;
};

class TGPSolidBrush : public TGPBrush {
public:
  // No fill (NotImplemented), as the plain brush.
  TGPSolidBrush() = default;
  explicit TGPSolidBrush(uint32_t color);

  // Returns the last result after the call: a brush without fill records
  // InvalidParameter and leaves the colour alone.
  Status GetColor(uint32_t& color);
  Status SetColor(uint32_t color);
};

class TGPHatchBrush : public TGPBrush {
public:
  TGPHatchBrush() = default;
  // InvalidParameter (and no fill) for a style outside the 53 patterns.
  TGPHatchBrush(HatchStyle hatchStyle, uint32_t foreColor, uint32_t backColor);
};

// Row y (0..7) of the 8 x 8 pattern of a hatch style: bit 7 is column 0, a set bit
// takes the fore colour.
uint8_t HatchPatternRow(HatchStyle style, int y);
