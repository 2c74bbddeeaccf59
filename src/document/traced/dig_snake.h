#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/elements/linked_points.h"
#include "document/elements/xray_point.h"
#include "framework/vector_types.h"
#include "render/spline/poly_spline.h"

class TMarkerExtended;
class TRadChild;
struct TGraphicInfo;

// Handles of the 2D display, owned by the list.
using TMarkerList = std::vector<std::unique_ptr<TMarkerExtended>>;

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

  // Plane transformations of the valid active vertices (the point-list helpers).
  void Translate(double dx, double dy);
  void Scale(double dx, double dy, double scale);
  void Rotate(double dx, double dy, double theta);
  // Full 3D transform as TransformElementPoints does it: row vectors, divided by w unless
  // w is 0 or 1, in single precision.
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
  // Samples of Polyspline at aStep (see TPolySpline); empty without active vertices,
  // the vertex itself when the curve has one distinct vertex.
  TLinkedPointList PointsForActiveShape(int aStep);
  // The same, with segmentAr filled as TPolySpline::SplinePoints does.
  TLinkedPointList PointsForActiveShapeAndSegmentInfo(int aStep, T1DIntegerArray& segmentAr);

  // Queries on the sampled spline (PointsForActiveShape at SplineStep), built afresh on
  // every call. A curve without digitized data (isDirty clear) answers false.
  // The unit tangent at the sample nearest to (x, y, z), pointing in vertex order (at the
  // last sample, along the last sample segment); false with fewer than two samples, v
  // then untouched.
  bool TangentAtPt(double x, double y, double z, vectord3& v);
  // Curvature (1 / radius) at the sample nearest to (x, y, z): the angle between the
  // sample segments about step units of arc before and after it, divided by the arc
  // between their midpoints. False when that arc holds fewer than two segments.
  bool CurvatureAtPt(double x, double y, double z, double step, double& curv);
  // The point of the sampled curve closest to (x, y, z) in v, the arc length from the
  // first vertex to it and the length of the whole sampled curve, in single precision.
  // v starts as (x, y, z) and both lengths as 0; a curve of one sample gives v at it and
  // still answers false.
  bool LengthAtPt(double x, double y, double z, vector3& v, float& theLength, float& totalLength);
  // The closest point as LengthAtPt, and in idx the spline vertex that begins the interval
  // holding it: AddPoint(x, y, z, idx) inserts a vertex there. Spline vertices are the
  // active vertices without consecutive duplicates; a closed curve's closing interval
  // gives the last vertex. One sample: v at it, idx 0, true.
  bool ClosestToCurvePt(double x, double y, double z, vectord3& v, int32_t& idx);
  // Moves every active vertex onto aChild: orthogonally onto an image's plane or onto
  // plane slicePlane of a volume slice (0 to 2, another value its active plane), to the
  // closest point of a mesh or of a volume's isosurface (a vertex the isosurface search
  // misses stays). The mesh search keeps to the active selection group when selectedOnly
  // and takes the whole mesh when the group has no triangle. When a mesh offers no
  // triangle the projection stops there, vertices already moved staying moved, and
  // isDirty is left alone; a record of another kind changes nothing. Otherwise sets
  // isDirty. (curve_projection.cpp)
  void ProjectPoints(TRadChild* aChild, bool selectedOnly = false, int32_t slicePlane = -1);
  // The same for active vertex ptIdx alone (nothing for an index out of range, or when a
  // mesh offers no triangle). With a record of another kind the vertex is rewritten in
  // place, which makes it valid; isDirty is set all the same.
  void ProjectPoint(int32_t ptIdx, TRadChild* aChild, bool selectedOnly = false,
                    int32_t slicePlane = -1);
  // Relocates the vertices by relocateKind onto aChild for aR, the template or dataset
  // whose template holds this curve. Kind 2 "Loop Constriction" needs a closed curve of
  // three or more vertices (else -1) on a mesh: the vertices go onto the surface, then
  // each iteration pulls every vertex towards the midpoint of its neighbours (the
  // strongest pull by at most half the mean triangle edge) and back onto the surface,
  // copying the curve into aR and redrawing, until the pull or the largest move vanishes
  // (1e-10, 0.001) or after 50 iterations. Kind 1 "Image Gradient" needs an image: the
  // record's coordinates go into this curve, AdaptToImage runs and they go back.
  // -2 when aChild is not of the kind the method needs. Other kinds: nothing. Returns 0
  // when done. (dig_snake_relocate.cpp)
  int32_t RelocatePoints(TElementHost& aR, TRadChild* aChild);
  // The kind of record RelocatePoints fits to, as the reference classes of the tracing
  // windows count them: 1 an image ("Image Gradient"), 2 a mesh ("Loop Constriction"), 0
  // none (nothing to relocate).
  int32_t RelocateObjectRequired() const;
  // "Image Gradient" relocation onto the image aChild (nothing unless it is an image and
  // hotZone is not 0). In the image's plane, at its own scale, each active vertex looks
  // along the normal of the chord between its neighbours (an open curve's end vertex: of
  // the segment to its neighbour), hotZone to either side, for the strongest grey edge of
  // the display bitmap of the kind edgeTrans selects (0 white to black, 1 any, 2 black to
  // white), shifted by lockBias per cent towards the neighbouring extreme of the second
  // derivative. Every vertex searches from the starting positions of its neighbours; a
  // vertex whose neighbours coincide, or that finds no edge, keeps its place in the plane.
  // All active vertices end on the image plane. Each vertex's search is shown on the 2D
  // display, dotted green (callers keep it there through TSearchSegmentsShown). Returns 0.
  // (curve_image_fit.cpp)
  int32_t AdaptToImage(TRadChild* aChild);
  // The samples of Polyspline at SplineStep as the curve's outline; false while isDirty
  // is clear or without samples.
  bool TracedOutline(TElementPoints& points, bool noSeparators) override;
  bool TracedOutlineCoords(size_t minDrawingPoints, TVd3Array& coords) override;
  // The curve's self axis: v0 the mean of its spline samples, v1 the foot of the first
  // sample on their best-fit line (left unchanged with fewer than three samples). The
  // axis points from the centre towards the curve's start. No isDirty test.
  void SelfAxis(vector3& v0, vector3& v1);

  // Drawing: on aCanvas, or in the current OpenGL view when aCanvas is null (eye is the
  // viewer). Lines carry picking identifier 0, so they cannot be picked.
  // A digitized curve's spline in the drawing style grInfo; nothing when not digitized.
  // On a canvas during a presentation export it is counted (counting pass) or added to
  // the slide as a polyline (creating pass).
  void Draw(TShapeCanvas* aCanvas, const TGraphicInfo& grInfo, const vector3& eye);
  // The spline 2 length units wide (in screen pixels): red when digitized, else yellow.
  void DrawPlain(TShapeCanvas* aCanvas, const vector3& eye);
  // A digitized curve's self axis as a red arrow from its centre towards its start.
  void DrawSelfAxis(TShapeCanvas* aCanvas);
  // DrawPlain, then for two or more vertices a grey square at the first vertex (and in
  // OpenGL a grey triangle at the last), 6 x MarkerCurveSize.
  void DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                     const vector3& eye) override;
  // The handles of the 2D display in this order: one per active vertex ("TranslatePoint
  // i", owner the vertex; the first coloured as ordinary landmarks), then, on a canvas
  // with CurveIconsIn2D on and a valid vertex, those flag selects: bit 1 "Translate",
  // 2 "Rotate", 64 "Scale", 32 "NextPoint" and "PreviousPoint" (owner the curve), placed
  // about the box of the valid vertices.
  TMarkerList CreateMarkers(TShapeCanvas* aCanvas, int32_t flag);
  // On a canvas the handles of CreateMarkers. In OpenGL one marker per active vertex with
  // picking identifier 20000 + the vertex's curve-point index in aRad's template (the
  // curve must be one of that template's curves), and the grey start square.
  void DrawMarkers(TShapeCanvas* aCanvas, int32_t flag, TElementHost* aHost);
  // The first handle of CreateMarkers that contains (x, y), or null.
  std::unique_ptr<TMarkerExtended> AboveMarker(double x, double y, TShapeCanvas* aCanvas,
                                               int32_t flag);

  void WriteToStream(Stream& aStream, const TElementList& readList, int indent) override;
  void ReadDataFromQXRX(const std::string& Path, const TqxSAXTag& Tag) override;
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

protected:
  // The counterpart curve.
  TElementLinks Links() override;

private:
  // A new vertex owned by this curve, not yet in either list.
  std::unique_ptr<TXROwnedPoint> NewVertex();
  // The active vertices as a plain point list.
  std::vector<TXRPoint*> Vertices() const;
  void NameVertex(TXROwnedPoint* p, int number) const;
  // A vertex read from a template file, which is named without its number.
  void NameReadVertex(TXROwnedPoint* p) const;
  // Frees every vertex and empties both lists.
  void ClearVertices();
  // Makes the vertices read from a file the curve's vertices.
  void TakeReadVertices(TPointList& read);
  // True when some active vertex has a z other than 0 (an invalid z counts).
  bool HasDepth();
};
