/*
 * Builds the header names and the typed cells of an export, which the writers only have to place.
 * ExportHeaderNames and BuildDatasetRow test the options in the same order and share
 * ExportedVariables and the point list code, which keeps values under their names. A field added
 * to one must be added to the other at the same place. Cells carry both text and value, because a
 * text file and a worksheet need different forms.
 */
#include "app/commands/exchange/export_rows.h"

#include "app/commands/exchange/export_points.h"
#include "document/analysis/xr_analysis.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/date_time.h"
#include "math/text/age_format.h"
#include "math/text/text_helpers.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// The variables of the analysis that the options export, in order.
std::vector<TXRVariable*> ExportedVariables(TXRayType& aType, const TExportOptions& options)
{
  std::vector<TXRVariable*> result;
  auto* analysis = dynamic_cast<TXRAnalysis*>(aType.FindElement(options.analysisName, xrAnalysis));
  if (!analysis) return result;
  for (TXRayElement* e : analysis->points) {
    auto* v = dynamic_cast<TXRVariable*>(e);
    if (!v) continue;
    // Without allVariables, a variable is exported only if this bit of its display mode is set;
    // the label rule below applies in either case.
    if (!options.allVariables && (v->displayMode & 4) == 0) continue;
    if (options.skipLabels && v->GetVarKind() == vk_Label) continue;
    result.push_back(v);
  }
  return result;
}

// The value text of a variable, its numbers written with the run's decimal separator.
// Values are kept as text in the user's number format: a number is read back from that
// text and formatted anew, so that no program-wide setting changes.
TExportCell VariableCell(TXRVariable& v, TXRay& aXRay, const TExportOptions& options)
{
  TExportCell cell;
  const bool textKind = IsTextKind(v.GetVarKind());
  std::string text =
      options.zValues ? v.zDeviateFloatStr(&aXRay) : v.TextPlain(&aXRay, textKind ? -1 : -2);
  double x;
  // Text kinds skip the number test, so a label reading "12" stays text. Another kind whose text
  // does not parse falls through to PlainText.
  if (!textKind && TryTextToValue(text, x)) {
    cell.kind = TExportCell::Number;
    cell.value = x;
    cell.text = options.zValues || options.fullPrecision
                    ? FloatToStr(x, options.numbers)
                    : FormatFloat(v.numFormat, x, options.numbers);
    // The value is read back from the formatted text, so that the worksheet holds the same rounded
    // number as the text file: with a one-decimal format, 12.34 gives the text 12.3 and the value
    // 12.3. Z values and full precision keep x itself.
    if (!options.zValues && !options.fullPrecision)
      TryStrToFloat(cell.text, cell.value, options.numbers);
    return cell;
  }
  cell.kind = textKind ? TExportCell::Text : TExportCell::PlainText;
  cell.text = text;
  return cell;
}

TExportCell TextCell(const std::string& text)
{
  return {TExportCell::Text, text, 0};
}

// Only the text is rounded, to at most four decimals: 1.234567 gives the text 1.2346, while value
// keeps 1.234567 for a worksheet cell.
TExportCell NumberCell(double value, const TExportOptions& options)
{
  return {TExportCell::Number, FormatFloat("0.####", value, options.numbers), value};
}

}  // namespace

THeaderNames ExportHeaderNames(TXRayType* aType, const TExportOptions& o)
{
  THeaderNames names;
  const std::pair<bool, const char*> fixed[] = {{o.id, "ID"},
                                                {o.name, "Name"},
                                                {o.age, "Age"},
                                                {o.sex, "Sex"},
                                                {o.sexNum, "SexNum"},
                                                {o.birthDate, "Date of Birth"},
                                                {o.dateTaken, "Date Taken"},
                                                {o.magnification, "Magnification"},
                                                {o.comments, "Comments"}};
  auto add = [&o](std::vector<std::string>& list, const std::string& name) {
    list.push_back(o.abbreviate ? CompactName8(name) : name);
  };
  for (const auto& [checked, name] : fixed)
    if (checked) add(names.fixed, name);
  if (!aType) return names;
  if (o.page == TExportPage::Measurements) {
    aType->SetCurrentAnalysis(o.analysisName);
    for (TXRVariable* v : ExportedVariables(*aType, o)) add(names.variables, v->name);
  } else {
    std::vector<TXRPoint*> list;
    // The result can be ignored: when the source is not found the list comes back empty, and no
    // point names are added.
    ExportPointList(*aType, o, list);
    // Point names stay whole here even with abbreviate set, because CoordinateNames shortens them
    // after adding the axis letter. Shortening first would leave the final name to be cut a second
    // time.
    for (TXRPoint* p : list) names.points.push_back(p->name);
  }
  return names;
}

std::vector<std::string> CoordinateNames(const THeaderNames& names, const TExportOptions& o)
{
  std::vector<std::string> result;
  auto add = [&](const std::string& name) {
    result.push_back(o.abbreviate ? CompactName8(name) : name);
  };
  for (const std::string& p : names.points) {
    add("X " + p);
    add("Y " + p);
    if (o.includeZ) add("Z " + p);
  }
  return result;
}

// When this returns false, row may already hold the fixed fields, since the point source is looked
// up after they are filled; callers must use row only on true.
bool BuildDatasetRow(TXRay& aXRay, TQXPatient* aPatient, const TExportOptions& o, bool flip,
                     TDatasetRow& row)
{
  row = {};
  // The skip rule reads validity from the template's elements, so the dataset has to be
  // transferred before the test.
  aXRay.TransferTo();
  if (!PassesSkipRule(aXRay, o)) return false;
  const bool female = aPatient && aPatient->Sex;
  if (o.id) row.fixed.push_back(TextCell(aPatient ? aPatient->GetID() : ""));
  if (o.name) row.fixed.push_back(TextCell(aPatient ? aPatient->GetName() : ""));
  if (o.age) {
    TExportCell age = TextCell("");
    if (aPatient) {
      age.text = FormatAge(aXRay.DateTaken, aPatient->DateOfBirth, 1, o.numbers);
      // The age becomes a number only if its formatted text reads as one with the run's separator;
      // otherwise the cell stays text.
      if (TryStrToFloat(age.text, age.value, o.numbers)) age.kind = TExportCell::Number;
    }
    row.fixed.push_back(age);
  }
  if (o.sex) row.fixed.push_back(TextCell(female ? "F" : "M"));
  if (o.sexNum) row.fixed.push_back({TExportCell::Integer, female ? "1" : "0", female ? 1.0 : 0.0});
  auto dateCell = [&o](TDateTime d) {
    return TExportCell{TExportCell::Date, FormatDateTime(o.dates.ShortDateFormat, d, o.dates), d};
  };
  if (o.birthDate) row.fixed.push_back(dateCell(aPatient ? aPatient->DateOfBirth : 0));
  if (o.dateTaken) row.fixed.push_back(dateCell(aXRay.DateTaken));
  if (o.magnification) row.fixed.push_back(NumberCell(aXRay.Magn, o));
  if (o.comments) row.fixed.push_back(TextCell(aXRay.Comments));

  if (o.page == TExportPage::Measurements) {
    aXRay.SetCurrentAnalysis(o.analysisName);
    if (aXRay.xRType)
      for (TXRVariable* v : ExportedVariables(*aXRay.xRType, o))
        row.variables.push_back(VariableCell(*v, aXRay, o));
    return true;
  }
  TPreparedPoints prepared;
  if (!PreparePoints(aXRay, o, flip, prepared)) return false;
  // Indexes coords, which has entries for valid points only, while the loop runs over the whole
  // list. With A valid, B not valid and C valid, A takes coords[0] and C takes coords[1].
  size_t k = 0;
  const size_t perPoint = o.includeZ ? 3 : 2;
  for (TXRPoint* p : prepared.list) {
    std::vector<TExportCell> cells;
    if (p->GetValid()) {
      const auto& c = prepared.coords.at(k++);
      for (size_t i = 0; i < perPoint; ++i) {
        const double mm = c[i] / UnitsPerMillimetre;
        cells.push_back(NumberCell(mm, o));
      }
    } else {
      // A point that is not valid still fills its two or three cells, so the points after it stay
      // under their own headers.
      cells.assign(perPoint, TExportCell{TExportCell::Missing, "nil", 0});
    }
    row.points.push_back(std::move(cells));
  }
  return true;
}
