/*
 * Builds the sample template shared by the analysis tests and gives typed access to its elements
 * by name. Creation and lookup share one path: a new element is added to the template by name and
 * type and then found again like any other. The template owns the elements, so a returned
 * reference is good only while the template lives.
 */
#include "analysis_samples.h"

#include <stdexcept>

#include "document/analysis/xr_analysis.h"
#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/elements/area_protocol.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"

namespace {

// The cast gives null both when nothing is found and when the element has another class, so either
// case raises out_of_range with the name in its text.
template <class T>
T& Named(TXRayType& t, const std::string& name, TElementType type)
{
  auto* e = dynamic_cast<T*>(t.FindElement(name, type));
  if (!e) throw std::out_of_range("no element " + name);
  return *e;
}

template <class T>
T& Make(TXRayType& t, const std::string& name, TElementType type)
{
  // A refused name stops the build here; otherwise the lookup could return an element added
  // earlier under the same name.
  if (t.AddElement(name, type).returnType != rtOK) throw std::runtime_error("cannot add " + name);
  return Named<T>(t, name, type);
}

}  // namespace

TDigPoint& PointNamed(TXRayType& t, const std::string& n)
{
  return Named<TDigPoint>(t, n, xrDigPoint);
}
TXRGraphic& DrawingNamed(TXRayType& t, const std::string& n)
{
  return Named<TXRGraphic>(t, n, xrDrawing);
}
TXRVariable& VariableNamed(TXRayType& t, const std::string& n)
{
  return Named<TXRVariable>(t, n, xrVariable);
}
TXRAnalysis& AnalysisNamed(TXRayType& t, const std::string& n)
{
  return Named<TXRAnalysis>(t, n, xrAnalysis);
}
TXRView& ViewNamed(TXRayType& t, const std::string& n)
{
  return Named<TXRView>(t, n, xrView);
}
TXRSupimp& SupimpNamed(TXRayType& t, const std::string& n)
{
  return Named<TXRSupimp>(t, n, xrSupImp);
}
TXROrient& OrientNamed(TXRayType& t, const std::string& n)
{
  return Named<TXROrient>(t, n, xrOrient);
}
TArea& AreaNamed(TXRayType& t, const std::string& n)
{
  return Named<TArea>(t, n, xrArea);
}

std::unique_ptr<TXRayType> MakeAnalysisTemplate()
{
  auto t = std::make_unique<TXRayType>();
  t->name = "Analyses";
  const double xy[4][2] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  TDigPoint* p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = &Make<TDigPoint>(*t, std::string(1, char('A' + i)), xrDigPoint);
    p[i]->is3D = false;
    p[i]->SetXYZ(xy[i][0], xy[i][1], 0);
  }
  auto& curve = Make<TDigSnake>(*t, "Profile", xrDigSnake);
  curve.AddPoint(1, 2, 0, -1);
  curve.AddPoint(3, 4, 0, -1);
  Make<TArea>(*t, "Jaw", xrArea).points = {p[0], p[1]};
  auto& line = Make<TXRGraphic>(*t, "Line", xrDrawing);
  line.points = {p[0], p[1]};
  auto& triangle = Make<TXRGraphic>(*t, "Triangle", xrDrawing);
  triangle.points = {p[0], p[1], p[2]};
  auto& ab = Make<TXRVariable>(*t, "AB", xrVariable);
  ab.SetKind(VarKindOfName("Distance1"));
  ab.SetRef(0, p[0]);
  ab.SetRef(1, p[1]);
  auto& bc = Make<TXRVariable>(*t, "BC", xrVariable);
  bc.SetKind(VarKindOfName("Distance1"));
  bc.SetRef(0, p[1]);
  bc.SetRef(1, p[2]);
  auto& shape = Make<TXRPCA>(*t, "Shape", xrPCA);
  shape.points = {p[0], p[1], p[2]};

  // Made before "Empty", because the first analysis read from a file becomes the current one and
  // the tests expect it to be this one.
  auto& main = Make<TXRAnalysis>(*t, "Main & <co>", xrAnalysis);
  main.points = {&ab, &bc};
  // Triangle precedes Line although Line was added first, so a file form that sorted references by
  // number would be noticed.
  main.anGraphics = {&triangle, &line};
  Make<TXRAnalysis>(*t, "Empty", xrAnalysis);
  Make<TXRView>(*t, "Lines only", xrView).points = {&line};
  auto& both = Make<TXRView>(*t, "Both", xrView);
  both.points = {&triangle};
  both.viewVars = {&bc};

  // Row k holds the references for kind k. The slots are filled by plain assignment, which checks
  // nothing, so a row must hold elements that its kind accepts.
  TXRayElement* const refs[6][3] = {{p[0], p[1], nullptr},
                                    {p[0], p[1], p[2]},
                                    {p[0], p[1], p[2]},
                                    {&triangle, nullptr, nullptr},
                                    {&triangle, nullptr, nullptr},
                                    {&shape, nullptr, nullptr}};
  for (int k = 0; k < 6; ++k) {
    auto& s = Make<TXRSupimp>(*t, "Sup " + std::to_string(k), xrSupImp);
    s.SetKind(k);
    for (size_t i = 0; i < 3; ++i) s.points[i] = refs[k][i];
  }
  auto& open = Make<TXRSupimp>(*t, "Sup open", xrSupImp);
  open.SetKind(1);
  // The gap lies between two filled slots, so a file form that closed it up would move C from
  // index 2 to 1.
  open.points = {p[0], nullptr, p[2], nullptr};

  // Kind 3 takes two lines, here A to B and D to C; kind 5 takes two points and then two drawings.
  TXRayElement* const orientRefs[6][4] = {
      {p[0], p[1], nullptr, nullptr},       {p[0], p[3], nullptr, nullptr},
      {p[0], p[2], nullptr, nullptr},       {p[0], p[1], p[3], p[2]},
      {&line, &triangle, nullptr, nullptr}, {p[0], p[1], &line, &triangle}};
  for (int k = 0; k < 6; ++k) {
    auto& o = Make<TXROrient>(*t, "Ori " + std::to_string(k), xrOrient);
    o.SetKind(k);
    for (size_t i = 0; i < 4; ++i) o.points[i] = orientRefs[k][i];
  }
  auto& angle = OrientNamed(*t, "Ori 2");
  // 12.5 and the 3.25 below are exact in binary, so the tests can compare them for equality after
  // a trip through a file.
  angle.aux1 = 12.5;
  angle.affectFl = 1;
  auto& align = OrientNamed(*t, "Ori 5");
  align.aux2 = 3.25;
  align.affectFl = 2;
  align.affectArea = &AreaNamed(*t, "Jaw");
  t->RebuildWorkingCopies();
  return t;
}
