#pragma once
// Datasets and patients made of shapes computed from a shape model, and the file of
// datasets written from every specimen of a table.

#include <memory>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "stats/shape/specimen_table.h"

class TQXPatient;
class TXRay;
class TXRayType;
class TXRPCA;
using TDateTime = double;

// One dataset to make: the coordinates of the model's points (point by point, dataset
// units), its name and comment.
struct TShapeDatasetSpec {
  T1DRealVector coords;
  std::string name;
  std::string comments;
};

// A new dataset of aType: every model point that is a landmark of the template (the same
// element, or one of the same name when the model is of another copy) gets its
// coordinates, valid and clean; the dataset is transferred into its template and dirty.
std::unique_ptr<TXRay> ShapeDataset(TXRayType& aType, const TXRPCA& pca, const TShapeDatasetSpec& spec,
                                    TDateTime now);

// The template that datasets made from aType's shape models are to keep: aType itself when
// it is a loaded template, else the loaded template of its name and file (GetOrLoadType),
// for a copy read only to show its models goes when its window closes.
TXRayType& TemplateForNewDatasets(TXRayType& aType);

// A new patient of that name, born now, holding the datasets with the last one first.
std::unique_ptr<TQXPatient> ShapePatient(TXRayType& aType, const TXRPCA& pca, const std::string& name,
                                         const std::vector<TShapeDatasetSpec>& datasets, TDateTime now);

// A refusal or write failure for the user: title and text.
struct TWriteProblem {
  std::string title;
  std::string text;
};

// Writes one dataset per specimen (coordinates rebuilt from its scores, named by the
// specimen or its zero-padded number) to fileName: a patients file, one patient per
// specimen, when its extension is ".xml" (any case), else a datasets CSV file. The file
// is complete or not written. Answers an empty title on success, else "No data are
// loaded" for an empty table, "Could not create file %s" when its folder is missing or
// "Could not write to file %s", with the possible reasons as text.
TWriteProblem WriteSpecimenDatasets(const std::string& fileName, const TSpecimenTable& table,
                                    const TXRPCA& pca, TXRayType& aType, TDateTime now);
