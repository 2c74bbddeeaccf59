/*
 * Builds the table of variable kinds and finds its rows by number or by stored name. Forty-six
 * base rows are expanded to 90: first the base rows themselves, then rows 2 to 45 again as
 * reference kinds, so a plain row and its reference row lie 44 apart. The table is built on the
 * first lookup and kept unchanged afterwards. A row's position is the number that both lookups
 * share, so the order of the rows matters as much as their content.
 */
#include "document/measure/variable_kinds.h"

#include <stdexcept>
#include <vector>

#include "framework/translation/resource_string.h"

namespace {

struct TBaseRow {
  // The key VarKindOfName compares with, kept apart from the caption so that translating a caption
  // leaves it untouched.
  const char* storedName;
  const ResourceString* caption;
  // At most six letters, one per slot, because a finished row has six slots.
  const char* slots;  // P point, V variable, C curve or drawing, S shape model
  const ResourceString* auxCaption;  // null for kinds without a parameter
};

// The table below stores the addresses of these objects; they have static storage, so the pointers
// in the rows stay valid while the rows are in use.
const ResourceString SLabel{"variable_kinds.SLabel", "Label"};
const ResourceString SConstant{"variable_kinds.SConstant", "Constant"};
const ResourceString SAngle180{"variable_kinds.SAngle180", "Angle 180"};
const ResourceString SAngle360{"variable_kinds.SAngle360", "Angle 360"};
const ResourceString S3DAngle180{"variable_kinds.S3DAngle180", "Angle 180 for 3D"};
const ResourceString S3DAngle90{"variable_kinds.S3DAngle90", "Angle 90 for 3D"};
const ResourceString S3DAngleSigned{"variable_kinds.S3DAngleSigned", "Angle Signed for 3D"};
const ResourceString SDistance1{"variable_kinds.SDistance1", "Distance1"};
const ResourceString SDistance2{"variable_kinds.SDistance2", "Distance2 for 2D"};
const ResourceString SDistance3{"variable_kinds.SDistance3", "Distance3"};
const ResourceString SDistance4{"variable_kinds.SDistance4", "Distance4 for 2D"};
const ResourceString S3DDistance2{"variable_kinds.S3DDistance2", "Distance2 for 3D"};
const ResourceString S3DDistance4{"variable_kinds.S3DDistance4", "Distance4 for 3D"};
const ResourceString SSum{"variable_kinds.SSum", "Sum"};
const ResourceString SSumAny{"variable_kinds.SSumAny", "Sum (any)"};
const ResourceString SSum4{"variable_kinds.SSum4", "Sum4"};
const ResourceString SSum4Any{"variable_kinds.SSum4Any", "Sum4 (any)"};
const ResourceString SDifference{"variable_kinds.SDifference", "Difference"};
const ResourceString SProduct{"variable_kinds.SProduct", "Product"};
const ResourceString SRatio{"variable_kinds.SRatio", "Ratio"};
const ResourceString SRatioPercent{"variable_kinds.SRatioPercent", "Ratio (%)"};
const ResourceString SArea{"variable_kinds.SArea", "Area"};
const ResourceString SAreaSemiPlane{"variable_kinds.SAreaSemiPlane", "Area Semi-plane"};
const ResourceString SLength{"variable_kinds.SLength", "Length"};
const ResourceString SCentroidSize{"variable_kinds.SCentroidSize", "Centroid Size"};
const ResourceString SNormalizedCentroidSize{"variable_kinds.SNormalizedCentroidSize",
                                             "Normalized Centroid Size"};
const ResourceString SProcrustesDistance{"variable_kinds.SProcrustesDistance",
                                         "Procrustes Distance"};
const ResourceString SPrincipalComponent{"variable_kinds.SPrincipalComponent",
                                         "Principal Component"};
const ResourceString SPrincipalComponentZ{"variable_kinds.SPrincipalComponentZ",
                                          "Principal Component (z)"};
const ResourceString SAbsolute{"variable_kinds.SAbsolute", "Absolute"};
const ResourceString SMinimum{"variable_kinds.SMinimum", "Minimum"};
const ResourceString SMaximum{"variable_kinds.SMaximum", "Maximum"};
const ResourceString SSquareRoot{"variable_kinds.SSquareRoot", "Square Root"};
const ResourceString SXCoordinate{"variable_kinds.SXCoordinate", "X Coordinate"};
const ResourceString SYCoordinate{"variable_kinds.SYCoordinate", "Y Coordinate"};
const ResourceString SZCoordinate{"variable_kinds.SZCoordinate", "Z Coordinate"};
const ResourceString SPatientID{"variable_kinds.SPatientID", "Patient ID"};
const ResourceString SPatientName{"variable_kinds.SPatientName", "Patient Name"};
const ResourceString SPatientSex{"variable_kinds.SPatientSex", "Patient Sex"};
const ResourceString SPatientSexText{"variable_kinds.SPatientSexText", "Patient Sex (text)"};
const ResourceString SDateOfBirth{"variable_kinds.SDateOfBirth", "Date of Birth"};
const ResourceString SPatientAge{"variable_kinds.SPatientAge", "Patient Age"};
const ResourceString SPatientAgeText{"variable_kinds.SPatientAgeText", "Patient Age (text)"};
const ResourceString SDateTaken{"variable_kinds.SDateTaken", "Date Taken"};
const ResourceString SMagnification{"variable_kinds.SMagnification", "Magnification"};
const ResourceString SComments{"variable_kinds.SComments", "Comments"};
const ResourceString SComponentLabel{"variable_kinds.SComponentLabel", "&PC:"};

// The position is the kind's number, so a row inserted in the middle renumbers those after it. The
// counts 46 and 2 in Rows and 90 in VarKindRow belong to this length. With the size fixed, a row
// too few would still compile and leave a null name for MakeRow to read.
constexpr TBaseRow kBaseRows[46] = {
    {"Label", &SLabel, "", nullptr},
    {"Constant", &SConstant, "", nullptr},
    {"Angle 180", &SAngle180, "PPPP", nullptr},
    {"Angle 360", &SAngle360, "PPPP", nullptr},
    {"3D Angle 180", &S3DAngle180, "PPPP", nullptr},
    {"3D Angle 90", &S3DAngle90, "PPPP", nullptr},
    {"3D Angle Signed", &S3DAngleSigned, "PPPPPP", nullptr},
    {"Distance1", &SDistance1, "PP", nullptr},
    {"Distance2", &SDistance2, "PPP", nullptr},
    {"Distance3", &SDistance3, "PPPP", nullptr},
    {"Distance4", &SDistance4, "PPPP", nullptr},
    {"3D Distance2", &S3DDistance2, "PPP", nullptr},
    {"3D Distance4", &S3DDistance4, "PPPP", nullptr},
    {"Sum", &SSum, "VV", nullptr},
    {"Sum (any)", &SSumAny, "VV", nullptr},
    {"Sum4", &SSum4, "VVVV", nullptr},
    {"Sum4 (any)", &SSum4Any, "VVVV", nullptr},
    {"Difference", &SDifference, "VV", nullptr},
    {"Product", &SProduct, "VV", nullptr},
    {"Ratio", &SRatio, "VV", nullptr},
    {"Ratio (%)", &SRatioPercent, "VV", nullptr},
    {"Area", &SArea, "C", nullptr},
    {"Area Semi-plane", &SAreaSemiPlane, "CPPP", nullptr},
    {"Length", &SLength, "C", nullptr},
    {"Centroid Size", &SCentroidSize, "S", nullptr},
    {"Normalized Centroid Size", &SNormalizedCentroidSize, "S", nullptr},
    {"Procrustes Distance", &SProcrustesDistance, "S", nullptr},
    {"Principal Component", &SPrincipalComponent, "S", &SComponentLabel},
    {"Principal Component (z)", &SPrincipalComponentZ, "S", &SComponentLabel},
    {"Absolute", &SAbsolute, "V", nullptr},
    {"Minimum", &SMinimum, "VV", nullptr},
    {"Maximum", &SMaximum, "VV", nullptr},
    {"Square Root", &SSquareRoot, "V", nullptr},
    {"X Coordinate", &SXCoordinate, "P", nullptr},
    {"Y Coordinate", &SYCoordinate, "P", nullptr},
    {"Z Coordinate", &SZCoordinate, "P", nullptr},
    {"Patient ID", &SPatientID, "", nullptr},
    {"Patient Name", &SPatientName, "", nullptr},
    {"Patient Sex", &SPatientSex, "", nullptr},
    {"Patient Sex (text)", &SPatientSexText, "", nullptr},
    {"Date of Birth", &SDateOfBirth, "", nullptr},
    {"Patient Age", &SPatientAge, "", nullptr},
    {"Patient Age (text)", &SPatientAgeText, "", nullptr},
    {"Date Taken", &SDateTaken, "", nullptr},
    {"Magnification", &SMagnification, "", nullptr},
    {"Comments", &SComments, "", nullptr},
};

// Copies the base row, adding the prefix that keeps reference names apart from plain ones;
// captions are shared by pointer.
TVarKindRow MakeRow(const TBaseRow& b, bool reference)
{
  TVarKindRow r;
  r.storedName = reference ? std::string("[R] ") + b.storedName : b.storedName;
  r.caption = b.caption;
  r.reference = reference;
  // Unused slots must read xrNone, so the array is filled before the letters are applied.
  r.slots.fill(xrNone);
  // The zero at the end of the string stops the loop. "CPPP" becomes xrDrawingSnake, three
  // xrAllPoints and two untouched xrNone; a letter other than P, V or C is taken as xrPCA.
  for (size_t i = 0; b.slots[i]; ++i)
    r.slots[i] = b.slots[i] == 'P'   ? xrAllPoints
                 : b.slots[i] == 'V' ? xrVariable
                 : b.slots[i] == 'C' ? xrDrawingSnake
                                     : xrPCA;
  r.auxCaption = b.auxCaption;
  return r;
}

// A function-local static is built once, even with several threads calling, and is not changed
// later, so references handed out by VarKindRow stay valid.
const std::vector<TVarKindRow>& Rows()
{
  static const std::vector<TVarKindRow> rows = [] {
    std::vector<TVarKindRow> v;
    for (const auto& b : kBaseRows) v.push_back(MakeRow(b, false));
    // Starts at 2 because Label and Constant have no reference form. Row k lands at k + 44:
    // "Distance1" is row 7 and "[R] Distance1" row 51.
    for (size_t k = 2; k < 46; ++k) v.push_back(MakeRow(kBaseRows[k], true));
    return v;
  }();
  return rows;
}

}  // namespace

const TVarKindRow& VarKindRow(int i)
{
  // Rejects -1 as well, the answer of VarKindOfName for an unknown name, so test that result
  // before passing it on.
  if (i < 0 || i >= 90) throw std::out_of_range("Variable kind out of range.");
  return Rows()[static_cast<size_t>(i)];
}

// Compares whole names, case included: "[R] Area" gives 65, while "area" or the caption "Angle 180
// for 3D" gives -1. The names in the table are unique, so the scan can stop at the first match.
int VarKindOfName(const std::string& storedName)
{
  const auto& rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].storedName == storedName) return static_cast<int>(i);
  return -1;
}
