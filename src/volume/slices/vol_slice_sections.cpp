// Groups of parallel mesh sections along the path, their measures and their texts.
#include <cmath>
#include <limits>

#include "document/calc/polygon_measures.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// Marks a section that has no area, such as one made of open lines, and keeps it apart from a
// measured area of zero.
constexpr double kSectionNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double UnitsSq = VolumeUnitsPerMM * VolumeUnitsPerMM;

const ResourceString SSectionPosition{"vol_slice_sections.SSectionPosition", "Position"};
const ResourceString SSectionTotal{"vol_slice_sections.SSectionTotal", "Total"};
const ResourceString SSectionArea{"vol_slice_sections.SSectionArea", "Area %d"};
const ResourceString SSectionPerimeter{"vol_slice_sections.SSectionPerimeter", "Perimeter %d"};
const ResourceString SSectionRatio{"vol_slice_sections.SSectionRatio", "Ratio %d"};
const ResourceString SSectionPlane{"vol_slice_sections.SSectionPlane", "Plane: %d"};

// Uses the user's locale, so the decimal separator in these texts can differ from the one in the
// patients file.
std::string Number(const char* picture, double v)
{
  return FormatFloat(picture, v, DefaultLocaleFormatSettings());
}

// Meant for closed loops: the callers test closed before they use the result. Ratio takes the
// absolute value, so a negative result is allowed for.
double AreaMM(const TSliceLine& line)
{
  return PolygonArea3S(line.ptCoords, line.normCoords) / UnitsSq;
}

// Unlike the area, the length is taken for open lines as well.
double LengthMM(const TSliceLine& line)
{
  return PolylineLength3S(line.ptCoords, line.closed) / VolumeUnitsPerMM;
}

// Perimeter over the square root of the unsigned area; none for a loop without area.
bool Ratio(double length, double area, double& ratio)
{
  // On false the ratio is left unset, so callers must test the result before reading it.
  if (std::isnan(area) || area == 0) return false;
  // The root makes the ratio independent of size: a 10 by 10 square gives 40 / 10 = 4, and so does
  // a 20 by 20 one. A circle gives about 3.54.
  ratio = length / std::sqrt(std::abs(area));
  return true;
}

}  // namespace

// Cuts the mesh at evenly spaced path positions and stores the sections with their totals. Returns
// false when stopped; without a mesh or steps it returns true and leaves the stored group alone.
bool TVolSlice::CreateSlicesGroup(const TMeshSurface* theMesh, int32_t steps,
                                  TProgressGauge* aGauge)
{
  if (steps < 1 || !theMesh) return true;
  if (aGauge) {
    aGauge->SetPosition(0);
    aGauge->SetMax(steps);
  }
  // Built aside: a stopped run keeps the group the slice had.
  std::vector<TSliceSectionGroup> group(static_cast<size_t>(steps));
  double groupArea = kSectionNaN;
  double groupLength = 0;
  // SliceMatrix takes its place on the path from pathPosition, so the member is moved for each cut
  // and its real value is kept here.
  const float kept = pathPosition;
  for (int32_t i = 0; i < steps; ++i) {
    TSliceSectionGroup& entry = group[static_cast<size_t>(i)];
    // Five steps give 0, 0.25, 0.5, 0.75 and 1. A single step cuts at the start of the path, which
    // also avoids dividing by zero.
    pathPosition = steps > 1 ? static_cast<float>(double(i) / (steps - 1)) : 0.0f;
    entry.position = pathLength / VolumeUnitsPerMM * pathPosition;
    const TMatrix4d m = SliceMatrix(2);
    entry.slices = theMesh->SliceSections(m);
    // Normalised because the matrix may scale, which would change the length of the direction.
    const vectord3 normal = VectorNormalize3D(MatrixTransformDirection3D({0, 0, 1}, m));
    // Put back in each turn, ahead of the early return below, so a stopped run leaves the slice
    // where it was.
    pathPosition = kept;
    entry.area = kSectionNaN;
    entry.length = 0;
    for (TSliceLine& line : entry.slices) {
      line.normal = normal;
      line.area = line.closed ? AreaMM(line) : kSectionNaN;
      line.length = LengthMM(line);
      entry.length += line.length;
      // The first measured area replaces NaN by 0 before adding: NaN, then 12, then 5 gives 17.
      // With open lines alone the total stays NaN, and its cell is later left empty.
      if (!std::isnan(line.area))
        entry.area = (std::isnan(entry.area) ? 0 : entry.area) + line.area;
    }
    if (!std::isnan(entry.area)) groupArea = (std::isnan(groupArea) ? 0 : groupArea) + entry.area;
    groupLength += entry.length;
    if (!LongProcessStep(aGauge, i + 1)) return false;
  }
  // The group and its two totals are replaced together after the last step, so they describe the
  // same run.
  sliceSectionsGroup = std::move(group);
  sliceSectionsGroupArea = groupArea;
  sliceSectionsGroupLength = groupLength;
  return true;
}

// Builds a tab-separated table of the stored group, one row per position. A negative option means
// the measure chosen on the slice; an empty group gives an empty text.
std::string TVolSlice::SectionDataText(int32_t option) const
{
  if (sliceSectionsGroup.empty()) return {};
  if (option < 0) option = sliceSectionsMeasure;
  auto cell = [](double v) { return std::isnan(v) ? std::string() : Number("0.##", v); };
  // The widest row sets the number of headed columns, which is why the header is composed after
  // the rows. Rows with fewer sections simply end earlier.
  size_t columns = 0;
  std::string rows;
  for (const TSliceSectionGroup& entry : sliceSectionsGroup) {
    columns = std::max(columns, entry.slices.size());
    if (!rows.empty()) rows += "\r\n";
    rows += Number("0.##", entry.position);
    if (option == 0) {
      rows += "\t" + cell(entry.area);
      for (const TSliceLine& line : entry.slices) rows += "\t" + cell(line.area);
    } else if (option == 1) {
      rows += "\t" + cell(entry.length);
      for (const TSliceLine& line : entry.slices) rows += "\t" + cell(line.length);
    } else if (option == 2) {
      // Ratios have no total. The empty cell keeps the values under their own headings.
      rows += "\t";
      for (const TSliceLine& line : entry.slices) {
        double r;
        rows += "\t" + (Ratio(line.length, line.area, r) ? Number("0.##", r) : std::string());
      }
    }
  }
  std::string header = SSectionPosition.str() + "\t" + SSectionTotal.str();
  // The order must match the option numbers 0, 1 and 2 tested in the loop above.
  const ResourceString* names[3] = {&SSectionArea, &SSectionPerimeter, &SSectionRatio};
  if (option >= 0 && option <= 2)
    for (size_t k = 1; k <= columns; ++k)
      header += "\t" + Format(names[option]->str(), {static_cast<int32_t>(k)});
  return header + "\r\n" + rows;
}

// Cuts the attached meshes afresh at the current position instead of reading the stored group.
// Each mesh gives one line per active plane; the panoramic strip, index 3, takes no part.
std::string TVolSlice::SliceMeasurementsText() const
{
  std::string text;
  for (TRadChild* a : theAttachedAr()) {
    // Attached records of other kinds, such as volumes, are passed over.
    const auto* mesh = dynamic_cast<const TMeshSurface*>(a);
    if (!mesh) continue;
    for (int32_t p = 0; p < 3; ++p) {
      if (!activeSlice[static_cast<size_t>(p)]) continue;
      if (!text.empty()) text += "\r\n";
      text += Number("0.##", pathPosition * pathLength / VolumeUnitsPerMM) + "\t" +
              Format(SSectionPlane.str(), {p});
      for (const TSliceLine& line : mesh->SliceSections(SliceMatrix(p))) {
        // Open lines add no cell for area or ratio, so the cells after them move left; the
        // perimeter measure lists every line. A closed loop without a ratio still gets an empty
        // cell.
        if (sliceSectionsMeasure == 0 && line.closed) {
          text += "\t" + Number("0.####", AreaMM(line));
        } else if (sliceSectionsMeasure == 1) {
          text += "\t" + Number("0.####", LengthMM(line));
        } else if (sliceSectionsMeasure == 2 && line.closed) {
          double r;
          text += "\t" + (Ratio(LengthMM(line), AreaMM(line), r) ? Number("0.####", r) : "");
        }
      }
    }
  }
  return text;
}
