// The tracing record as its template's elements see it: template look-ups, the current
// view and selection, the record's own values and the reference dataset.
#include <optional>
#include <string>

#include "document/elements/tracing_windows.h"
#include "document/elements/value_text.h"
#include "document/measure/variable.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/translation/resource_string.h"
#include "math/text/age_format.h"

namespace {

const ResourceString SFemale{"variable_calc.SFemale", "Female"};
const ResourceString SMale{"variable_calc.SMale", "Male"};
const ResourceString SDatasetName{"radiograph.SDatasetName", "Dataset %d"};

}  // namespace

std::string TRadiograph::NameTemplate() const
{
  return SDatasetName.str();
}

const std::string& SexText(bool female)
{
  return female ? SFemale.str() : SMale.str();
}

TXRayElement* TRadiograph::FindElement(const std::string& aName, TElementType aElemType)
{
  // Searching goes through xRType, so a record without a template finds nothing and gives null.
  return xRType ? xRType->FindElement(aName, aElemType) : nullptr;
}

std::vector<TXRayElement*> TRadiograph::TemplateElements(TElementType aElemType)
{
  // The returned pointers are borrowed from the template's own list, so they last only as long as
  // those elements do.
  std::vector<TXRayElement*> list;
  if (xRType)
    for (const auto& e : xRType->ElementList(aElemType)) list.push_back(e.get());
  return list;
}

std::optional<std::string> TRadiograph::RecordKindValue(int32_t aKind)
{
  const auto plain = static_cast<TVarKind>(aKind);
  switch (plain) {
    case vk_Date_Taken: return DateToValueText(DateTaken);
    case vk_Magnification: return ValueToText(Magn);
    case vk_Comments: return Comments;
    default: break;
  }
  // The kinds above come from the record itself and work without a patient; everything below needs
  // one and otherwise yields no value.
  const TQXPatient* patient = parent;
  if (!patient) return std::nullopt;
  switch (plain) {
    case vk_Patient_ID: return patient->GetID();
    case vk_Patient_Name: return patient->GetName();
    case vk_Patient_Sex: return std::string(patient->Sex ? "1" : "0");
    case vk_Patient_Sex_text: return SexText(patient->Sex);
    case vk_Date_of_Birth: return DateToValueText(patient->DateOfBirth);
    // Dates count in days, so dividing by the mean Gregorian year gives fractional years: 3652.425
    // days become 10.
    case vk_Patient_Age: return ValueToText((DateTaken - patient->DateOfBirth) / 365.2425);
    case vk_Patient_Age_text:
      return FormatAge(DateTaken, patient->DateOfBirth, AgeFormatMode, ValueFormatSettings);
    default: return std::nullopt;
  }
}

TElementHost* TRadiograph::ReferenceHost()
{
  if (!xRType) return nullptr;
  // The cast also turns a missing reference into null. Templates are matched by name, not by
  // address, so a dataset holding another template object of the same name still qualifies.
  auto* ref = dynamic_cast<TXRay*>(TracingContext().theReference());
  if (!ref || !ref->xRType || ref->xRType->name != xRType->name) return nullptr;
  return ref;
}

void TRadiograph::TransferToTemplateOf(TElementHost& aRecord)
{
  auto* record = dynamic_cast<TRadiograph*>(&aRecord);
  if (!record) return;
  // Puts the record's own template back when the scope ends, even if TransferTo throws. Without it
  // the record would stay bound to the other record's template.
  struct TRestore {
    TRadiograph& self;
    TXRayType* own;
    ~TRestore() { self.xRType = own; }
  } restore{*this, xRType};
  xRType = record->xRType;
  // TransferTo is virtual and works on xRType, so during the swap a dataset writes its coordinates
  // into the other record's template.
  TransferTo();
}
