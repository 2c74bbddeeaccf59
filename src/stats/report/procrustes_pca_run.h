#pragma once
// One Procrustes and PCA run of a batch: the datasets read, superimposed, decomposed into
// principal components, with the stopping criteria and the bending warps asked for. The
// window gathers its choices into TProcrustesPCAOptions and writes the results file from
// what the run returns.

#include <cstdint>
#include <functional>
#include <string>

#include "stats/batch/dataset_batch.h"
#include "stats/pca/bending_warps.h"
#include "stats/pca/shape_pca.h"
#include "stats/procrustes/generalized_procrustes.h"
#include "stats/report/results_file.h"

class TProgressGauge;

struct TProcrustesPCAOptions {
  TProcrustesKind kind = TProcrustesKind::Partial;
  TTangentProjection projection = TTangentProjection::Orthogonal;
  TShapeSpace space = TShapeSpace::Shape;
  TResultsSections sections;
  int32_t permutations = 100;  // rounds of the stopping criteria, when asked for
  uint32_t seed = 0;  // of the stopping criteria's shuffles
};

enum class TProcrustesPCAOutcome {
  Done,  // also after a stop once the components were complete: what was left out is missing
  Stopped,  // a stop request before the components were complete, or the read stopped
  ReadFailed,  // the file could not be read: error says why
  NoDatasets,  // no dataset of the template in the chosen entries
  OneDataset,  // a superimposition needs two
};

// What the run reports while it goes: batch is the read's feedback (its goOn is asked
// between the stages too); superimposed receives the Procrustes fit once it is done;
// criteriaStarting is called before the stopping criteria, the longest stage.
struct TProcrustesPCAFeedback {
  TBatchFeedback batch;
  std::function<void(const TProcrustesResult& fit)> superimposed;
  std::function<void()> criteriaStarting;
};

struct TProcrustesPCARun {
  TProcrustesPCAOutcome outcome = TProcrustesPCAOutcome::Stopped;
  std::string error;  // with ReadFailed
  TDatasetTable table;
  TShapePCA pca;
  TBendingWarps warps;
};

// Reads, superimposes and decomposes the batch of input as options say. The gauge (may be
// null) steps through the stopping criteria. Raises EProcrustesInput for a dataset that
// cannot be superimposed and EEigenFailure when a decomposition fails.
TProcrustesPCARun RunProcrustesPCA(const TBatchInput& input, const TProcrustesPCAOptions& options,
                                   const TProcrustesPCAFeedback& feedback, TProgressGauge* gauge);
