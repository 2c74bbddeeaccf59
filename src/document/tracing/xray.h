#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/tracing/radiograph.h"
#include "document/tracing/sliding_solve.h"
#include "framework/vector_types.h"

class TDigPoint;
class TDigSnake;
class TProgressGauge;

// The main window's setting "Show Life Size": datasets are shown reduced by their
// magnification; False at start.
extern bool ShowLifeSize;

// Datasets read from files come in at the wanted scale (ShowLifeSize) while it lives.
class TReadScale {
public:
  explicit TReadScale(bool lifeSize) : saved_(ShowLifeSize) { ShowLifeSize = lifeSize; }
  ~TReadScale() { ShowLifeSize = saved_; }
  TReadScale(const TReadScale&) = delete;
  TReadScale& operator=(const TReadScale&) = delete;

private:
  bool saved_;
};

// The property texts of a dataset as its properties dialog edits them.
struct TXRayPropertyTexts {
  std::string dateTaken;  // a date in the user's short date format
  std::string magnification;  // a number in the user's locale
  std::string comments;
};

// A dataset: the coordinates of one tracing made with one template. It owns one point
// per template digitized point and one curve per template curve, same order, and lends
// them to its template (TransferTo) for every computation. Coordinates are image
// coordinates, or life-size coordinates (x 100 / (100 + Magn)) while lifeSize is set.
class TXRay : public TRadiograph {
public:
  TXRay();
  ~TXRay() override;

  // Rebuilds Points and Snakes to match xRType (all points invalid, curves empty).
  void InitializeType();
  void Initialize();
  void CopyXRay(TXRay& aXRay, bool snakeFlag);

  void TransferTo() override;
  void TransferFrom() override;
  // Takes the points and curves of the current selection from another record of the
  // same template (a dataset's own lists or a template's elements).
  virtual void TransferFromR(TRadiograph& theRef);
  // Takes the template's default coordinates for all points and curves.
  void TransferFromType();

  // Shape distances of the landmarks listed (indices into Points, in that order) from
  // the same landmarks of aRefRad: a dataset or a template (its default points) whose
  // template has this dataset's template name. Pairs where either point is invalid are
  // skipped; at least three must remain. An index outside Points throws
  // std::out_of_range. The out value is written only when the result is 0.
  //
  // Bending energy of the thin-plate spline carrying the reference onto this dataset;
  // with normalized this dataset is first scaled to the reference's centroid size.
  // Returns 0, -1 when no energy can be computed (no reference, another template, fewer
  // than three pairs, all of this dataset's landmarks coincident), -2 when two reference
  // landmarks coincide.
  int32_t CalculateBendingEnergy(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                 bool normalized, double& bendingE0);
  // Partial Procrustes distance after both configurations are centred, scaled to unit
  // centroid size and this one rotated onto the reference. Returns 0, or -1 as above
  // (also when all reference landmarks coincide).
  int32_t CalculateProcrustesDistance(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                      double& PDistance);

  // One sliding step of semilandmarks towards the reference aRefRad (a dataset or a
  // template of this dataset's template name). landmarks lists indices into Points (and
  // the reference's points); slidingAr gives each one's kind (1 curve, 2 surface, 3
  // free, anything else fixed) and slidingObjAr its curve (the template's curves, which
  // hold this dataset's shapes once it is copied into the template); surface points
  // slide on aSurface (a mesh or volume record, through its TangentAtPt). Pairs where
  // either point is invalid are skipped; the step needs three. An index outside Points
  // throws std::out_of_range. On failure no point moves; on success the dataset is
  // marked changed and passed through its template (derived points and variables reset).
  // SlidingArraysOf builds the lists from a sliding group.
  //
  // Minimises the thin-plate-spline bending energy from the reference along the sliding
  // directions, then moves by slidingStep of that. Copies this dataset into its template
  // first (also when the step then fails). Returns 0, 1 when an energy is not a number,
  // -1 when nothing moved (no reference or another template, no landmarks, fewer than
  // three pairs, a curve or surface point without directions, a singular system, cancel
  // through cancel), -2 when reference points coincide. progress gets the phases (see
  // TSlidingProgress); cancel (LongProcessStop or a worker's own flag) is polled between
  // them. TFastSlideJob runs the same step with its solve on a worker thread.
  int32_t RelaxSlide_Ref2Self_Fast(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                   const T1DIntegerArray& slidingAr,
                                   const std::vector<TXRayElement*>& slidingObjAr,
                                   TRadChild* aSurface, double& bendingE0, double& bendingE1,
                                   double slidingStep, const TSlidingProgress& progress = {},
                                   const std::atomic<bool>* cancel = nullptr);
  // The same full step solved densely with a pseudo-inverse (only meshes as surfaces); a
  // point without directions stays. Steps aGauge (may be null) ten times. 0, or -1 when
  // nothing moved (also without any sliding point or for coincident reference points).
  int32_t RelaxSlide_Ref2Self_Original(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                       const T1DIntegerArray& slidingAr,
                                       const std::vector<TXRayElement*>& slidingObjAr,
                                       TRadChild* aSurface, double& bendingE0, double& bendingE1,
                                       TProgressGauge* aGauge);
  // After an ordinary Procrustes fit of the reference onto this dataset, moves each point
  // by slidingStep of its residual along its own directions (free points all of it).
  // Copies this dataset into its template first. PDistance0 and PDistance1 are the
  // Procrustes distances before and after. 0, or -1 when nothing moved (also when either
  // configuration has no size). Steps aGauge (may be null) three times.
  int32_t SlideByProcrustesDist(TRadiograph* aRefRad, const T1DIntegerArray& landmarks,
                                const T1DIntegerArray& slidingAr,
                                const std::vector<TXRayElement*>& slidingObjAr, TRadChild* aSurface,
                                double& PDistance0, double& PDistance1, double slidingStep,
                                TProgressGauge* aGauge);

  // Places the missing points and the curves not yet digitized where a thin-plate spline
  // carries aRef's (a dataset or template of this dataset's template name; null: the
  // template's default positions) onto this dataset. The spline maps the reference's
  // elements onto this dataset's, paired from points valid in both (mode bit 1) and curves
  // digitized here and holding points in aRef (bit 2, sampled by arc length). Bit 4 places
  // missing points that aRef holds, bit 8 curves not digitized here (their digitized mark is
  // kept). Nothing changes without a pairing bit and a placing bit, with fewer than four
  // pairs of distinct reference positions, when the spline cannot be built, or when any
  // placed coordinate would not be finite. Valid points and digitized curves never change.
  // True when the spline was applied and the dataset marked modified.
  bool AutoDigitizeTPSWithCurves(TRadiograph* aRef, uint8_t mode);

  void AddRemoveAreaToCurrent(double ax, double ay, bool shift, bool ctrl,
                              const TShapeCanvas& aCanvas) override;
  std::vector<TXRayElement*> GraphicsToMove() override;
  // The template's icon, drawn with this dataset's current and visible states.
  void DrawMainIcon(const TShapeCanvas& canvas, int32_t x, int32_t y, int32_t w,
                    int32_t h) override;
  // Lends the coordinates and the current view to the template and draws it as a
  // record that is not current; while current also the area handles, the alignment
  // window's points and, while digitizing, the curve being digitized and the landmarks.
  // The template's own visibility, current state and view are kept.
  void Draw(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye) override;
  void DrawSelect() override;
  // The digitize window's current curve while digitizing curves; null otherwise.
  TDigSnake* CurveCurrentlyActive() override;
  void SelectAll() override;
  void SelectInverse() override;
  void SelectNone() override;
  // Shows the properties dialog through the main window and applies its texts.
  bool Properties() override;
  // Applies all three texts, or none (and raises EConvertError) when the date or the
  // magnification cannot be converted with the user's locale.
  void ApplyProperties(const TXRayPropertyTexts& texts);
  void Activate() override;
  void Deactivate() override;
  void SetCurrentAnalysis(const std::string& aName) override;
  void SetCurrentView(const std::string& aName) override;
  void ScaleBy(double scale) override;
  void ScaleLife(double scale) override;
  void SetMagn(double newMagn) override;
  std::string Title() const override;

  void Digitize(int32_t flag);
  void EndDigitize();
  void DigitizePoint(double X, double Y, double Z, TRadChild* aChild, bool shift);
  void CorrectedPoint();

  // The dataset element of the patients file (xray_xml.cpp).
  void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                      int32_t indent) override;
  void XMLElement_ReadRadiograph(TqxSAX& theSAX, const TqxSAXTag& Tag) override;
  void ResolveObjectReferences() override;

  // Raw XML kept as read, so that a save loses nothing this build cannot place: the
  // whole element when its template was not found (written back unchanged), else the
  // points and curves whose ids lie beyond the template (written after the dataset's own).
  std::string keptElement;
  std::string keptPoints;
  std::string keptCurves;

  int32_t loadingSnakeIdx = -1;
  std::vector<std::unique_ptr<TDigPoint>> Points;
  std::vector<std::unique_ptr<TDigSnake>> Snakes;

private:
  // Starts keeping a point or curve element the template has no place for; its inner
  // tokens follow until its end tag (the element path keptPath_).
  void KeepBlock(std::string& target, const std::string& elementPath, const TqxSAXTag& Tag);

  std::string* keeping_ = nullptr;
  std::string keptPath_;
  std::string keptBlock_;
  // Runs op on the template with this dataset's selection lent to it.
  template <class Op>
  void WithLentSelection(Op op, bool rebuildMarkers);
};

// Registers the dataset as the record kind of "dataset" elements of the patients file.
void RegisterDatasetRecordKind();
