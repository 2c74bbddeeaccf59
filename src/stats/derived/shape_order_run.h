#pragma once
// One run of the Sort by Shape dialog: the chosen datasets of a patients file or an old
// datasets file measured against the current dataset, ranked by distance, and the best or
// worst matches opened as patients or the ranking written to a text file. The window
// gathers its choices into TShapeOrderOptions, checks them with PrepareShapeOrder and
// shows what RunShapeOrder reports.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/vector_types.h"
#include "stats/derived/patient_datasets.h"
#include "stats/derived/shape_order.h"

class TQXPatient;
class TRadChild;
class TXRay;

// How a dataset is measured (the dialog's pages).
enum class TShapeMeasure { Procrustes, Superimposition, Analysis };

struct TShapeOrderOptions {
  std::string fileName;  // the patients file or old datasets file read
  std::vector<int32_t> entries;  // patient numbers (from 1) or dataset line numbers
  TXRay* current = nullptr;  // the dataset the others are measured against
  std::string currentName;  // the name of its patient, left out with excludeSame
  bool excludeSame = true;
  TShapeMeasure measure = TShapeMeasure::Procrustes;
  std::string shapeName, supimpName, drawingName, analysisName;
  // The dataset of each patient measured: the first the choice keeps (never All).
  TDatasetChoice choice = TDatasetChoice::Earliest;
  std::string comments;
  TShapeDelivery delivery = TShapeDelivery::LoadBest;
  int32_t number = 5;  // matches loaded or written
  std::string outputFileName;  // the list, with the writing deliveries
};

// The current dataset measured once, before the scan.
struct TShapeReference {
  std::string templateName;
  T1DRealVector shape;
  std::vector<TDrawingPoint> drawing;
  std::vector<double> values;
  std::vector<bool> usable;
};

enum class TShapeReferenceCheck {
  Ready,
  NoShape,  // no current dataset, or its template has no such shape
  InvalidPoints,  // a point of the shape is not valid on the current dataset
  InvalidDrawing,  // no current dataset, or the superimposition or drawing is not valid
  NoAnalysis,  // no current dataset, or its template has no such analysis
};

// Measures the current dataset as options say (after transferring it into its template).
TShapeReferenceCheck PrepareShapeOrder(const TShapeOrderOptions& options, TShapeReference& reference);

// status receives the progress lines; scanGoOn false ends the scan (what was measured is
// still offered); proceed is asked after the scan with the count measured and whether
// some could not be measured, false ending the run; deliveryGoOn false ends the delivery
// before the list is written; hasRoom tells whether a patient can be opened, open opens
// one with its measured dataset (null for none) selected.
struct TShapeOrderFeedback {
  std::function<void(const std::string& text)> status;
  std::function<bool()> scanGoOn;
  std::function<bool(size_t measured, bool someFailed)> proceed;
  std::function<bool()> deliveryGoOn;
  std::function<bool()> hasRoom;
  std::function<void(std::unique_ptr<TQXPatient> patient, TRadChild* select)> open;
};

enum class TShapeOrderOutcome {
  Done,
  Declined,  // proceed answered false
  Stopped,  // the delivery was stopped: no list written
  ReadFailed,  // the source could not be read: error says why
  WriteFailed,  // the list could not be written
};

struct TShapeOrderRun {
  TShapeOrderOutcome outcome = TShapeOrderOutcome::Done;
  std::string error;  // with ReadFailed and WriteFailed
  std::vector<TDistIndex> distances;  // sorted once proceed answered true
};

// Scans, ranks and delivers as options say, measuring against reference (from
// PrepareShapeOrder).
TShapeOrderRun RunShapeOrder(const TShapeOrderOptions& options, const TShapeReference& reference,
                             const TShapeOrderFeedback& feedback);
