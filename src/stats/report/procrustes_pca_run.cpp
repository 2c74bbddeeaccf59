/*
 * Takes a batch from reading to principal components, filling one TProcrustesPCARun stage by
 * stage. Reading, superimposition and components must succeed in that order, as each works on the
 * table the one before left; any of them can end the run early with its own outcome. The stopping
 * criteria and bending warps are extras whose absence still counts as Done.
 */
#include "stats/report/procrustes_pca_run.h"

#include "framework/program/progress_gauge.h"
#include "stats/pca/stopping_criteria.h"

TProcrustesPCARun RunProcrustesPCA(const TBatchInput& input, const TProcrustesPCAOptions& options,
                                   const TProcrustesPCAFeedback& feedback, TProgressGauge* gauge)
{
  // Without a goOn callback the run counts as never asked to stop.
  const auto goOn = [&feedback] { return !feedback.batch.goOn || feedback.batch.goOn(); };
  TProcrustesPCARun run;
  // Moves run out, so each use has to be the operand of a return.
  const auto ended = [&run](TProcrustesPCAOutcome outcome) {
    run.outcome = outcome;
    return std::move(run);
  };
  if (const TStatus read = ReadDatasetBatch(input, run.table, feedback.batch); !read) {
    run.error = read.Message();
    return ended(TProcrustesPCAOutcome::ReadFailed);
  }
  if (!goOn()) return ended(TProcrustesPCAOutcome::Stopped);
  // Tested before the fit because GeneralizedProcrustes throws for fewer than two datasets, while
  // here these are ordinary outcomes.
  if (run.table.Count() == 0) return ended(TProcrustesPCAOutcome::NoDatasets);
  if (run.table.Count() == 1) return ended(TProcrustesPCAOutcome::OneDataset);

  if (feedback.batch.status)
    feedback.batch.status("Datasets: " + std::to_string(run.table.Count()) +
                          ", points: " + std::to_string(run.table.PointCount) +
                          ", dimensions: " + std::to_string(run.table.Dims) + ". Calculating...");
  if (gauge) gauge->SetPosition(0);
  const TProcrustesResult fit =
      GeneralizedProcrustes(run.table, options.kind, options.projection);
  // A stopped fit has skipped the tangent projection, so its table must not go on to the
  // components.
  if (fit.stopped || !goOn()) return ended(TProcrustesPCAOutcome::Stopped);
  if (feedback.superimposed) feedback.superimposed(fit);

  if (!ComputeShapePCA(run.table, options.space, run.pca))
    return ended(TProcrustesPCAOutcome::Stopped);
  // The components are complete: from here on the run ends with its report, a stop only
  // leaving out what was not computed yet.
  if (options.sections.stoppingCriteria && goOn()) {
    if (feedback.criteriaStarting) feedback.criteriaStarting();
    const auto status = feedback.batch.status;
    ComputeStoppingCriteria(run.pca, options.permutations, options.seed, gauge,
                            [&status](int32_t round) {
                              if (status)
                                status("Calculating PCA stopping criteria: Permutation " +
                                       std::to_string(round) + ".");
                            });
  }
  if ((options.sections.bendingMatrix || options.sections.partialWarps) && goOn())
    ComputeBendingWarps(run.table, options.sections.partialWarps, run.warps);
  return ended(TProcrustesPCAOutcome::Done);
}
