/*
 * Turns the kind tables into caption lists for the editors and maps a row of the construction list
 * back to its kind. Captions are in table order, so a row number in the list is also the table
 * index.
 */
#include "ui/editors/base/kind_captions.h"

#include "document/derived/der_point_kinds.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "framework/translation/resource_string.h"

std::vector<std::string> VariableKindCaptions()
{
  std::vector<std::string> captions;
  for (int i = 0; i < kVarKindCount; ++i) {
    const TVarKindRow& row = VarKindRow(i);
    captions.push_back(row.reference ? "[R] " + row.caption->str() : row.caption->str());
  }
  return captions;
}

std::vector<std::string> DerPointKindCaptions()
{
  std::vector<std::string> captions;
  for (const TDerPointKindRow& row : DerivedPointKinds) captions.push_back(row.Caption());
  return captions;
}

TDerPointKind DerPointKindOfRow(int row)
{
  // The row is not checked; an empty selection's -1 must not get here.
  return DerivedPointKinds[row].kind;
}
