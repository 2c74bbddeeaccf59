#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/elements/xray_element.h"
#include "framework/shared_records.h"

class TXRPoint;

// One norm of a measurement: ages in years (start inclusive, end exclusive).
struct TNormalValue {
  double StartAge = 0;
  double EndAge = 0;
  double Mean = 0;
  double StDev = 0;
};

// Number of rows of the variable kinds table; rows 46..89 are the reference kinds.
inline constexpr int kVarKindCount = 90;

// A measurement variable: its kind (row of the kinds table) and up to six reference
// slots, the value kept as text with a validity flag, how it is shown and its norms.
class TXRVariable : public TXRPointKindElement {
public:
  TXRVariable();
  TElementType ElementType() const override { return xrVariable; }

  void MakeDirty() { FDirty = true; }
  bool IsDirty() const { return FDirty; }
  std::string GetValue() const { return FStrValue; }
  bool GetValid() const { return Fvalid; }
  int GetKind() const { return FKind; }
  // Sets the kind, emptying slots whose element does not fit; always makes the variable
  // dirty. An index outside 0..89 raises std::out_of_range.
  void SetKind(int tempKind);
  std::string StoredKindName() const;
  std::string GetUserKindStr() const;
  std::string GetLabel() const;
  std::array<TElementType, 6> GetPointsTypes() const;
  bool IsReferenceKind() const { return FKind >= 46; }
  int NumberOfPoints() const override;
  // Slot i (0-based); both make the variable dirty and do not check the slot type.
  void SetRef(int i, TXRayElement* aXRElem);
  void SetRefNil(int i);

  void CopyFrom(TXRayElement* aElem) override;
  bool ContainsElem(const TXRayElement* aElem) const override;
  // The set slots in order, then the anchor when set.
  TXRayElemArray ChildElements() const override;
  void ToChildElements(const TXRayElemArray& theChildren) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void UpdateXMLPointers(const TElementReadArray& readArray) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  std::array<int32_t, 6> pointFlags{};
  TXRPoint* anchor = nullptr;
  T3DIntPoint anchorOffset{10, -10, 0};
  int32_t align = 0;
  int32_t displayMode = 7;
  bool showName = false;
  std::string numFormat = "0.#";
  std::string textBefore;
  std::string textAfter;
  int32_t textStyle = 1;
  std::vector<std::unique_ptr<TNormalValue>> femaleNormals;
  std::vector<std::unique_ptr<TNormalValue>> maleNormals;
  double aux1 = 0;

protected:
  void SelfReferenceTargets(std::vector<const TXRayElement*>& targets) const override;

private:
  bool FDirty = true;
  std::string FStrValue;
  bool Fvalid = false;
  std::array<int32_t, 6> rawSlots_{};
  int32_t rawAnchor_ = 0;
};
