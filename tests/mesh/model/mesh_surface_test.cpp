// The record's defaults, array resizing, accessors, copying, bounding box and change
// propagation.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "framework/files/streams.h"
#include "framework/translation/resource_string.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Checks what a new mesh starts with, how its arrays are resized and copied, and how edits spread
// to dependent data. Setters pass a change on themselves, to the selection colours or to the
// patient that holds the mesh. After a direct write to the vertices the caller has to run
// SurfaceHasChangedSoUpdateDependents with the set of changed parts. CalculateBoundingCoords
// refits the bounding box and then the clip box to it.
TEST(MeshSurface, NewMeshDefaults)
{
  TMeshSurface m;
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_TRUE(m.edges.empty());
  // One zero entry exists from the start, so a half-edge whose t is 0 has something to refer to.
  ASSERT_EQ(m.texVertices.size(), 1u);
  EXPECT_EQ(m.texVertices[0].tx, 0.0f);
  EXPECT_EQ(m.texMapStyle, tmapUV);
  EXPECT_EQ(m.fillMode(), 1);
  EXPECT_EQ(m.shadingMode(), 0);
  EXPECT_EQ(m.ptSize, 3);
  EXPECT_EQ(m.name, "Mesh 1");
  EXPECT_TRUE(std::isnan(m.attrThreshold1));
  EXPECT_TRUE(std::isnan(m.attrThreshold2));
  EXPECT_TRUE(m.isExternal);
  EXPECT_FALSE(m.HasValidData());
  EXPECT_EQ(m.isoLinesColorNeg, (TMeshColor4{0, 0, 255, 76}));
  EXPECT_EQ(m.selectionColors[0].alpha, 255);
}

TEST(MeshSurface, DefaultNameFollowsTheTranslation)
{
  const auto texts = ResourceString::All();
  const auto it = std::find_if(texts.begin(), texts.end(), [](const ResourceString* t) {
    return t->Name() == "mesh_surface.SMeshName";
  });
  ASSERT_NE(it, texts.end());
  const std::string translated = "Netz %d";
  (*it)->SetTranslated(&translated);
  // The name is formed during construction, so the translation can be withdrawn straight
  // afterwards. The text is shared by the program, and a translation left in place would rename
  // meshes in later tests.
  TMeshSurface m;
  (*it)->SetTranslated(nullptr);
  EXPECT_EQ(m.name, "Netz 1");
}

TEST(MeshSurface, ResizingKeepsGroupsWithTriangles)
{
  TMeshSurface m;
  m.SetEdgesLength(7);
  EXPECT_EQ(m.edges.size(), 7u);
  // Seven half-edges hold two whole triangles, 7 / 3 = 2; the odd one gets no group.
  EXPECT_EQ(m.groupingTris.size(), 2u);

  BuildMesh(m, {{1, 2, 3}, {4, 5, 6}}, {}, false);
  m.vertices[0].r = 9;
  m.SetVerticesLength(5);
  EXPECT_EQ(m.vertices[0].r, 9);
  EXPECT_EQ(m.vertices[1].y, 5.0f);
  for (size_t i = 2; i < 5; ++i) {
    EXPECT_TRUE(std::isnan(m.vertices[i].attr));
    EXPECT_EQ(m.vertices[i].r + m.vertices[i].g + m.vertices[i].b, 0);
    EXPECT_EQ(m.vertices[i].x, 0.0f);
  }
  EXPECT_FALSE(m.HasVertexAttributes());
  EXPECT_TRUE(m.HasVariousVertexColors());
}

TEST(MeshSurface, FillModeMarksThePatientOnlyOnChangeShadingAlways)
{
  TQXPatient patient;
  auto* m = static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
  patient.SetDirty(false, d_ObjectRendering, "");
  m->SetFillMode(1);
  EXPECT_FALSE(patient.Dirty);
  // The shading mode is 0 already, yet setting it marks the patient, unlike the unchanged fill
  // mode above.
  m->SetShadingMode(0);
  EXPECT_TRUE(patient.Dirty);
}

TEST(MeshSurface, ColourFollowsIntoSelectionColourZero)
{
  TMeshSurface m;
  m.SetColor({10, 20, 30});
  EXPECT_EQ(m.selectionColors[0], (TMeshColor4{10, 20, 30, 255}));
}

TEST(MeshSurface, CopyGivesAnIndependentTextureStream)
{
  TMeshSurface src, dst;
  BuildCube(src);
  src.texPixelsMS->Write("abcd", 4);
  src.texFileName = "skin.png";
  dst.CopyDataFrom(src);
  EXPECT_TRUE(SameGeometry(src, dst));
  EXPECT_EQ(dst.texPixelsMS->Bytes(), "abcd");
  EXPECT_EQ(dst.texPixelsMS->Position(), 0);
  src.texPixelsMS->Clear();
  EXPECT_EQ(dst.texPixelsMS->Bytes(), "abcd");
  EXPECT_EQ(dst.texFileName, "skin.png");
}

TEST(MeshBoundingBox, ClipFollowsTheBoundingBox)
{
  TMeshSurface m;
  m.clip = {{{5, 5, 5}, {6, 6, 6}}};
  m.CalculateBoundingCoords();
  EXPECT_EQ(m.boundingCoords, (TClipAr{}));
  EXPECT_EQ(m.clip[0][0], 5);  // an empty mesh leaves the clip box alone

  BuildCube(m);
  // A clip box of zeros counts as unset and takes over the whole bounding box.
  m.clip = {};
  m.CalculateBoundingCoords();
  EXPECT_EQ(m.clip, m.boundingCoords);

  m.clip = {{{0.25, -3, 0}, {2, 0.5, 1}}};
  // Limits outside the box are pulled in, -3 to 0 and 2 to 1, while 0.25 and 0.5 stay.
  m.CalculateBoundingCoords();
  EXPECT_EQ(m.clip, (TClipAr{{{0.25, 0, 0}, {1, 0.5, 1}}}));
}

TEST(MeshBoundingBox, ChangePropagationFollowsTheSet)
{
  TMeshSurface m;
  BuildCube(m);
  m.SurfaceHasChangedSoUpdateDependents({tcAll});
  m.vertices[6].x = 3;
  m.clip[1][0] = 0.5;
  // tcVertices alone leaves the box as it was, so the moved corner is not seen until tcBounding.
  // tcAll goes further: it resets the clip box and drops the holes.
  m.SurfaceHasChangedSoUpdateDependents({tcVertices});
  EXPECT_EQ(m.boundingCoords[1][0], 1);
  EXPECT_EQ(m.clip[1][0], 0.5);
  m.SurfaceHasChangedSoUpdateDependents({tcBounding});
  EXPECT_EQ(m.boundingCoords[1][0], 3);
  EXPECT_EQ(m.clip[1][0], 0.5);
  m.meshHoles.push_back({1, 2});
  m.SurfaceHasChangedSoUpdateDependents({tcAll});
  EXPECT_EQ(m.clip[1][0], 3);
  EXPECT_TRUE(m.meshHoles.empty());
}

}  // namespace
