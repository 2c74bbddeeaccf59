#include "app/panels/object_tree_rows.h"

#include <array>
#include <cmath>

#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "document/tracing/radiograph.h"
#include "framework/text/date_time.h"
#include "math/text/age_format.h"

namespace {

constexpr int32_t KindCount = 8;

bool IsRecordRow(const std::vector<TTreeRow>& rows, int32_t index)
{
  return index >= 0 && index < static_cast<int32_t>(rows.size()) &&
         rows[index].kind != TTreeRowKind::Patient;
}

bool SameGroup(const TTreeRow& a, const TTreeRow& b)
{
  return a.record->lockGroup != 0 && a.record->lockGroup == b.record->lockGroup;
}

}  // namespace

const char* TreeRowKindText(TTreeRowKind kind)
{
  static constexpr std::array<const char*, KindCount> texts{"P", "R", "I",  "V",
                                                            "M", "C", "VS", "SB"};
  return texts[static_cast<size_t>(kind)];
}

void TTreeRowKinds::Set(TTreeRowKind kind, TRecordKindTest test)
{
  tests[static_cast<size_t>(kind)] = test;
}

std::optional<TTreeRowKind> TTreeRowKinds::Of(const TRadChild& aRecord) const
{
  if (dynamic_cast<const TRadiograph*>(&aRecord)) return TTreeRowKind::Radiograph;
  if (aRecord.IsImageRecord()) return TTreeRowKind::Image;
  for (size_t i = 0; i < tests.size(); ++i)
    if (tests[i] && tests[i](aRecord)) return static_cast<TTreeRowKind>(i);
  return std::nullopt;
}

std::vector<TTreeRow> BuildTreeRows(const TOpenPatients& state, const TTreeRowKinds& kinds)
{
  std::vector<TTreeRow> rows;
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    TQXPatient* patient = state.Slot(slot);
    if (!patient) continue;
    rows.push_back({TTreeRowKind::Patient, patient, {}});
    for (const auto& child : patient->Children)
      if (auto kind = kinds.Of(*child)) rows.push_back({*kind, patient, TRecordLink<TRadChild>(child.get())});
  }
  return rows;
}

int32_t TreeRowHeight(const TTreeRow& row)
{
  return row.kind == TTreeRowKind::Patient ? PatientRowHeight : RecordRowHeight;
}

int32_t TreeRowTop(const std::vector<TTreeRow>& rows, int32_t index)
{
  int32_t top = 0;
  for (int32_t i = 0; i < index && i < static_cast<int32_t>(rows.size()); ++i)
    top += TreeRowHeight(rows[i]);
  return top;
}

int32_t TreeRowAt(const std::vector<TTreeRow>& rows, int32_t y)
{
  if (y < 0) return -1;
  int32_t top = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(rows.size()); ++i) {
    top += TreeRowHeight(rows[i]);
    if (y < top) return i;
  }
  return -1;
}

TTreeHitArea TreeHitTest(const std::vector<TTreeRow>& rows, int32_t index, int32_t x, int32_t y)
{
  if (index < 0 || index >= static_cast<int32_t>(rows.size())) return TTreeHitArea::None;
  if (rows[index].kind == TTreeRowKind::Patient) {
    const int32_t yBase = y - (PatientRowHeight - PatientContentHeight);
    return PatientEyeRect.Contains(x, yBase) ? TTreeHitArea::PatientEye : TTreeHitArea::PatientBody;
  }
  if (EyeRect.Contains(x, y)) return TTreeHitArea::Eye;
  if (LinkAboveRect.Contains(x, y))
    return IsRecordRow(rows, index - 1) ? TTreeHitArea::LinkAbove : TTreeHitArea::None;
  if (LinkBelowRect.Contains(x, y))
    return IsRecordRow(rows, index + 1) ? TTreeHitArea::LinkBelow : TTreeHitArea::None;
  if (PinRect.Contains(x, y)) return TTreeHitArea::Pin;
  if (ReferenceRect.Contains(x, y)) return TTreeHitArea::Reference;
  return TTreeHitArea::RecordBody;
}

bool IsClickableArea(TTreeHitArea area)
{
  switch (area) {
    case TTreeHitArea::PatientEye:
    case TTreeHitArea::Eye:
    case TTreeHitArea::LinkAbove:
    case TTreeHitArea::LinkBelow:
    case TTreeHitArea::Pin:
    case TTreeHitArea::Reference: return true;
    default: return false;
  }
}

TTreeLinks TreeRowLinks(const std::vector<TTreeRow>& rows, int32_t index)
{
  TTreeLinks links;
  if (!IsRecordRow(rows, index)) return links;
  links.aboveIsRecord = IsRecordRow(rows, index - 1);
  links.aboveLinked = links.aboveIsRecord && SameGroup(rows[index], rows[index - 1]);
  links.belowIsRecord = IsRecordRow(rows, index + 1);
  links.belowLinked = links.belowIsRecord && SameGroup(rows[index], rows[index + 1]);
  return links;
}

int32_t ReferenceImage(const TOpenPatients& state, const TTreeRow& row)
{
  if (row.kind == TTreeRowKind::Radiograph)
    return state.ReferenceDataset == row.record ? TreeImage::ReferenceDatasetSet
                                                : TreeImage::ReferenceUnset;
  return state.ReferenceObject == row.record ? TreeImage::ReferenceObjectSet
                                             : TreeImage::ReferenceUnset;
}

bool RecordVeiled(const TTreeRow& row)
{
  return !row.record->visible() || !row.patient->Visible;
}

std::string TreeRowTitle(const TTreeRow& row)
{
  return row.record ? row.record->Title() : row.patient->Title();
}

std::string TreeRowSecondLine(const TTreeRow& row, TDateTime today, const TFormatSettings& locale)
{
  const TDateTime birth = row.patient->DateOfBirth;
  const TDateTime date = row.record ? row.record->DateTaken : birth;
  const TDateTime ageAt = row.record ? row.record->DateTaken : today;
  return DateToStr(date, locale) + "  " + FormatAge(ageAt, birth, AgeFormatMode, locale);
}
