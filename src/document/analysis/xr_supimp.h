#pragma once

#include <memory>
#include <vector>

#include "document/analysis/slot_kind_element.h"

class TMovement;
class TRadiograph;

// How the tracing of one radiograph is registered onto another: by two or three
// reference points, by the points of a drawing (rigid, or with scaling) or by the points
// of a shape model. Kinds 0 "Point to point", 1 "Centered angle", 2 "Point - Lines",
// 3 "Best fit", 4 "Best fit and scaling", 5 "Procrustes".
class TXRSupimp : public TXRSlotKindElement {
public:
  TElementType ElementType() const override { return xrSupImp; }

  // Transfers aR into its template, then true when every slot of the kind holds an
  // element whose points are valid there (a point, all points of a drawing or of a
  // shape model).
  bool ValidPoints(TElementHost* aR) override;
  // Appends to moveList the movements that, applied to aR in list order, bring its
  // tracing onto theCur's; whole-object movements without an area. aR's points are
  // found in its own template by the names of theCur's reference points. False, with
  // nothing appended, when a point is missing or invalid in aR, the drawing or shape
  // model has no valid point, or a least-squares configuration has size 0.
  // Precondition: ValidPoints(theCur). Leaves aR's coordinates in its template.
  bool Movements(TRadiograph& theCur, TRadiograph& aR,
                 std::vector<std::unique_ptr<TMovement>>& moveList);

  // From another superimposition: its kind and slots, not the name.
  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

protected:
  std::span<const TSlotKindRow> KindRows() const override;
  std::span<const array4ElementType> KindSlots() const override;
};
