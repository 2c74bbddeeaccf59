#pragma once
// The datasets a batch dialog takes from a patient of a patients file (all of a template,
// the earliest, the latest or those with given comments), and one entry of an old
// datasets file read as a dataset.

#include <cstdint>
#include <string>
#include <vector>

class TQXPatient;
class TXRay;

// Which datasets of a patient a batch run uses.
enum class TDatasetChoice { All, Earliest, Latest, WithComments };

// The datasets of patient of the template templateName that choice keeps, in record
// order: every one taken on the earliest (or latest) date, or whose comments equal
// comments exactly.
std::vector<TXRay*> ChosenDatasets(TQXPatient& patient, const std::string& templateName,
                                   TDatasetChoice choice, const std::string& comments);

// The dataset of entry number entry (browser numbering from 1; 0 also gives the first line)
// of the lines of fileName, made a record of holder; null when the line is missing or
// cannot be read.
TXRay* ReadCsvEntry(TQXPatient& holder, const std::string& fileName,
                    const std::vector<std::string>& lines, int32_t entry);

// Whether fileName names a patients file (".xml" in any case), else an old datasets file.
bool IsPatientsFileName(const std::string& fileName);

// Whether x is of the template named templateName.
bool OfTemplate(const TXRay& x, const std::string& templateName);
