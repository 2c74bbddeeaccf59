// The reference bookkeeping every element kind takes from its declared links.

#include <string>

#include <gtest/gtest.h>

#include "document/elements/element_io.h"
#include "document/elements/hard_soft.h"
#include "document/measure/drawing.h"
#include "document/traced/dig_point.h"
#include "template_fixture.h"

// For every kind: whatever ChildElements lists, ContainsElem finds (the browser and the
// paste agree on what an element uses), and an array one entry short is refused before
// any reference changes.
TEST(ElementLinks, EveryKindFindsItsChildrenAndRefusesAShortArrayWhole)
{
  TElementContainer c;
  BuildEveryKindTemplate(c);
  int withChildren = 0;
  for (TXRayElement* e : c.AllElements()) {
    const TXRayElemArray children = e->ChildElements();
    for (TXRayElement* child : children)
      EXPECT_TRUE(!child || e->ContainsElem(child)) << e->name << " / " << child->name;
    EXPECT_FALSE(e->ContainsElem(nullptr)) << e->name;
    if (children.empty()) continue;
    ++withChildren;
    TXRayElemArray shortArray(children.size() - 1, e);
    EXPECT_THROW(e->ToChildElements(shortArray), std::out_of_range) << e->name;
    EXPECT_EQ(e->ChildElements(), children) << e->name;
  }
  EXPECT_GE(withChildren, 12);
}

// A landmark copies its slots, edge-lock points, hint drawing and counterpart, but not
// its relocation or surface-direction references; only the slots are followed.
TEST(ElementLinks, LandmarkCopiesAndFollowsOnlyItsDeclaredReferences)
{
  TDigPoint src, a, b, r, s, pair;
  TXRGraphic hint;
  src.SetKind(dk_Duplicate);
  src.points[0] = &a;
  src.auxP1 = &b;
  src.hintGraphic = &hint;
  src.symmetryPair = &pair;
  src.refineP1 = &r;
  src.surfDir1 = &s;
  TDigPoint copy;
  copy.CopyFrom(&src);
  EXPECT_EQ(copy.points[0], &a);
  EXPECT_EQ(copy.auxP1, &b);
  EXPECT_EQ(copy.hintGraphic, &hint);
  EXPECT_EQ(copy.symmetryPair, &pair);
  EXPECT_EQ(copy.refineP1, nullptr);
  EXPECT_EQ(copy.surfDir1, nullptr);

  pair.SetKind(dk_Duplicate);
  pair.symmetryPair = &src;
  EXPECT_FALSE(src.CheckSelfReference(&src));  // the counterpart is not followed
  a.SetKind(dk_Duplicate);
  a.points[0] = &src;
  EXPECT_TRUE(src.CheckSelfReference(&src));
}

// XML reading keeps only numbers above 0 and whole integer lists; anything else leaves
// the reference as it was.
TEST(ElementLinks, XmlKeepsPositiveNumbersAndWholeListsOnly)
{
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n"
      "\t<element type=\"DigPoint\" idx=\"1\">\n\t</element>\n"
      "\t<element type=\"DigPoint\" idx=\"2\">\n\t</element>\n";
  struct Case {
    const char* block;
    bool master, pt1, pt2;
    size_t followers;
  };
  const Case cases[] = {
      {"\t\t<params master=\"1\" pt1=\"2\" pt2=\"0\"/>\n\t\t<points>1 0 2</points>\n", true, true,
       false, 3},
      {"\t\t<params master=\"-1\" pt1=\"x\" pt2=\"2\"/>\n\t\t<points>1 x</points>\n", false, false,
       true, 0},
      {"\t\t<other master=\"1\"/>\n\t\t<master>1</master>\n", false, false, false, 0},
  };
  for (const Case& k : cases) {
    TElementContainer c;
    ReadTemplateXml(head + "\t<element type=\"Relationship\" idx=\"3\">\n" + k.block +
                        "\t</element>\n</template>\n",
                    c);
    auto* r = static_cast<TXRHardSoft*>(c.List(xrHardSoft).at(0).get());
    EXPECT_EQ(r->Master != nullptr, k.master) << k.block;
    EXPECT_EQ(r->X1Point != nullptr, k.pt1) << k.block;
    EXPECT_EQ(r->X2Point != nullptr, k.pt2) << k.block;
    EXPECT_EQ(r->points.size(), k.followers) << k.block;
  }
}
