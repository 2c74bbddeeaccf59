#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/elements/xray_element.h"
#include "framework/vector_types.h"

class TMovement;
struct TShapeCanvas;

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

  // Evaluation of the landmarks as they stand (the caller has transferred the dataset
  // into the template); none of these changes the model. Texts are "%g" numbers in the
  // user's locale. Every Boolean answer is false, with the output untouched, when the
  // model, the landmarks or the arguments do not allow the result (see each).

  // Centroid size of all landmarks (flag 0) or centroid size / sqrt(n) (flag 1), divided
  // by CoordUnitsPerLengthUnit when flag10. Needs n > 1 and every landmark valid.
  bool CentroidSize(int flag, double& theSize, bool flag10);
  bool CentroidSize(int flag, std::string& FStrValue, bool flag10);
  // Flag 2: Procrustes distance from the consensus; 3: score on component aPC (from 1);
  // 4: that score in standard deviations ("0" for a variance below 1e-15). With missing
  // landmarks the answer is PartialPCscore's.
  bool PCscore(int flag, int aPC, std::string& FStrValue);
  // The same codes from the valid landmarks only, scores by least squares.
  bool PartialPCscore(int flag, int aPC, std::string& FStrValue);
  // Least-squares scores of the valid landmarks on every component: in standard
  // deviations when flag is not 0, else in loading units.
  bool AllPCscores(int flag, T1DRealVector& resVector);
  // Procrustes distance of the landmarks (all valid, n > 1) from configuration, which
  // holds coordinate k of landmark i at i*d + k.
  bool ProcrustesDist(const T1DRealVector& configuration, std::string& FStrValue);
  // Residuals (landmarks - consensus, flat) after fitting the landmarks onto the consensus.
  bool PCResiduals(T1DRealVector& tempPoints);
  // The consensus scaled, turned and moved onto the landmarks, one new valid point each;
  // empty unless the model is valid, n > 1 and every landmark valid.
  TPointList ConsensusPoints();
  // Transfers aR into the template, then one mTrans translation per landmark that
  // deforms it along component thePC (from 1) by zscore standard deviations, turned into
  // the dataset's orientation and scaled to its size. Empty when not computable.
  std::vector<std::unique_ptr<TMovement>> Movements(TElementHost* aR, int thePC, double zscore);

  // Hint pictures of the landmarks as they stand, on aCanvas or, when it is null, in the
  // current OpenGL context. Nothing is drawn when a condition is not met.
  // Blue diamonds at the landmarks (all valid).
  void DrawPoints(TShapeCanvas* aCanvas);
  // Green circles at the consensus fitted onto the landmarks (ConsensusPoints).
  void DrawConsensus(TShapeCanvas* aCanvas);
  // At every fitted consensus point the path it takes between -3 (red) and +3 (blue)
  // standard deviations of component thePC (from 1); needs every landmark valid, n > 1.
  void DrawLines(TShapeCanvas* aCanvas, int thePC);

  void CopyFrom(TXRayElement* aElem) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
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
  // The landmarks, followed.
  TElementLinks Links() override;

private:
  // The loadings text: one line per row when the line count matches, else the numbers
  // divided evenly over the rows.
  void ReadLoadingsText(const std::string& text);

  bool FDataValid = false;
};
