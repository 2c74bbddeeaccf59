#pragma once

#include <array>
#include <vector>

#include "app/commands/exchange/export_options.h"

class TXRay;
class TXRayType;
class TXRPoint;

// The points a run exports from one dataset, prepared: the point list of the chosen
// source (valid or not, in order) and, for its valid points in list order, their
// coordinates in internal units after reflection, resizing and centring.
struct TPreparedPoints {
  std::vector<TXRPoint*> list;
  std::vector<std::array<double, 3>> coords;
};

// The point list of the source in aType: all digitized points, or every point of the
// drawing (curves expanded) or shape of that name. False when aType has no such element.
bool ExportPointList(TXRayType& aType, const TExportOptions& options, std::vector<TXRPoint*>& list);

// The skip rule ("Skip datasets with missing points", points page only) on a dataset
// transferred into its template: true when the dataset is to be written.
bool PassesSkipRule(TXRay& aXRay, const TExportOptions& options);

// The dataset's point list and prepared coordinates; reflects across the middle of its
// valid points' Y range when flip is set. False when its template lacks the source.
bool PreparePoints(TXRay& aXRay, const TExportOptions& options, bool flip,
                   TPreparedPoints& prepared);
