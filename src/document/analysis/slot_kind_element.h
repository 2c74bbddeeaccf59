#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "document/elements/xray_element.h"

class TAttributes;

using array4ElementType = std::array<TElementType, 4>;

// One kind of a four-slot kinds table: its stored name, the kind's key in both template
// formats.
struct TSlotKindRow {
  const char* storedName;
};

// The shared part of superimpositions and orientations: a kind from a fixed table and
// four reference slots, of which the kind uses the first NumberOfPoints.
class TXRSlotKindElement : public TXRPointKindElement {
public:
  // Empties every slot whose element does not fit the new kind's slot type, then takes
  // the kind. A negative kind (no kind chosen) ends the calling operation silently with
  // EAbort, changing nothing; one beyond the table raises std::out_of_range.
  void SetKind(int tempKind);
  int GetKind() const { return FKind; }
  array4ElementType GetPointsTypes() const { return Slots(FKind); }
  // Slots before the first unused one in the kind's row.
  int NumberOfPoints() const override;
  std::string StoredKindName() const { return Row(FKind).storedName; }

protected:
  // The four slots of the kind's types.
  TElementLinks Links() override;
  // The kinds table: names and slot types, one row per kind.
  virtual std::span<const TSlotKindRow> KindRows() const = 0;
  virtual std::span<const array4ElementType> KindSlots() const = 0;
  // Row `kind` of each table; raises std::out_of_range beyond the table.
  const TSlotKindRow& Row(int kind) const;
  const array4ElementType& Slots(int kind) const;
  // The kind whose stored name equals the text exactly; -1 when none.
  int KindOfStoredName(const std::string& text) const;
  // SetKind with aSrc's kind, then its references.
  void CopySlotsFrom(TXRSlotKindElement& aSrc);

  // Text format: " n" per slot of the kind (0 for an empty one).
  std::string TextSlotNumbers(const TElementList& all) const;
  // Reads the kind's slots from fields first, first + 1, ...; raises EConvertError for a
  // field that is not an integer and EElementRead for a missing field, a number beyond
  // the list or an element that does not fit its slot. Returns the next field index.
  size_t ReadTextSlots(const std::vector<std::string>& fields, size_t first,
                       const TElementList& all, const std::string& line);
};

// Field i of a text-format line; raises EElementRead naming the line when it is missing.
const std::string& LineField(const std::vector<std::string>& fields, size_t i,
                             const std::string& line);
