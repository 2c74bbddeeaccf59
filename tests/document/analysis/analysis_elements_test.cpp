/*
 * Checks the in-memory rules of superimpositions, orientations, analyses and views: kind tables,
 * slot contents after a change of kind, copying, child lists and validity. The fixture builds the
 * landmarks and other elements they refer to, while the objects under test are locals that only
 * point at them. The slots are public vectors, so a test writes them directly and then calls the
 * method whose rule it checks.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "../elements/template_fixture.h"
#include "document/analysis/xr_analysis.h"
#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/elements/area_protocol.h"
#include "document/elements/element_container.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "framework/program/silent_abort.h"

namespace {

// The container keeps the elements, and the raw pointers beside it are shortcuts into it.
// GoogleTest builds a new fixture for each test, so changes to g or r do not carry over.
class KindElements : public ::testing::Test {
protected:
  void SetUp() override
  {
    p = Add<TDigPoint>(c, "P");
    q = Add<TDigPoint>(c, "Q");
    r = Add<TDigPoint>(c, "R");
    p->SetXYZ(1, 2, 0);
    q->SetXYZ(5, 2, 0);
    area = Add<TArea>(c, "Area");
    g = Add<TXRGraphic>(c, "G");
    g->points = {p, q};
    var = Add<TXRVariable>(c, "V");
    shape = Add<TXRPCA>(c, "S");
  }
  TElementContainer c;
  TDigPoint *p = nullptr, *q = nullptr, *r = nullptr;
  TArea* area = nullptr;
  TXRGraphic* g = nullptr;
  TXRVariable* var = nullptr;
  TXRPCA* shape = nullptr;
};

TEST_F(KindElements, KindTablesGiveSlotCountsNamesAndLabels)
{
  TXRSupimp s;
  TXROrient o;
  // The index is the kind and the value the number of slots it uses: kind 2 uses three.
  const int supCounts[] = {2, 3, 3, 1, 1, 1};
  const char* supNames[] = {"Point to point", "Centered angle",       "Point - Lines",
                            "Best fit",       "Best fit and scaling", "Procrustes"};
  const int oriCounts[] = {2, 2, 2, 4, 2, 4};
  // Both auxiliary labels share one string split by a bar: kind 2 labels only the first value,
  // kind 5 only the second.
  const char* oriLabels[] = {"|", "|", "&Angle:|", "|", "|", "|&Hot zone (mm):"};
  for (int k = 0; k < 6; ++k) {
    s.SetKind(k);
    o.SetKind(k);
    EXPECT_EQ(s.NumberOfPoints(), supCounts[k]) << k;
    EXPECT_EQ(s.StoredKindName(), supNames[k]) << k;
    EXPECT_EQ(o.NumberOfPoints(), oriCounts[k]) << k;
    EXPECT_EQ(o.AuxLabels(), oriLabels[k]) << k;
  }
  // A known kind is set first, so that the check after the failing calls can tell that it
  // survived.
  s.SetKind(1);
  EXPECT_EQ(s.StoredKindName(), "Centered angle");
  EXPECT_THROW(s.SetKind(6), std::out_of_range);
  EXPECT_THROW(o.SetKind(6), std::out_of_range);
  // No kind chosen ends the operation silently and changes nothing.
  s.points = {p, q, r, nullptr};
  EXPECT_THROW(s.SetKind(-1), EAbort);
  EXPECT_THROW(o.SetKind(-1), EAbort);
  EXPECT_EQ(s.GetKind(), 1);
  EXPECT_EQ(s.points, (std::vector<TXRayElement*>{p, q, r, nullptr}));
}

TEST_F(KindElements, SetKindEmptiesOnlySlotsThatNoLongerFit)
{
  TXRSupimp s;
  s.points = {p, q, nullptr, nullptr};
  s.SetKind(1);
  EXPECT_EQ(s.points, (std::vector<TXRayElement*>{p, q, nullptr, nullptr}));
  s.SetKind(3);  // a drawing slot takes no point
  EXPECT_EQ(s.points, (std::vector<TXRayElement*>{nullptr, nullptr, nullptr, nullptr}));
  s.points[0] = g;
  s.SetKind(5);  // a shape-model slot takes no drawing
  EXPECT_EQ(s.points[0], nullptr);

  TXROrient o;
  o.SetKind(5);
  o.points = {p, q, g, g};
  o.aux2 = 2;
  o.affectFl = 2;
  o.affectArea = area;
  // Kind 5 takes two points and two drawings, kind 3 four points, so the two g entries go while
  // aux2 and the area stay.
  o.SetKind(3);
  EXPECT_EQ(o.points, (std::vector<TXRayElement*>{p, q, nullptr, nullptr}));
  EXPECT_EQ(o.aux2, 2);
  EXPECT_EQ(o.affectArea, area);
}

TEST_F(KindElements, CopyContainsAndChildren)
{
  TXROrient o;
  o.SetKind(3);
  // The gap in the second slot shows that the child list leaves empty slots out: its four entries
  // are three points and the area.
  o.points = {p, nullptr, q, r};
  o.aux1 = 33;
  o.aux2 = 4;
  o.affectFl = 2;
  o.affectArea = area;
  TXROrient copy;
  copy.name = "mine";
  copy.CopyFrom(&o);
  EXPECT_EQ(copy.name, "mine");
  EXPECT_EQ(copy.GetKind(), 3);
  EXPECT_EQ(copy.points, o.points);
  EXPECT_EQ(copy.aux1, 33);
  EXPECT_EQ(copy.aux2, 4);
  EXPECT_EQ(copy.affectFl, 2);
  EXPECT_EQ(copy.affectArea, area);
  EXPECT_TRUE(o.ContainsElem(area));
  EXPECT_TRUE(o.ContainsElem(r));
  EXPECT_FALSE(o.ContainsElem(g));
  EXPECT_EQ(o.ChildElements(), (TXRayElemArray{p, q, r, area}));
  TArea other;
  TDigPoint x, y, z;
  // Replacements are handed out in child order and skip the gap: x, y and z go to slots 0, 2 and
  // 3, and the last one becomes the area.
  o.ToChildElements({&x, &y, &z, &other});
  EXPECT_EQ(o.points, (std::vector<TXRayElement*>{&x, nullptr, &y, &z}));
  EXPECT_EQ(o.affectArea, &other);
  EXPECT_THROW(o.ToChildElements({&x, &y, &z}), std::out_of_range);

  // A superimposition contains only what its kind uses.
  TXRSupimp s;
  s.points = {p, q, r, nullptr};
  EXPECT_FALSE(s.ContainsElem(r));
  EXPECT_EQ(s.ChildElements(), (TXRayElemArray{p, q, r}));
  TXRSupimp sc;
  sc.CopyFrom(&s);
  EXPECT_EQ(sc.points, s.points);
  sc.CopyFrom(&o);  // another class: ignored
  EXPECT_EQ(sc.points, s.points);

  TXRAnalysis a;
  a.points = {var};
  // A drawing listed twice counts as two children, so two replacements are too few for this
  // analysis and three fit.
  a.anGraphics = {g, g};
  EXPECT_TRUE(a.ContainsElem(g));
  EXPECT_FALSE(a.ContainsElem(p));
  EXPECT_EQ(a.ChildElements(), (TXRayElemArray{var, g, g}));
  TXRVariable v2;
  TXRGraphic g2, g3;
  EXPECT_THROW(a.ToChildElements({&v2, &g2}), std::out_of_range);
  a.ToChildElements({&v2, &g2, &g3});
  EXPECT_EQ(a.points, (std::vector<TXRayElement*>{&v2}));
  EXPECT_EQ(a.anGraphics, (std::vector<TXRayElement*>{&g2, &g3}));
  TXRView view;
  view.points = {g};
  view.viewVars = {var};
  EXPECT_EQ(view.ChildElements(), (TXRayElemArray{g, var}));
  TXRView viewCopy;
  viewCopy.CopyFrom(&view);
  EXPECT_EQ(viewCopy.viewVars, view.viewVars);
  viewCopy.CopyFrom(&a);
  EXPECT_EQ(viewCopy.points, view.points);
}

TEST_F(KindElements, ValidPointsByKind)
{
  // Leaves r without a valid position, which the later checks on r rely on.
  r->MakeClean();
  TXRSupimp s;
  s.points = {p, q, nullptr, nullptr};
  EXPECT_TRUE(s.ValidPoints(nullptr));
  s.SetKind(1);
  EXPECT_FALSE(s.ValidPoints(nullptr));  // empty third slot
  s.points[2] = r;
  EXPECT_FALSE(s.ValidPoints(nullptr));  // invalid point
  s.SetKind(3);
  s.points[0] = g;
  EXPECT_TRUE(s.ValidPoints(nullptr));
  g->points.push_back(r);
  EXPECT_FALSE(s.ValidPoints(nullptr));

  TXROrient o;
  o.SetKind(4);
  g->points = {p, q};
  auto* h = Add<TXRGraphic>(c, "H");
  // Repeated references count: three here against two in g fail, and after the removal two against
  // two pass although their order differs.
  h->points = {q, p, q};
  o.points = {g, h, nullptr, nullptr};
  EXPECT_FALSE(o.ValidPoints(nullptr));  // different reference counts
  h->points.pop_back();
  EXPECT_TRUE(o.ValidPoints(nullptr));
  o.SetKind(5);
  o.points = {p, r, g, h};
  EXPECT_TRUE(o.ValidPoints(nullptr));  // no point check for this kind
  o.points[3] = nullptr;
  EXPECT_FALSE(o.ValidPoints(nullptr));
}

}  // namespace
