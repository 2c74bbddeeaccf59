#pragma once
// The members of a dataset's curves, sliding groups, areas and shapes, and the dataset's
// scaling to a shape's centroid size.

#include <string>

#include "script/wrappers/wrappers.h"

class TDigPoint;
class TRadiograph;

// The element's own member of that name (curve, sliding group, area or shape); null for
// other names, elements and unusable arguments.
TQXmObjectPtr ElementMember(TQXmElement& wrapper, TRadiograph& dataset, const std::string& name,
                            const TQXmParams& params);
// "setcentroidsize": scales the dataset so that the shape (first argument) measures the
// size in millimetres (second); nil for unusable arguments, invalid points or a size of 0.
TQXmObjectPtr SetCentroidSize(TRadiograph& dataset, const TQXmParams& params);
// "project" of a digitized point: onto an image's plane, the closest point of a mesh
// (facing the point's surface direction when it has one), of a volume's isosurface (the
// point stays when none is found) or onto a slice's plane (the second argument, 2 when
// absent); nil for another record or unusable arguments.
TQXmObjectPtr ProjectDigPoint(TRadiograph& dataset, TDigPoint& point, const TQXmParams& params);
