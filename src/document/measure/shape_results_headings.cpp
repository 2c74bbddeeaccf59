/*
 * Defines the headings that mark the sections of the results text, each as an identifier with its
 * English text; the importer accepts a line that contains either the heading or a fixed English
 * key.
 */
#include "document/measure/shape_results_headings.h"

// The names keep the reader's unit, so that existing language files still match.
const ResourceString SSpaceHeading{"shape_model_import.SSpaceHeading", "Space:"};
const ResourceString SSamplesHeading{"shape_model_import.SSamplesHeading", "Total samples:"};
// The importer reads the number below this heading first, to settle the decimal separator. The
// heading for squared distances does not contain this text, so the two searches stay apart.
const ResourceString SSumProcDistHeading{"shape_model_import.SSumProcDistHeading",
                                         "Sum of Procrustes distances:"};
const ResourceString SSumSqProcDistHeading{"shape_model_import.SSumSqProcDistHeading",
                                           "Sum of Squared Procrustes distances:"};
const ResourceString SLnCSHeading{"shape_model_import.SLnCSHeading", "Consensus ln(CS):"};
// The importer's key "Consensus (X, Y" begins both the 2D and the 3D heading, so it finds either.
const ResourceString SConsensus2DHeading{"shape_model_import.SConsensus2DHeading",
                                         "Consensus (X, Y):"};
const ResourceString SConsensus3DHeading{"shape_model_import.SConsensus3DHeading",
                                         "Consensus (X, Y, Z):"};
const ResourceString SVarianceHeading{"shape_model_import.SVarianceHeading",
                                      "Variance, %variance, %cumulative variance:"};
const ResourceString SLoadingsHeading{"shape_model_import.SLoadingsHeading", "PC Loadings:"};
const ResourceString SScoresHeading{"shape_model_import.SScoresHeading", "Scores:"};
const ResourceString SSizesHeading{"shape_model_import.SSizesHeading", "Sizes:"};
const ResourceString SGroupsHeading{"shape_model_import.SGroupsHeading", "Groups:"};
const ResourceString SXRegressionHeading{"shape_model_import.SXRegressionHeading", "X Regression:"};
