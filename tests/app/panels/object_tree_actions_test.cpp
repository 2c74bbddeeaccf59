/*
 * Sends clicks and drops to the tree's action handler and checks what they change in the patients,
 * the records and the shared state. The helpers translate an object into its row in a freshly
 * built list, and the pointer position is relative to that row, so x and y decide which part of
 * the row is hit. The fixture also receives the handler's callbacks and counts redraws, rebuilds,
 * fits, menus and repainted rows. Many checks are about these counts, because a click should
 * trigger just the updates it needs.
 */
#include "app/panels/object_tree_actions.h"

#include "tree_fixture.h"

namespace {

class ObjectTreeActions : public TreeFixture {
protected:
  void Click(const void* object, int32_t x, int32_t y, TTreeButton button = TTreeButton::Left,
             bool doubleClick = false)
  {
    // The rows are built anew for each call, so a test can go on using the same object after a
    // drop has moved its row.
    actions.Click(Rows(), RowOf(object), x, y, button, doubleClick);
  }
  bool Drop(const void* source, const void* target)
  {
    return actions.Drop(Rows(), RowOf(source), RowOf(target));
  }

  // The base class is constructed before this member, so state and the fixture that is passed for
  // both callback arguments already exist.
  TObjectTreeActions actions{state, *this, *this};
};

TEST_F(ObjectTreeActions, ClicksOnAnEmptyTreeOrBelowTheRowsDoNothing)
{
  // Index 0 is out of range in an empty list, so the handler has to check the index before it
  // reads the row.
  actions.Click({}, 0, 10, 10, TTreeButton::Left, false);
  EXPECT_FALSE(actions.Drop({}, 0, 0));
  EXPECT_EQ(rebuilds + draws + actionUpdates, 0);
}

TEST_F(ObjectTreeActions, PatientEyeTogglesVisibilityAndTheRowSelectsThePatient)
{
  TQXPatient* a = Open();
  TQXPatient* b = Open();
  Click(b, 10, 20, TTreeButton::Right);  // the eye reacts to the left button only
  EXPECT_TRUE(b->Visible);
  EXPECT_EQ(rebuilds, 0);
  Click(b, 10, 20);
  EXPECT_FALSE(b->Visible);
  // Hiding a patient rebuilds the whole tree, while a record's eye repaints a single row.
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(draws, 1);

  Click(a, 100, 20, TTreeButton::Right);
  EXPECT_EQ(state.CurrentPatient, a);
  EXPECT_TRUE(a->Current);
  EXPECT_FALSE(b->Current);
  EXPECT_EQ(draws, 2);
  // One menu in all, so the earlier right click on b's eye opened none.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].first, TTreePopup::Patient);
}

TEST_F(ObjectTreeActions, BestFitOnSelectingFitsInsteadOfRedrawing)
{
  TQXPatient* p = Open();
  TRadChild* dataset = AddDataset(p);
  bestFit = true;  // the setting is on and the 2D page is shown
  Click(p, 100, 20);
  Click(dataset, 100, 10);
  // Selecting the patient and selecting the dataset each fit the view, and the fit takes the place
  // of the redraw.
  EXPECT_EQ(zooms, 2);
  EXPECT_EQ(draws, 0);
  bestFit = false;  // off, or the 3D page is shown
  Click(p, 100, 20);
  EXPECT_EQ(zooms, 2);
  EXPECT_EQ(draws, 1);
}

TEST_F(ObjectTreeActions, HiddenRecordIsSelectedByItsRowAndShownByItsEye)
{
  TQXPatient* p = Open();
  TRadChild* image = AddImage(p);
  image->SetVisible(false);
  Click(image, 100, 10, TTreeButton::Right);
  EXPECT_EQ(p->SelectedChild, image);
  EXPECT_EQ(state.CurrentPatient, p);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], std::make_pair(TTreePopup::Object, image));

  // Cleared so that the counts below belong to the eye click alone.
  rebuilds = draws = 0;
  Click(image, 50, 15);
  EXPECT_TRUE(image->visible());
  EXPECT_EQ(rebuilds, 0);
  EXPECT_EQ(draws, 1);
  // Row 0 is the patient, so the image is row 1 and nothing else needs repainting.
  EXPECT_EQ(repainted, std::vector<int32_t>{1});

  // On the eye the right button opens the views menu and leaves the visibility alone; on the row's
  // body it opened the object menu.
  Click(image, 50, 15, TTreeButton::Right);
  EXPECT_TRUE(image->visible());
  EXPECT_EQ(popups.back(), std::make_pair(TTreePopup::Views, image));
}

TEST_F(ObjectTreeActions, LinksJoinAndPartNeighboursButNotThePatientRow)
{
  TQXPatient* p = Open();
  TRadChild* first = AddImage(p);
  TRadChild* second = AddImage(p);
  Click(first, 70, 5);  // link above: the row above is the patient's
  EXPECT_EQ(first->lockGroup, 0);
  EXPECT_EQ(actionUpdates, 0);

  Click(first, 70, 25, TTreeButton::Right);
  EXPECT_EQ(first->lockGroup, 0);
  // The lower link joins this record with the next one, and both get the same non-zero group; 0
  // means no group.
  Click(first, 70, 25);
  EXPECT_NE(first->lockGroup, 0);
  EXPECT_EQ(first->lockGroup, second->lockGroup);
  // The link is drawn on both sides of the border between the rows, so both are repainted.
  EXPECT_EQ(repainted, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(draws, 1);

  // The upper link of the second row is the same link seen from the other side, so this click
  // parts the pair.
  Click(second, 70, 5);
  EXPECT_EQ(second->lockGroup, 0);
  EXPECT_FALSE(TreeRowLinks(Rows(), 1).belowLinked);
}

TEST_F(ObjectTreeActions, PinAndReferenceToggleWithAnyButton)
{
  TQXPatient* p = Open();
  TRadChild* dataset = AddDataset(p);
  TRadChild* image = AddImage(p);
  Click(image, 30, 10, TTreeButton::Right);
  EXPECT_TRUE(image->pinned);
  Click(image, 30, 10);
  EXPECT_FALSE(image->pinned);

  // Images and datasets have separate references: setting one keeps the other, and a second click
  // on the image clears its own only.
  Click(image, 10, 10);
  EXPECT_EQ(state.ReferenceObject, image);
  Click(dataset, 10, 10, TTreeButton::Other);
  EXPECT_EQ(state.ReferenceDataset, dataset);
  Click(image, 10, 10);
  EXPECT_EQ(state.ReferenceObject, nullptr);
  EXPECT_EQ(state.ReferenceDataset, dataset);
  EXPECT_EQ(p->SelectedChild, nullptr);  // none of these selects
}

TEST_F(ObjectTreeActions, RightClickOnATracingOpensItsKindsMenu)
{
  TQXPatient* p = Open();
  TXRay* dataset = AddDataset(p);
  TXRayType* tracingTemplate = AddTemplate(p);
  Click(tracingTemplate, 100, 10, TTreeButton::Right);
  Click(dataset, 100, 10, TTreeButton::Right);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0].first, TTreePopup::Template);
  EXPECT_EQ(popups[1].first, TTreePopup::Dataset);
  // The right click also selects: the dataset becomes current in the shared state and in its
  // patient.
  EXPECT_EQ(state.CurrentRadiograph, dataset);
  EXPECT_EQ(p->CurrentRad, dataset);
}

TEST_F(ObjectTreeActions, DoubleClickOpensPropertiesOnlyOverTheContent)
{
  TQXPatient* p = Open();
  TRadChild* image = AddImage(p);
  // On a patient's row x = 24 already counts as content, while 23 below does not.
  Click(p, 24, 8, TTreeButton::Left, true);
  Click(image, 79, 0, TTreeButton::Left, true);
  EXPECT_EQ(patientProperties, 1);
  EXPECT_EQ(objectProperties, 1);
  // Opening the properties does not select the record.
  EXPECT_EQ(p->SelectedChild, nullptr);

  Click(p, 23, 8, TTreeButton::Left, true);  // continues as a single click
  // x = 30 is on the pin, so the double click toggles it once like a single click.
  Click(image, 30, 10, TTreeButton::Left, true);
  EXPECT_EQ(patientProperties, 1);
  EXPECT_EQ(state.CurrentPatient, p);
  EXPECT_TRUE(image->pinned);
}

TEST_F(ObjectTreeActions, DraggingAPatientMovesItBeforeOrAfterTheTarget)
{
  TQXPatient* a = Open();
  TQXPatient* b = Open();
  TQXPatient* c = Open();
  EXPECT_FALSE(Drop(a, a));
  // The direction decides the side, which lets a patient reach both ends: from a, b, c the drop on
  // a gives c, a, b, and the next drop on b gives a, b, c again.
  ASSERT_TRUE(Drop(c, a));  // upwards: before the target
  EXPECT_EQ(state.PatientsList, (std::vector<TQXPatient*>{c, a, b}));
  ASSERT_TRUE(Drop(c, b));  // downwards: after the target
  EXPECT_EQ(state.PatientsList, (std::vector<TQXPatient*>{a, b, c}));
  EXPECT_EQ(state.Slot(3), nullptr);
  // One rebuild and one morph preparation for each accepted drop; the refused drop of a on itself
  // caused neither.
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(morphPrepares, 2);
}

TEST_F(ObjectTreeActions, DraggingARecordWithinItsPatientPutsItAfterTheTarget)
{
  TQXPatient* p = Open();
  TRadChild* x = AddImage(p);
  TRadChild* y = AddImage(p);
  TRadChild* z = AddImage(p);
  EXPECT_FALSE(Drop(y, y));
  ASSERT_TRUE(Drop(x, z));
  // x lands behind z, so y and z move up by one: x, y, z becomes y, z, x in rows 1 to 3.
  EXPECT_EQ(RowOf(y), 1);
  EXPECT_EQ(RowOf(z), 2);
  EXPECT_EQ(RowOf(x), 3);
  // A drop on the patient's own row puts the record in front of the others.
  ASSERT_TRUE(Drop(x, p));
  EXPECT_EQ(RowOf(x), 1);
  EXPECT_EQ(p->SelectedChild, x);
}

TEST_F(ObjectTreeActions, DraggingARecordToAnotherPatientLeavesItsGroupAndFollowsIt)
{
  TQXPatient* a = Open();
  TQXPatient* b = Open();
  TXRay* dataset = AddDataset(a);
  TRadChild* partner = AddImage(a);
  TRadChild* target = AddImage(b);
  dataset->ToggleLockGroups(*partner);
  ASSERT_NE(dataset->lockGroup, 0);
  // Makes the dataset current before the move, so that the test can see the selection follow it to
  // the other patient.
  state.SetSelected(a, dataset);
  ASSERT_EQ(state.CurrentRadiograph, dataset);

  ASSERT_TRUE(Drop(dataset, target));
  EXPECT_EQ(dataset->parent, b);
  EXPECT_EQ(b->ChildIndex(dataset), 0);  // before the target record
  EXPECT_EQ(dataset->lockGroup, 0);
  // The partner would be alone in its group, so the group is dissolved for it as well.
  EXPECT_EQ(partner->lockGroup, 0);
  EXPECT_EQ(a->CurrentRad, nullptr);
  EXPECT_EQ(state.CurrentPatient, b);
  EXPECT_EQ(b->CurrentRad, dataset);
  EXPECT_EQ(state.CurrentRadiograph, dataset);

  ASSERT_TRUE(Drop(partner, b));  // onto the patient row: to the front
  EXPECT_EQ(b->ChildIndex(partner), 0);
  EXPECT_EQ(a->ChildCount(), 0);
}

TEST_F(ObjectTreeActions, ViewsMenuListsTheTemplatesViewsAndChecksTheCurrentOne)
{
  TQXPatient* p = Open();
  EXPECT_FALSE(ViewsMenuFor(*AddImage(p)).viewItems);
  TXRay* dataset = AddDataset(p);
  TViewsMenu menu = ViewsMenuFor(*dataset);
  EXPECT_TRUE(menu.viewItems);
  // The two fixed entries come first even without a template, and entry 0, all views, is checked.
  EXPECT_EQ(menu.views, (std::vector<std::string>{"<all>", "<none>"}));
  EXPECT_EQ(menu.checked, 0);

  TXRayType* type = AddTemplate(p);
  for (const char* name : {"Lines", "Soft"}) type->AddElement(name, xrView);
  type->AddElement("Basic", xrAnalysis);
  type->SetCurrentView("Soft");
  menu = ViewsMenuFor(*type);
  EXPECT_EQ(menu.views, (std::vector<std::string>{"<all>", "<none>", "Lines", "Soft"}));
  // The index counts the two fixed entries: Soft is the second view of the template, so 2 + 1 = 3.
  // Basic is an analysis and is not listed.
  EXPECT_EQ(menu.checked, 3);
}

}  // namespace
