/*
 * Checks how changes are recorded on patients and their child records, and how the recorded
 * reasons become lines for the user. SetDirty with true sets the flag and adds a reason with an
 * optional name; with false it clears the flag and starts the list afresh with that one reason. A
 * record skips a reason equal to its last one, but a patient does not. The patient's lines also
 * draw on its children, through their stale links and the entries of tracings.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "document/support/translated_text.h"
#include "framework/translation/resource_string.h"
#include "test_records.h"

namespace {

TEST(DirtyTracking, ReasonTableHasEveryTextInOrder)
{
  // The reasons index DirtyText directly, so the count and the spot checks from start to end
  // reveal an entry that was added or moved in only one of the two.
  ASSERT_EQ(RadDirtyCount, 78);
  EXPECT_EQ(DirtyText[d_ObjectRepositioned]->str(), "Size/Position changed");
  EXPECT_EQ(DirtyText[d_XRay_TypeRenamedStr]->str(), "Renamed \"%s\"");
  EXPECT_EQ(DirtyText[d_ObjectLoaded]->str(), "Loaded from File");
  EXPECT_EQ(DirtyText[d_ImageRotatedDegrees]->str(), "Image rotated %s degrees");
  EXPECT_EQ(DirtyText[d_MeshSubdivided]->str(), "Mesh subdivided");
  EXPECT_EQ(DirtyText[d_ObjectRendering]->str(), "Changed rendering");
}

// Every reason text is a resource string of its own, so a language file reaches each;
// the lines of a record follow the translation.
TEST(DirtyTracking, ReasonTextsAreTranslatable)
{
  std::set<std::string> names;
  for (const ResourceString* text : DirtyText) names.insert(text->Name());
  // Equal sizes mean that no two reasons share a resource name, since a shared one would appear
  // once in the set.
  EXPECT_EQ(names.size(), size_t(RadDirtyCount));
  const std::vector<const ResourceString*> all = ResourceString::All();
  for (const ResourceString* text : DirtyText)
    EXPECT_NE(std::find(all.begin(), all.end(), text), all.end()) << text->Name();

  const TranslatedText changed(DirtyText[d_ChangedPoint]->Name(), "Punkt %s ge\xC3\xA4ndert");
  auto r = NewRecord<TTestMesh>();
  // Emptying the list first leaves just the entries this test makes.
  r->DirtyArray.clear();
  r->SetDirty(true, d_ChangedPoint, "S");
  r->SetDirty(true, d_ObjectSaved, "");
  EXPECT_EQ(r->DirtyStrings(),
            (std::vector<std::string>{"Punkt S ge\xC3\xA4ndert", "Saved to File"}));
}

TEST(DirtyTracking, RecordAddsEntryOnlyWhenDifferentFromLast)
{
  auto r = NewRecord<TTestMesh>();
  r->DirtyArray.clear();
  r->SetDirty(true, d_ChangedPoint, "A");
  r->SetDirty(true, d_ChangedPoint, "A");
  r->SetDirty(true, d_ChangedPoint, "B");
  r->SetDirty(true, d_ChangedPoint, "A");
  // The second A equals the entry before it and is dropped. The last A is kept because B stands
  // between, so the comparison looks at the last entry and not at the whole list.
  EXPECT_EQ(r->DirtyStrings(),
            (std::vector<std::string>{"Changed Point: A", "Changed Point: B", "Changed Point: A"}));
}

TEST(DirtyTracking, DisabledTrackingChangesNothing)
{
  auto r = NewRecord<TTestMesh>();
  r->SetDirty(false, d_ObjectSaved, "");
  r->DirtyEnabled = false;
  r->SetDirty(true, d_ObjectModified, "");
  r->SetLinkDirty(true, d_ObjectModified, "");
  // Both calls made while tracking was off are ignored: neither flag is set and the list still
  // holds just the line left by the save.
  EXPECT_FALSE(r->Dirty);
  EXPECT_FALSE(r->DirtyLink);
  EXPECT_EQ(r->DirtyStrings(), std::vector<std::string>{"Saved to File"});
}

TEST(DirtyTracking, LinesFillPlaceholderOnlyWithExtraText)
{
  EXPECT_EQ(DirtyLine({d_ObjectClosed, "Mesh 2"}), "Object \"Mesh 2\" closed");
  // Without extra text the placeholder stays visible in the line. A reason without a placeholder,
  // as in the next check, ignores the extra text.
  EXPECT_EQ(DirtyLine({d_ObjectClosed, ""}), "Object \"%s\" closed");
  EXPECT_EQ(DirtyLine({d_MeshRepaired, "ignored"}), "Mesh repaired");
}

TEST(DirtyTracking, PatientSaveLeavesOneLineAndClearsFlag)
{
  TQXPatient p;
  p.SetDirty(true, d_PatientChangedProp, "");
  p.SetDirty(true, d_PatientChangedProp, "");
  EXPECT_EQ(p.DirtyArray.size(), 2u);  // the patient's list does not collapse repeats
  p.SetDirty(false, d_PatientSaved, "");
  EXPECT_FALSE(p.Dirty);
  EXPECT_EQ(p.DirtyStrings(), std::vector<std::string>{"Saved patient to file"});
}

TEST(DirtyTracking, PatientListNamesLinksAndTracingEntriesOnly)
{
  TQXPatient p;
  p.SetDirty(false, d_PatientSaved, "");
  TRadChild* image = p.AddChild(&NewRecord<TTestImage>);
  image->isExternal = true;
  image->SetDirty(false, d_ObjectLoaded, "");
  EXPECT_FALSE(p.GetDeepDirty());
  // The link flag makes the patient dirty in depth although the image's own data is unchanged.
  image->SetLinkDirty(true, d_ObjectResized, "");
  EXPECT_TRUE(p.GetDeepDirty());
  EXPECT_FALSE(p.GetChildExternalDirty());  // a stale link is not external data
  image->SetDirty(true, d_ImageInverted, "");
  EXPECT_TRUE(p.GetChildExternalDirty());
  TRadChild* tracing = p.AddChild(&NewRecord<TTestTracing>);
  tracing->DirtyArray.clear();
  tracing->SetDirty(true, d_ChangedPoint, "N");
  // The image gives its link line but not its inverted entry, while the tracing gives its own
  // entry. The patient's own lines come first, then the children in order.
  EXPECT_EQ(p.DirtyStrings(),
            (std::vector<std::string>{"Saved patient to file",
                                      "Link to Object \"Image 1\" modified", "Changed Point: N"}));
}

TEST(DirtyTracking, DirtyEnableChildrenLeavesPatientAlone)
{
  TQXPatient p;
  TRadChild* a = p.AddChild(&NewRecord<TTestMesh>);
  p.DirtyEnableChildren(false);
  EXPECT_FALSE(a->DirtyEnabled);
  EXPECT_TRUE(p.DirtyEnabled);
}

}  // namespace
