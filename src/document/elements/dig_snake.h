#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/elements/xray_point.h"
#include "framework/vector_types.h"
#include "render/spline/poly_spline.h"

// Samples of a spline as tracing points, owned by the list.
using TLinkedPointList = std::vector<std::unique_ptr<TLinkedPoint>>;

// Spline vertices at the points' coordinates, each identified by its point object.
std::vector<TSplineVertex> SplineVerticesOf(const std::vector<TXRPoint*>& points);
// New valid tracing points for spline samples (spline samples ctSpline, others ctLine).
TLinkedPointList LinkedPointsOf(const TSplinePoints& samples);

// Stored names of the curve relocation methods 0..2.
extern const char* const kCurveRelocationNames[3];

// A digitized curve: an ordered run of vertices. allPoints owns every vertex;
// activePoints are its first entries, the vertices in use; the rest is a reserve reused
// when the active count grows. Only a curve with isDirty set holds digitized data.
class TDigSnake : public TXRayElement {
public:
  TDigSnake() = default;
  TElementType ElementType() const override { return xrDigSnake; }

  // Copies the definition, the name and the active vertices (the reserve is not copied).
  void CopyFrom(TXRayElement* aElem) override;
  // Copies the fields of CopyFrom and the active vertices into this curve's own vertex
  // objects, keeping its reserve.
  void CopySnake(TDigSnake* sourceSnake);
  void CopySnakePoints(TDigSnake* sourceSnake);

  // Inserts a vertex after active vertex idx, or appends it (idx < 0 or beyond the end).
  // Every vertex passes through single precision and becomes valid.
  void AddPoint(double x, double y, double z, int idx);
  // Makes the active count num; new vertices are valid at the origin. Sets isDirty.
  void SetNumberOfPoints(int num);
  // Reverses the order of the vertices' positions; the objects stay in place.
  void ReverseSnakePoints();

  // Plane transformations of the valid active vertices.
  void Translate(double dx, double dy);
  void Scale(double dx, double dy, double scale);
  void Rotate(double dx, double dy, double theta);
  // Full 3D transform as row vectors, divided by w unless w is 0 or 1; the results pass
  // through single precision.
  void MatrixTransform(const TMatrix4d& theMatrix);

  // Places the active vertices (first changing their count to aNum when aNum > 1)
  // at equal arc length along the sampled spline; vertex 0 stays, an open curve's
  // last vertex goes to the spline's end. Needs two active vertices. Sets isDirty.
  void DistributePoints(int aNum);
  // The same spacing for aNum positions into dPoints (emptied first), leaving the
  // curve unchanged; dPoints stays empty when the spline has at most two samples.
  // aNum must be at least 2 (1 for a closed curve): std::out_of_range otherwise.
  void CreateDistributedPoints(TVd3Array& dPoints, int aNum);

  // A spline over the active vertices (the vertex objects), consecutive exact
  // duplicates collapsed; a closed curve of two or more vertices repeats its first
  // vertex at the end and has cyclic ends.
  std::unique_ptr<TPolySpline> Polyspline();
  // Samples of Polyspline at aStep (see TPolySpline); empty without active vertices.
  TLinkedPointList PointsForActiveShape(int aStep);
  // The same, with segmentAr filled as TPolySpline::SplinePoints does.
  TLinkedPointList PointsForActiveShapeAndSegmentInfo(int aStep, T1DIntegerArray& segmentAr);

  bool ContainsElem(const TXRayElement* aElem) const override;
  TXRayElemArray ChildElements() const override;
  void ToChildElements(const TXRayElemArray& theChildren) override;

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
  void UpdateXMLPointers(const TElementReadArray& readArray) override;
  void WriteToFile(std::string& file, const TElementList& all) override;
  void ReadFromFile(TTextLineReader& file, const TElementList& all,
                    const std::string& line) override;
  // Text coordinate block: pairs (triples when is3D) up to "end" into new vertices.
  void ReadCoordsFromFile(TTextLineReader& file, TPointList& aList) override;
  // Triples x y z into new vertices, whatever is3D says.
  void ReadCoordsFromString(const std::string& coordStr, TPointList& aList) override;
  // The text coordinate block of the vertices ("0.##", 20 per line, " end").
  void WriteCoordsToFile(std::string& file, const std::vector<TXROwnedPoint*>& aList) const;

  std::vector<std::unique_ptr<TXROwnedPoint>> allPoints;
  std::vector<TXROwnedPoint*> activePoints;
  int32_t hotZone = 50;
  bool isDirty = false;
  int32_t edgeTrans = 0;
  int32_t lockBias = 0;
  std::string description;
  bool is3D = false;
  bool isClosed = false;
  int32_t relocateKind = 0;
  TDigSnake* symmetryPair = nullptr;

private:
  // A new vertex owned by this curve, not yet in either list.
  std::unique_ptr<TXROwnedPoint> NewVertex();
  void NameVertex(TXROwnedPoint* p, int number) const;
  // Frees every vertex and empties both lists.
  void ClearVertices();
  // Makes the vertices read from a file the curve's vertices.
  void TakeReadVertices(TPointList& read);
  // True when some active vertex has a z other than 0 (an invalid z counts).
  bool HasDepth();

  int32_t rawPair_ = 0;
};
