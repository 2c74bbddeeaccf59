// A dataset and the elements of its template: collections by kind and single elements.
// Elements live in the template that every dataset of it shares, so each read of a
// coordinate first lends the template this dataset's coordinates (TransferTo) and each
// write hands them back (TransferFrom).

#include <algorithm>

#include "document/measure/variable.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "document/elements/xray_point.h"
#include "document/traced/dig_point.h"
#include "document/traced/sliding_group.h"
#include "script/script_error.h"
#include "script/wrappers/element_members.h"
#include "script/wrappers/script_program.h"
#include "script/wrappers/wrappers.h"

namespace {

// One row ties a collection's script name to its kinds, its class names and the template list
// behind it. The list is a pointer to member, so it names a list without naming a template, and
// one table serves them all through xRType->*list.
struct TCollectionKind {
  const char* member;  // the dataset's member
  tqxmObjType kind, elementKind;
  const char* className;
  const char* elementClassName;
  TElementOwnList TXRayType::*list;
};

// OwnMember and both ClassName methods search this table and take the first row that fits, so
// member names and kinds must stay distinct. The script name need not match the list: "shapes"
// leads to PCAs.
constexpr TCollectionKind Collections[] = {
    {"digpoints", qxmoDigPoints, qxmoDigPoint, "TQXmDigPoints", "TQXmDigPoint", &TXRayType::DigPoints},
    {"derpoints", qxmoDerPoints, qxmoDerPoint, "TQXmDerPoints", "TQXmDerPoint", &TXRayType::DerPoints},
    {"curves", qxmoCurves, qxmoCurve, "TQXmCurves", "TQXmCurve", &TXRayType::DigSnakes},
    {"orientations", qxmoOrientations, qxmoOrientation, "TQXmOrientations", "TQXmOrientation",
     &TXRayType::Orients},
    {"variables", qxmoVariables, qxmoVariable, "TQXmVariables", "TQXmVariable", &TXRayType::Variables},
    {"slidinggroups", qxmoSlidingGroups, qxmoSlidingGroup, "TQXmSlidingGroups", "TQXmSlidingGroup",
     &TXRayType::SlidingGroups},
    {"areas", qxmoAreas, qxmoArea, "TQXmAreas", "TQXmArea", &TXRayType::Areas},
    {"shapes", qxmoPCAs, qxmoPCA, "TQXmPCAs", "TQXmPCA", &TXRayType::PCAs},
};

// The match is exact and case-sensitive. The pointer leads into the constant table, so callers may
// keep it; null means the name is no collection.
const TCollectionKind* CollectionByMember(const std::string& member)
{
  for (const TCollectionKind& c : Collections)
    if (member == c.member) return &c;
  return nullptr;
}

// The dataset above an element; raises when the element wrapper has none.
TRadiograph& DatasetOf(const TQXmObject& wrapper)
{
  wrapper.CheckRecordsPresent();
  TRadiograph* dataset = wrapper.GetParent<TRadiograph>();
  if (!dataset) throw EScriptError("The element belongs to no dataset");
  return *dataset;
}

// The kind is tested before the class, so the result is null for an element of any other kind
// whatever its class. Callers take null to mean that the element has no point members.
TXRPoint* PointOf(const TQXmElement& element)
{
  if (!element.Has(qxmoDigPoint) && !element.Has(qxmoDerPoint)) return nullptr;
  return dynamic_cast<TXRPoint*>(element.Element());
}

// The result is a copy, so it stays right when another dataset later lends its coordinates to the
// same point.
vectord3 PointCoordsMM(TRadiograph& dataset, TXRPoint& point)
{
  dataset.TransferTo();
  return {point.GetX() / kScriptUnitsPerMM, point.GetY() / kScriptUnitsPerMM,
          point.GetZ() / kScriptUnitsPerMM};
}

// Sets the given coordinates (millimetres) of a digitized point of the dataset.
void SetPointCoords(TRadiograph& dataset, TXRPoint& point, const double* x, const double* y,
                    const double* z)
{
  // Lending first matters even when one coordinate is set: the shared point may still hold another
  // dataset's values, and TransferFrom would store those for the coordinates left out. With only y
  // given as 2, y becomes 2 * kScriptUnitsPerMM while x and z keep this dataset's values.
  dataset.TransferTo();
  if (x) point.SetX(*x * kScriptUnitsPerMM);
  if (y) point.SetY(*y * kScriptUnitsPerMM);
  if (z) point.SetZ(*z * kScriptUnitsPerMM);
  dataset.TransferFrom();
}

// The reference dataset of a call: the argument's dataset, none for any other argument.
TRadiograph* DatasetArgument(const TQXmParams& params, size_t k)
{
  const auto* other = ArgumentOf<TQXmDataset>(params, k);
  if (!other) return nullptr;
  other->CheckRecordsPresent();
  return dynamic_cast<TRadiograph*>(other->Record());
}

// One sliding step of a sliding group of this dataset's template: the group, the
// reference dataset (else none), the mesh to slide on (else none), the quantity to
// minimise (0 bending energy, 1 Procrustes distance) and the step.
TQXmObjectPtr SlideSemilandmarks(TXRay& dataset, const TQXmParams& params)
{
  const auto* group = ArgumentOf<TQXmElement>(params, 0);
  const auto* minimize = ArgumentOf<TQXmNumber>(params, 3);
  const auto* step = ArgumentOf<TQXmNumber>(params, 4);
  if (params.size() != 5 || !group || !group->Has(qxmoSlidingGroup) || !minimize || !step || !dataset.xRType)
    return nullptr;
  group->CheckRecordsPresent();
  auto* slidingGroup = dynamic_cast<TXRSlidingGroup*>(group->Element());
  const auto& groups = dataset.xRType->SlidingGroups;
  // The group must be one that this dataset's template owns. It is compared by address, so a group
  // of the same name from another template is refused.
  if (std::none_of(groups.begin(), groups.end(), [slidingGroup](auto& g) { return g.get() == slidingGroup; }))
    return nullptr;
  TRadChild* surface = nullptr;
  if (const auto* mesh = ArgumentOf<TQXmMesh>(params, 2)) {
    mesh->CheckRecordsPresent();
    surface = mesh->Record();
  }
  // The quantity is a choice and is rounded to an index, while the step is passed on as the number
  // given.
  ScriptProgram().SlideSemilandmarks(&dataset, slidingGroup, DatasetArgument(params, 1), surface,
                                     RoundIndex(minimize->num), step->num);
  ScriptProgram().Refresh();
  return std::make_unique<TQXmBool>(true);
}

}  // namespace

// -- dataset

TQXmObjectPtr TQXmDataset::OwnMember(const std::string& name, const TQXmParams& params)
{
  // The members below need a TXRay; with any other record the wrapper offers none of them.
  auto* dataset = dynamic_cast<TXRay*>(Record());
  if (!dataset) return nullptr;
  if (name == "comments") return MakeText(dataset->Comments);
  if (name == "recalculateall") {
    dataset->RecalcPointsNotDigitized();
    ScriptProgram().Refresh();
    return std::make_unique<TQXmBool>(true);
  }
  // Unlike "recalculateall", this refuses arguments and also updates the markers, which happens
  // after the points have been recalculated.
  if (name == "resetadddigpoints") {
    if (!params.empty()) return nullptr;
    dataset->RecalcPointsNotDigitized();
    dataset->UpdateMarkers();
    ScriptProgram().Refresh();
    return std::make_unique<TQXmBool>(true);
  }
  if (name == "relabelsymmetric") {
    const int32_t pairs = dataset->RelabelSymmetry();
    ScriptProgram().Refresh();
    return MakeNumber(pairs);
  }
  if (name == "setcentroidsize") return SetCentroidSize(*dataset, params);
  if (name == "orientate") {
    // One of the template's orientations, or nil for its last one.
    const auto* orientation = ArgumentOf<TQXmElement>(params, 0);
    // The count is tested first because params[0] is dereferenced right after it. Nil passes with
    // orientation left null, so the call below must test the pointer again.
    if (params.size() != 1 || (!IsNilArgument(*params[0]) && (!orientation || !orientation->Has(qxmoOrientation))))
      return nullptr;
    ScriptProgram().OrientateDataset(dataset, orientation ? orientation->Element()->name : std::string());
    return std::make_unique<TQXmBool>(true);
  }
  if (name == "digitizetpswarping") {
    const auto* mode = ArgumentOf<TQXmNumber>(params, 1);
    if (params.size() != 2 || !mode) return nullptr;
    const int32_t m = RoundIndex(mode->num);
    // The range is checked on the wider integer, before the cast to uint8_t: there 256 would wrap
    // to 0 and -1 to 255, and a wrong mode would run unnoticed.
    if (m < 0 || m > 255) throw EScriptError("The warping mode must lie in 0..255");
    ScriptProgram().DigitizeByWarping(dataset, DatasetArgument(params, 0), static_cast<uint8_t>(m));
    return std::make_unique<TQXmBool>(true);
  }
  if (name == "slidesemilandmarks") return SlideSemilandmarks(*dataset, params);
  if (name == "projectpoints") {
    // A sliding group of this dataset's template, and a surface record or nil.
    const auto* group = ArgumentOf<TQXmElement>(params, 0);
    const auto* surface = ArgumentOf<TQXmPatientObject>(params, 1);
    // A second argument that is neither a record nor nil is refused here, whereas
    // SlideSemilandmarks treats an unsuitable mesh argument as none.
    if (params.size() != 2 || !group || !group->Has(qxmoSlidingGroup) || (!surface && !IsNilArgument(*params[1])))
      return nullptr;
    group->CheckRecordsPresent();
    if (surface) surface->CheckRecordsPresent();
    auto* slidingGroup = dynamic_cast<TXRSlidingGroup*>(group->Element());
    // This is stricter than the test in SlideSemilandmarks: the group must have been reached
    // through this very dataset, so one taken from another dataset is refused even if both share
    // the template.
    if (!slidingGroup || group->GetParent<TRadiograph>() != dataset) return nullptr;
    dataset->ProjectPoints(*slidingGroup, surface ? surface->Record() : nullptr);
    ScriptProgram().Refresh();
    return std::make_unique<TQXmBool>(true);
  }
  // Collections come last, so a new row in the table whose name equals a member handled above
  // would never be reached.
  const TCollectionKind* kind = CollectionByMember(name);
  if (!kind || !dataset->xRType) return nullptr;
  auto collection = std::make_unique<TQXmElements>(kind->kind, kind->elementKind);
  // The wrapper points at the template's own list, not at a copy. Since several datasets share
  // that list, it cannot tell whose coordinates to lend; the dataset is therefore added to the
  // tree, where DatasetOf finds it for the elements taken from this collection.
  collection->objPointer = &(dataset->xRType->*kind->list);
  collection->tree = tree;
  collection->AddToTree(static_cast<TRadChild*>(dataset));
  // Without arguments, or with a single nil, the script gets the collection itself. Otherwise the
  // call is a shortcut for "item": curves(0) gives the first curve, and two arguments give null.
  const bool noArguments = params.empty() || (params.size() == 1 && IsNilArgument(*params[0]));
  if (noArguments) return collection;
  return collection->CallFunctionGetProperty("item", params);
}

bool TQXmDataset::SetOwnProperty(const std::string& name, const TQXmObject& value)
{
  auto* dataset = dynamic_cast<TXRay*>(Record());
  if (!dataset || name != "comments") return false;
  // Any value that is not a string empties the comments, and the assignment still counts as done.
  dataset->Comments = dynamic_cast<const TQXmString*>(&value) ? value.str : std::string();
  return true;
}

// -- collections

TQXmElements::TQXmElements(tqxmObjType kind, tqxmObjType elementKind_) : elementKind(elementKind_)
{
  // objType says what this wrapper is, while elementKind is kept to mark the elements it hands
  // out. Their ClassName and PointOf go by that mark.
  objType = QXmKind(kind);
}

const char* TQXmElements::ClassName() const
{
  for (const TCollectionKind& c : Collections)
    if (Has(c.kind)) return c.className;
  return "TQXmElements";
}

TQXmObjectPtr TQXmElements::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  CheckRecordsPresent();
  const auto* list = static_cast<const TElementOwnList*>(objPointer);
  if (name == "count") return MakeNumber(list ? static_cast<double>(list->size()) : 0);
  // A call without a member name works like "item". Both take exactly one argument, a number or a
  // string.
  if ((name != "item" && !name.empty()) || !list || params.size() != 1) return nullptr;
  TXRayElement* found = nullptr;
  if (const auto* index = ArgumentOf<TQXmNumber>(params, 0)) {
    // Indexes count from 0: in a list of 3 elements, 2 gives the last one, and 3 gives null, not
    // an error.
    const int32_t i = RoundIndex(index->num);
    if (i < 0 || i >= static_cast<int32_t>(list->size())) return nullptr;
    found = (*list)[static_cast<size_t>(i)].get();
  } else if (const auto* wanted = ArgumentOf<TQXmString>(params, 0)) {
    // The first element with the name wins, so a later one of the same name can be reached only by
    // its index.
    for (const auto& element : *list)
      if (element->name == wanted->str) {
        found = element.get();
        break;
      }
  }
  if (!found) return nullptr;
  // The element stays owned by the template's list and the wrapper only points at it. The copied
  // tree brings along the dataset that OwnMember added, without which DatasetOf would raise. The
  // const_cast serves AddToTree's parameter; the list is not changed here.
  auto element = std::make_unique<TQXmElement>();
  element->objType = QXmKind(elementKind);
  element->objPointer = found;
  element->tree = tree;
  element->AddToTree(const_cast<TElementOwnList*>(list));
  return element;
}

// -- single elements

const char* TQXmElement::ClassName() const
{
  for (const TCollectionKind& c : Collections)
    if (Has(c.elementKind)) return c.elementClassName;
  return "TQXmElement";
}

// Without a point or a dataset this falls back to the wrapper's own vect, where the named members
// would raise through DatasetOf.
vectord3 TQXmElement::GetVector() const
{
  TXRPoint* point = PointOf(*this);
  TRadiograph* dataset = GetParent<TRadiograph>();
  if (!point || !dataset) return vect;
  return PointCoordsMM(*dataset, *point);
}

TQXmObjectPtr TQXmElement::CallFunctionGetProperty(const std::string& name, const TQXmParams& params)
{
  // The dataset is needed before any member is looked at, so even "name" raises for an element
  // that belongs to none.
  TRadiograph& dataset = DatasetOf(*this);
  TXRayElement* element = Element();
  // An element without a name offers no members at all, and SetProperty refuses it as well.
  if (!element || element->name.empty()) return nullptr;
  if (name == "name") return MakeText(element->name);
  if (TXRPoint* point = PointOf(*this)) {
    if (name == "valid") {
      dataset.TransferTo();
      return std::make_unique<TQXmBool>(point->GetValid());
    }
    // The coordinates are read only for the four names that return them, so other members cause no
    // needless transfer. The zeros are a filler that no branch returns.
    const vectord3 coords = name == "x" || name == "y" || name == "z" || name == "coords"
                                ? PointCoordsMM(dataset, *point)
                                : vectord3{0, 0, 0};
    if (name == "x") return MakeNumber(coords[0]);
    if (name == "y") return MakeNumber(coords[1]);
    if (name == "z") return MakeNumber(coords[2]);
    if (name == "coords") return std::make_unique<TQXmVector>(coords);
    // Derived points can only be read, so they stop here; the members below work on digitized
    // points alone.
    if (!Has(qxmoDigPoint)) return nullptr;
    if (name == "setxyz") {
      double c[3];
      if (params.size() == 1 && ArgumentOf<TQXmVector>(params, 0)) {
        const vectord3 v = params[0]->vect;
        SetPointCoords(dataset, *point, &v[0], &v[1], &v[2]);
      } else if (params.size() == 2 || params.size() == 3) {
        // c is filled completely before the point is touched, so a wrong argument leaves it
        // unchanged. Two arguments set x and y and keep z.
        for (size_t k = 0; k < params.size(); ++k) {
          const auto* n = ArgumentOf<TQXmNumber>(params, k);
          if (!n) return nullptr;
          c[k] = n->num;
        }
        SetPointCoords(dataset, *point, &c[0], &c[1], params.size() == 3 ? &c[2] : nullptr);
      } else {
        return nullptr;
      }
      ScriptProgram().Refresh();
      return std::make_unique<TQXmNil>();
    }
    if (name == "setcoords") {
      if (params.size() != 1) return nullptr;
      // The vector must be copied before SetPointCoords lends this dataset's coordinates. If the
      // argument is the same point seen through another dataset, its GetVector puts that dataset's
      // values into the shared element.
      const vectord3 v = params[0]->GetVector();
      SetPointCoords(dataset, *point, &v[0], &v[1], &v[2]);
      ScriptProgram().Refresh();
      return std::make_unique<TQXmNil>();
    }
    if (name == "project") {
      auto* digitized = dynamic_cast<TDigPoint*>(point);
      return digitized ? ProjectDigPoint(dataset, *digitized, params) : nullptr;
    }
    if (name == "relocate") {
      auto* digitized = dynamic_cast<TDigPoint*>(point);
      if (!digitized) return nullptr;
      // Relocate works on the shared point, so this dataset's coordinates must be in it beforehand
      // and the moved ones must be handed back afterwards.
      dataset.TransferTo();
      digitized->Relocate(ScriptProgram().ReferenceObject());
      dataset.TransferFrom();
      ScriptProgram().Refresh();
      return std::make_unique<TQXmNil>();
    }
    if (name == "recalculate") {
      dataset.RecalcPointNotDigitized(dynamic_cast<TDigPoint*>(point));
      ScriptProgram().Refresh();
      return std::make_unique<TQXmNil>();
    }
    // Points never go on to ElementMember, so an unknown name ends here.
    return nullptr;
  }
  // Only "type" and "value" are answered here; any other name of a variable goes on to
  // ElementMember.
  if (Has(qxmoVariable)) {
    auto* variable = dynamic_cast<TXRVariable*>(element);
    if (!variable) return nullptr;
    if (name == "type") return MakeText(variable->GetUserKindStr());
    if (name == "value") {
      dataset.TransferTo();
      const std::string value = variable->TextPlain(&dataset, -2);
      dataset.TransferFrom();
      return MakeText(value);
    }
  }
  return ElementMember(*this, dataset, name, params);
}

bool TQXmElement::SetProperty(const std::string& name, const TQXmParams&, const TQXmObject& value)
{
  TRadiograph& dataset = DatasetOf(*this);
  TXRPoint* point = PointOf(*this);
  // Everything but a named digitized point is refused before any coordinates are lent, so a failed
  // assignment leaves the dataset as it was.
  if (!point || !Has(qxmoDigPoint) || Element()->name.empty()) return false;
  const double v = value.num;
  if (name == "x") SetPointCoords(dataset, *point, &v, nullptr, nullptr);
  else if (name == "y") SetPointCoords(dataset, *point, nullptr, &v, nullptr);
  else if (name == "z") SetPointCoords(dataset, *point, nullptr, nullptr, &v);
  else if (name == "valid") {
    // Validity is lent and handed back along with the coordinates, so it needs the same pair of
    // transfers.
    dataset.TransferTo();
    point->SetValid(value.boolean);
    dataset.TransferFrom();
  } else {
    return false;
  }
  // Reached only after a change, since unknown names have returned above.
  ScriptProgram().Refresh();
  return true;
}
