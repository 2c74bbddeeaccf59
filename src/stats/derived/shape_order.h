#pragma once
// Datasets ranked by their shape distance to one dataset: the Procrustes distance of a
// shape model's points, the list of the ranking and the order results are delivered in.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"

class TXRay;

// One dataset measured.
struct TDistIndex {
  double distance = 0;
  int32_t fileIndex = 0;  // entry number in the source file
  int32_t xrayIdx = -1;   // record index of the dataset in its patient (patients file)
  std::string dataStr;    // the descriptive part of its line in the list
};

// The coordinates of the shape shapeName of x's template after transferring x into it,
// point by point (2 or 3 per point); empty when the shape is missing or a point invalid.
T1DRealVector ShapeReferenceCoordinates(TXRay& x, const std::string& shapeName);

// The Procrustes distance of x's shape shapeName to the reference coordinates; false
// when x's template has no such shape or a point of it is not valid in x.
bool ShapeDistance(TXRay& x, const std::string& shapeName, const T1DRealVector& reference,
                   double& distance);

// One point of a drawing on the current dataset, kept apart from the template (which
// every dataset measured overwrites).
struct TDrawingPoint {
  double x = 0, y = 0, z = 0;
  bool valid = false;
};

// The points of drawing drawingName of x's template after transferring x into it; false
// when the template has no such drawing or it connects a shape.
bool DrawingReferencePoints(TXRay& x, const std::string& drawingName,
                            std::vector<TDrawingPoint>& points);

// Moves d onto current by the superimposition supimpName of d's template, then the root
// of the summed squared distances of the drawing's points to the reference points (z
// counted for points digitized in 3D); a point invalid on either side is left out. False
// when the superimposition or the drawing is missing, its reference points are not all
// valid in d, the superimposition cannot be computed or the drawing has more points than
// the reference.
bool SuperimposedDistance(TXRay& current, TXRay& d, const std::string& supimpName,
                          const std::string& drawingName, const std::vector<TDrawingPoint>& reference,
                          double& distance);

// The values of the variables of analysis analysisName on x, with a flag for each that
// is valid and reads as a number; false when the template has no such analysis.
bool AnalysisReferenceValues(TXRay& x, const std::string& analysisName, std::vector<double>& values,
                             std::vector<bool>& usable);

// The Euclidean distance between x's values of the analysis's usable variables and the
// reference values; false when the analysis is missing or a usable variable cannot be
// computed on x.
bool AnalysisDistance(TXRay& x, const std::string& analysisName, const std::vector<double>& values,
                      const std::vector<bool>& usable, double& distance);

// Sorts by distance, ascending; equal distances keep their order.
void SortByDistance(std::vector<TDistIndex>& distances);

// What is done with the ranking (the order of the options).
enum class TShapeDelivery { LoadBest, LoadWorst, WriteAll, WriteBest, WriteWorst };

// The indices into the sorted list, in the order they are delivered: worst first for the
// "worst" options, all for WriteAll, else at most count.
std::vector<size_t> DeliveryOrder(size_t measured, TShapeDelivery option, int32_t count);

// v in 23 characters: a blank or "-", one digit, ".", 14 digits, "E", the exponent's
// sign and four digits (" 1.50000000000000E+0000").
std::string FixedScientific(double v);

// One line of the list: the entry number, the descriptive part, the distance, CR LF.
std::string SortedListLine(const TDistIndex& entry);
