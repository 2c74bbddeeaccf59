#pragma once
// The results file of a Procrustes and PCA run: a sequence of sections, each a header
// line and its value lines, in one fixed format (decimal point, untranslated headers,
// UTF-8 with byte-order mark, CR LF) so that it loads on any installation.

#include <string>

#include "stats/batch/dataset_table.h"
#include "stats/pca/bending_warps.h"
#include "stats/pca/shape_pca.h"

// The sections to write besides the five that are always there.
struct TResultsSections {
  bool consensus = true;
  bool variances = true;
  bool stoppingCriteria = false;
  bool loadings = true;
  bool loadingsByPC = false;
  bool scores = true;
  bool residuals = false;
  bool residualsByPoint = false;
  bool sizes = true;
  bool distances = false;
  bool groups = true;
  bool bendingMatrix = false;
  bool partialWarps = false;
  bool labels = false;  // dataset lines start with their quoted label

  // At least one of the sections that make a report on their own is asked for.
  bool AnyOutput() const
  {
    return consensus || residuals || sizes || scores || variances || loadings || distances ||
           loadingsByPC || residualsByPoint || groups;
  }
};

// v with one digit, a decimal point and the given decimals, "E", the exponent's sign
// and at least three digits, whatever the locale ("-1.23450000E-002").
std::string ScientificText(double v, int decimals);

// The text of the results file. Values of one line are kept apart by a blank, also a
// negative value after another, so that the file splits into its numbers on blanks (the
// PCA viewer's "Load Data..." reads it so).
std::string ResultsText(const TDatasetTable& table, const TShapePCA& pca,
                        const TBendingWarps& warps, const TResultsSections& sections);

// Writes the results file complete or not at all; raises EFCreateError or EWriteError.
void WriteResultsFile(const std::string& fileName, const TDatasetTable& table,
                      const TShapePCA& pca, const TBendingWarps& warps,
                      const TResultsSections& sections);
