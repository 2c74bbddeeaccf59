#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/state/open_patients.h"
#include "document/patient/record_link.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/icon_area_images.h"

class TQXPatient;
class TRadChild;

// The kinds of rows of the object tree; the record kinds each have their own icons.
enum class TTreeRowKind {
  Patient,
  Radiograph,
  Image,
  Volume,
  Mesh,
  PointCloud,
  VolumeSlice,
  SoftBody
};

// "P", "R", "I", "V", "M", "C", "VS", "SB".
const char* TreeRowKindText(TTreeRowKind kind);

// Which row kind a record gets. Datasets, templates and images are known here; record
// kinds without a class in this folder's reach (volumes, meshes, point clouds, volume
// slices, soft bodies) are recognised by the test their owner installs at start.
class TTreeRowKinds {
public:
  // Installs (null removes) the test of a record kind.
  void Set(TTreeRowKind kind, TRecordKindTest test);
  // The row kind of a record; none for a record of a kind the tree does not list.
  std::optional<TTreeRowKind> Of(const TRadChild& aRecord) const;

private:
  std::array<TRecordKindTest, 8> tests{};
};

// One row: a patient (record null) or one of its records.
struct TTreeRow {
  TTreeRowKind kind = TTreeRowKind::Patient;
  TQXPatient* patient = nullptr;
  TRecordLink<TRadChild> record;  // empties when the record goes before the rows are rebuilt
};

// Every occupied slot in order: the patient row, then one row per listed record.
std::vector<TTreeRow> BuildTreeRows(const TOpenPatients& state, const TTreeRowKinds& kinds);

// Row heights and the layout, in design pixels at 96 DPI.
constexpr int32_t PatientRowHeight = 45;
constexpr int32_t RecordRowHeight = 32;
// The patient's content fills the lower part of its row, from this height above its bottom.
constexpr int32_t PatientContentHeight = 35;
int32_t TreeRowHeight(const TTreeRow& row);
// The pixel size of a row's texts: the cell of half the text band, less its leading.
int32_t TreeTextPixelSize(const TTreeRow& row);

struct TTreeRect {
  int32_t left, top, right, bottom;
  // Inclusive on all four edges.
  bool Contains(int32_t x, int32_t y) const
  {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};
// Patient-row areas relative to the content base, record-row areas to the row top.
constexpr TTreeRect PatientEyeRect{4, 7, 20, 21};
constexpr TTreeRect PatientIconRect{25, 0, 57, 31};
constexpr int32_t PatientTextX = 61;
constexpr TTreeRect ReferenceRect{8, 6, 22, 26};
constexpr TTreeRect PinRect{26, 6, 38, 26};
constexpr TTreeRect EyeRect{43, 10, 58, 23};
constexpr int32_t LockColumnX = 65;
constexpr TTreeRect LinkAboveRect{68, 0, 75, 9};
constexpr TTreeRect LinkBelowRect{68, 23, 75, 31};
constexpr TTreeRect MainIconRect{80, 0, 112, 31};
constexpr int32_t RecordTextX = 117;
// Where the selection fill of a record row starts.
constexpr int32_t RecordSelectionLeft = 79;

// The rows stacked from the top; the row at a height, -1 below the last.
int32_t TreeRowAt(const std::vector<TTreeRow>& rows, int32_t y);
int32_t TreeRowTop(const std::vector<TTreeRow>& rows, int32_t index);

enum class TTreeHitArea {
  None,
  PatientEye,
  PatientBody,
  Eye,
  LinkAbove,
  LinkBelow,
  Pin,
  Reference,
  RecordBody
};
// The area under a point of a row (x, and y relative to the row top). The link areas
// count only when the neighbouring row is a record row.
TTreeHitArea TreeHitTest(const std::vector<TTreeRow>& rows, int32_t index, int32_t x, int32_t y);
// Areas that show the hand cursor.
bool IsClickableArea(TTreeHitArea area);


// An image of the tree's image list at its place in a row, in design pixels: a record
// row's places from its top-left corner, a patient row's from the left of its content base.
struct TPlacedTreeImage {
  int32_t image, x, y;
  bool operator==(const TPlacedTreeImage&) const = default;
};
// What the main icon's images are drawn over: the tracing's own icon, the image's
// thumbnail, or a swatch of the record's colour.
enum class TMainIconUnder { Nothing, TracingIcon, Thumbnail, Swatch };
struct TRowPicture {
  TMainIconUnder under = TMainIconUnder::Nothing;
  std::vector<TPlacedTreeImage> images;  // in drawing order
};
TRowPicture PatientRowPicture(const TTreeRow& row);
TRowPicture RecordRowPicture(const TOpenPatients& state, const std::vector<TTreeRow>& rows,
                             int32_t index);

// An image's thumbnail in the 32 x 32 main icon: its longer side 32, the other rounded;
// 0 x 0 for an empty image.
std::pair<int32_t, int32_t> TreeThumbnailSize(int32_t width, int32_t height);

// Lock-group neighbours of a record row.
struct TTreeLinks {
  bool aboveIsRecord = false, aboveLinked = false, belowIsRecord = false, belowLinked = false;
};
TTreeLinks TreeRowLinks(const std::vector<TTreeRow>& rows, int32_t index);

// The reference marker of a record row.
int32_t ReferenceImage(const TOpenPatients& state, const TTreeRow& row);
// The record is hidden, or its patient is: the grey veil goes over the main icon.
bool RecordVeiled(const TTreeRow& row);

// The two text lines of a row: the title, then the date (of birth for a patient, taken
// for a record) in the short date format, two blanks and the age at that date (a
// patient's age today).
std::string TreeRowTitle(const TTreeRow& row);
std::string TreeRowSecondLine(const TTreeRow& row, TDateTime today, const TFormatSettings& locale);
