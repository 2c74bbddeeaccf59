/*
 * Answers the points editor's questions about landmark kinds from one constant table, by row
 * number or by searching for the kind.
 */
#include "ui/editors/points/point_kind_table.h"

#include "document/traced/dig_point_kinds.h"

namespace {

const TDigPointKindRow* RowOf(TDigPointKind kind)
{
  for (const TDigPointKindRow& row : kDigPointKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace

int32_t KindRowCount()
{
  return int32_t(std::size(kDigPointKinds));
}

TDigPointKind KindOfRow(int32_t row)
{
  // The row is not checked, so callers must stay below KindRowCount().
  return kDigPointKinds[row].kind;
}

std::string KindCaption(int32_t row)
{
  return kDigPointKinds[row].Caption();
}

TElementType KindSlotType(TDigPointKind kind, int32_t slot)
{
  const TDigPointKindRow* row = RowOf(kind);
  // Unknown kinds and slots outside 0..4 both give xrNone.
  return row && slot >= 0 && slot < 5 ? row->slots[size_t(slot)] : xrNone;
}

std::string KindAuxLabels(TDigPointKind kind)
{
  const TDigPointKindRow* row = RowOf(kind);
  return row ? row->AuxLabels() : "";
}
