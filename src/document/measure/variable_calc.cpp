#include <algorithm>
#include <optional>
#include <vector>

#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/kind_values.h"
#include "document/measure/shape_model.h"

namespace {

// Variables being computed: one met again is part of a reference cycle (possible in a
// template read from a file) and gives no value instead of recursing without end.
std::vector<const TXRVariable*> gInProgress;

class TInProgress {
public:
  explicit TInProgress(const TXRVariable* v) : v_(v) { gInProgress.push_back(v); }
  ~TInProgress() { gInProgress.erase(std::find(gInProgress.begin(), gInProgress.end(), v_)); }
  TInProgress(const TInProgress&) = delete;
  TInProgress& operator=(const TInProgress&) = delete;

private:
  const TXRVariable* v_;
};

bool InProgress(const TXRVariable* v)
{
  return std::find(gInProgress.begin(), gInProgress.end(), v) != gInProgress.end();
}

// Computes one variable for one record: the plain kinds on the record, the reference
// kinds with flagged inputs read from the reference dataset.
class TKindCalc {
public:
  TKindCalc(TXRVariable& v, TElementHost* host, TElementHost* ref) : v_(v), host_(host), ref_(ref)
  {}

  std::optional<std::string> Value()
  {
    const TVarKind kind = v_.GetVarKind();
    const TVarKind plain = PlainKind(kind);
    const bool reference = v_.IsReferenceKind();
    if (plain == vk_Label) return v_.name;
    if (plain == vk_Constant) return ConstantValue();
    if (!SlotsSet(plain)) return std::nullopt;
    if (IsPointKind(plain))
      return PointKindValue(plain, reference ? ReferencePoints(0) : SlotPoints());
    if (IsOutlineKind(plain)) {
      const TKindPoints p = reference ? ReferencePoints(1) : SlotPoints();
      return OnFlaggedRecord(reference, [&] { return OutlineKindValue(plain, v_.points[0], p); });
    }
    if (IsShapeKind(plain)) {
      if (kind == vk_R_Procrustes_Distance) return ReferenceProcrustesDistance();
      return OnFlaggedRecord(reference,
                             [&] { return ShapeKindValue(plain, v_.points[0], v_.aux1); });
    }
    // The remaining kinds discard any error and give no value.
    try {
      if (IsArithmeticKind(plain)) return ArithmeticValue(plain, Operands(reference));
      if (IsRecordKind(plain)) {
        TElementHost* record = reference ? ref_ : host_;
        return record ? record->RecordKindValue(plain) : std::nullopt;
      }
    } catch (const std::exception&) {}
    return std::nullopt;
  }

private:
  int Used() const { return v_.NumberOfPoints(); }
  TXRayElement* Slot(int i) const { return v_.points.at(static_cast<size_t>(i)); }
  bool Flagged(int i) const { return v_.pointFlags.at(static_cast<size_t>(i)) != 0; }

  // Every used slot holds an element; the fourth point of the semi-plane area may not.
  bool SlotsSet(TVarKind plain) const
  {
    for (int i = 0; i < Used(); ++i)
      if (!Slot(i) && !(plain == vk_Area_Semi && i == 3)) return false;
    return true;
  }

  std::optional<std::string> ConstantValue() const
  {
    TFormatSettings dot = ValueFormatSettings;
    dot.DecimalSeparator = '.';
    double x;
    if (!TryStrToFloat(v_.name, x, dot)) return std::nullopt;
    return ValueToText(x);
  }

  TKindPoints SlotPoints() const
  {
    TKindPoints p{};
    for (int i = 0; i < Used(); ++i) p[static_cast<size_t>(i)] = dynamic_cast<TXRPoint*>(Slot(i));
    return p;
  }

  // Copies of the point slots from `first` on: flagged ones as computed for the
  // reference dataset, the others for the record. Empty slots stay null.
  TKindPoints ReferencePoints(int first)
  {
    copies_.clear();
    TKindPoints p{};
    auto copy = [&](int i) {
      auto* src = dynamic_cast<TXRPoint*>(Slot(i));
      if (!src) return;
      auto c = std::make_unique<TXRPoint>();
      c->CopyFrom(src);
      p[static_cast<size_t>(i)] = c.get();
      copies_.push_back(std::move(c));
    };
    bool anyFlagged = false;
    for (int i = first; i < Used(); ++i) anyFlagged = anyFlagged || (Flagged(i) && Slot(i));
    if (anyFlagged) {
      TransferReference();
      for (int i = first; i < Used(); ++i)
        if (Flagged(i)) copy(i);
      host_->TransferTo();
    }
    for (int i = first; i < Used(); ++i)
      if (!Flagged(i)) copy(i);
    return p;
  }

  // Operands in slot order, each computed for the reference dataset when its slot is
  // flagged (reference kinds only) and for the record otherwise.
  std::vector<TOperand> Operands(bool reference)
  {
    std::vector<TOperand> ops;
    bool onReference = false;
    for (int i = 0; i < Used(); ++i) {
      auto* operand = dynamic_cast<TXRVariable*>(Slot(i));
      if (!operand) throw std::invalid_argument("operand is not a variable");
      const bool useRef = reference && Flagged(i);
      if (useRef) {
        TransferReference();
      } else if (onReference) {
        host_->TransferTo();
      }
      onReference = useRef;
      operand->calcValue(useRef ? ref_ : host_);
      ops.push_back({operand->GetValid(), operand->GetValue()});
    }
    if (onReference) host_->TransferTo();
    return ops;
  }

  template <class Step>
  std::optional<std::string> OnFlaggedRecord(bool reference, Step step)
  {
    if (!reference || !Flagged(0)) return step();
    TransferReference();
    std::optional<std::string> value = step();
    host_->TransferTo();
    return value;
  }

  // The record's shape compared with the reference dataset's shape.
  std::optional<std::string> ReferenceProcrustesDistance()
  {
    auto* pca = dynamic_cast<TXRPCA*>(Slot(0));
    if (!pca) return std::nullopt;
    T1DRealVector configuration;
    TransferReference();
    if (pca->AllPointsValid()) {
      for (TXRayElement* e : pca->points) {
        auto* p = dynamic_cast<TXRPoint*>(e);
        if (!p) continue;
        configuration.push_back(p->GetX());
        configuration.push_back(p->GetY());
        if (pca->Dimensions() == 3) configuration.push_back(p->GetZ());
      }
    }
    host_->TransferTo();
    std::string t;
    if (configuration.empty() || !pca->ProcrustesDist(configuration, t)) return std::nullopt;
    return t;
  }

  // Lends the reference dataset's coordinates to the record's template. A reference
  // of another template of the same name is lent to this one all the same, so that
  // what is measured is the reference dataset and not the record.
  void TransferReference() { ref_->TransferToTemplateOf(*host_); }

  TXRVariable& v_;
  TElementHost* host_;
  TElementHost* ref_;
  std::vector<std::unique_ptr<TXRPoint>> copies_;
};

}  // namespace

void TXRVariable::calcValue(TElementHost* aXR)
{
  if (!FDirty) return;
  Fvalid = false;
  FStrValue.clear();
  if (InProgress(this)) return;
  TInProgress guard(this);
  TElementHost* ref = nullptr;
  if (IsReferenceKind()) {
    ref = aXR ? aXR->ReferenceHost() : nullptr;
    if (!ref) return;
  }
  std::optional<std::string> value = TKindCalc(*this, aXR, ref).Value();
  if (!value) return;
  FStrValue = std::move(*value);
  Fvalid = true;
  FDirty = false;
}
