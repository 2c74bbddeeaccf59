/*
 * Keeps the coordinates of one dataset and lends them to its template, whose elements do the
 * computing. Points and Snakes are matched with the template's digitized points and curves by
 * index. Typical work is a round trip: TransferTo copies the dataset into the template, the
 * template is changed, and TransferFrom copies the result back. Datasets can share a template, so
 * its coordinates may be those of another dataset until TransferTo runs. Changes made directly to
 * the dataset's own points instead end with TransferTo, a reset of derived values, and new markers
 * and bounds.
 */
#include "document/tracing/xray.h"

#include <algorithm>

#include "document/analysis/xr_analysis.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "math/text/age_format.h"

bool ShowLifeSize = false;

namespace {

// Plain copy of a point's stored coordinates, flags, dirty mark and object.
void CopyPointFields(TDigPoint& to, const TDigPoint& from, bool withObject)
{
  // Qualified calls run the base setters, bypassing any override in TDigPoint. Each axis invalid
  // in the source is invalidated on its own, and the dirty mark comes last so that it ends equal
  // to the source's whatever the setters did.
  to.TXRPoint::SetX(from.StoredX());
  to.TXRPoint::SetY(from.StoredY());
  to.TXRPoint::SetZ(from.StoredZ());
  if (!from.StoredValidX()) to.InvalidateX();
  if (!from.StoredValidY()) to.InvalidateY();
  if (!from.StoredValidZ()) to.InvalidateZ();
  if (from.IsDirty())
    to.MakeDirty();
  else
    to.MakeClean();
  if (withObject) to.refObject = from.refObject;
}

void ScalePoint(TXRPoint& p, double k)
{
  p.SetX(p.GetX() * k);
  p.SetY(p.GetY() * k);
  p.SetZ(p.GetZ() * k);
}

}  // namespace

TXRay::TXRay()
{
  SetDirty(true, d_XRay_XrayNew, "");
}

TXRay::~TXRay()
{
  // The digitize window works on this dataset, so it must close before the points are destroyed.
  if (Digitizing) GuidedDigitizing().CloseDigitizeWindow(*this);
}

void TXRay::InitializeType()
{
  Points.clear();
  Snakes.clear();
  if (!xRType) return;
  for (auto& e : xRType->DigPoints) {
    auto p = std::make_unique<TDigPoint>();
    p->is3D = static_cast<TDigPoint&>(*e).is3D;
    p->MakeClean();
    p->SetValid(false);
    Points.push_back(std::move(p));
  }
  for (size_t i = 0; i < xRType->DigSnakes.size(); ++i) {
    auto c = std::make_unique<TDigSnake>();
    // Copying the default curve takes over its settings; setting the count to zero then drops its
    // points.
    if (i < xRType->DigSnakesTmpl.size()) c->CopyFrom(xRType->DigSnakesTmpl[i].get());
    c->SetNumberOfPoints(0);
    c->isDirty = false;
    Snakes.push_back(std::move(c));
  }
}

void TXRay::Initialize()
{
  if (!xRType) return;
  currentAnalysis = xRType->Analyses.empty() ? nullptr : xRType->Analyses.front().get();
  currentView = nullptr;
  UpdateMarkers();
  CalculateBoundingCoords();
}

void TXRay::TransferTo()
{
  if (!xRType) return;
  for (size_t i = 0; i < xRType->DigSnakes.size() && i < Snakes.size(); ++i)
    xRType->DigSnakeAt(i)->CopySnake(Snakes[i].get());
  for (size_t i = 0; i < xRType->DigPoints.size(); ++i) {
    TDigPoint* t = xRType->DigPointAt(i);
    // Template points beyond this dataset's list are invalidated, or they would keep the
    // coordinates of the dataset lent before: with 10 template points and 8 here, those at index 8
    // and 9.
    if (i < Points.size())
      CopyPointFields(*t, *Points[i], true);
    else
      t->SetValid(false);
  }
  xRType->DateTaken = DateTaken;
  TRadiograph::TransferTo();
}

// Lists never grow here, and markers, bounds and the changed mark are left to the caller.
void TXRay::TransferFrom()
{
  if (!xRType) return;
  for (size_t i = 0; i < xRType->DigSnakes.size() && i < Snakes.size(); ++i)
    Snakes[i]->CopySnake(xRType->DigSnakeAt(i));
  for (size_t i = 0; i < xRType->DigPoints.size() && i < Points.size(); ++i)
    CopyPointFields(*Points[i], *xRType->DigPointAt(i), true);
}

void TXRay::TransferFromType()
{
  if (!xRType) return;
  // Reads the Tmpl lists, which hold the defaults, not the working elements that TransferTo
  // overwrites. Each point keeps its own refObject.
  for (size_t i = 0; i < xRType->DigPointsTmpl.size() && i < Points.size(); ++i) {
    CopyPointFields(*Points[i], static_cast<TDigPoint&>(*xRType->DigPointsTmpl[i]), false);
    Points[i]->MakeClean();
  }
  for (size_t i = 0; i < xRType->DigSnakesTmpl.size() && i < Snakes.size(); ++i) {
    Snakes[i]->CopySnake(static_cast<TDigSnake*>(xRType->DigSnakesTmpl[i].get()));
    Snakes[i]->isDirty = true;
    for (TXROwnedPoint* p : Snakes[i]->activePoints) p->SetValid(true);
  }
  // The template must hold the new coordinates before its derived points and variables are reset.
  TransferTo();
  SetDirty(true, d_XRay_XrayTransferCoords, "");
  xRType->ResetDerPoints();
  xRType->ResetVariables();
  UpdateMarkers();
  CalculateBoundingCoords();
}

void TXRay::TransferFromR(TRadiograph& theRef)
{
  if (!xRType) return;
  auto* refSet = dynamic_cast<TXRay*>(&theRef);
  auto* refType = dynamic_cast<TXRayType*>(&theRef);
  for (TXRayElement* e : CollectPoints()) {
    if (auto* p = dynamic_cast<TDigPoint*>(e)) {
      auto& list = xRType->DigPoints;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.get() == p; });
      const size_t j = size_t(it - list.begin());
      if (it == list.end() || j >= Points.size()) continue;
      // A source dataset is read from its own lists, because its template may currently hold
      // another dataset's coordinates. The index j found in this template serves both sides; a
      // source without an element there leaves the point as it was.
      const TDigPoint* src =
          refSet ? (j < refSet->Points.size() ? refSet->Points[j].get() : nullptr)
                 : (refType && j < refType->DigPoints.size() ? refType->DigPointAt(j) : nullptr);
      if (!src) continue;
      TRadChild* keep = Points[j]->refObject;
      CopyPointFields(*Points[j], *src, false);
      Points[j]->refObject = keep;
    } else if (auto* c = dynamic_cast<TDigSnake*>(e)) {
      auto& list = xRType->DigSnakes;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.get() == c; });
      const size_t j = size_t(it - list.begin());
      if (it == list.end() || j >= Snakes.size()) continue;
      TDigSnake* src =
          refSet ? (j < refSet->Snakes.size() ? refSet->Snakes[j].get() : nullptr)
                 : (refType && j < refType->DigSnakes.size() ? refType->DigSnakeAt(j) : nullptr);
      if (src) Snakes[j]->CopySnake(src);
    }
  }
  TransferTo();
  SetDirty(true, d_XRay_XrayTransferCoords, "");
  xRType->ResetDerPoints();
  xRType->ResetVariables();
  UpdateMarkers();
  CalculateBoundingCoords();
}

void TXRay::CopyXRay(TXRay& aXRay, bool snakeFlag)
{
  // The template is shared, not copied, and must be set first because InitializeType sizes the
  // lists from it.
  xRType = aXRay.xRType;
  InitializeType();
  FileName = aXRay.FileName;
  name = aXRay.name;
  DateTaken = aXRay.DateTaken;
  Magn = aXRay.Magn;
  Comments = aXRay.Comments;
  lifeSize = aXRay.lifeSize;
  OV_ImageFileName = aXRay.OV_ImageFileName;
  OV_ImageScaling = aXRay.OV_ImageScaling;
  OV_ImagePos = aXRay.OV_ImagePos;
  OV_ImageRotation = aXRay.OV_ImageRotation;
  OV_DateOfBirth = aXRay.OV_DateOfBirth;
  OV_Sex = aXRay.OV_Sex;
  for (size_t i = 0; i < aXRay.Points.size() && i < Points.size(); ++i) {
    TDigPoint& from = *aXRay.Points[i];
    TDigPoint& to = *Points[i];
    if (from.IsDirty())
      to.MakeDirty();
    else
      to.MakeClean();
    to.SetXYZ(from.StoredX(), from.StoredY(), from.StoredZ());
    // One invalid axis makes the whole copied point invalid, unlike in CopyPointFields.
    to.SetValid(from.StoredValidX() && from.StoredValidY() && from.StoredValidZ());
    to.refObject = from.refObject;
  }
  if (snakeFlag)
    for (size_t i = 0; i < aXRay.Snakes.size() && i < Snakes.size(); ++i)
      Snakes[i]->CopyFrom(aXRay.Snakes[i].get());
  // Markers and bounds are those of the copied coordinates.
  Initialize();
}

template <class Op>
void TXRay::WithLentSelection(Op op, bool rebuildMarkers)
{
  if (!xRType) return;
  TransferTo();
  // Swapping lends the selection and parks the template's own here. With {A} in the dataset and
  // {B} in the template, op sees {A}; if it makes that {A, C}, the second swap leaves {A, C} here
  // and {B} back in the template.
  std::swap(xRType->currentArea, currentArea);
  xRType->lentBy = this;
  op(*xRType);
  xRType->lentBy = nullptr;
  std::swap(xRType->currentArea, currentArea);
  if (rebuildMarkers) UpdateMarkers();
}

void TXRay::AddRemoveAreaToCurrent(double ax, double ay, bool shift, bool ctrl,
                                   const TShapeCanvas& aCanvas)
{
  WithLentSelection([&](TXRayType& t) { t.AddRemoveAreaToCurrent(ax, ay, shift, ctrl, aCanvas); },
                    true);
}

std::vector<TXRayElement*> TXRay::GraphicsToMove()
{
  std::vector<TXRayElement*> result;
  WithLentSelection([&](TXRayType& t) { result = t.GraphicsToMove(); }, false);
  return result;
}

void TXRay::SelectAll()
{
  WithLentSelection([](TXRayType& t) { t.SelectAll(); }, true);
}
void TXRay::SelectInverse()
{
  WithLentSelection([](TXRayType& t) { t.SelectInverse(); }, true);
}
void TXRay::SelectNone()
{
  WithLentSelection([](TXRayType& t) { t.SelectNone(); }, true);
}

bool TXRay::Properties()
{
  TXRayPropertyTexts texts;
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  texts.dateTaken = FormatDateTime(locale.ShortDateFormat, DateTaken, locale);
  texts.magnification = FloatToStr(Magn, locale);
  texts.comments = Comments;
  if (!RecordDialogs().EditDatasetProperties(*this, texts.dateTaken, texts.magnification,
                                             texts.comments))
    return false;
  ApplyProperties(texts);
  return true;
}

void TXRay::ApplyProperties(const TXRayPropertyTexts& texts)
{
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  TDateTime date = 0;
  // The same rule the dataset dialog accepted the date by.
  if (!TryParseDateTakenText(texts.dateTaken, date))
    throw EConvertError("'" + texts.dateTaken + "' is not a valid date");
  // Both conversions come before the first assignment, so a bad text throws with the dataset
  // unchanged. The magnification then goes through SetMagn, which also rescales life-size
  // coordinates.
  const double magn = StrToFloat(texts.magnification, locale);
  DateTaken = date;
  SetMagn(magn);
  Comments = texts.comments;
  SetDirty(true, d_XRay_TypeChangedProp, "");
}

void TXRay::Activate()
{
  if (Digitizing) GuidedDigitizing().ShowDigitizeWindow(*this, true);
  if (Aligning) TracingAlignment().ShowAlignTracingWindow(*this, true);
}

void TXRay::Deactivate()
{
  if (Digitizing) GuidedDigitizing().ShowDigitizeWindow(*this, false);
  if (Aligning) TracingAlignment().ShowAlignTracingWindow(*this, false);
}

void TXRay::SetCurrentAnalysis(const std::string& aName)
{
  if (!xRType) return;
  if (TXRayElement* a = xRType->FindElement(aName, xrAnalysis)) currentAnalysis = a;
}

// An unknown name clears the view to null, whereas SetCurrentAnalysis keeps the current analysis.
void TXRay::SetCurrentView(const std::string& aName)
{
  if (!xRType) return;
  if (TXRayElement* v = xRType->FindElement(aName, xrView))
    currentView = v;
  else
    currentView = aName == NoneView().name ? &NoneView() : nullptr;
}

void TXRay::ScaleBy(double scale)
{
  if (!xRType) return;
  TransferTo();
  // The base scaling has to act on the template's elements, since TransferFrom then overwrites
  // this dataset's coordinates with them.
  TRadiograph::ScaleBy(scale);
  TransferFrom();
  UpdateMarkers();
}

void TXRay::ScaleLife(double scale)
{
  for (auto& p : Points)
    if (p->GetValid()) ScalePoint(*p, scale);
  for (auto& c : Snakes)
    for (TXROwnedPoint* p : c->activePoints)
      if (p->GetValid()) ScalePoint(*p, scale);
  TransferTo();
  if (xRType) {
    xRType->ResetDerPoints();
    xRType->ResetVariables();
  }
  UpdateMarkers();
  CalculateBoundingCoords();
}

void TXRay::SetMagn(double newMagn)
{
  // Life-size coordinates go back to image scale with the old magnification, then down with the
  // new one. From 10 to 25, a coordinate of 100 becomes 110 and then 110 * 100 / 125 = 88. Image
  // coordinates do not depend on Magn, so without lifeSize only the number changes.
  if (newMagn != Magn && lifeSize) {
    ScaleLife((Magn + 100) / 100);
    Magn = newMagn;
    ScaleLife(100 / (newMagn + 100));
  }
  Magn = newMagn;
  SetDirty(true, d_XRay_TypeChangedProp, "");
}

std::string TXRay::Title() const
{
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  const std::string date = FormatDateTime(locale.ShortDateFormat, DateTaken, locale);
  const std::string age =
      parent ? FormatAge(DateTaken, parent->DateOfBirth, AgeFormatMode) : std::string();
  // Mode 3 and unlisted modes show the comments alone. Without a parent there is no birth date, so
  // the age part is empty.
  switch (DatasetTitleMode) {
    case 0: return xRType ? xRType->name : std::string();
    case 1: return date;
    case 2: return age;
    case 4: return age + " - " + Comments;
    case 5: return date + " - " + Comments;
    default: return Comments;
  }
}

void TXRay::Digitize(int32_t flag)
{
  Digitizing = true;
  // Digitizing works in image coordinates. Clearing lifeSize also keeps SetMagn from rescaling the
  // points meanwhile.
  if (lifeSize) {
    ScaleLife((Magn + 100) / 100);
    lifeSize = false;
  }
  TransferTo();
  GuidedDigitizing().OpenDigitizeWindow(*this, flag);
}

void TXRay::EndDigitize()
{
  GuidedDigitizing().CloseDigitizeWindow(*this);
  Digitizing = false;
  // The setting decides the final scale, not the scale before Digitize: a dataset that came in
  // image coordinates ends life-size when ShowLifeSize is on.
  if (ShowLifeSize) {
    ScaleLife(100 / (Magn + 100));
    lifeSize = true;
  }
  MainServices().DrawDisplay();
}

void TXRay::DigitizePoint(double X, double Y, double Z, TRadChild* aChild, bool shift)
{
  if (!Digitizing) return;
  // The window places the point in the template. Without this transfer, TransferFrom could bring
  // back the coordinates of another dataset sharing it.
  TransferTo();
  GuidedDigitizing().DigitizeWindowPoint(*this, X, Y, Z, aChild, shift);
  TransferFrom();
  CalculateBoundingCoords();
  SetDirty(true, d_XRay_TypeDigitizedPt, "");
}

void TXRay::CorrectedPoint()
{
  // The correction is already in the template, so it is only copied back; a TransferTo first would
  // overwrite it with the old position.
  TransferFrom();
  CalculateBoundingCoords();
  MainServices().DrawDisplay();
}
