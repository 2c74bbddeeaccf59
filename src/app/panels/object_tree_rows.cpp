/*
 * Turns the open patients into a flat list of rows and answers questions about that list: how tall
 * each row is, which row and area a point falls in, and which images and texts a row shows.
 * BuildTreeRows makes the list, and the other functions take it, or one of its rows, without
 * changing it. Nothing is painted here; the picture functions return image numbers and places in
 * drawing order. Rows hold plain patient pointers, so the list has to be rebuilt after a patient
 * goes, while a record's link empties by itself.
 */
#include "app/panels/object_tree_rows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/panels/record_caution.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "document/tracing/radiograph.h"
#include "framework/text/date_time.h"
#include "document/tracing/xray_type.h"
#include "math/text/age_format.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"

namespace {

// Must match the number of TTreeRowKind values. A kind added without its text would leave a null
// entry in the texts below, and the tests array in the header has its own 8 to keep in step.
constexpr int32_t KindCount = 8;

// Checks the range before reading the row, so callers may pass index - 1 or index + 1 unchecked:
// -1 above the first row is simply not a record row.
bool IsRecordRow(const std::vector<TTreeRow>& rows, int32_t index)
{
  return index >= 0 && index < static_cast<int32_t>(rows.size()) &&
         rows[index].kind != TTreeRowKind::Patient;
}

// Lock group 0 means no group, so two records that both have 0 are not linked. Both rows must
// still hold their record.
bool SameGroup(const TTreeRow& a, const TTreeRow& b)
{
  return a.record->lockGroup != 0 && a.record->lockGroup == b.record->lockGroup;
}

}  // namespace

const char* TreeRowKindText(TTreeRowKind kind)
{
  // In the order of the TTreeRowKind values, since the kind is the index.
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
  // The class check and the image check come before the installed tests, so a test can claim only
  // a record that neither of these has taken.
  if (dynamic_cast<const TRadiograph*>(&aRecord)) return TTreeRowKind::Radiograph;
  if (aRecord.IsImageRecord()) return TTreeRowKind::Image;
  // The first test that accepts the record wins, in enum order: a record accepted by both the
  // volume and the mesh test becomes a volume.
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
    // Records of unlisted kinds get no row, so a row index can't be turned into an index in
    // Children by subtraction. With three children of which the second is unlisted, the patient is
    // row 0, the first child row 1 and the third row 2.
    for (const auto& child : patient->Children)
      if (auto kind = kinds.Of(*child)) rows.push_back({*kind, patient, TRecordLink<TRadChild>(child.get())});
  }
  return rows;
}

int32_t TreeRowHeight(const TTreeRow& row)
{
  return row.kind == TTreeRowKind::Patient ? PatientRowHeight : RecordRowHeight;
}

int32_t TreeTextPixelSize(const TTreeRow& row)
{
  // A patient gives 35 / 2 - 4 = 13 (integer division) and a record 32 / 2 - 4 = 12. The patient
  // uses its content height, not the full 45 of the row.
  return (row.kind == TTreeRowKind::Patient ? PatientContentHeight : RecordRowHeight) / 2 - 4;
}

int32_t TreeRowTop(const std::vector<TTreeRow>& rows, int32_t index)
{
  int32_t top = 0;
  // An index past the end gives the height of all rows together. For a patient followed by
  // records, row 2 starts at 45 + 32 = 77.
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
    // The bottom edge belongs to the next row: under a patient row at the top, y = 44 is row 0 and
    // y = 45 is row 1.
    if (y < top) return i;
  }
  return -1;
}

TTreeHitArea TreeHitTest(const std::vector<TTreeRow>& rows, int32_t index, int32_t x, int32_t y)
{
  if (index < 0 || index >= static_cast<int32_t>(rows.size())) return TTreeHitArea::None;
  if (rows[index].kind == TTreeRowKind::Patient) {
    // The content starts 45 - 35 = 10 pixels below the row top, so the eye's 7..21 lies at 17..31
    // of the row. In the top 10 pixels yBase is negative, which counts as the patient's body.
    const int32_t yBase = y - (PatientRowHeight - PatientContentHeight);
    return PatientEyeRect.Contains(x, yBase) ? TTreeHitArea::PatientEye : TTreeHitArea::PatientBody;
  }
  if (EyeRect.Contains(x, y)) return TTreeHitArea::Eye;
  // A link area without a record neighbour gives None rather than RecordBody, so a point there is
  // not taken for the record itself.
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
  // Only adjacent rows are compared: two members of a group with another record between them do
  // not show as linked. A patient row separates the records of different patients, so linked
  // neighbours share a patient.
  links.aboveLinked = links.aboveIsRecord && SameGroup(rows[index], rows[index - 1]);
  links.belowIsRecord = IsRecordRow(rows, index + 1);
  links.belowLinked = links.belowIsRecord && SameGroup(rows[index], rows[index + 1]);
  return links;
}

int32_t ReferenceImage(const TOpenPatients& state, const TTreeRow& row)
{
  // Datasets and the other records have separate references, so one dataset row and one object row
  // can show as set at the same time.
  if (row.kind == TTreeRowKind::Radiograph)
    return state.ReferenceDataset == row.record ? TreeImage::ReferenceDatasetSet
                                                : TreeImage::ReferenceUnset;
  return state.ReferenceObject == row.record ? TreeImage::ReferenceObjectSet
                                             : TreeImage::ReferenceUnset;
}

TRowPicture PatientRowPicture(const TTreeRow& row)
{
  using namespace TreeImage;
  const TQXPatient& patient = *row.patient;
  TRowPicture picture;
  picture.images.push_back({patient.Visible ? EyeOpen : EyeClosed, 4, 7});
  const int32_t x = PatientIconRect.left;
  // A template patient borrows the icon of its current tracing; without a current tracing it shows
  // only the eye.
  if (patient.isTemplate && patient.CurrentRad) {
    picture.under = TMainIconUnder::TracingIcon;
    picture.images.push_back({TemplateOverlay, x, 0});
    if (!patient.Visible) picture.images.push_back({HiddenRecord, x, 0});
  } else if (!patient.isTemplate) {
    picture.images.push_back({patient.Sex ? PatientFemale : PatientMale, x, 0});
    if (!patient.Visible) picture.images.push_back({HiddenPatient, x, 0});
  }
  return picture;
}

namespace {

// The main icon of a record row: what lies under it and its images at (80, 0).
void AddMainIcon(const TTreeRow& row, TRowPicture& picture)
{
  using namespace TreeImage;
  const TRadChild& record = *row.record;
  const bool valid = record.HasValidData();
  const auto add = [&picture](int32_t image) {
    picture.images.push_back({image, MainIconRect.left, MainIconRect.top});
  };
  switch (row.kind) {
    case TTreeRowKind::Radiograph:
      picture.under = TMainIconUnder::TracingIcon;
      if (dynamic_cast<const TXRayType*>(&record)) add(TemplateOverlay);
      break;
    case TTreeRowKind::Image:
      // Without data there is no thumbnail to draw over, so under stays Nothing and the caution is
      // not looked up.
      if (!valid) {
        add(ImageNoData);
        break;
      }
      picture.under = TMainIconUnder::Thumbnail;
      if (!RecordCaution(record).empty()) add(Caution);
      break;
    case TTreeRowKind::Volume: {
      const auto* volume = dynamic_cast<const TRawVolume*>(&record);
      // Missing data takes precedence over labels.
      add(!valid ? VolumeNoData : volume && volume->HasLabels ? VolumeLabels : Volume);
      break;
    }
    case TTreeRowKind::Mesh: {
      picture.under = TMainIconUnder::Swatch;
      add(!valid ? MeshNoData : record.WarpingEnabled ? MeshWarping : Mesh);
      const auto* mesh = dynamic_cast<const TMeshSurface*>(&record);
      if (mesh && mesh->isNonManifold) add(Caution);
      break;
    }
    case TTreeRowKind::PointCloud:
      picture.under = TMainIconUnder::Swatch;
      add(!valid ? PointCloudNoData : record.WarpingEnabled ? PointCloudWarping : PointCloud);
      break;
    case TTreeRowKind::SoftBody:
      picture.under = TMainIconUnder::Swatch;
      // Soft bodies share the point cloud images, but WarpingEnabled makes no difference to them.
      add(valid ? PointCloud : PointCloudNoData);
      break;
    case TTreeRowKind::VolumeSlice: add(valid ? VolumeSlice : VolumeSliceNoData); break;
    case TTreeRowKind::Patient: break;
  }
}

}  // namespace

TRowPicture RecordRowPicture(const TOpenPatients& state, const std::vector<TTreeRow>& rows,
                             int32_t index)
{
  using namespace TreeImage;
  TRowPicture picture;
  // The record may have gone since the rows were built; its row then gets an empty picture until
  // the next rebuild.
  if (!IsRecordRow(rows, index) || !rows[index].record) return picture;
  const TTreeRow& row = rows[index];
  auto& images = picture.images;
  AddMainIcon(row, picture);
  images.push_back({ReferenceImage(state, row), ReferenceRect.left, ReferenceRect.top});
  images.push_back({row.record->pinned ? Pinned : NotPinned, PinRect.left, PinRect.top});
  images.push_back({row.record->visible() ? EyeOpen : EyeClosed, EyeRect.left, EyeRect.top});
  // Added after the main icon so that it covers it. The eye shows only the record's own state, so
  // a visible record of a hidden patient has an open eye under a veil.
  if (RecordVeiled(row)) images.push_back({HiddenRecord, MainIconRect.left, MainIconRect.top});

  const TTreeLinks links = TreeRowLinks(rows, index);
  const auto column = [&images](int32_t image) { images.push_back({image, LockColumnX, 0}); };
  // For records A, B and C with A and B in one group, A gets LineFromAbove and GroupStart, B gets
  // GroupEnd and LineToBelow, and C, the last, gets only LineFromAbove.
  if (links.aboveLinked && links.belowLinked) {
    column(GroupMiddle);
  } else if (links.aboveLinked) {
    column(GroupEnd);
    if (links.belowIsRecord) column(LineToBelow);
  } else if (links.belowLinked) {
    column(LineFromAbove);
    column(GroupStart);
  } else {
    column(LineFromAbove);
    if (links.belowIsRecord) column(LineToBelow);
  }
  // The clips appear under the same neighbour condition that TreeHitTest uses, so what is drawn
  // and what can be clicked agree.
  if (links.aboveIsRecord)
    images.push_back({links.aboveLinked ? LinkedAbove : LinkClip, LinkAboveRect.left, 0});
  if (links.belowIsRecord)
    images.push_back(
        {links.belowLinked ? LinkedBelow : LinkClip, LinkBelowRect.left, LinkBelowRect.top});
  return picture;
}

std::pair<int32_t, int32_t> TreeThumbnailSize(int32_t width, int32_t height)
{
  if (width <= 0 || height <= 0) return {0, 0};
  // Halves round to even.
  const auto shorter = [](int32_t side, int32_t longer) {
    // At least 1, so a very thin image keeps a visible line: 640 x 480 gives 32 x 24, 64 x 5 gives
    // 2.5 and so 32 x 2, and 1000 x 10 gives 0.32, raised to 32 x 1.
    return std::max(1, static_cast<int32_t>(std::nearbyint(32.0 * side / longer)));
  };
  if (width >= height) return {32, shorter(height, width)};
  return {shorter(width, height), 32};
}

bool RecordVeiled(const TTreeRow& row)
{
  return !row.record->visible() || !row.patient->Visible;
}

// Here and in the second line an empty record link means a patient row, so a record row whose
// record has gone falls back to its patient's texts.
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
