#pragma once

#include "document/elements/xray_point.h"

// A point that reports itself as derived, as derived points do.
class DerivedKindPoint : public TXRPoint {
public:
  TElementType ElementType() const override { return xrDerPoint; }
};
