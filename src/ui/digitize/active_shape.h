#pragma once
// Fitting a set of 2D tracing points to the edges of an image: for every point the
// strongest intensity edge along the local normal of the point set, and the
// least-squares similarity (translation, uniform scale, rotation) that carries the
// points onto the edges found.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TLinkedPoint;
class TRawImage;
class TXRPoint;

// Half-width of the derivative-of-Gaussian kernel in samples.
constexpr int32_t kEdgeKernelHalfWidth = 10;

// The index m (1 .. L - 2) of the strongest edge in a profile of L + 2c samples (c the
// kernel half-width): the response |1000 * sum_t profile[m + t] * k[t]| with k the
// derivative of a Gaussian (sigma 3), kept only where it is a strict local maximum; the
// first of equal maxima wins. 0 when no response is positive (a flat profile).
int32_t StrongestEdgeIndex(const std::vector<double>& profile);

// A search segment of one point, for showing where the search looked.
using TSearchSegmentView = std::function<void(double x0, double y0, double x1, double y1)>;

class TActiveShape {
public:
  TActiveShape();
  ~TActiveShape();
  TActiveShape(const TActiveShape&) = delete;
  TActiveShape& operator=(const TActiveShape&) = delete;

  // One shape point per item at the item's x and y, and one invalid found point each.
  // A TLinkedPoint item lends its neighbour offsets; other items get the previous and
  // next item as neighbours (themselves at the ends). The items stay the caller's.
  void Initialize(const std::vector<TXRPoint*>& aL);
  // True when at least one found point is valid.
  bool CheckFoundPoints() const;
  // Mean of the shape points, and of the found points, over the valid found points;
  // (0, 0) when none is valid.
  void Average(double& x, double& y) const;
  void AverageFound(double& x, double& y) const;
  // Sum of the squared distances of those shape points from Average (no square root).
  double NormCG() const;
  void Translate(double dx, double dy);
  // Scales every shape point by aScale about Average.
  void ScaleCG(double aScale);
  // Turns every shape point by theta radians about (rx, ry).
  void Rotate(double theta, double rx, double ry);

  // Searches aRawImage along each point's normal, maxRange units each way (0 counts as
  // 1), and makes each found point valid at its edge or invalid. A point whose
  // neighbours coincide, or an image standing edge-on to the x-y plane, finds nothing.
  // showSegment, when given, receives every search segment.
  void AlignToImage(const TRawImage& aRawImage, const TSearchSegmentView& showSegment = {});
  // Moves the shape by the least-squares similarity onto its valid found points: the
  // centroids meet and the shape is scaled and turned about the found centroid. Nothing
  // with fewer than two valid found points or when their shape points coincide.
  void BestFit();

  std::vector<std::unique_ptr<TLinkedPoint>> points;
  std::vector<std::unique_ptr<TLinkedPoint>> foundPoints;
  int32_t maxRange = 0;
};
