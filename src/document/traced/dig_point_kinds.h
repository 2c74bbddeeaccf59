#pragma once

#include <string>

#include "document/traced/dig_point.h"

class ResourceString;

// One row of the landmark kinds table.
struct TDigPointKindRow {
  TDigPointKind kind;
  // The key of the kind in both template formats; never translated.
  const char* storedName;
  const ResourceString* caption;
  array5ElementType slots;
  // Up to three captions for aux1..aux3 separated by "|"; "*" marks a yes/no parameter.
  // Null for a kind without parameters ("|").
  const ResourceString* auxLabels;

  // The caption and the parameter captions as the user reads them.
  std::string Caption() const;
  std::string AuxLabels() const;
};

// Rows 0..16 for dk_Normal .. dk_ObjFixed; row index = kind - 1.
extern const TDigPointKindRow kDigPointKinds[17];
