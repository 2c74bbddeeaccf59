/*
 * Exercises the template in memory: name rules, references between elements, selection and
 * markers, geometry, pasting between templates and translated texts. Elements point at one
 * another, and datasets and kept movements point at elements of the template, so much of this is
 * about what becomes of those pointers when an element is deleted or pasted, or the template is
 * freed. Expected coordinates rest on the sample: landmark S at (10, 20, 0), N at (30, 40, 5), Me
 * without a valid position, the curve Profile starting at (1, 2), and the area Front made of S and
 * Profile.
 */
#include <gtest/gtest.h>

#include "../patient/file_test_support.h"
#include "document/analysis/xr_analysis.h"
#include "document/derived/der_point.h"
#include "document/elements/area_protocol.h"
#include "document/elements/element_types.h"
#include "document/elements/hard_soft.h"
#include "document/elements/movement.h"
#include "document/measure/variable.h"
#include "document/patient/display_defaults.h"
#include "document/support/translated_text.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray_type.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/marker.h"
#include "tracing_samples.h"

namespace {

TEST(Template, NameRulesForNewElements)
{
  auto t = MakeSampleTemplate();
  // The name is trimmed before it is judged: " <x" falls under the rule for reserved names and " S
  // " is reported as S. Just the first character counts for that rule, so a<b passes. Landmarks,
  // curves, derived points and drawings compete for names, while a protocol may be called Front
  // like the area.
  struct Case {
    std::string name;
    TElementType type;
    std::string error;  // empty: accepted
  } cases[] = {
      {"   ", xrDigPoint, "No name was entered"},
      {"<All Points>", xrArea,
       "Name reserved by Morvane\r\nDo not use < or [ as the first character."},
      {"[x", xrVariable, "Name reserved by Morvane\r\nDo not use < or [ as the first character."},
      {" <x", xrArea, "Name reserved by Morvane\r\nDo not use < or [ as the first character."},
      {"a<b", xrArea, ""},
      {"Profile", xrDigPoint, "\"Profile\" : This name is already used"},  // points vs curves
      {" S ", xrDigSnake, "\"S\" : This name is already used"},  // curves vs points
      {"S", xrDerPoint, "\"S\" : This name is already used"},  // derived vs points
      {"Front", xrProtocol, ""},  // other lists are free
      {"Profile", xrDrawing, "\"Profile\" : This name is already used"},
  };
  for (const Case& c : cases) {
    const TReturnStruct r = t->NameExists(c.name, c.type);
    EXPECT_EQ(r.returnType, c.error.empty() ? rtOK : rtFatal) << c.name;
    EXPECT_EQ(r.title, c.error) << c.name;
  }
}

TEST(Template, AddKeepsNameAsGivenAndRenameChecksIt)
{
  auto t = MakeSampleTemplate();
  // NameExists trims for its check, but the element keeps the blank it was given.
  ASSERT_EQ(t->AddElement(" A", xrDigPoint).returnType, rtOK);
  EXPECT_EQ(t->DigPoints.back()->name, " A");
  // The check makes no exception for the element being renamed, so its own name counts as taken.
  EXPECT_EQ(t->RenameElement("S", "S", xrDigPoint).title, "\"S\" : This name is already used");
  t->Dirty = false;
  // No element has this name, yet the result is rtOK and the template is marked changed: rtOK
  // tells that the new name was acceptable, not that an element was found.
  EXPECT_EQ(t->RenameElement("nothing", "Free", xrDigPoint).returnType, rtOK);
  EXPECT_TRUE(t->Dirty);
  EXPECT_EQ(t->RenameElement("N", "Nasion", xrDigPoint).returnType, rtOK);
  EXPECT_NE(t->FindElement("Nasion", xrDigPoint), nullptr);
  // A kind without a list of its own throws instead of giving an error result.
  EXPECT_THROW(t->AddElement("x", xrNone), std::out_of_range);
  EXPECT_THROW(ElementListName(TElementType(19)), std::out_of_range);
}

TEST(Template, DeleteRefusesReferencedElementsAndClearsLinks)
{
  auto t = MakeSampleTemplate();
  // Front refers to S, so nothing is removed. Once Front is gone, the same call at the end
  // succeeds.
  const TReturnStruct r = t->DeleteElement("S", t->DigPoints);
  EXPECT_EQ(r.returnType, rtFatal);
  EXPECT_EQ(r.title, "Cannot delete \"S\"\r\n\r\nReferenced in Area: 'Front'.");
  EXPECT_EQ(t->DigPoints.size(), 3u);

  TXRayElement* front = t->Areas[0].get();
  // The template and the dataset both select Front by pointer. Deleting it must take it out of
  // both selections, or they would hold a pointer to a freed element; N stays selected in the
  // dataset.
  t->currentArea = {front};
  auto d = MakeSampleDataset(*t);
  d->currentArea = {front, &Landmark(*t, 1)};
  EXPECT_EQ(t->DeleteElement("Front", t->Areas).returnType, rtOK);
  EXPECT_TRUE(t->Areas.empty());
  EXPECT_TRUE(t->currentArea.empty());
  ASSERT_EQ(d->currentArea.size(), 1u);  // the dataset's selection loses it too
  EXPECT_EQ(d->currentArea[0], &Landmark(*t, 1));
  EXPECT_EQ(t->DeleteElement("absent", t->Areas).returnType, rtOK);
  EXPECT_EQ(t->DeleteElement("S", t->DigPoints).returnType, rtOK);
}

TEST(Template, DeletedElementIsDetachedFromKeptMovements)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t);
  TXRayElement* me = &Landmark(*t, 2);
  // The kept movement stores pointers to N and Me. Deleting Me sets its slot to null rather than
  // closing the gap, so the movement still has two entries and its text can show the second as
  // unknown.
  TMoveArea area{&Landmark(*t, 1), me};
  TMovement::BuildTranslation(mTrans, &area, 5, 0, 0)->Keep(*d);
  ASSERT_EQ(t->DeleteElement("Me", t->DigPoints).returnType, rtOK);
  TMovement& kept = *d->TotalUndo.back();
  ASSERT_TRUE(kept.theArea);
  EXPECT_EQ((*kept.theArea)[0], &Landmark(*t, 1));
  EXPECT_EQ((*kept.theArea)[1], nullptr);
  EXPECT_EQ(kept.AsString(200), "Translate: dx: 0.5, dy: 0, dz: 0: N, <unknown>");
  kept.Redo(*d);  // the cleared entry is skipped
  EXPECT_DOUBLE_EQ(d->Points[1]->GetX(), 6);
}

TEST(Template, FindPrefersDerivedPointsAndCurvesWhereAsked)
{
  auto t = MakeSampleTemplate();
  EXPECT_EQ(t->FindElement("S", xrAllPoints), &Landmark(*t, 0));
  EXPECT_EQ(t->FindElement("Profile", xrDrawingSnake), &Curve(*t, 0));
  EXPECT_EQ(t->FindElement("s", xrDigPoint), nullptr);  // names are case-sensitive
  // The names follow the order of the template's lists, not that of the request: the points come
  // first although the area is asked for first.
  EXPECT_EQ(t->ElementNames({xrArea, xrDigPoint}),
            (std::vector<std::string>{"S", "N", "Me", "Front"}));
  // digPointPartial leaves out the kinds it is given. With N preset, S and Me remain.
  Landmark(*t, 1).SetKind(dk_Preset);
  const std::vector<TDigPoint*> partial = t->digPointPartial({dk_Preset});
  ASSERT_EQ(partial.size(), 2u);
  EXPECT_EQ(partial[1], &Landmark(*t, 2));
}

// Each kind of reference keeps its target from being deleted, and the refusal names the
// first element that holds it, as list name and element name.
TEST(Template, DeleteNamesTheElementThatReferencesIt)
{
  // One way for an element to refer to another. link sets the reference on a fresh template,
  // deleted names the target and list its list, and by is the holder as the message must give it.
  // The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* what;
    void (*link)(TXRayType&);
    const char* deleted;
    TElementType list;
    const char* by;
  } cases[] = {
      {"variable anchor",
       [](TXRayType& t) { static_cast<TXRVariable&>(*t.Variables[0]).anchor = &Landmark(t, 1); },
       "N", xrDigPoint, "Variable: 'ANB'"},
      {"landmark hint graphic",
       [](TXRayType& t) { Landmark(t, 2).hintGraphic = t.Xgraphics[0].get(); }, "Outline",
       xrDrawing, "Point: 'Me'"},
      {"landmark symmetry pair",
       [](TXRayType& t) { Landmark(t, 2).symmetryPair = &Landmark(t, 1); }, "N", xrDigPoint,
       "Point: 'Me'"},
      {"curve symmetry pair", [](TXRayType& t) { Curve(t, 0).symmetryPair = &Curve(t, 1); }, "Chin",
       xrDigSnake, "Curve: 'Profile'"},
      {"analysis graphics",
       [](TXRayType& t) {
         static_cast<TXRAnalysis&>(*t.Analyses[0]).anGraphics = {t.Xgraphics[0].get()};
       },
       "Outline", xrDrawing, "Analysis: 'Steiner'"},
      {"view variables",
       [](TXRayType& t) { static_cast<TXRView&>(*t.Views[0]).viewVars = {t.Variables[0].get()}; },
       "ANB", xrVariable, "View: 'Lateral'"},
      {"relation master",
       [](TXRayType& t) { static_cast<TXRHardSoft&>(*t.HardSofts[0]).Master = &Landmark(t, 1); },
       "N", xrDigPoint, "Relation: 'Lip'"},
      {"sliding group curves",
       [](TXRayType& t) {
         auto& g = static_cast<TXRSlidingGroup&>(*t.SlidingGroups[0]);
         g.points = {&Landmark(t, 2)};
         g.slidingModes = {1};
         g.slidingCurves = {&Curve(t, 1)};
       },
       "Chin", xrDigSnake, "Sliding Group: 'Group'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = MakeSampleTemplate();
    // All the holders are created in each round, so that a link finds its own at index 0; Chin,
    // added after Profile, is curve 1. The link set afterwards is then the reference under test.
    for (auto [name, kind] : {std::pair{"Chin", xrDigSnake},
                              {"Outline", xrDrawing},
                              {"ANB", xrVariable},
                              {"Steiner", xrAnalysis},
                              {"Lateral", xrView},
                              {"Lip", xrHardSoft},
                              {"Group", xrSlidingGroup}})
      ASSERT_EQ(t->AddElement(name, kind).returnType, rtOK);
    c.link(*t);
    TElementOwnList& list = t->ElementList(c.list);
    const size_t before = list.size();
    const TReturnStruct r = t->DeleteElement(c.deleted, list);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.title, std::string("Cannot delete \"") + c.deleted + "\"\r\n\r\nReferenced in " +
                           c.by + ".");
    EXPECT_EQ(list.size(), before);
  }
}

TEST(Template, DeletingTheShownAnalysisClearsItAndDerivedPointsWinTheirName)
{
  auto t = MakeSampleTemplate();
  ASSERT_EQ(t->AddElement("Steiner", xrAnalysis).returnType, rtOK);
  auto d = MakeSampleDataset(*t);
  // The template is initialised before the dataset, and the dataset then shows the first analysis.
  // The ASSERT makes sure of it, since the null checks below would otherwise prove nothing.
  t->Initialize();
  d->Initialize();
  ASSERT_EQ(d->currentAnalysis, t->Analyses[0].get());
  EXPECT_EQ(t->DeleteElement("Steiner", t->Analyses).returnType, rtOK);
  EXPECT_EQ(t->currentAnalysis, nullptr);
  EXPECT_EQ(d->currentAnalysis, nullptr);

  // A file may hold a derived point under a landmark's name: the derived point is found.
  ASSERT_EQ(t->AddElement("D", xrDerPoint).returnType, rtOK);
  // Set directly, because the name rules refuse a derived point the name of a landmark.
  t->DerPoints[0]->name = "N";
  EXPECT_EQ(t->FindElement("N", xrAllPoints), t->DerPoints[0].get());
  EXPECT_EQ(t->FindElement("N", xrDigPoint), &Landmark(*t, 1));
}

TEST(Template, SelectionInverseAndMarkers)
{
  auto t = MakeSampleTemplate();
  // S is chosen twice, by itself and through Front, and is collected once.
  t->currentArea = {t->Areas[0].get(), &Landmark(*t, 0)};
  EXPECT_EQ(t->CollectPoints(), (std::vector<TXRayElement*>{&Landmark(*t, 0), &Curve(*t, 0)}));
  t->currentArea = {&Curve(*t, 0)};
  EXPECT_TRUE(t->CollectPointsOnly().empty());
  // The landmarks, which were not selected, replace the curve; the area is not brought in. Me is
  // selected although its position is invalid.
  t->SelectInverse();
  EXPECT_EQ(t->currentArea,
            (std::vector<TXRayElement*>{&Landmark(*t, 0), &Landmark(*t, 1), &Landmark(*t, 2)}));
  EXPECT_EQ(t->theMarkers.size(), 2u);  // the invalid landmark gets no marker
  EXPECT_EQ(t->CurrentAreaName(), "Multiple Selection");
  {
    const TranslatedText multiple("radiograph_selection.SMultipleSelection", "Mehrfachauswahl");
    EXPECT_EQ(t->CurrentAreaName(), "Mehrfachauswahl");
  }
  t->SelectNone();
  EXPECT_EQ(t->CurrentAreaName(), "");
  EXPECT_TRUE(t->theMarkers.empty());
}

TEST(Template, MarkersAreDrawnFoundAndBoundedAtTheSelectedPoints)
{
  auto t = MakeSampleTemplate();
  Curve(*t, 0).isDirty = false;  // a curve without digitized data has no handles
  t->SelectAll();
  ASSERT_EQ(t->theMarkers.size(), 2u);
  EXPECT_EQ(t->theMarkers[1]->Owner(), &Landmark(*t, 1));
  EXPECT_EQ(t->theMarkers[1]->size, 5 * MarkerNormalSize);
  double x = 0, y = 0;
  // The nine handles run row by row over the box around the markers, here (10, 20) to (30, 40):
  // the column is index % 3 and the row index / 3. Handle 8 is the lower right corner, 4 the
  // middle (20, 30) and 2 the upper right (30, 20).
  ASSERT_TRUE(t->BoundingMarkers(x, y, 8));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  ASSERT_TRUE(t->BoundingMarkers(x, y, 4));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  ASSERT_TRUE(t->BoundingMarkers(x, y, 2));  // top row, right column
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 20);
  // An index beyond the nine handles gives the origin, as every bounding-box handle does.
  ASSERT_TRUE(t->BoundingMarkers(x, y, 9));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  // CanvasUnitScale is global. At 1 the marker coordinates are pixels of the picture; the old
  // value is put back before the checks.
  const int32_t saved = CanvasUnitScale;
  CanvasUnitScale = 1;
  Bitmap picture(60, 60, 0xFFFFFFFFu);
  TGPGraphics graphics(picture);
  TShapeCanvas canvas{&graphics, &picture, 1.0, {}};
  for (auto& m : t->theMarkers) m->brush.clear = false;
  t->DrawMarkers(canvas);
  CanvasUnitScale = saved;
  EXPECT_EQ(picture.Pixel(10, 20), 0xFFFF0000u);  // red fill at S
  EXPECT_EQ(picture.Pixel(30, 40), 0xFFFF0000u);  // and at N
  EXPECT_EQ(picture.Pixel(55, 5), 0xFFFFFFFFu);  // beyond both markers (half size 15)

  // (11, 19) is about 1.4 away from S, within the reach of 2, and S belongs to Front. N at (30,
  // 40) belongs to no area.
  EXPECT_EQ(t->ListOfAreasAt(11, 19, HitCanvas(2)),
            (std::vector<TXRayElement*>{t->Areas[0].get()}));
  EXPECT_TRUE(t->ListOfAreasAt(30, 40, HitCanvas(2)).empty());
  EXPECT_EQ(t->PointAt(20, 30, 0, 1000), &Landmark(*t, 0));  // both within reach: the first
  EXPECT_EQ(t->PointAt(30, 40, 5, 1), &Landmark(*t, 1));
}

// Area handles come first, then in selection order the vertex handles of a digitized
// curve and the point markers; handles stay out of the bounding box.
TEST(Template, MarkersListAreaHandlesThenTheSelectionInOrder)
{
  auto t = MakeSampleTemplate();
  TDigSnake& curve = Curve(*t, 0);
  // On a curve isDirty tells that it has digitized data; without it the curve gets no vertex
  // handles.
  curve.isDirty = true;
  t->currentArea = {&curve, &Landmark(*t, 1), &Landmark(*t, 0)};
  // A global switch, turned off again before the first ASSERT, because a failing ASSERT would
  // leave the test and keep it on for the tests that follow.
  AreaHandlesShown = true;
  t->UpdateMarkers();
  AreaHandlesShown = false;
  ASSERT_EQ(t->theMarkers.size(), 6u);
  const TMarkerExtended& handle = *t->theMarkers[0];
  EXPECT_EQ(handle.Owner(), t->Areas[0].get());
  EXPECT_EQ(handle.origin.x, 10);  // Front's only point member is S
  EXPECT_EQ(handle.origin.y, 20);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t->theMarkers[1 + i]->Owner(), curve.activePoints[i]);
    EXPECT_EQ(t->theMarkers[1 + i]->Action(), "TranslatePoint " + std::to_string(i));
  }
  EXPECT_EQ(t->theMarkers[4]->Owner(), &Landmark(*t, 1));
  EXPECT_EQ(t->theMarkers[5]->Owner(), &Landmark(*t, 0));
  double x = 0, y = 0;
  ASSERT_TRUE(t->BoundingMarkers(x, y, 0));
  EXPECT_EQ(x, 1);  // the first curve vertex (1, 2)
  EXPECT_EQ(y, 2);

  curve.isDirty = false;
  t->currentArea = {&curve};
  AreaHandlesShown = true;
  t->UpdateMarkers();
  AreaHandlesShown = false;
  ASSERT_EQ(t->theMarkers.size(), 1u);  // the area handle alone
  // A marker exists, but an area handle does not count for the box, so there is no box and the
  // call returns false.
  EXPECT_FALSE(t->BoundingMarkers(x, y, 0));
}

TEST(Template, BoundsScaleAndSymmetry)
{
  auto t = MakeSampleTemplate();
  // The lower corner comes from the first curve vertex, the upper one from N. Me is invalid and
  // must not pull the box towards its stored values.
  t->CalculateBoundingCoords();
  EXPECT_EQ(t->boundingCoords[0], (std::array<double, 3>{1, 2, 0}));
  EXPECT_EQ(t->boundingCoords[1], (std::array<double, 3>{30, 40, 5}));
  EXPECT_EQ(t->clip, t->boundingCoords);
  const TRect r = t->DigBoundsRect();  // S and N pushed out by 10 %: 8 18 32 42
  EXPECT_EQ((std::array<int, 4>{r.Left, r.Top, r.Right, r.Bottom}),
            (std::array<int, 4>{8, 18, 32, 42}));

  // Distances from the mean double: the x of S becomes 20 + (10 - 20) * 2 = 0, and the z of N
  // becomes 2.5 + (5 - 2.5) * 2 = 7.5. Counting the invalid Me would shift the mean.
  t->ScaleBy(2);  // about the mean (20, 30, 2.5) of the valid landmarks
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 0);
  EXPECT_DOUBLE_EQ(Landmark(*t, 1).GetZ(), 7.5);
  EXPECT_FALSE(Landmark(*t, 2).GetValid());
  EXPECT_EQ(t->DirtyArray.back().extraInfo, "2");

  Landmark(*t, 0).symmetryPair = &Landmark(*t, 1);
  Landmark(*t, 1).symmetryPair = &Landmark(*t, 0);
  Curve(*t, 0).symmetryPair = &Curve(*t, 0);
  // Two: the landmark pair counts once, and so does the curve paired with itself. S takes the
  // scaled x of N, 20 + (30 - 20) * 2 = 40. The curve's points are turned round, so the last one,
  // scaled from 5 to -10, comes first.
  EXPECT_EQ(t->RelabelSymmetry(), 2);
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 40);
  EXPECT_DOUBLE_EQ(Curve(*t, 0).activePoints[0]->GetX(), -10);  // scaled 5, reversed in place
}

// Two curves that are each other's partner exchange their points; the pair counts once.
TEST(TracingRecord, SymmetricCurvesExchangeTheirPoints)
{
  auto t = MakeSampleTemplate();
  ASSERT_EQ(t->AddElement("Chin", xrDigSnake).returnType, rtOK);
  TDigSnake& profile = Curve(*t, 0);
  TDigSnake& chin = Curve(*t, 1);
  // An index of -1 appends, so the points stand in the order of these calls.
  chin.AddPoint(50, 60, 0, -1);
  chin.AddPoint(70, 80, 0, -1);
  // Read before the exchange, since both curves hold other points afterwards. The lengths differ,
  // three and two, which shows that whole lists change places.
  const size_t profilePoints = profile.activePoints.size();
  const double profileFirst = profile.activePoints[0]->GetX();
  profile.symmetryPair = &chin;
  chin.symmetryPair = &profile;
  EXPECT_EQ(t->RelabelSymmetry(), 1);
  ASSERT_EQ(profile.activePoints.size(), 2u);
  EXPECT_DOUBLE_EQ(profile.activePoints[1]->GetY(), 80);
  ASSERT_EQ(chin.activePoints.size(), profilePoints);
  EXPECT_DOUBLE_EQ(chin.activePoints[0]->GetX(), profileFirst);
}

TEST(Template, SnapshotRestoresCoordinatesAndCurveLengths)
{
  auto t = MakeSampleTemplate();
  std::vector<std::unique_ptr<TXRPoint>> snap;
  t->SaveTransformCoords(snap);
  // Three landmarks, one further entry for the curve, and its three points. The landmarks come
  // first, so the shortened snapshot below still holds S.
  ASSERT_EQ(snap.size(), 3u + 1u + 3u);
  Landmark(*t, 0).SetXYZ(-1, -1, 0);
  Curve(*t, 0).AddPoint(9, 9, 0, -1);
  t->LoadTransformCoords(snap);
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 10);
  // The fourth vertex, added after the snapshot, is removed again.
  EXPECT_EQ(Curve(*t, 0).activePoints.size(), 3u);
  EXPECT_FALSE(Landmark(*t, 2).GetValid());

  // A snapshot shorter than the tracing restores the points it holds and still marks the
  // record changed.
  snap.resize(1);
  Landmark(*t, 0).SetXYZ(-1, -1, 0);
  Landmark(*t, 1).SetXYZ(-2, -2, 0);
  t->Dirty = false;
  t->LoadTransformCoords(snap);
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 10);
  EXPECT_DOUBLE_EQ(Landmark(*t, 1).GetX(), -2);
  EXPECT_TRUE(t->Dirty);
  EXPECT_EQ(t->DirtyArray.back().token, d_Radiograph_PointTransform);
}

TEST(Template, WholeMovesKeepPresetPointsAndInvalidPointsOutOfReach)
{
  auto t = MakeSampleTemplate();
  TDigPoint& preset = Landmark(*t, 1);
  preset.SetKind(dk_Preset);
  // A preset landmark takes its position from aux1 to aux3, so moving the tracing does not carry
  // it along.
  preset.aux1 = 30, preset.aux2 = 40, preset.aux3 = 5;
  ASSERT_DOUBLE_EQ(preset.GetX(), 30);  // placed from its preset values
  // The matrix is stored with the translation in its last row, here 10 along x.
  const TMatrix4d shift{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  t->Transform(shift, true);
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 20);
  EXPECT_DOUBLE_EQ(Landmark(*t, 1).GetX(), 30);  // preset: stays
  EXPECT_DOUBLE_EQ(Curve(*t, 0).activePoints[0]->GetX(), 11);
  EXPECT_FALSE(Landmark(*t, 2).GetValid());

  // A pair with an invalid partner is not exchanged and not counted.
  Landmark(*t, 0).symmetryPair = &Landmark(*t, 2);
  Landmark(*t, 2).symmetryPair = &Landmark(*t, 0);
  EXPECT_EQ(t->RelabelSymmetry(), 0);
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 20);

  // Without a valid landmark the scale centre is the origin.
  Landmark(*t, 0).SetValid(false);
  Landmark(*t, 1).SetValid(false);
  t->ScaleBy(2);
  // The move brought this vertex from x 1 to 11, and doubling about the origin gives 22. The last
  // vertex was not moved in y, so its 6 becomes 12.
  EXPECT_DOUBLE_EQ(Curve(*t, 0).activePoints[0]->GetX(), 22);
  EXPECT_DOUBLE_EQ(Curve(*t, 0).activePoints[2]->GetY(), 12);
}

}  // namespace

namespace {

TEST(TemplatePaste, CopiesWithReferencesAndNumbersTakenNames)
{
  auto from = MakeSampleTemplate();
  TXRayType to;
  // Pasting the area brings along what it refers to. The copied references must point at the
  // elements of to; pointers into from would dangle once from is freed.
  to.PasteElementFromTemplate(from->Areas[0].get(), from.get());
  ASSERT_EQ(to.Areas.size(), 1u);
  ASSERT_EQ(to.DigPoints.size(), 1u);
  ASSERT_EQ(to.DigSnakes.size(), 1u);
  auto& area = static_cast<TArea&>(*to.Areas[0]);
  EXPECT_EQ(area.points,
            (std::vector<TXRayElement*>{to.DigPoints[0].get(), to.DigSnakes[0].get()}));

  // The callback sees the elements to paste and the targets proposed for them, and may change the
  // targets. A null target asks for a new element. Entry 0 is the area itself, so the area is made
  // anew while S is matched with the one already there. Returning false, as cancel does below,
  // drops the whole paste.
  auto markNew = [](const std::vector<TXRayElement*>&, std::vector<TXRayElement*>& targets,
                    TXRayType&, TXRayType&) {
    targets[0] = nullptr;
    return true;
  };
  to.PasteElementFromTemplate(from->Areas[0].get(), from.get(), markNew);
  to.PasteElementFromTemplate(from->Areas[0].get(), from.get(), markNew);
  ASSERT_EQ(to.Areas.size(), 3u);
  EXPECT_EQ(to.Areas[1]->name, "Front - 1");
  EXPECT_EQ(to.Areas[2]->name, "Front - 2");
  EXPECT_EQ(static_cast<TArea&>(*to.Areas[2]).points[0],
            to.DigPoints[0].get());  // existing S reused
  EXPECT_EQ(to.DigPoints.size(), 1u);

  auto cancel = [](const std::vector<TXRayElement*>&, std::vector<TXRayElement*>&, TXRayType&,
                   TXRayType&) { return false; };
  to.PasteElementFromTemplate(from->Areas[0].get(), from.get(), cancel);
  // A paste from a template into itself changes nothing, so the count stays at 3.
  to.PasteElementFromTemplate(to.Areas[0].get(), &to);
  EXPECT_EQ(to.Areas.size(), 3u);
}

TEST(TemplatePaste, NamesFreeAcrossSharedListsAndReportsWhatCannotBeMade)
{
  auto from = MakeSampleTemplate();
  // The target's curve "S" takes the name from the points: the landmark copy is "S - 1".
  TXRayType to;
  // Curves and points compete for names, so S is now taken for a landmark too. A curve is no
  // target for a landmark, so a new one is made under a numbered name.
  to.AddElement("S", xrDigSnake);
  EXPECT_TRUE(to.PasteElementFromTemplate(from->Areas[0].get(), from.get()).empty());
  ASSERT_EQ(to.DigPoints.size(), 1u);
  EXPECT_EQ(to.DigPoints[0]->name, "S - 1");
  auto& area = static_cast<TArea&>(*to.Areas[0]);
  EXPECT_EQ(area.points[0], to.DigPoints[0].get());

  // A reserved name can never be made: reported, and the reference left empty rather
  // than pointing into the other template.
  from->DigPoints[0]->name = "[S]";
  TXRayType other;
  EXPECT_EQ(other.PasteElementFromTemplate(from->Areas[0].get(), from.get()),
            std::vector<std::string>{"Point \"[S]\""});
  // The area is pasted all the same. Its first slot stays as null and is not closed up, so the
  // curve remains the second member.
  auto& pasted = static_cast<TArea&>(*other.Areas[0]);
  EXPECT_EQ(pasted.points[0], nullptr);
  EXPECT_EQ(pasted.points[1], other.DigSnakes[0].get());
}

TEST(TemplatePaste, FreedTemplateUnbindsItsDatasets)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t);
  // Fills the dataset's selection with pointers to elements of the template; they must be gone
  // once the template is freed, and the markers with them.
  d->SelectAll();
  t.reset();
  EXPECT_EQ(d->xRType, nullptr);
  EXPECT_TRUE(d->currentArea.empty());
  EXPECT_TRUE(d->theMarkers.empty());
  d->TransferTo();  // without a template: nothing happens
}

}  // namespace

namespace {

// The texts a template and its records show are the program's user texts: a loaded
// translation replaces them, and the name rules and views follow the translated text.
TEST(Template, UserTextsFollowTheTranslation)
{
  const TranslatedText allPoints("xray_type.SAllPoints", "<Alle Punkte>");
  const TranslatedText none("xray_type.SNoneView", "<keine>");
  const TranslatedText used("xray_type.SNameUsed", "\"%s\" : Name schon vergeben");
  const TranslatedText templateName("xray_type.SDatasetTemplate", "Datensatzvorlage");
  const TranslatedText point("element_types.SListPoint", "Punkt");
  const TranslatedText vertex("dig_snake.SVertexName", "Punkt %d auf %s");
  const TranslatedText dataset("radiograph.SDatasetName", "Datensatz %d");
  const TranslatedText female("variable_calc.SFemale", "weiblich");
  const TranslatedText move("movement.SMoveFlipH", "Horizontal gespiegelt: %s");
  const TranslatedText moveAll("movement.SMoveAllPoints", "<Alle Punkte>");
  const TranslatedText visible("rad_child_movie.SVisible", "Sichtbar");

  TXRayType fresh;
  EXPECT_EQ(fresh.name, "Datensatzvorlage");
  EXPECT_EQ(fresh.NameTemplate(), "Datensatz %d");
  EXPECT_EQ(fresh.GetMovieStructure().at(1).title, "Sichtbar");
  EXPECT_EQ(ElementListName(xrAllPoints), "Punkt");
  auto t = MakeSampleTemplate();
  EXPECT_EQ(t->NameExists("S", xrDigPoint).title, "\"S\" : Name schon vergeben");
  EXPECT_EQ(t->NameExists("<Alle Punkte>", xrArea).returnType, rtFatal);
  // The view is looked up by the translated text, so the English word is now just an unknown name
  // and gives no view.
  t->SetCurrentView("<keine>");
  EXPECT_EQ(t->currentView, &NoneView());
  t->SetCurrentView("<none>");
  EXPECT_EQ(t->currentView, nullptr);
  Curve(*t, 0).AddPoint(5, 5, 0, -1);
  // rfind with start 0 matches at the beginning or not at all, which makes this a test for a
  // prefix.
  EXPECT_EQ(Curve(*t, 0).activePoints.back()->name.rfind("Punkt ", 0), 0u);
  auto patient = MakePatient("1", "A");
  patient->Sex = true;
  // Set from a plain pointer. patient is declared after t and so destroyed first, hence the
  // pointer is cleared before the test ends.
  t->parent = patient.get();
  EXPECT_EQ(t->DemographicData(3), "weiblich");
  t->parent = nullptr;
  // This flip is built with a null area, and its text names all points with the translated word.
  EXPECT_EQ(TMovement::BuildFlip(mFlipHAll, nullptr, 0, 0)->AsString(200),
            "Horizontal gespiegelt: <Alle Punkte>");
}

}  // namespace
