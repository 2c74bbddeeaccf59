// The U3D file read back by an independent block reader: structure, counts, the
// hand-worked position and colour encodings, and errors that empty the output.

#include "export/u3d_file.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "export/export_fixtures.h"
#include "export/u3d_reader.h"
#include "framework/files/streams.h"
#include "math/geometry/matrix_ops.h"
#include "render/recorder/draw_object.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

// Block type numbers of the U3D format, used to find blocks in what the reader returns. The
// continuation types 0xFFFFFF3B (mesh), 0xFFFFFF3E (points) and 0xFFFFFF3F (lines) are written out
// where they are needed.
constexpr uint32_t kChain = 0xFFFFFF14, kModelNode = 0xFFFFFF22, kLightNode = 0xFFFFFF23,
                   kViewNode = 0xFFFFFF24, kMeshDecl = 0xFFFFFF31, kPointDecl = 0xFFFFFF36,
                   kLineDecl = 0xFFFFFF37, kShader = 0xFFFFFF53, kMaterial = 0xFFFFFF54,
                   kLightRes = 0xFFFFFF51, kViewRes = 0xFFFFFF52;

// Writes the canvas with a fixed viewport, which ends up in the view node, and reads the bytes
// back. A failure is reported with EXPECT because the ASSERT macros return without a value and so
// cannot be used in a function that returns one.
TU3DReadResult Encode(const VDrawCanvas& canvas)
{
  TU3DFile file;
  file.viewport = {800, 600};
  EXPECT_TRUE(file.CreateStream(canvas)) << file.Status().Message();
  return ReadU3D(file.Bytes());
}

// Type and name are both needed, since blocks of different types share a name: Skull_mdl is a
// declaration, a shading modifier and a continuation. The comparison adds 1 for a match and 0
// otherwise.
int CountNamed(const TU3DReadResult& r, uint32_t type, const std::string& name)
{
  int n = 0;
  for (const auto& b : r.blocks) n += b.type == type && b.name == name;
  return n;
}

// Returns the first match as a reference into r.blocks, so the read result must outlive it;
// callers keep that result in a variable of their own. When no block matches, the exception fails
// the test with the name that was looked for.
const TU3DBlockInfo& BlockNamed(const TU3DReadResult& r, uint32_t type, const std::string& name)
{
  for (const auto& b : r.blocks)
    if (b.type == type && b.name == name) return b;
  throw std::runtime_error("no block " + name);
}

}  // namespace

TEST(U3DFile, EmptySceneIsACompleteFileOfViewAndLights)
{
  VDrawCanvas canvas;
  const TU3DReadResult r = Encode(canvas);
  EXPECT_EQ(r.declarationSize, 36u);
  EXPECT_EQ(r.Count(kChain), 5);  // DefaultView and four lights
  EXPECT_EQ(r.Count(kViewNode), 1);
  EXPECT_EQ(r.Count(kLightNode), 4);
  EXPECT_EQ(r.Count(kLightRes), 4);
  EXPECT_EQ(r.Count(kViewRes), 1);
  EXPECT_EQ(r.Count(kShader), 0);
  // 16 blocks: two for the view (chain and node), eight for the four lights (chain and node), four
  // light resources, one view resource, and one block outside the kinds counted above.
  EXPECT_EQ(r.blocks.size(), 1u + 2 + 8 + 4 + 1);
}

TEST(U3DFile, SceneBlocksCountsAndHierarchy)
{
  const auto canvas = SmallScene();
  const TU3DReadResult r = Encode(*canvas);
  EXPECT_EQ(r.Count(kModelNode), 3);
  EXPECT_EQ(r.Count(kMeshDecl), 1);
  EXPECT_EQ(r.Count(kPointDecl), 1);
  EXPECT_EQ(r.Count(kLineDecl), 1);
  // One default shader and material for the point and line sets, one pair for the mesh.
  EXPECT_EQ(CountNamed(r, kShader, "DefaultShader"), 1);
  EXPECT_EQ(CountNamed(r, kMaterial, "DefaultMaterial"), 1);
  EXPECT_EQ(CountNamed(r, kShader, "Skull_shader"), 1);
  const TU3DMeshInfo& mesh = r.meshes.at("Skull_mdl");
  EXPECT_EQ(mesh.positions, 4u);
  EXPECT_EQ(mesh.faces, 2u);
  EXPECT_EQ(mesh.normals, 1u);
  // Position values lie flat as x, y, z, so the third position starts at 2 * 3 = 6. The single
  // normal above is shared: both faces of the scene refer to normal 0 at all their corners.
  EXPECT_FLOAT_EQ(mesh.positionValues.at(6), 10.0f);  // x of the third position
  EXPECT_EQ(r.modelParents.at("Marker"), "Skull");
  EXPECT_EQ(r.modelParents.at("Skull"), "");
  // Every declaration precedes every continuation.
  size_t lastDeclaration = 0, firstContinuation = r.blocks.size();
  for (size_t i = 0; i < r.blocks.size(); ++i) {
    const uint32_t t = r.blocks[i].type;
    if (t == kMeshDecl || t == kPointDecl || t == kLineDecl) lastDeclaration = i;
    if ((t == 0xFFFFFF3B || t == 0xFFFFFF3E || t == 0xFFFFFF3F) && i < firstContinuation)
      firstContinuation = i;
  }
  EXPECT_LT(lastDeclaration, firstContinuation);
}

TEST(U3DFile, PointPositionsAndColoursEncodeAsWorkedByHand)
{
  // A point is stored as its difference from the one before, so x = 0, 1, 0.5 gives 0, 1, -0.5.
  // The magnitudes 0.5, 16384.5 and 8192.5 round to the even 0, 16384 and 8192, and bit 0 of the
  // sign byte marks the negative x. Colour flag 0 means that a colour difference follows; 2 means
  // that the previous colour is kept, as for the second and third points.
  const auto canvas = SmallScene();
  const TU3DReadResult r = Encode(*canvas);
  const TU3DPointInfo& p = r.pointSets.at("Marker_mdl");
  // Differences (0,0,0), (1,0,0), (-0.5,0,0): x magnitude |d| * 16384 + 0.5, ties to even.
  EXPECT_EQ(p.signs, (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(p.magnitudesX, (std::vector<uint32_t>{0, 16384, 8192}));
  EXPECT_EQ(p.colorFlags, (std::vector<uint8_t>{0, 2, 2}));
}

TEST(U3DFile, RepeatedNamesBecomeUniqueNodes)
{
  VDrawCanvas canvas;
  for (int i = 0; i < 2; ++i) {
    canvas.AddObject("Mesh", MatrixIdentity4x4D());
    canvas.BeginPoints();
    canvas.Vertex(float(i), 0, 0);
    canvas.EndDraw();
  }
  canvas.Close();
  // U3D links nodes and resources by name, so two nodes called Mesh could not be told apart.
  // Setting the names after the recording is closed leaves it to the writer to separate them: the
  // first keeps its name and the next gets an index.
  for (auto& obj : canvas.DrawObjects) obj->name = "Mesh";  // as a user's renaming leaves them
  const TU3DReadResult r = Encode(canvas);
  EXPECT_EQ(CountNamed(r, kModelNode, "Mesh"), 1);
  EXPECT_EQ(CountNamed(r, kModelNode, "Mesh[1]"), 1);
}

TEST(U3DFile, NonAsciiNameIsCountedInBytes)
{
  VDrawCanvas canvas;
  canvas.AddObject("Schädel", MatrixIdentity4x4D());
  canvas.BeginPoints();
  canvas.Vertex(0, 0, 0);
  canvas.EndDraw();
  canvas.CloseAll();
  TU3DFile file;
  ASSERT_TRUE(file.CreateStream(canvas));
  const std::string& b = file.Bytes();
  // A string is written as a U16 byte count and then its UTF-8 bytes, so the count's low byte
  // stands two bytes before the name. The ä takes two bytes, C3 A4. The search text stops there
  // because the letters d and e after \xA4 would be taken as further hex digits.
  const size_t at = b.find("Sch\xC3\xA4");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(static_cast<uint8_t>(b[at - 2]), 8);  // 7 characters, 8 bytes
  EXPECT_NO_THROW(ReadU3D(b));
}

// The primitive writers and the block framing, byte by byte: little-endian values, U16
// keeping the low 16 bits, singles rounded to nearest, a block's data size without the
// padding that follows it.
TEST(U3DFile, PrimitivesAndBlockFramingByteByByte)
{
  // BeginBlock returns the position that EndBlock needs to fill in the data size once the data is
  // written. The padding comes after EndBlock, so that it stays out of that size.
  TU3DFile file;
  const int64_t start = file.BeginBlock(0xFFFFFF54);
  file.WriteU16(0x12345);
  file.WriteF32(0.1);  // nearest single 0x3DCCCCCD
  file.WriteString("");
  file.WriteU8(7);
  file.EndBlock(start);
  file.PadToFour();
  // Type, data size and metadata size take 12 bytes. The data is 2 + 4 + 2 + 1 = 9 bytes, the
  // empty string being just its zero count, and three bytes of padding bring 21 up to 24. The
  // length is passed explicitly because the text contains zero bytes, at which a plain C string
  // would end.
  const std::string expected(
      "\x54\xFF\xFF\xFF"
      "\x09\x00\x00\x00"
      "\x00\x00\x00\x00"
      "\x45\x23"
      "\xCD\xCC\xCC\x3D"
      "\x00\x00"
      "\x07"
      "\x00\x00\x00",
      24);
  EXPECT_EQ(file.Bytes(), expected);
  file.PadToFour();
  EXPECT_EQ(file.Bytes().size(), 24u);  // nothing added on a multiple of 4
  // Unlike WriteU16, which drops the high bits, these two refuse a value that does not fit: U8
  // takes up to 255, and U32 takes 0 to 2^32 - 1.
  EXPECT_THROW(file.WriteU8(256), std::range_error);
  EXPECT_THROW(file.WriteU32(-1), std::range_error);
  EXPECT_THROW(file.WriteU32(int64_t(1) << 32), std::range_error);
}

// The four lights stand 100000 units out along their fixed directions.
TEST(U3DFile, LightsStandFarOutAlongTheirDirections)
{
  const TU3DFile file;
  const float directions[4][3] = {
      {1, 0, -0.7071f}, {-1, 0, -0.7071f}, {0, 1, 0.7071f}, {0, -1, 0.7071f}};
  for (int i = 0; i < 4; ++i) {
    const TMatrix4d& m = file.theLightTransforms[size_t(i)];
    // The matrix is a flat array of 16 with the translation in elements 12 to 14. Indices
    // divisible by 5 are the diagonal, so the first twelve elements must hold an unrotated,
    // unscaled identity.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(m[size_t(k)], k % 5 == 0 ? 1 : 0) << i << " " << k;
    for (int k = 0; k < 3; ++k)
      EXPECT_DOUBLE_EQ(m[size_t(12 + k)], double(directions[i][k]) * 100000);
    EXPECT_EQ(m[15], 1);
  }
}

TEST(U3DFile, EncodingErrorsEmptyTheOutputAndSaySo)
{
  struct Case {
    const char* what;
    void (*make)(VDrawCanvas&);
  };
  const Case cases[] = {
      {"name of 65536 bytes",
       [](VDrawCanvas& c) {
         // The U16 byte count in front of a string ends at 65535, and WriteU16 would turn 65536
         // into 0, so the name has to be refused before that.
         c.AddObject(std::string(65536, 'a'), MatrixIdentity4x4D());
         c.Close();
       }},
      {"segment starting at the first vertex",
       [](VDrawCanvas& c) {
         c.AddObject("Line", MatrixIdentity4x4D());
         c.BeginLines();
         c.Vertex(0, 0, 0);
         c.Vertex(1, 0, 0);
         c.EndDraw();
         c.Close();
         // drawLine on a vertex joins it to the vertex before it, and the first vertex has none.
         // The flag is set by hand after closing to get a recording with such a segment.
         c.DrawObjects[0]->linesArray[0].drawLine = true;
       }},
      {"coordinate step beyond 32 bits",
       [](VDrawCanvas& c) {
         c.AddObject("Far", MatrixIdentity4x4D());
         c.BeginPoints();
         // The first point is encoded as a step from zero: 300000 * 16384 = 4915200000, which is
         // above the U32 limit of 4294967295.
         c.Vertex(3e5f, 0, 0);
         c.EndDraw();
         c.Close();
       }},
  };
  for (const Case& k : cases) {
    VDrawCanvas canvas;
    k.make(canvas);
    TU3DFile file;
    EXPECT_FALSE(file.CreateStream(canvas)) << k.what;
    EXPECT_TRUE(file.Bytes().empty()) << k.what;
    EXPECT_FALSE(file.Status().Message().empty()) << k.what;
  }
}

// A value that is not a finite number, which a reader cannot place or paint, refuses the
// file with the name of the object that holds it, below the names of its parents.
TEST(U3DFile, NonFiniteValuesAreRefusedNamingTheirObject)
{
  const float nan = std::nanf(""), inf = HUGE_VALF;
  using TSpoil = void (*)(TDrawObject&, float);
  struct Case {
    const char* object;
    const char* what;
    TSpoil spoil;
    float value;
  };
  // Named because two cases use it, one with NaN and one with infinity; both must give the same
  // message.
  const TSpoil position = [](TDrawObject& o, float v) { o.triPosAr[2][1] = v; };
  const Case cases[] = {
      {"Skull", "a vertex position", position, nan},
      {"Skull", "a vertex position", position, inf},
      {"Skull", "a normal", [](TDrawObject& o, float v) { o.triNormAr[0][2] = v; }, nan},
      {"Skull", "a colour",
       [](TDrawObject& o, float v) { o.colorsArray[size_t(o.FcolorsArL - 1)][1] = v; }, nan},
      {"Skull", "a transform", [](TDrawObject& o, float v) { o.transformMatrix[12] = v; }, nan},
      {"Skull / Marker", "a point position",
       [](TDrawObject& o, float v) { o.pointsArray[1].pt[2] = v; }, nan},
      {"Skull / Marker", "a point colour",
       [](TDrawObject& o, float v) { o.colorsArray[size_t(o.pointsArray[0].color)][0] = v; }, -inf},
      {"Outline", "a line position", [](TDrawObject& o, float v) { o.linesArray[2].pt[0] = v; },
       nan},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps one spoiled value from reaching the next.
    const auto canvas = SmallScene();
    const std::string object = c.object;
    // The expected text is a path of names, and its last part is the object to spoil: "Skull /
    // Marker" ends with Marker but not with Skull, so the parent stays intact and the message has
    // to name the child.
    for (const auto& obj : canvas->DrawObjects)
      if (object.ends_with(obj->name)) c.spoil(*obj, c.value);
    TU3DFile file;
    EXPECT_FALSE(file.CreateStream(*canvas)) << object << " " << c.what;
    EXPECT_TRUE(file.Bytes().empty());
    EXPECT_EQ(file.Status().Message(),
              "The object \"" + object + "\" has " + c.what + " that is not a finite number.");
  }
}

// A textured mesh without normals: its declaration, one white diffuse colour, a shader
// layer and a texture whose image type and continuation format follow the encoding (ECMA-363
// image type 0x0E RGB / 0x0F RGBA, compression 1 JPEG-24, 2 PNG, 3 JPEG-8, 4 TIFF).
TEST(U3DFile, TexturedMeshDeclaresItsTextureByEncoding)
{
  struct Case {
    vdTextureType type;
    uint32_t imageType, compression, channels;
  };
  const Case cases[] = {{vdt_JPEG24, 0x0E, 1, 0x0E},
                        {vdt_PNG, 0x0F, 2, 0x0F},
                        {vdt_JPEG8, 0x0E, 3, 0x10},
                        {vdt_TIFF, 0x0E, 4, 0x0E}};
  // 15 bytes, so the continuation block needs padding, which must count neither in its data size
  // nor in the image size declared for the texture.
  const std::string image = "\xFF\xD8 grey image\xFF\xD9";  // never decoded, odd length
  for (const Case& k : cases) {
    VDrawCanvas canvas;
    canvas.AddObject("Skin", MatrixIdentity4x4D());
    vdFace face;
    face.pt = {0, 1, 2};
    face.tex = {0, 1, 2};
    canvas.TriangleList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {{0, 0}, {1, 0}, {0, 1}}, {face});
    // The size is given as width 4 and height 2. The two differ so that the declaration, which
    // stores the height first, shows a swapped pair.
    canvas.TextureResource(MemoryStream(image), k.type, {4, 2});
    canvas.CloseAll();
    TU3DFile file;
    ASSERT_TRUE(file.CreateStream(canvas)) << file.Status().Message();
    const std::string& bytes = file.Bytes();
    const TU3DReadResult r = ReadU3D(bytes);

    TU3DCursor decl = FieldsAfterName(bytes, BlockNamed(r, 0xFFFFFF55, "Skin_tex"));
    EXPECT_EQ(decl.U32(), 2u);  // height
    EXPECT_EQ(decl.U32(), 4u);  // width
    EXPECT_EQ(decl.U8(), k.imageType) << int(k.type);
    EXPECT_EQ(decl.U32(), 1u);
    EXPECT_EQ(decl.U8(), k.compression) << int(k.type);
    EXPECT_EQ(decl.U8(), k.channels) << int(k.type);
    EXPECT_EQ(decl.U16(), 0u);
    EXPECT_EQ(decl.U32(), image.size());

    const TU3DBlockInfo& cont = BlockNamed(r, 0xFFFFFF5C, "Skin_tex");
    // The data is the name's U16 count, the eight bytes of "Skin_tex", a U32 and the image: 2 + 8
    // + 4 + 15 = 29.
    EXPECT_EQ(cont.dataSize, 2 + 8 + 4 + image.size());
    // The image starts after the 12 bytes of block header and the 14 bytes of data in front of it,
    // and must be stored unchanged.
    EXPECT_EQ(bytes.substr(size_t(cont.offset) + 12 + 2 + 8 + 4, image.size()), image);

    TU3DCursor mesh = FieldsAfterName(bytes, BlockNamed(r, 0xFFFFFF31, "Skin_mdl"));
    EXPECT_EQ(mesh.U32(), 0u);
    EXPECT_EQ(mesh.U32(), 1u) << "no normals: normals excluded";
    // One face, three positions, no normals, one diffuse colour, no specular colours, three
    // texture coordinates and one shading; that shading then has diffuse colours, one texture
    // layer and two coordinates per layer.
    const uint32_t counts[] = {1, 3, 0, 1, 0, 3, 1, 1, 1, 2};  // faces .. texture dimensions
    for (uint32_t expected : counts) EXPECT_EQ(mesh.U32(), expected);
    EXPECT_EQ(r.meshes.at("Skin_mdl").texCoords, 3u);

    TU3DCursor shader = FieldsAfterName(bytes, BlockNamed(r, 0xFFFFFF53, "Skin_shader"));
    // The cursor moves on with each read, so the fields before the texture channel count are read
    // and dropped, with the type each one has in the file. A wrong type here would shift the
    // fields that follow only if its size differed.
    shader.U32();
    shader.F32();
    shader.U32();
    shader.U32();
    shader.U32();
    EXPECT_EQ(shader.U32(), 1u) << "one texture channel";
    shader.U32();
    EXPECT_EQ(shader.String(), "Skin_mtrl");
    EXPECT_EQ(shader.String(), "Skin_tex");
    EXPECT_FLOAT_EQ(shader.F32(), 1.0f);
  }
}

namespace {

// One field of a block as the block layout gives it, after the block's name.
struct TField {
  char kind;  // 'b' U8, 'i' U32, 'f' F32, 's' String
  // A double holds each U8, U32 and single value exactly, so one member serves all three number
  // kinds.
  double value = 0;
  std::string text;
};
using TFields = std::vector<TField>;

TField U8(double v)
{
  return {'b', v, {}};
}
TField U32(double v)
{
  return {'i', v, {}};
}
TField F32(double v)
{
  return {'f', v, {}};
}
TField Str(const std::string& s)
{
  return {'s', 0, s};
}

TFields operator+(TFields a, const TFields& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TFields Repeat(const TField& f, int n)
{
  return TFields(size_t(n), f);
}

// The sixteen matrix fields of an identity, with one element replaced on request. Identity(14,
// 1500) puts 1500 in the z translation; the default -1 matches no index and leaves the identity as
// it is.
TFields Identity(int translated = -1, double value = 0)
{
  TFields m;
  for (int k = 0; k < 16; ++k) m.push_back(F32(k == translated ? value : k % 5 == 0 ? 1 : 0));
  return m;
}

}  // namespace

// Every fixed field of the scene's blocks, in file order, against the values worked out by
// hand from the block layout; each block's fields must fill its data exactly.
TEST(U3DFile, BlockFieldsInOrderAsWorkedByHand)
{
  VDrawCanvas canvas;
  canvas.AddObject("Skull", MatrixIdentity4x4D());
  canvas.Color(0.75f, 0.5f, 0.25f, 1);
  vdFace a, b;
  a.pt = {0, 1, 2};
  b.pt = {0, 2, 3};
  a.normal = b.normal = {0, 0, 0};
  canvas.TriangleList({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{0, 0, 1}}, {}, {a, b});
  canvas.BeginChild();
  canvas.AddObject("Marker", MatrixIdentity4x4D());
  canvas.Color(1, 0, 0, 1);
  canvas.BeginPoints();
  canvas.Vertex(0, 0, 0);
  canvas.Vertex(1, 0, 0);
  canvas.EndDraw();
  canvas.EndChild();
  canvas.AddObject("Rim", MatrixIdentity4x4D());
  canvas.Color(0, 0.5f, 1, 1);
  canvas.BeginLineStrip();
  canvas.Vertex(0, 0, 0);
  canvas.Vertex(1, 0, 0);
  canvas.Vertex(1, -0.25f, 0.5f);
  canvas.EndDraw();
  canvas.CloseAll();

  // The inverse of the factor that scales differences to whole numbers: a stored 16384 times q
  // gives back 1.
  const double q = 1.0 / 16384;
  // The part that point and line declarations share, from the texture coordinate count on: no
  // coordinates, one shading with diffuse colours and no texture layers, then the quality, inverse
  // quantisation and closing zero fields.
  const TFields setTail = TFields{U32(0), U32(1), U32(1), U32(0), U32(0)} + Repeat(U32(0), 3) +
                          Repeat(F32(q), 5) + Repeat(U32(0), 4);
  // A position equal to the predicted one: a sign byte and three magnitudes, where 0 * 16384 + 0.5
  // rounds to the even 0.
  const TFields zeroMove = {U8(0), U32(0), U32(0), U32(0)};
  // The rim's colour (0, 0.5, 1, 1) as a difference from zero: magnitudes 0.5, 8192.5, 16384.5.
  const TFields rimColour = {U8(0), U8(0), U32(0), U32(8192), U32(16384), U32(16384)};
  const TFields defaultShader = {U32(1), F32(0), U32(0x617), U32(0x606), U32(1), U32(0), U32(0)};
  struct Case {
    uint32_t type;
    std::string name;
    TFields fields;
  };
  // The rim's third vertex is a step of (0, -0.25, 0.5) from its second: sign byte 2, since bit 1
  // stands for y, and magnitudes 4096.5 and 8192.5 rounded to the even 4096 and 8192. The
  // translation of Spot3 is 0.7071f * 100000, which as a single is exactly 70710.
  const Case cases[] = {
      {0xFFFFFF24, "DefaultView",
       TFields{U32(1), Str("")} + Identity(14, 1500) +
           TFields{Str("SceneViewResource"), U32(0), F32(1), F32(3.4028235e38), F32(25), F32(800),
                   F32(600), F32(0), F32(0), U32(0), U32(0)}},
      {0xFFFFFF22, "Marker",
       TFields{U32(1), Str("Skull")} + Identity() + TFields{Str("Marker_mdl"), U32(3)}},
      {0xFFFFFF22, "Skull",
       TFields{U32(1), Str("")} + Identity() + TFields{Str("Skull_mdl"), U32(3)}},
      {0xFFFFFF31, "Skull_mdl",
       TFields{U32(0), U32(0), U32(2), U32(4), U32(1), U32(0), U32(0), U32(0), U32(1), U32(0),
               U32(0), U32(0), U32(4), U32(4)} +
           Repeat(U32(0), 3) + Repeat(F32(q), 5) + Repeat(F32(0), 3) + TFields{U32(0)}},
      {0xFFFFFF45, "Skull_mdl", {U32(1), U32(15), U32(1), U32(1), Str("Skull_shader")}},
      {0xFFFFFF36, "Marker_mdl",
       TFields{U32(0), U32(0), U32(2), U32(2), U32(0), U32(1), U32(0)} + setTail},
      {0xFFFFFF37, "Rim_mdl",
       TFields{U32(0), U32(0), U32(2), U32(3), U32(0), U32(1), U32(0)} + setTail},
      {0xFFFFFF23, "Spot3",
       TFields{U32(1), Str("")} +
           TFields{F32(1), F32(0), F32(0), F32(0), F32(0), F32(1), F32(0), F32(0), F32(0), F32(0),
                   F32(1), F32(0), F32(0), F32(-100000), F32(70710), F32(1)} +
           TFields{Str("Spot3_res")}},
      {0xFFFFFF51,
       "Spot0_res",
       {U32(1), U8(2), F32(1), F32(1), F32(1), F32(1), F32(1), F32(0), F32(0), F32(90), F32(0.5)}},
      {0xFFFFFF51,
       "Spot2_res",
       {U32(1), U8(2), F32(1), F32(1), F32(1), F32(1), F32(1), F32(0), F32(0), F32(90), F32(0.9)}},
      {0xFFFFFF53, "DefaultShader", defaultShader + TFields{Str("DefaultMaterial")}},
      {0xFFFFFF54, "DefaultMaterial",
       TFields{U32(0x3F)} + Repeat(F32(0), 3) + Repeat(F32(1), 3) + Repeat(F32(0), 7) +
           TFields{F32(1)}},
      {0xFFFFFF3E, "Marker_mdl",
       TFields{U32(0), U32(0), U32(2)} + TFields{U32(0)} + zeroMove +
           TFields{U32(0), U32(1), U32(0), U32(0), U8(0), U8(0), U32(16384), U32(0), U32(0),
                   U32(16384)} +
           TFields{U32(0), U8(0), U32(16384), U32(0), U32(0), U32(0), U32(1), U32(0), U32(0),
                   U8(2)}},
      {0xFFFFFF3F, "Rim_mdl",
       TFields{U32(0), U32(0), U32(3)} + TFields{U32(0)} + zeroMove + TFields{U32(0), U32(0)} +
           TFields{U32(0), U8(0), U32(16384), U32(0), U32(0), U32(0), U32(1), U32(0), U32(0),
                   U32(0)} +
           rimColour + TFields{U32(0), U8(2)} +
           TFields{U32(1), U8(2), U32(0), U32(4096), U32(8192), U32(0), U32(1), U32(0), U32(1),
                   U32(0), U8(2), U32(0), U8(2)}},
      {0xFFFFFF53, "Skull_shader", defaultShader + TFields{Str("Skull_mtrl")}},
      {0xFFFFFF54, "Skull_mtrl",
       TFields{U32(0x3F)} + Repeat(F32(0), 3) + TFields{F32(0.75), F32(0.5), F32(0.25)} +
           Repeat(F32(0), 7) + TFields{F32(1)}},
      {0xFFFFFF3B, "Skull_mdl",
       TFields{U32(0), U32(2), U32(4), U32(1), U32(0), U32(0), U32(0)} +
           TFields{F32(0), F32(0), F32(0), F32(10), F32(0), F32(0), F32(10), F32(10), F32(0),
                   F32(0), F32(10), F32(0)} +
           TFields{F32(0), F32(0), F32(1)} +
           TFields{U32(0), U32(0), U32(0), U32(1), U32(0), U32(2), U32(0)} +
           TFields{U32(0), U32(0), U32(0), U32(2), U32(0), U32(3), U32(0)}},
      {0xFFFFFF52, "SceneViewResource",
       TFields{U32(1), Str(""), U32(0), U32(1)} + Repeat(F32(0), 5) + TFields{F32(1000)}},
  };

  TU3DFile file;
  file.viewport = {800, 600};
  ASSERT_TRUE(file.CreateStream(canvas)) << file.Status().Message();
  const std::string& bytes = file.Bytes();
  const TU3DReadResult r = ReadU3D(bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TU3DCursor cursor = FieldsAfterName(bytes, BlockNamed(r, c.type, c.name));
    // The fields are read one after another, so a wrong kind or a missing field usually upsets the
    // ones behind it as well; the lowest field number reported is the place to look first.
    for (size_t i = 0; i < c.fields.size(); ++i) {
      const TField& f = c.fields[i];
      switch (f.kind) {
        case 'b': EXPECT_EQ(cursor.U8(), uint32_t(f.value)) << "field " << i; break;
        case 'i': EXPECT_EQ(cursor.U32(), uint32_t(f.value)) << "field " << i; break;
        // Both sides are singles, so the test can ask for exact equality even for values such as
        // 0.9 that have no exact binary form.
        case 'f': EXPECT_EQ(cursor.F32(), float(f.value)) << "field " << i; break;
        default: EXPECT_EQ(cursor.String(), f.text) << "field " << i;
      }
    }
    // The loop stops after the expected fields; this check finds data that the block holds beyond
    // them.
    EXPECT_EQ(cursor.At(), cursor.End()) << "fields left over";
  }
  // Declarations in list order, then the lights, the defaults, the continuations, the view.
  std::vector<std::string> order;
  // Depth 1 picks the nodes, declarations and modifiers held inside the chains. The chains
  // themselves are left out, and the resources and continuations are picked by type.
  for (const auto& bl : r.blocks)
    if (bl.depth == 1 || bl.type == kLightRes || bl.type == kShader || bl.type == kMaterial ||
        bl.type == kViewRes || (bl.type >= 0xFFFFFF3B && bl.type <= 0xFFFFFF3F))
      order.push_back(bl.name);
  // Skull_mdl comes twice at the start, as declaration and shading modifier, and again as
  // continuation after the last material. The continuations keep the order of their declarations.
  const std::vector<std::string> expected = {
      "DefaultView",   "Skull",           "Skull_mdl",    "Skull_mdl",
      "Marker",        "Marker_mdl",      "Rim",          "Rim_mdl",
      "Spot0",         "Spot1",           "Spot2",        "Spot3",
      "Spot0_res",     "Spot1_res",       "Spot2_res",    "Spot3_res",
      "DefaultShader", "DefaultMaterial", "Skull_shader", "Skull_mtrl",
      "Skull_mdl",     "Marker_mdl",      "Rim_mdl",      "SceneViewResource"};
  EXPECT_EQ(order, expected);
}
