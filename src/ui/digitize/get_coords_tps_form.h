#pragma once

#include <cstdint>

#include "framework/widgets/base_form.h"

class QButtonGroup;

// "Get Coordinates via Thin Plate Spline warping": where the warp takes its positions
// from, which elements anchor it and which it computes. One instance keeps its choices
// between uses.
class TGetCoordsTPSForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TGetCoordsTPSForm(QWidget* owner = nullptr);

  // Shows the dialog modally; "Reference" can be chosen only when referenceOffered
  // ("Template" is taken otherwise). On OK, true with fromReference and the warp's mode
  // (anchors: 1 points, 2 curves; computed: 4 points, 8 curves).
  bool Ask(bool referenceOffered, bool& fromReference, uint8_t& mode);

private:
  QButtonGroup *SourceRG, *FixedRG, *AffectRG;
};
