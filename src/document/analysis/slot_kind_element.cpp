/*
 * Keeps an element's kind and its four reference slots in agreement, using tables that the derived
 * class supplies. FKind is the row index into both tables, and the slot types found there decide
 * which links exist and how many numbers the text format holds. The kind must therefore be set
 * before slots are copied or read.
 */
#include "document/analysis/slot_kind_element.h"

#include <stdexcept>

#include "document/calc/measurement_primitives.h"
#include "document/elements/element_io.h"
#include "framework/program/silent_abort.h"
#include "framework/text/format_settings.h"
#include "framework/xml/xml_lists.h"

// The result refers into `fields`, so it must not outlive that vector.
const std::string& LineField(const std::vector<std::string>& fields, size_t i,
                             const std::string& line)
{
  if (i >= fields.size())
    throw EElementRead(Format("Line \"%s\" lacks field %d.", {line, static_cast<int>(i)}));
  return fields[i];
}

namespace {

template <class T>
const T& RowOf(std::span<const T> rows, int kind)
{
  // The check is needed because indexing a span does not test the range itself.
  if (kind < 0 || static_cast<size_t>(kind) >= rows.size())
    throw std::out_of_range(Format("Kind %d is outside the kinds table.", {kind}));
  return rows[static_cast<size_t>(kind)];
}

}  // namespace

const TSlotKindRow& TXRSlotKindElement::Row(int kind) const
{
  return RowOf(KindRows(), kind);
}

const array4ElementType& TXRSlotKindElement::Slots(int kind) const
{
  return RowOf(KindSlots(), kind);
}

int TXRSlotKindElement::KindOfStoredName(const std::string& text) const
{
  const auto& rows = KindRows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (text == rows[i].storedName) return static_cast<int>(i);
  return -1;
}

void TXRSlotKindElement::SetKind(int tempKind)
{
  if (tempKind < 0) throw EAbort();
  if (tempKind == FKind) return;
  // An unknown kind throws here, before a slot has been emptied, so the element stays as it was.
  const array4ElementType& slots = Slots(tempKind);
  // All four slots are tested, not just those in use, so a leftover reference must fit the new row
  // too.
  for (size_t i = 0; i < slots.size(); ++i)
    if (points[i] && !FitsSlotType(points[i], slots[i])) points[i] = nullptr;
  FKind = tempKind;
}

int TXRSlotKindElement::NumberOfPoints() const
{
  return NumberOfPointsOfKind(KindSlots(), FKind);
}

TElementLinks TXRSlotKindElement::Links()
{
  TElementLinks links;
  AppendSlotLinks(links, Slots(FKind), 0);
  return links;
}

void TXRSlotKindElement::CopySlotsFrom(TXRSlotKindElement& aSrc)
{
  // The kind goes first because Links() is built from FKind, so both elements then describe their
  // slots alike.
  SetKind(aSrc.FKind);
  CopyLinksFrom(aSrc);
}

std::string TXRSlotKindElement::TextSlotNumbers(const TElementList& all) const
{
  std::string s;
  const int n = NumberOfPoints();
  // Two slots holding elements 4 and 7 give " 4 7".
  for (int i = 0; i < n; ++i)
    s += " " + std::to_string(ElementNumber(all, points[static_cast<size_t>(i)]));
  return s;
}

size_t TXRSlotKindElement::ReadTextSlots(const std::vector<std::string>& fields, size_t first,
                                         const TElementList& all, const std::string& line)
{
  const int n = NumberOfPoints();
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    ReadTextLink(kSlotLinkKeys[k], all, StrToInt(LineField(fields, first + k, line)));
  }
  // With `first` 3 and two slots, fields 3 and 4 are read and 5 is returned.
  return first + static_cast<size_t>(n);
}
