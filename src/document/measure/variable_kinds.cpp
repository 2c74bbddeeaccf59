#include "document/measure/variable_kinds.h"

#include <stdexcept>
#include <vector>

namespace {

struct TBaseRow {
  const char* storedName;
  const char* caption;
  const char* slots;  // P point, V variable, C curve or drawing, S shape model
  const char* auxCaption;
};

constexpr TBaseRow kBaseRows[46] = {
    {"Label", "Label", "", ""},
    {"Constant", "Constant", "", ""},
    {"Angle 180", "Angle 180", "PPPP", ""},
    {"Angle 360", "Angle 360", "PPPP", ""},
    {"3D Angle 180", "Angle 180 for 3D", "PPPP", ""},
    {"3D Angle 90", "Angle 90 for 3D", "PPPP", ""},
    {"3D Angle Signed", "Angle Signed for 3D", "PPPPPP", ""},
    {"Distance1", "Distance1", "PP", ""},
    {"Distance2", "Distance2 for 2D", "PPP", ""},
    {"Distance3", "Distance3", "PPPP", ""},
    {"Distance4", "Distance4 for 2D", "PPPP", ""},
    {"3D Distance2", "Distance2 for 3D", "PPP", ""},
    {"3D Distance4", "Distance4 for 3D", "PPPP", ""},
    {"Sum", "Sum", "VV", ""},
    {"Sum (any)", "Sum (any)", "VV", ""},
    {"Sum4", "Sum4", "VVVV", ""},
    {"Sum4 (any)", "Sum4 (any)", "VVVV", ""},
    {"Difference", "Difference", "VV", ""},
    {"Product", "Product", "VV", ""},
    {"Ratio", "Ratio", "VV", ""},
    {"Ratio (%)", "Ratio (%)", "VV", ""},
    {"Area", "Area", "C", ""},
    {"Area Semi-plane", "Area Semi-plane", "CPPP", ""},
    {"Length", "Length", "C", ""},
    {"Centroid Size", "Centroid Size", "S", ""},
    {"Normalized Centroid Size", "Normalized Centroid Size", "S", ""},
    {"Procrustes Distance", "Procrustes Distance", "S", ""},
    {"Principal Component", "Principal Component", "S", "&PC:"},
    {"Principal Component (z)", "Principal Component (z)", "S", "&PC:"},
    {"Absolute", "Absolute", "V", ""},
    {"Minimum", "Minimum", "VV", ""},
    {"Maximum", "Maximum", "VV", ""},
    {"Square Root", "Square Root", "V", ""},
    {"X Coordinate", "X Coordinate", "P", ""},
    {"Y Coordinate", "Y Coordinate", "P", ""},
    {"Z Coordinate", "Z Coordinate", "P", ""},
    {"Patient ID", "Patient ID", "", ""},
    {"Patient Name", "Patient Name", "", ""},
    {"Patient Sex", "Patient Sex", "", ""},
    {"Patient Sex (text)", "Patient Sex (text)", "", ""},
    {"Date of Birth", "Date of Birth", "", ""},
    {"Patient Age", "Patient Age", "", ""},
    {"Patient Age (text)", "Patient Age (text)", "", ""},
    {"Date Taken", "Date Taken", "", ""},
    {"Magnification", "Magnification", "", ""},
    {"Comments", "Comments", "", ""},
};

TVarKindRow MakeRow(const TBaseRow& b, bool reference)
{
  TVarKindRow r;
  r.storedName = reference ? std::string("[R] ") + b.storedName : b.storedName;
  r.caption = b.caption;
  r.reference = reference;
  r.slots.fill(xrNone);
  for (size_t i = 0; b.slots[i]; ++i)
    r.slots[i] = b.slots[i] == 'P' ? xrAllPoints : b.slots[i] == 'V' ? xrVariable
               : b.slots[i] == 'C' ? xrDrawingSnake : xrPCA;
  r.auxCaption = b.auxCaption;
  return r;
}

const std::vector<TVarKindRow>& Rows()
{
  static const std::vector<TVarKindRow> rows = [] {
    std::vector<TVarKindRow> v;
    for (const auto& b : kBaseRows)
      v.push_back(MakeRow(b, false));
    for (size_t k = 2; k < 46; ++k)
      v.push_back(MakeRow(kBaseRows[k], true));
    return v;
  }();
  return rows;
}

}  // namespace

const TVarKindRow& VarKindRow(int i)
{
  if (i < 0 || i >= 90)
    throw std::out_of_range("Variable kind out of range.");
  return Rows()[static_cast<size_t>(i)];
}

int VarKindOfName(const std::string& storedName)
{
  const auto& rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].storedName == storedName)
      return static_cast<int>(i);
  return -1;
}
