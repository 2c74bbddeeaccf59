/*
 * Keeps a template's element lists together with the links that other live records hold into them.
 * ElementList maps a kind to its list, and adding, name checking and the reference search go
 * through it. Adding and renaming must pass NameExists first; deleting first looks for references,
 * then clears selections and movements that point at the element, and frees it last. Datasets
 * reach the template through xRType and store coordinates by list position, so a removal here also
 * walks the live tracings. The picture is held as encoded bytes and decoded on every draw.
 */
#include "document/tracing/xray_type.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "document/analysis/xr_analysis.h"
#include "document/derived/der_point.h"
#include "document/elements/element_io.h"
#include "document/elements/movement.h"
#include "document/elements/template_editor.h"
#include "document/elements/tracing_windows.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/element_factory.h"
#include "document/tracing/xray.h"
#include "framework/files/streams.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "platform/bitmap.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/plain_drawing.h"

namespace {

const ResourceString SAllPoints{"xray_type.SAllPoints", "<All Points>"};
// SetCurrentView compares against this text. Its leading '<' is refused by NameExists, so adding
// or renaming cannot give a real view the same name.
const ResourceString SNoneView{"xray_type.SNoneView", "<none>"};
const ResourceString SDatasetTemplate{"xray_type.SDatasetTemplate", "Dataset Template"};
const ResourceString SComments{"xray_type.SComments", "Comments"};
const ResourceString SNoName{"xray_type.SNoName", "No name was entered"};
const ResourceString SNameReserved{
    "xray_type.SNameReserved",
    "Name reserved by Morvane\r\nDo not use < or [ as the first character."};
const ResourceString SNameUsed{"xray_type.SNameUsed", "\"%s\" : This name is already used"};
const ResourceString SCannotDelete{"xray_type.SCannotDelete",
                                   "Cannot delete \"%s\"\r\n\r\nReferenced in %s."};

// The reference-search order of the lists.
constexpr std::array<TElementType, 14> kReferenceOrder = {
    xrDigPoint, xrDerPoint, xrArea,     xrDrawing, xrVariable, xrAnalysis, xrProtocol,
    xrSupImp,   xrOrient,   xrHardSoft, xrView,    xrDigSnake, xrPCA,      xrSlidingGroup};

// Returns a borrowed pointer, since the list keeps ownership. With duplicate names the first one
// in list order is found.
TXRayElement* FindIn(const TElementOwnList& list, const std::string& aName)
{
  for (const auto& e : list)
    if (e->name == aName) return e.get();
  return nullptr;
}

// The picture of a new template until the user chooses one: a face in profile with
// three landmarks on it, in the size of the object tree's icons.
Bitmap DefaultTemplatePicture()
{
  Bitmap picture(32, 32, 0xFFFFFFFFu);
  TGPGraphics graphics(picture);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  const TGPPen outline(0xFF505050u, 2.0f);
  const TGPPointF profile[] = {{9, 3},   {17, 4},  {21, 10}, {24, 15}, {21, 16},
                               {22, 21}, {20, 24}, {20, 28}, {14, 30}};
  graphics.DrawCurve(&outline, profile, static_cast<int32_t>(std::size(profile)));
  // Each mark is a 4 by 4 ellipse shifted by 2 to centre it: the one at (21, 10) starts at (19,
  // 8). The three centres are also points of the profile, so the marks sit on the curve.
  const TGPSolidBrush landmark(0xFFD02020u);
  for (const TGPPointF& p : {TGPPointF{21, 10}, TGPPointF{24, 15}, TGPPointF{20, 28}})
    graphics.FillEllipse(&landmark, p.X - 2, p.Y - 2, 4, 4);
  return picture;
}

// Inner blanks stay: for "  S N " b is 2 and e is 4, so three characters from position 2 are
// taken, giving "S N".
std::string Trimmed(const std::string& s)
{
  const size_t b = s.find_first_not_of(" \t\r\n");
  // A blank string has no first character to keep, and substr would throw if it were given npos as
  // its start.
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

TXRayType::TXRayType() : readArray_(std::make_unique<TElementReadArray>())
{
  name = SDatasetTemplate.str();
  DateTaken = Now();
  Comments = SComments.str();
  Magn = 10;
  // A template is its own template, so code that follows xRType from a tracing works on it too.
  // Loops over the live tracings that compare xRType with this can therefore meet the template
  // itself, which is why the destructor tests for it.
  xRType = this;
  try {
    SetIcon(DefaultTemplatePicture());
  } catch (const std::exception&) {
    // A template without its picture is still a whole template.
  }
}

TXRayType::~TXRayType()
{
  // Datasets bound to this template lose it rather than keep a dangling link.
  for (TRadiograph* r : LiveTracings())
    if (r != this && r->xRType == this) {
      // The selection, analysis and view of a dataset point at elements owned here, so they have
      // to go along with the link itself.
      r->xRType = nullptr;
      r->currentArea.clear();
      r->currentAnalysis = r->currentView = nullptr;
      r->theMarkers.clear();
    }
  // These members belong to the base class, which is destroyed after the element lists, so they
  // would otherwise outlive the elements they point to.
  currentArea.clear();
  currentAnalysis = currentView = nullptr;
  // Runs while the elements are still alive; the lists free them only after this body ends.
  for (TElementType t : kElementListOrder)
    for (auto& e : ElementList(t)) TMovement::ElementDeleted(e.get());
}

bool TXRayType::HasList(TElementType aElemType)
{
  return std::find(kElementListOrder.begin(), kElementListOrder.end(), aElemType) !=
         kElementListOrder.end();
}

// A kind without a case falls through to DigPoints instead of failing. Callers that must refuse
// such a kind have to ask HasList first.
TElementOwnList& TXRayType::ElementList(TElementType aElemType)
{
  switch (aElemType) {
    case xrDigSnake: return DigSnakes;
    case xrDerPoint: return DerPoints;
    case xrArea: return Areas;
    case xrDrawing:
    case xrDrawingSnake: return Xgraphics;
    case xrVariable: return Variables;
    case xrAnalysis: return Analyses;
    case xrProtocol: return Protocols;
    case xrSupImp: return Supimps;
    case xrOrient: return Orients;
    case xrHardSoft: return HardSofts;
    case xrView: return Views;
    case xrPCA: return PCAs;
    case xrSlidingGroup: return SlidingGroups;
    case xrDigPointTemplate: return DigPointsTmpl;
    case xrDigSnakeTemplate: return DigSnakesTmpl;
    default: return DigPoints;
  }
}

TElementOwnList* TXRayType::ElementListByClass(const TXRayElement* aElem)
{
  // Without the HasList test an element of a kind with no list would be reported as belonging to
  // DigPoints.
  if (!aElem || !HasList(aElem->ElementType())) return nullptr;
  return &ElementList(aElem->ElementType());
}

std::vector<std::string> TXRayType::ElementNames(const TSetofType& aElemSet)
{
  std::vector<std::string> names;
  // The outer loop follows kElementListOrder, so the order of the set has no influence on the
  // result.
  for (TElementType t : kElementListOrder)
    if (aElemSet.count(t))
      for (auto& e : ElementList(t)) names.push_back(e->name);
  return names;
}

std::vector<TDigPoint*> TXRayType::digPointPartial(const std::set<uint8_t>& excludeKinds)
{
  std::vector<TDigPoint*> result;
  for (auto& e : DigPoints) {
    auto* p = static_cast<TDigPoint*>(e.get());
    if (!excludeKinds.count(p->GetKind())) result.push_back(p);
  }
  return result;
}

TDigPoint* TXRayType::DigPointAt(size_t i) const
{
  // Throws std::out_of_range for a bad index. The unchecked cast relies on DigPoints holding
  // nothing but TDigPoint objects.
  return static_cast<TDigPoint*>(DigPoints.at(i).get());
}

TDigSnake* TXRayType::DigSnakeAt(size_t i) const
{
  return static_cast<TDigSnake*>(DigSnakes.at(i).get());
}

TElementList TXRayType::AllElements() const
{
  TElementList all;
  // The cast is needed because ElementList is not const; the lists are only read, but the pointers
  // returned allow the elements to be changed.
  for (TElementType t : kElementListOrder)
    for (auto& e : const_cast<TXRayType*>(this)->ElementList(t)) all.push_back(e.get());
  return all;
}

TXRayElement* TXRayType::FindElement(const std::string& aName, TElementType aElemType)
{
  TXRayElement* found = FindIn(ElementList(aElemType), aName);
  // ElementList has already given DigPoints for this kind, so the derived points are searched
  // second, and a derived point wins over a digitized one of the same name. For xrDrawingSnake a
  // curve wins over a drawing in the same way.
  if (aElemType == xrAllPoints) {
    if (TXRayElement* d = FindIn(DerPoints, aName)) found = d;
  } else if (aElemType == xrDrawingSnake) {
    if (TXRayElement* c = FindIn(DigSnakes, aName)) found = c;
  }
  return found;
}

TReturnStruct TXRayType::NameExists(const std::string& newName, TElementType aElemType)
{
  // The checks use the trimmed name, so " S " collides with an existing "S".
  const std::string n = Trimmed(newName);
  TReturnStruct r;
  if (n.empty()) {
    r.returnType = rtFatal;
    r.title = SNoName.str();
    return r;
  }
  // The comparison with SAllPoints still reserves that name if its translated text does not begin
  // with '<'.
  if (n == SAllPoints.str() || n[0] == '<' || n[0] == '[') {
    r.returnType = rtFatal;
    r.title = SNameReserved.str();
    return r;
  }
  // Kinds that share a name space add each other's lists. A new curve, for example, is checked
  // against DigSnakes, DigPoints and Xgraphics, while a variable is checked against Variables
  // alone.
  std::vector<const TElementOwnList*> lists{&ElementList(aElemType)};
  if (aElemType == xrDigPoint) lists.insert(lists.end(), {&DerPoints, &DigSnakes});
  if (aElemType == xrDerPoint) lists.push_back(&DigPoints);
  if (aElemType == xrDigSnake) lists.insert(lists.end(), {&DigPoints, &Xgraphics});
  if (aElemType == xrDrawing) lists.push_back(&DigSnakes);
  for (const TElementOwnList* list : lists)
    if (FindIn(*list, n)) {
      r.returnType = rtFatal;
      r.title = Format(SNameUsed.str(), {n});
      return r;
    }
  return r;
}

TReturnStruct TXRayType::AddElement(const std::string& newName, TElementType aElemType)
{
  if (aElemType > xrSlidingGroup) throw std::out_of_range("Range check error");
  TReturnStruct r = NameExists(newName, aElemType);
  if (r.returnType != rtOK) return r;
  // HasList guards the creation, because ElementList would file an element of a kind without a
  // list among the digitized points.
  std::unique_ptr<TXRayElement> e = HasList(aElemType) ? CreateElement(aElemType) : nullptr;
  if (!e) {
    r.returnType = rtFatal;
    r.title = Format("Elements of the kind \"%s\" cannot be made", {ElementListName(aElemType)});
    return r;
  }
  e->name = newName;
  // The list stores owning pointers, so when it grows the elements stay where they are and
  // pointers to them remain valid.
  ElementList(aElemType).push_back(std::move(e));
  SetDirty(true, d_XRay_TypeAddedStr, newName);
  return r;
}

TReturnStruct TXRayType::RenameElement(const std::string& oldName, const std::string& newName,
                                       TElementType aElemType)
{
  // The check also sees the element being renamed, so passing its present name returns rtFatal.
  TReturnStruct r = NameExists(newName, aElemType);
  if (r.returnType != rtOK) return r;
  for (auto& e : ElementList(aElemType))
    if (e->name == oldName) e->name = newName;
  SetDirty(true, d_XRay_TypeRenamedStr, oldName);
  return r;
}

TReturnStruct TXRayType::DeleteElement(const std::string& aName, TElementOwnList& aList)
{
  TReturnStruct r;
  auto it =
      std::find_if(aList.begin(), aList.end(), [&](const auto& e) { return e->name == aName; });
  // An unknown name is not an error: the untouched result is returned and nothing is marked
  // changed.
  if (it == aList.end()) return r;
  TXRayElement* elem = it->get();
  const std::string by = Referenced(elem);
  if (!by.empty()) {
    r.returnType = rtFatal;
    r.title = Format(SCannotDelete.str(), {aName, by});
    return r;
  }
  // Links are cleared while the element still exists, because the erase below destroys it.
  ForgetElement(elem);
  TMovement::ElementDeleted(elem);
  // The list is recognised by its address, so aList must be the template's own member and not a
  // copy. The index is taken before the erase, which invalidates the iterator.
  if (&aList == &DigPoints || &aList == &DigSnakes)
    DropTracedSlot(aList, size_t(it - aList.begin()));
  aList.erase(it);
  SetDirty(true, d_XRay_TypeDeletedStr, aName);
  return r;
}

void TXRayType::DropTracedSlot(TElementOwnList& aList, size_t index)
{
  // Datasets hold their coordinates by the template's positions: the deleted one goes
  // from each, so that every other landmark or curve keeps its own coordinates.
  const bool points = &aList == &DigPoints;
  auto& copies = points ? DigPointsTmpl : DigSnakesTmpl;
  // Working copies are matched by position. Deleting index 1 of A, B, C moves C to index 1 here,
  // as the later erase does in the template's list. The bound check covers copies that are shorter
  // than the list.
  if (index < copies.size()) copies.erase(copies.begin() + std::ptrdiff_t(index));
  for (TRadiograph* r : LiveTracings()) {
    auto* dataset = dynamic_cast<TXRay*>(r);
    if (!dataset || dataset->xRType != this) continue;
    if (points && index < dataset->Points.size())
      dataset->Points.erase(dataset->Points.begin() + std::ptrdiff_t(index));
    if (!points && index < dataset->Snakes.size())
      dataset->Snakes.erase(dataset->Snakes.begin() + std::ptrdiff_t(index));
    dataset->UpdateMarkers();
    dataset->SetDirty(true, d_XRay_TypeDeletedStr, "");
  }
}

std::string TXRayType::Referenced(const TXRayElement* aXRElem)
{
  // An element that contains itself is passed over, so a self-reference does not block its
  // deletion. The search stops at the first hit, so further references may remain.
  for (TElementType t : kReferenceOrder)
    for (auto& e : ElementList(t))
      if (e.get() != aXRElem && e->ContainsElem(aXRElem))
        return ElementListName(t) + ": '" + e->name + "'";
  return {};
}

void TXRayType::ForgetElement(TXRayElement* elem)
{
  for (TRadiograph* r : LiveTracings()) {
    if (r->xRType != this) continue;
    if (r->currentAnalysis == elem) r->currentAnalysis = nullptr;
    if (r->currentView == elem) r->currentView = nullptr;
    auto& sel = r->currentArea;
    // Markers are rebuilt only for records that had the element selected.
    if (std::find(sel.begin(), sel.end(), elem) == sel.end()) continue;
    sel.erase(std::remove(sel.begin(), sel.end(), elem), sel.end());
    r->UpdateMarkers();
  }
}

TXRView& NoneView()
{
  // One object serves all templates and lives until the program ends, so currentView may point to
  // it without owning it. The name is set again on each call, so it follows the current text of
  // SNoneView.
  static TXRView none;
  none.name = SNoneView.str();
  return none;
}

void TXRayType::ResetDerPoints()
{
  for (auto& e : DerPoints)
    if (auto* p = dynamic_cast<TDerPoint*>(e.get())) p->MakeDirty();
}

void TXRayType::ResetVariables()
{
  for (auto& e : Variables)
    if (auto* v = dynamic_cast<TXRVariable*>(e.get())) v->MakeDirty();
}

void TXRayType::MarkEdited(TRadDirty reason, const std::string& name)
{
  SetDirty(true, reason, name);
}

void TXRayType::ResetComputedValues()
{
  ResetDerPoints();
  ResetVariables();
}

void TXRayType::RefreshPointMarkers()
{
  UpdateMarkers();
  CalculateBoundingCoords();
}

std::vector<TXRayElement*> TXRayType::EditedElements(TElementType kind)
{
  std::vector<TXRayElement*> list;
  for (const auto& e : ElementList(kind)) list.push_back(e.get());
  // The vector is a snapshot of pointers; adding to or removing from it leaves the template's list
  // alone.
  return list;
}

void TXRayType::Initialize()
{
  currentAnalysis = Analyses.empty() ? nullptr : Analyses.front().get();
  currentView = nullptr;
  UpdateMarkers();
  CalculateBoundingCoords();
}

void TXRayType::RebuildWorkingCopies()
{
  // The old copies are freed here, so pointers to them must not be kept across this call. The new
  // ones take the same positions as their sources, which DropTracedSlot relies on.
  DigSnakesTmpl.clear();
  for (auto& e : DigSnakes) {
    auto copy = std::make_unique<TDigSnake>();
    copy->CopyFrom(e.get());
    DigSnakesTmpl.push_back(std::move(copy));
    static_cast<TDigSnake&>(*e).isDirty = true;
  }
  DigPointsTmpl.clear();
  for (auto& e : DigPoints) {
    auto& p = static_cast<TDigPoint&>(*e);
    auto copy = std::make_unique<TDigPoint>();
    copy->SetXYZ(p.GetX(), p.GetY(), p.GetZ());
    copy->name = p.name;
    // Must come after SetXYZ: storing a position makes a point valid, so in the reverse order an
    // invalid point would get a valid copy.
    copy->SetValid(p.GetValid());
    DigPointsTmpl.push_back(std::move(copy));
  }
}

void TXRayType::SelectAll()
{
  currentArea.clear();
  for (auto& e : DigPoints) currentArea.push_back(e.get());
  for (auto& e : DigSnakes) currentArea.push_back(e.get());
  UpdateMarkers();
}

void TXRayType::SelectInverse()
{
  // Taken before currentArea is cleared; afterwards there would be no selection left to invert.
  const std::vector<TXRayElement*> selected = CollectPoints();
  auto in = [&](TXRayElement* e) {
    return std::find(selected.begin(), selected.end(), e) != selected.end();
  };
  currentArea.clear();
  for (auto& e : DigPoints)
    if (!in(e.get())) currentArea.push_back(e.get());
  for (auto& e : DigSnakes)
    if (!in(e.get())) currentArea.push_back(e.get());
  UpdateMarkers();
}

void TXRayType::SelectNone()
{
  currentArea.clear();
  UpdateMarkers();
}

void TXRayType::SetCurrentAnalysis(const std::string& aName)
{
  // An unknown name keeps the present analysis, whereas SetCurrentView drops the view when the
  // name is unknown.
  if (TXRayElement* a = FindElement(aName, xrAnalysis)) currentAnalysis = a;
}

void TXRayType::SetCurrentView(const std::string& aName)
{
  if (TXRayElement* v = FindElement(aName, xrView))
    currentView = v;
  else
    currentView = aName == SNoneView.str() ? &NoneView() : nullptr;
}

TDigSnake* TXRayType::GetSnakePointFromIdx(int32_t& idx)
{
  if (DigSnakes.empty()) return nullptr;
  for (size_t i = 0; i < DigSnakes.size(); ++i) {
    TDigSnake* c = DigSnakeAt(i);
    const int32_t n = int32_t(c->activePoints.size());
    // With curves of 4 and 6 active points, idx 5 skips the first and returns the second with idx
    // 1. The last curve takes whatever remains: idx 12 returns it with idx 8, so the caller must
    // compare idx with the curve's size.
    if (idx < n || i + 1 == DigSnakes.size()) return c;
    idx -= n;
  }
  return nullptr;
}

void TXRayType::SetIconData(std::vector<uint8_t> data, bool isIcon)
{
  ImageData = std::move(data);
  ImageType = isIcon;
}

void TXRayType::SetIcon(const Bitmap& aBitmap)
{
  MemoryStream s;
  aBitmap.SaveToStream(s, ImageFileFormat::BMP, ImageSaveOptions{.keepAlpha = false});
  // The bytes are copied out because the stream and its memory end with this function. False marks
  // them as a bitmap, which selects the matching decoder in DrawMainIcon.
  SetIconData(std::vector<uint8_t>(s.Memory(), s.Memory() + s.Size()), false);
}

void TXRayType::DrawMainIcon(const TShapeCanvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h)
{
  if (ImageData.empty() || !canvas.bitmap) return;
  Bitmap picture;
  try {
    if (ImageType)
      picture.LoadIconFromMemory(ImageData.data(), ImageData.size());
    else
      picture.LoadFromMemory(ImageData.data(), ImageData.size());
  } catch (const std::exception&) {
    // Unreadable picture data draws nothing and does not interrupt the caller's painting.
    return;
  }
  // The rectangle comes in logical units and is divided down to pixels: with 10 units per pixel, x
  // = 205 becomes 20.5, as the division is done in double.
  const double k = canvas.logicalPerPixel;
  BlendPicture(*canvas.bitmap, picture, x / k, y / k, w / k, h / k);
}

bool TXRayType::Properties()
{
  // The dialog works on copies, so cancelling leaves the name and picture untouched.
  std::string newName = name;
  std::vector<uint8_t> picture = ImageData;
  bool isIcon = ImageType;
  if (!RecordDialogs().EditTemplateProperties(*this, newName, picture, isIcon)) return false;
  name = newName;
  if (parent) parent->SetName(newName);
  SetIconData(std::move(picture), isIcon);
  Dirty = true;
  SetDirty(true, d_XRay_TypeChangedProp, "");
  return true;
}
