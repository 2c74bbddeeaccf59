// The slice's element in the patients file: its exact text, reading of partial and damaged
// elements, and a round trip through a real patients file that xmllint accepts.
#include <cstdlib>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "framework/files/file_io.h"
#include "framework/xml/qx_sax.h"
#include "framework/xml/text_encoding.h"
#include "mesh/model/mesh_surface.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "volume/slices/vol_slice.h"

namespace {

// Compares the whole element, so a change in tag order, indentation or number format fails here.
// The level 1 passed to the writer gives one leading tab, and nested elements go one deeper. True
// is written in two ways: the visible element holds 1, while objectColors and the plane flags hold
// -1.
TEST(VolSliceEntry, ExactTextOfADefaultSlice)
{
  TVolSlice s;
  s.name = "Pano <1>";
  TMeshSurface mesh;
  mesh.name = "Jaw & Teeth";
  s.AddAttached(&mesh);
  // 0.1 has no exact float form. Widened and printed to 15 significant digits it becomes the
  // 0.100000001490116 expected for plane 1.
  s.sliceOffsets[1] = 0.1f;
  std::string text;
  s.WriteXMLStream(text, TTextEncoding::UTF8(), 1);
  EXPECT_EQ(text,
            "\t<internalObject type=\"VolumeSlice\">\n"
            "\t\t<name>Pano &lt;1&gt;</name>\n"
            "\t\t<visible>1</visible>\n"
            "\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
            "\t\t<color>255</color>\n"
            "\t\t<backColor>0</backColor>\n"
            "\t\t<objectColors>-1</objectColors>\n"
            "\t\t<grouping>0</grouping>\n"
            "\t\t<attached>\n"
            "\t\t\t<object>Jaw &amp; Teeth</object>\n"
            "\t\t</attached>\n"
            "\t\t<pixelDims x=\"2.5\" y=\"2.5\" z=\"2.5\"/>\n"
            "\t\t<pixels x=\"256\" y=\"256\" z=\"256\"/>\n"
            "\t\t<globalAngle>0</globalAngle>\n"
            "\t\t<pathPosition>0</pathPosition>\n"
            "\t\t<pathPoints>\n"
            "\t\t\t<point x=\"0\" y=\"0\" z=\"0\" angle=\"0\"/>\n"
            "\t\t\t<point x=\"0\" y=\"0\" z=\"2000\" angle=\"0\"/>\n"
            "\t\t</pathPoints>\n"
            "\t\t<planes>\n"
            "\t\t\t<plane id=\"0\" visible=\"0\" active=\"0\" pos=\"0\"/>\n"
            "\t\t\t<plane id=\"1\" visible=\"0\" active=\"0\" pos=\"0.100000001490116\"/>\n"
            "\t\t\t<plane id=\"2\" visible=\"-1\" active=\"-1\" pos=\"0\"/>\n"
            "\t\t\t<plane id=\"3\" visible=\"0\" active=\"0\" pos=\"0\"/>\n"
            "\t\t</planes>\n"
            "\t</internalObject>\n");
}

// Hands the slice one tag without running a parser, so the caller must supply the path a parser
// would. A start tag's path already ends with its own element ("object planes plane"), while a
// full or end tag carries only the parent's ("object planes"). The attributes are borrowed and
// stay null for tags that have none.
void Feed(TVolSlice& s, const std::string& path, TqxSAXTagType type, const std::string& name,
          TAttributes* attributes = nullptr)
{
  TqxSAXTag tag;
  tag.TagType = type;
  tag.Name = name;
  tag.Attributes = attributes;
  s.ReadXMLStream(path, tag);
}

TEST(VolSliceEntry, PlanesReadOnlyTheirOwnIndex)
{
  TVolSlice s;
  TAttributes one;
  one.Add("id", "1");
  one.Add("visible", "-1");
  one.Add("active", "True");
  one.Add("pos", "0.5");
  // Both "-1" and "True" read as true. Plane 2 is true because it is on in a default slice, which
  // shows that reading plane 1 leaves the others alone.
  Feed(s, "object planes", tagFull, "plane", &one);
  EXPECT_EQ(s.sliceVisibility, (std::array<bool, 4>{false, true, true, false}));
  EXPECT_EQ(s.activeSlice, (std::array<bool, 4>{false, true, true, false}));
  EXPECT_EQ(s.sliceOffsets[1], 0.5f);

  // Without an id the tag applies to plane 0, and the unreadable pos does not stop visible from
  // being taken.
  TAttributes noId;
  noId.Add("visible", "1");
  noId.Add("pos", "x");
  Feed(s, "object planes plane", tagStart, "plane", &noId);
  EXPECT_TRUE(s.sliceVisibility[0]);
  EXPECT_FALSE(s.activeSlice[0]);

  // The arrays hold four planes, so 4 is the first index past the end. Checking plane 3 shows that
  // such an id is dropped and not clamped to the last plane.
  TAttributes outside;
  outside.Add("id", "4");
  outside.Add("visible", "-1");
  Feed(s, "object planes", tagFull, "plane", &outside);
  EXPECT_FALSE(s.sliceVisibility[3]);
}

// The start tag discards the old points, each point tag appends one, and the end tag fills the
// list up to two from the defaults (0, 0, 0) and (0, 0, 2000). With one point read, only the
// second default is added.
TEST(VolSliceEntry, PathPointsAreCompletedToTwo)
{
  TVolSlice s;
  Feed(s, "object pathPoints", tagStart, "pathPoints");
  TAttributes p;
  p.Add("x", "5");
  p.Add("y", "bad");
  p.Add("z", "7");
  p.Add("angle", "0.25");
  Feed(s, "object pathPoints", tagFull, "point", &p);
  Feed(s, "object", tagEnd, "pathPoints");
  ASSERT_EQ(s.pathPts.size(), 2u);
  EXPECT_EQ(s.pathPts[0]->GetX(), 5);
  EXPECT_EQ(s.pathPts[0]->GetY(), 0);
  // The added point brings its own angle of 0, keeping pathUps the same length as pathPts.
  EXPECT_EQ(s.pathUps, (std::vector<float>{0.25f, 0}));
  EXPECT_EQ(s.pathPts[1]->GetZ(), 2000);

  // An empty list gets both defaults; z is 0 again, so the 7 read earlier is gone.
  Feed(s, "object pathPoints", tagStart, "pathPoints");
  Feed(s, "object", tagEnd, "pathPoints");
  ASSERT_EQ(s.pathPts.size(), 2u);
  EXPECT_EQ(s.pathPts[0]->GetZ(), 0);
  EXPECT_EQ(s.pathPts[1]->GetZ(), 2000);
}

// Sizes from the file decide how large the sampled image is: unreadable, zero, negative
// and absurd sizes keep the previous value, each attribute on its own.
TEST(VolSliceEntry, SizesAreValidatedOneByOne)
{
  TVolSlice s;
  TAttributes px;
  px.Add("x", "abc");
  px.Add("y", "100");
  px.Add("z", "300");
  Feed(s, "object", tagFull, "pixels", &px);
  EXPECT_EQ(s.width, 256);
  EXPECT_EQ(s.height, 100);
  EXPECT_EQ(s.depth, 300);
  // The values kept now are the 100 and 300 just read, not the default 256. 2000000000 fits a
  // 32-bit int, so it has to be refused by a limit and not by failed parsing.
  TAttributes bad;
  bad.Add("x", "0");
  bad.Add("y", "-4");
  bad.Add("z", "2000000000");
  Feed(s, "object pixels", tagStart, "pixels", &bad);
  EXPECT_EQ(s.width, 256);
  EXPECT_EQ(s.height, 100);
  EXPECT_EQ(s.depth, 300);

  // Ordinary comparisons with NaN are false, so a plain "not above zero" check written as <= 0
  // would let it through.
  TAttributes dims;
  dims.Add("x", "0");
  dims.Add("y", "nan");
  dims.Add("z", "1.25");
  Feed(s, "object", tagFull, "pixelDims", &dims);
  EXPECT_EQ(s.pixelDims, (std::array<float, 3>{2.5f, 2.5f, 1.25f}));
}

TEST(VolSliceEntry, RoundTripThroughAPatientsFile)
{
  RegisterVolumeSliceRecordType();
  RegisterMeshRecordType();
  TempFolder folder;
  TQXPatient patient;
  patient.SetID("44");
  patient.SetName("Slice Patient");
  auto* mesh = patient.AddChild(&NewRecord<TMeshSurface>);
  mesh->name = "Jaw & Teeth";
  auto* s = static_cast<TVolSlice*>(patient.AddChild(&NewRecord<TVolSlice>));
  s->AddAttached(mesh);
  // Index 1 replaces the second default point; the third is appended below, and pathUps then needs
  // three angles.
  s->SetPoint(1, 10.5f, -20, 1800);
  s->pathPts.push_back(std::make_unique<TXRPoint>());
  s->pathPts.back()->SetXYZ(0.125, 300, 2500);
  s->pathUps = {0.5f, -0.25f, 1};
  s->globalAngle = 0.3f;
  s->pathPosition = 0.4f;
  s->width = 100;
  s->height = 200;
  s->depth = 50;
  s->SetPixelDims(1.5f, 2, 0.1f);
  s->sliceVisibility = {true, false, false, true};
  s->activeSlice = {false, true, false, true};
  s->sliceOffsets = {-0.5f, 0.25f, 1, 0};
  s->backColor = {1, 2, 3};
  s->objectColors = false;
  s->theMatrix[12] = 12.345678901234567;
  s->lockGroup = 2;
  // pathDetailed and pathLength are derived from the points and are not in the element's text.
  // They must be recalculated after the direct edits above, or the comparison with the loaded
  // slice would use stale values.
  s->CalcPointsFrames();
  const std::string file = folder.File("patients.xml");
  ASSERT_TRUE(patient.SaveToXMLFileAppend(file));

  TQXPatient back;
  ASSERT_EQ(back.LoadFromXMLFile(file, 1), 0) << back.LastReadError;
  ASSERT_EQ(back.ChildCount(), 2);
  auto* read = dynamic_cast<TVolSlice*>(back.Child(1));
  ASSERT_NE(read, nullptr);
  // Nothing changed since the file was read: closing it must not ask to save.
  EXPECT_FALSE(back.GetDeepDirty()) << "a slice read from the file reads as modified";
  // The file links the mesh by name only, so the pointer has to be found again among the loaded
  // patient's children.
  EXPECT_EQ(read->theAttachedAr(), (std::vector<TRadChild*>{back.Child(0)}));
  EXPECT_EQ(read->theAttachedNames, (std::vector<std::string>{"Jaw & Teeth"}));
  ASSERT_EQ(read->pathPts.size(), 3u);
  EXPECT_EQ(read->pathPts[2]->GetX(), 0.125);
  EXPECT_EQ(read->pathUps, s->pathUps);
  EXPECT_EQ(read->pathDetailed.size(), s->pathDetailed.size());
  EXPECT_NEAR(read->pathLength, s->pathLength, 1e-3);
  EXPECT_EQ(read->pixelDims, s->pixelDims);
  EXPECT_EQ(read->sliceOffsets, s->sliceOffsets);
  EXPECT_EQ(read->activeSlice, s->activeSlice);
  // The colour's members run blue, green, red, so {1, 2, 3} has red 3.
  EXPECT_EQ(read->backColor.rgbtRed, 3);
  EXPECT_FALSE(read->objectColors);
  EXPECT_EQ(read->lockGroup, 2);

  // Saving the loaded patient again must give identical bytes. This also covers values not
  // compared one by one above, such as the matrix, the image size and the plane visibility.
  const std::string again = folder.File("again.xml");
  ASSERT_TRUE(back.SaveToXMLFileAppend(again));
  EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(file));

  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  EXPECT_EQ(std::system(("/usr/bin/xmllint --noout '" + file + "'").c_str()), 0);
}

}  // namespace
