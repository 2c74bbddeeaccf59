#pragma once
// The PCA viewer's results of a shape model: the text of its "Text" page and the
// results file that "Save Data..." writes and a shape model reads back
// (LoadDataFromFileExtended).

#include <string>
#include <vector>

struct TFormatSettings;
struct TSpecimenTable;
class TXRPCA;

// The "Text" page for model m (whose landmarks hold the current dataset as it stands):
// the current dataset's sizes, Procrustes distance and scores under the heading made
// of title, then samples, points, variances with the broken-stick expectation,
// consensus, sums of Procrustes distances and loadings, numbers in the user's format.
// A value the model cannot give leaves its heading alone. An error ends the lines with
// "Data is missing or invalid." and clears valid.
std::vector<std::string> PCAResultsLines(TXRPCA& m, const std::string& title,
                                         const TFormatSettings& settings, bool& valid);

// The results file of model m with the specimens of table: UTF-8 with byte-order mark,
// CR LF, numbers in the user's regional format fs (the reader takes either decimal
// separator). Every component of the model is written, so that none is lost when the
// model has more components than landmarks or specimens.
std::string PCAResultsFileText(const TXRPCA& m, const TSpecimenTable& table,
                               const TFormatSettings& fs);
