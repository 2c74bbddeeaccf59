#pragma once
// Coordinates of a dataset's points taken from elsewhere during guided digitizing: from
// the reference dataset or the template's stored positions (matched by name), by
// projection onto the reference object, and by relocation on a reference mesh. The
// digitize window calls these and keeps the recorded positions they report.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/vector_types.h"

class TDigSnake;
class TProgressGauge;
class TRadChild;
class TRadiograph;
class TXRPoint;
class TXRProtocol;
class TXRay;

// The point or curve of that name in the source: the template's stored coordinates when
// source is null, else the source dataset's own entry at the index of the element of
// that name in its template. A curve of a source dataset counts only when it was
// digitized there. Null when there is none.
TXRPoint* SourcePointOf(TXRay& dataset, TRadiograph* source, const std::string& name);
TDigSnake* SourceCurveOf(TXRay& dataset, TRadiograph* source, const std::string& name);

// A point given a position, as its index in the template's points and the position.
using TPlacedPoints = std::vector<std::pair<size_t, vectord3>>;

// Every point of the protocol not valid in the dataset takes its valid source position.
TPlacedPoints GetAllPointsNotDigitised(TXRay& dataset, TRadiograph* source,
                                       const TXRProtocol& protocol);

enum class TProjectResult : uint8_t { Done, NoTarget };

// Projects every valid point of the protocol onto the reference object: the closest mesh
// point (with compatible, only on surface parts facing the point's own surface
// direction when it has one), the closest point of a volume's isosurface, or the foot
// on an image's plane or on a volume slice's active plane. placed lists every point
// handled (one found nothing keeps its position). NoTarget, nothing changed, when the
// object is none of these. The gauge, when given, is stepped to each handled point's
// index in the protocol.
TProjectResult PointsProject(TXRay& dataset, TRadChild* reference, const TXRProtocol& protocol,
                             bool compatible, TPlacedPoints& placed,
                             TProgressGauge* gauge = nullptr);

enum class TRelocateResult : uint8_t { Done, NoMesh };

// Relocates the valid points of the protocol on the reference mesh along their relocation
// directions, in 20 passes. placed lists the points that moved with their final
// positions. NoMesh, nothing changed, when the object is not a mesh.
TRelocateResult RelocateOnSurface(TXRay& dataset, TRadChild* reference, const TXRProtocol& protocol,
                                  TPlacedPoints& placed);

// Places the protocol's missing points and undigitized curves by thin-plate-spline
// warping from source (null: the template's stored positions); mode as
// TXRay::AutoDigitizeTPSWithCurves. Elements outside the protocol anchor the warp but
// never change. Nothing, not even the modified mark, without a protocol or when the warp
// is refused.
void DigitizeRemainingByTps(TXRay& dataset, TRadiograph* source, const TXRProtocol* protocol,
                            uint8_t mode);
