#pragma once

#include "document/elements/xray_element.h"
#include "framework/vector_types.h"

class TDigPoint;
class TDigSnake;

// Landmarks marked as semilandmarks, each with how it may slide: 0 fixed, 1 on a curve
// (slidingCurves holds it), 2 on a surface, 3 free. points, slidingModes and
// slidingCurves always have the same length.
class TXRSlidingGroup : public TXRPointElement {
public:
  TElementType ElementType() const override { return xrSlidingGroup; }

  // The landmark's index; appended with mode 0 and no curve when it is new.
  int AddPoint(TDigPoint* aPt);
  void DeletePoint(TDigPoint* aPt);
  void Clear();
  // Square root of the summed squared 3D distances from the mean of all landmarks.
  double CentroidSize() const;

  // Every landmark in the colour of its mode: 0 red, 1 yellow, 2 green, 3 light blue
  // (the default colour for any other mode).
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;

  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  // Resolves the lists, then raises EElementRead unless they have the same length.
  void UpdateXMLPointers(const TElementReadArray& readArray) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  T1DIntegerArray slidingModes;
  std::vector<TXRayElement*> slidingCurves;

protected:
  // The landmarks, then the curve entries.
  TElementLinks Links() override;
};
