#pragma once

#include <memory>

#include "document/elements/xray_element.h"

class TMovement;
class TRadiograph;

// Soft-tissue points (points) that follow a hard-tissue Master point by percentages of
// its translation (separately for positive and other x and y) and of its rotation.
class TXRHardSoft : public TXRPointElement {
public:
  TElementType ElementType() const override { return xrHardSoft; }

  // The movement of the followers induced by aMov applied to aR's selection: empty
  // unless the master is selected and valid; one translation for mTrans (and for mRot
  // with RotAsTrans), one rotation about aMov's axis for mRot, nothing for other types.
  std::vector<std::unique_ptr<TMovement>> Movement(TRadiograph& aR, const TMovement& aMov);
  // The same with the selection's points given.
  std::vector<std::unique_ptr<TMovement>> MovementFor(const std::vector<TXRayElement*>& selection,
                                                      const TMovement& aMov);

  // The master highlighted, then every follower, none of them deep.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;

  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  double XPlus = 0, XMinus = 0, YPlus = 0, YMinus = 0;
  double Rotation = 0;
  TXRPoint* Master = nullptr;
  TXRPoint* X1Point = nullptr;
  TXRPoint* X2Point = nullptr;
  bool RotAsTrans = false;

protected:
  // The followers, then Master, X1Point and X2Point.
  TElementLinks Links() override;
};
