#pragma once

#include <memory>
#include <vector>

#include "document/analysis/slot_kind_element.h"

class TArea;
class TMovement;
class TRadiograph;

// Brings a tracing into a standard position: kinds 0 "Set Horizontal", 1 "Set Vertical",
// 2 "Set to Angle" (aux1 degrees) turn the line P1-P2; 3 "Fix on Points" moves P1, P2
// onto P3, P4; 4 "Best Fit" fits drawing P1 onto drawing P2; 5 "<Align to Image>" only
// presets the tracing-alignment dialog (aux2 is its hot zone in millimetres).
class TXROrient : public TXRSlotKindElement {
public:
  TElementType ElementType() const override { return xrOrient; }

  // The captions of aux1 and aux2 separated by a vertical bar ("&Angle:|" for kind 2,
  // "|&Hot zone (mm):" for kind 5, "|" otherwise).
  std::string AuxLabels() const;
  // Transfers aR into its template; false when a slot of the kind is empty, for kinds
  // 0-3 when a point is not valid, for kind 4 when a drawing has an invalid point or
  // the drawings differ in their number of references.
  bool ValidPoints(TElementHost* aR) override;
  // The movements that orient aR, in order (empty for kind 5, or when nothing needs to
  // move); what they move follows affectFl: 0 the whole tracing but preset points,
  // 1 the selection, 2 affectArea. Precondition: ValidPoints(aR).
  std::vector<std::unique_ptr<TMovement>> Movements(TRadiograph& aR);

  // From another orientation: kind, aux1, aux2, affectFl, affectArea and the slots.
  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  double aux1 = 0;
  double aux2 = 0;
  int32_t affectFl = 0;
  TArea* affectArea = nullptr;

protected:
  // The slots, then affectArea; an area number in XML must designate an element read.
  TElementLinks Links() override;
  std::span<const TSlotKindRow> KindRows() const override;
  std::span<const array4ElementType> KindSlots() const override;
};
