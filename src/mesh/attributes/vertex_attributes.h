#pragma once
// Per-vertex scalar attributes: setting, histograms, filters, colours and statistics.

#include <cstdint>

#include "image/processing/colour_maps.h"
#include "mesh/mesh_types.h"

class TMeshSurface;

// NaN marks a vertex without an attribute; bit 0 of bitFlag is the vertex selection.
// Transform numbers: 1 tanh(a p), 2 abs(a), 3 tanh(abs(a) p), any other a itself. None
// takes an undo snapshot or redraws; only MapAttributesToVCols requests a render update.

// Writes aValue (NaN removes), or the minimum or maximum over all vertices.
void VertexAttributesSet(TMeshSurface& mesh, double aValue, bool setToMin, bool setToMax,
                         bool selectedOnly);

// One value per vertex, values of MaxSingle or more becoming NaN; another length changes nothing.
void ApplyVertexAttributes(TMeshSurface& mesh, const T1DSingleVector& distancesAr);

// Counts transformed values into aHisto's bins over rangeMin..rangeMax (0..0: the data
// extent); minV and maxV get the transformed extent, both 0 for an empty range or no data.
void VertexAttributesHisto(const TMeshSurface& mesh, T1DIntegerArray& aHisto, double& minV,
                           double& maxV, int32_t transformFunc, double transformParam,
                           double rangeMin, double rangeMax);

// The range cutting percent per cent off each tail; false, range untouched, when it cannot.
bool VertexAttributesNiceRange(const TMeshSurface& mesh, double& rangeMin, double& rangeMax,
                               double percent, int32_t transformFunc, double transformParam);

// mode bits: 1 below threshold1, 2 within [threshold1, threshold2], 4 above threshold2.
void SelectVerticesFromAttributes(TMeshSurface& mesh, double threshold1, double threshold2,
                                  int32_t mode);

// Vertex colours from aLut over thresholdLow..thresholdHigh (either NaN: the data extent).
void MapAttributesToVCols(TMeshSurface& mesh, const TLutArray& aLut, double thresholdLow,
                          double thresholdHigh, int32_t transformFunc, double transformParam,
                          bool extendRange);

// One-ring smoothing from the old values: 0 average, 1 median (upper middle), 2 a vertex
// not holding its ring's smallest value takes the ring's largest.
void FilterVertexAttributes(TMeshSurface& mesh, int32_t filter);

// Distance along the inward normal to the opposite surface; NaN when nothing is hit.
double ComputeShapeDiameterFunction(const TMeshSurface& mesh, int32_t vIdx);

// Profile (tanh(2 mean of the one ring), z) of the upward-facing vertices with |x| < ringN,
// which it selects; vIdx is not used.
void ComputeAttributeHistoAtVertex(TMeshSurface& mesh, int32_t vIdx, int32_t ringN,
                                   TVd2Array& theHisto);

// Mean, extremes and sample deviation of the attributes; returns the number of vertices used.
int32_t AttributeStatistics(const TMeshSurface& mesh, bool selectedOnly, bool absFlag,
                            bool applyTransform, double& ave, double& minV, double& maxV,
                            double& Stdev);

// First principal direction of the selected vertices; false, dirVector untouched, with none.
bool BestFitLineSelectedVertices(const TMeshSurface& mesh, vectord3& dirVector);

// Histogram of the distances between all pairs of vertices of selection group sel.
void CalcSelectedVertexDistanceHisto(const TMeshSurface& mesh, int32_t sel, int32_t nbins,
                                     T1DDoubleVector& theHisto);
