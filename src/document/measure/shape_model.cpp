/*
 * Holds the state of a shape model and the rules for emptying, checking and copying it. FDataValid
 * gates the statistics: clearing it through SetDataValid wipes them, while setting it only records
 * that they have been supplied.
 */
#include "document/measure/shape_model.h"

#include "document/elements/xray_point.h"

TXRPCA::TXRPCA()
{
  // FDataValid starts false and SetDataValid ignores an unchanged value, so it is raised first to
  // make the second call run the clearing code.
  SetDataValid(true);
  SetDataValid(false);
}

void TXRPCA::SetDataValid(bool Value)
{
  if (Value == FDataValid) return;
  FDataValid = Value;
  if (Value) return;
  Samples = 0;
  SumProcDist = 0;
  SumSqProcDist = 0;
  ConsensusLnCS = 0;
  Consensus.clear();
  Variances.clear();
  PCs.clear();
}

bool TXRPCA::AllPointsValid() const
{
  for (TXRayElement* e : points) {
    auto* p = dynamic_cast<TXRPoint*>(e);
    // An element that is not a point throws here, whereas ValidPointsOnlyPCA skips it and
    // AllPointsList stores null for it.
    if (!p) throw std::out_of_range("Shape model landmark missing.");
    if (!p->GetValid()) return false;
  }
  return true;
}

std::vector<TXRPoint*> TXRPCA::ValidPointsOnlyPCA() const
{
  std::vector<TXRPoint*> result;
  for (TXRayElement* e : points)
    if (auto* p = dynamic_cast<TXRPoint*>(e); p && p->GetValid()) result.push_back(p);
  return result;
}

void TXRPCA::AllPointsList(std::vector<TXRPoint*>& aList) const
{
  for (TXRayElement* e : points) aList.push_back(dynamic_cast<TXRPoint*>(e));
}

int TXRPCA::NumOfColumns() const
{
  // Ten landmarks in 3D give 30 columns, or 31 in form space, where ln(centroid size) takes the
  // extra one.
  return Dimensions() * static_cast<int>(points.size()) + (formSpace ? 1 : 0);
}

bool TXRPCA::CheckDataAreValid() const
{
  const size_t n = points.size();
  const size_t cols = static_cast<size_t>(NumOfColumns());
  if (n == 0 || Samples == 0 || Consensus.empty() || PCs.empty() || Variances.empty()) return false;
  // The consensus has coordinates only, without the size variable, while the loadings must be a
  // square table of NumOfColumns rows and columns.
  if (Consensus.size() != static_cast<size_t>(Dimensions()) * n || PCs.size() != cols || cols == 0)
    return false;
  for (const auto& row : PCs)
    if (row.size() != cols) return false;
  return true;
}

void TXRPCA::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRPCA*>(aElem);
  if (!src || src == this) return;
  CopyLinksFrom(*src);
  // The flag goes through the setter so that copying an invalid model also empties a valid one.
  SetDataValid(src->FDataValid);
  data3D = src->data3D;
  formSpace = src->formSpace;
  if (FDataValid) {
    Samples = src->Samples;
    SumProcDist = src->SumProcDist;
    SumSqProcDist = src->SumSqProcDist;
    ConsensusLnCS = src->ConsensusLnCS;
    Consensus = src->Consensus;
    Variances = src->Variances;
    // The first row sets the width for the copy: shorter source rows are padded with zeros and
    // longer ones are cut.
    const size_t cols = src->PCs.empty() ? 0 : src->PCs[0].size();
    PCs.assign(src->PCs.size(), std::vector<double>(cols, 0.0));
    for (size_t r = 0; r < PCs.size(); ++r)
      for (size_t c = 0; c < cols && c < src->PCs[r].size(); ++c) PCs[r][c] = src->PCs[r][c];
  } else {
    Samples = 0;
    SumProcDist = 0;
    SumSqProcDist = 0;
    Consensus.clear();
    Variances.clear();
    PCs.clear();
  }
}

TElementLinks TXRPCA::Links()
{
  return {{points, xrAllPoints, "points", lrUsual | lrFollowed}};
}
