#pragma once

#include <vector>

#include "document/elements/xray_element.h"
#include "framework/vector_types.h"

// A principal-component model of the shape of a list of landmarks (points): consensus,
// loadings [variable][component], variances and sample statistics. In form space the
// first variable is ln(centroid size), followed by the coordinates.
class TXRPCA : public TXRPointElement {
public:
  TXRPCA();
  TElementType ElementType() const override { return xrPCA; }

  bool dataValid() const { return FDataValid; }
  // Setting false empties the model; nothing happens when the value does not change.
  void SetDataValid(bool Value);

  // True when every landmark reads valid (an empty list too).
  bool AllPointsValid() const;
  std::vector<TXRPoint*> ValidPointsOnlyPCA() const;
  void AllPointsList(std::vector<TXRPoint*>& aList) const;

  int NumOfPCs() const { return static_cast<int>(Variances.size()); }
  int NumOfColumns() const;
  int DegreesLost() const { return 0; }
  int Dimensions() const { return data3D ? 3 : 2; }
  bool CheckDataAreValid() const;

  void CopyFrom(TXRayElement* aElem) override;
  bool ContainsElem(const TXRayElement* aElem) const override;
  TXRayElemArray ChildElements() const override;
  void ToChildElements(const TXRayElemArray& theChildren) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void UpdateXMLPointers(const TElementReadArray& readArray) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;

  T1DRealVector Consensus;
  double ConsensusLnCS = 0;
  T2DRealArray PCs;
  T1DRealVector Variances;
  double SumProcDist = 0;
  double SumSqProcDist = 0;
  int32_t Samples = 0;
  bool data3D = false;
  bool formSpace = false;

protected:
  void SelfReferenceTargets(std::vector<const TXRayElement*>& targets) const override;

private:
  // The loadings text: one line per row when the line count matches, else the numbers
  // divided evenly over the rows.
  void ReadLoadingsText(const std::string& text);

  bool FDataValid = false;
};
