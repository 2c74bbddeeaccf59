#pragma once

#include <string>

#include "document/derived/der_point.h"

class ResourceString;

// One row of the derived point kinds table.
struct TDerPointKindRow {
  TDerPointKind kind;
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

inline constexpr int kDerPointKindCount = 31;

// Rows 0..30 for ek_Fixed .. ek_CrossProduct; row index = kind - 1.
extern const TDerPointKindRow DerivedPointKinds[kDerPointKindCount];

// The row of a stored kind name; -1 for a name of no kind.
int DerPointKindRowOfName(const std::string& storedName);
