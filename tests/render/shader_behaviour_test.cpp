// What the programs compute, checked on pixels of a full-viewport quad
// against hand-worked values.

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "render/gl_entry_points.h"
#include "render/shader_programs.h"
#include "render/shader_sources_mesh.h"

namespace {

// Per-vertex attribute values: name -> components per vertex, values of the six corners.
using TAttributes = std::map<std::string, std::pair<int, std::vector<float>>>;

class ShaderBehaviour : public GLTest {
protected:
  void SetUp() override
  {
    GLTest::SetUp();
    ShaderGammaCorrection = true;
    RequireShaderPrograms();
  }
  void TearDown() override
  {
    DeleteShaderPrograms();
    ShaderGammaCorrection = true;
    GLTest::TearDown();
  }
  void Rebuild(bool gamma)
  {
    DeleteShaderPrograms();
    ShaderGammaCorrection = gamma;
    ASSERT_EQ(BuildShaderPrograms(), "");
  }
  GLuint Use(int program)
  {
    const GLuint handle = ShaderProgramTable[program].handle;
    glUseProgram(handle);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const char* m : {"sdrModelViewMatrix", "sdrNormalMatrix", "sdrModelViewProjectionMatrix",
                          "lightSpaceMatrix"})
      glUniformMatrix4fv(glGetUniformLocation(handle, m), 1, GL_FALSE, identity);
    return handle;
  }
  // Draws the quad -1..1 (z = 0) with the given extra attributes and returns the pixels;
  // with points, the six vertices as points where extra places them.
  std::vector<uint8_t> DrawQuad(GLuint program, const TAttributes& extra,
                                GLenum mode = GL_TRIANGLES)
  {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    TAttributes attributes = extra;
    if (mode == GL_TRIANGLES)
      attributes["vertexPos"] = {3, {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0}};
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    std::vector<GLuint> buffers;
    for (const auto& [name, data] : attributes) {
      const GLint location = glGetAttribLocation(program, name.c_str());
      if (location < 0) continue;
      GLuint buffer = 0;
      glGenBuffers(1, &buffer);
      buffers.push_back(buffer);
      glBindBuffer(GL_ARRAY_BUFFER, buffer);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.second.size() * sizeof(float)),
                   data.second.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(GLuint(location));
      glVertexAttribPointer(GLuint(location), data.first, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glDrawArrays(mode, 0, 6);
    std::vector<uint8_t> pixels = ReadPixels();
    glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
    glDeleteVertexArrays(1, &vao);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return pixels;
  }
  static std::vector<float> Repeat(std::vector<float> one)
  {
    std::vector<float> all;
    for (int i = 0; i < 6; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
  }
  static const uint8_t* At(const std::vector<uint8_t>& px, int x, int y)
  {
    return &px[4 * (size_t(y) * kWidth + x)];
  }
};

// Grey 0.5 facing the eye, sky and ground 0.25, key light 0.9 along the view,
// fill light 0.15 edge-on, no highlights: lin(0.5) * (0.25 * 0.625 + 0.9).
TEST_F(ShaderBehaviour, LitProgramHemisphereAndTwoLights)
{
  for (bool gamma : {true, false}) {
    Rebuild(gamma);
    const GLuint p = Use(ProgLit);
    glUniform4f(glGetUniformLocation(p, "vertexColor"), 0.5f, 0.5f, 0.5f, 0.75f);
    glUniform1f(glGetUniformLocation(p, "skylightIntensity"), 0.25f);
    glUniform1f(glGetUniformLocation(p, "groundIntensity"), 0.25f);
    glUniform1f(glGetUniformLocation(p, "shininessFactor"), 0.0f);
    const float intensity[2] = {0.9f, 0.15f};
    glUniform1fv(glGetUniformLocation(p, "lightIntensity"), 2, intensity);
    const float positions[6] = {0, 0, 1, 1, 0, 0};
    glUniform3fv(glGetUniformLocation(p, "lightPosition"), 2, positions);
    const auto px = DrawQuad(p, {{"vertexNormal", {3, Repeat({0, 0, 1})}}});
    const uint8_t* c = At(px, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c[0], gamma ? 131 : 59, 1) << "gamma " << gamma;
    EXPECT_EQ(c[0], c[2]);
    EXPECT_NEAR(c[3], 191, 1);
  }
}

TEST_F(ShaderBehaviour, PickingProgramWritesTheIdentifierUnchanged)
{
  for (bool gamma : {true, false}) {
    Rebuild(gamma);
    const GLuint p = Use(ProgPick);
    glUniform4f(glGetUniformLocation(p, "vertexColor"), 1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1.0f);
    const auto px = DrawQuad(p, {});
    const uint8_t* c = At(px, 17, 9);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 3);
    EXPECT_EQ(c[3], 255);
  }
}

// The shadow map's depth (0.5 at z = 0, red 128) with the clip test and without it: a box
// keeping x <= 0 cuts the right half only where the test is compiled in.
TEST_F(ShaderBehaviour, ShadowDepthWithAndWithoutTheClipTest)
{
  const GLuint clipped = ShadowDepthProgramFor(true);
  const GLuint unclipped = ShadowDepthProgramFor(false);
  EXPECT_EQ(clipped, ShaderProgramTable[ProgShadowDepth].handle);
  ASSERT_NE(unclipped, 0u);
  EXPECT_NE(unclipped, clipped);
  EXPECT_EQ(ShadowDepthProgramFor(false), unclipped) << "built once";
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float box[6] = {-1, -1, -1, 0, 1, 1};
  for (const GLuint program : {clipped, unclipped}) {
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "sdrModelViewProjectionMatrix"), 1, GL_FALSE,
                       identity);
    glUniform3fv(glGetUniformLocation(program, "clipExtP"), 2, box);
    const auto px = DrawQuad(program, {});
    EXPECT_NEAR(At(px, kWidth / 4, kHeight / 2)[0], 128, 1) << program;
    EXPECT_NEAR(At(px, 3 * kWidth / 4, kHeight / 2)[0], program == clipped ? 0 : 128, 1) << program;
  }
}

TEST_F(ShaderBehaviour, HatchDrawsOnePixelLineInEightOrNothing)
{
  const GLuint p = Use(ProgHatch);
  glUniform4f(glGetUniformLocation(p, "vertexColor"), 1, 1, 1, 1);
  glUniform1i(glGetUniformLocation(p, "hatchStyle"), 0);
  auto px = DrawQuad(p, {});
  int rows = 0;
  for (int y = 0; y < kHeight; ++y) rows += At(px, 5, y)[0] == 255;
  EXPECT_EQ(rows, kHeight / 8);
  EXPECT_EQ(At(px, 5, 7)[0], 255);
  EXPECT_EQ(At(px, 5, 6)[0], 0);
  glUniform1i(glGetUniformLocation(p, "hatchStyle"), 6);
  px = DrawQuad(p, {});
  for (size_t i = 0; i < px.size(); i += 4) ASSERT_EQ(px[i], 0);
}

// Flat colour (0.5, 0.25, 1, 0.6): unchanged through lin and enc with gamma correction;
// without it the linear value is written: 0.5^2.2 = 0.2176 (55.5), 0.25^2.2 = 0.0474 (12.1).
TEST_F(ShaderBehaviour, FlatProgramWritesLinearColourOnlyWithoutGammaCorrection)
{
  for (bool gamma : {true, false}) {
    SCOPED_TRACE(gamma);
    Rebuild(gamma);
    const GLuint p = Use(ProgFlat);
    glUniform4f(glGetUniformLocation(p, "vertexColor"), 0.5f, 0.25f, 1.0f, 0.6f);
    const uint8_t* c = At(DrawQuad(p, {}), 40, 30);
    EXPECT_NEAR(c[0], gamma ? 128 : 56, 1);
    EXPECT_NEAR(c[1], gamma ? 64 : 12, 1);
    EXPECT_EQ(c[2], 255);
    EXPECT_EQ(c[3], 153);
  }
}

// A one-texel distance field d with threshold 0 and border width 0.5: the text colour at
// and above 0, the border colour from -0.5 up to 0, nothing below; alpha always 1.
TEST_F(ShaderBehaviour, TextProgramCutsTheFieldAtThresholdAndBorder)
{
  const GLuint p = Use(ProgText);
  glUniform1f(glGetUniformLocation(p, "threshold"), 0.0f);
  glUniform1f(glGetUniformLocation(p, "borderWidth"), 0.5f);
  glUniform4f(glGetUniformLocation(p, "vertexColor"), 1, 0, 0, 0.25f);
  glUniform4f(glGetUniformLocation(p, "borderColor"), 0, 1, 0, 0.25f);
  glUniform1i(glGetUniformLocation(p, "myTexture"), 0);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  struct TCase {
    float d;
    std::array<uint8_t, 4> pixel;
  };
  for (const TCase c : {TCase{0.3f, {255, 0, 0, 255}}, TCase{0.0f, {255, 0, 0, 255}},
                        TCase{-0.3f, {0, 255, 0, 255}}, TCase{-0.7f, {0, 0, 0, 0}}}) {
    SCOPED_TRACE(c.d);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, 1, 1, 0, GL_RED, GL_FLOAT, &c.d);
    const uint8_t* px = At(DrawQuad(p, {}), 40, 30);
    EXPECT_EQ((std::array<uint8_t, 4>{px[0], px[1], px[2], px[3]}), c.pixel);
  }
  glDeleteTextures(1, &texture);
}

// Texel (0.6, 0.3, 0.9) under a full mask with selAlpha 0.5: f = 0.5 and the colour
// (0.6, 0.3 + 0.5, 0.9) / 1.5 = (0.4, 0.533, 0.6); alpha texel 1 x vertexColor 0.5.
TEST_F(ShaderBehaviour, SelectionMaskTintsTheImageGreen)
{
  const GLuint p = Use(ProgTextureSelection);
  glUniform4f(glGetUniformLocation(p, "vertexColor"), 1, 1, 1, 0.5f);
  glUniform1i(glGetUniformLocation(p, "myTexture"), 0);
  glUniform1i(glGetUniformLocation(p, "mySelTexture"), 1);
  glUniform1f(glGetUniformLocation(p, "selAlpha"), 0.5f);
  glUniform1i(glGetUniformLocation(p, "squares"), 0);
  glUniform1i(glGetUniformLocation(p, "xpixels"), 0);
  GLuint textures[2] = {0, 0};
  glGenTextures(2, textures);
  const float image[4] = {0.6f, 0.3f, 0.9f, 1.0f}, mask[4] = {1, 0, 0, 1};
  for (int unit = 0; unit < 2; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, textures[unit]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, unit ? mask : image);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  glActiveTexture(GL_TEXTURE0);
  const uint8_t* c = At(DrawQuad(p, {{"texCoord", {3, Repeat({0.5f, 0.5f, 0})}}}), 40, 30);
  EXPECT_NEAR(c[0], 102, 1);
  EXPECT_NEAR(c[1], 136, 1);
  EXPECT_NEAR(c[2], 153, 1);
  EXPECT_NEAR(c[3], 128, 1);
  glDeleteTextures(2, textures);
}

class MeshProgram : public ShaderBehaviour {
protected:
  // Selection table: texel 0 the base grey 0.5, groups 2 to 4 hidden.
  void SetUp() override
  {
    ShaderBehaviour::SetUp();
    std::vector<uint8_t> table(32 * 4, 255);
    for (int k = 0; k < 3; ++k) table[k] = 128;
    for (int g = 2; g <= 4; ++g) table[4 * g + 3] = 0;
    glGenTextures(1, &selColors);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, selColors);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    UseMesh();
  }
  // The mesh program, unlit with sky and ground 0.5 and no shadow.
  void UseMesh()
  {
    program = Use(ProgMesh);
    glUniform1i(glGetUniformLocation(program, "selColors"), 1);
    glUniform1i(glGetUniformLocation(program, "shading"), 2);
    glUniform1i(glGetUniformLocation(program, "shadowMethod"), 0);
    glUniform1i(glGetUniformLocation(program, "shadowSize"), 1024);
    glUniform1f(glGetUniformLocation(program, "skylightIntensity"), 0.5f);
    glUniform1f(glGetUniformLocation(program, "groundIntensity"), 0.5f);
    const float positions[6] = {0, 0, 1, 0, 1, 0};
    glUniform3fv(glGetUniformLocation(program, "lightPosition"), 2, positions);
    SetClipBox(-1, 1);
  }
  void TearDown() override
  {
    if (selColors) glDeleteTextures(1, &selColors);
    ShaderBehaviour::TearDown();
  }
  void SetClipBox(float low, float highX)
  {
    const float box[6] = {low, low, low, highX, 1, 1};
    glUniform3fv(glGetUniformLocation(program, "clipExtP"), 2, box);
  }
  std::vector<uint8_t> Draw(float group, float faceZ = 1, float occlusion = 1)
  {
    return DrawQuad(program, {{"vertexNormal", {3, Repeat({0, 0, 1})}},
                              {"triFaceNormal", {3, Repeat({0, 0, faceZ})}},
                              {"vertexAuxData", {3, Repeat({group / 255.0f, occlusion, 0.5f})}}});
  }
  uint8_t CentreRed(const std::vector<uint8_t>& px) const
  {
    return At(px, kWidth / 2, kHeight / 2)[0];
  }
  void Uniform1i(const char* name, int value)
  {
    glUniform1i(glGetUniformLocation(program, name), value);
  }
  GLuint selColors = 0, program = 0;
};

// Unlit shading without shadow: ambient + c = lin(0.5) * (0.5 * 0.75 + 1).
TEST_F(MeshProgram, UnlitShadingIsAmbientPlusColour)
{
  const auto px = Draw(0);
  EXPECT_NEAR(At(px, kWidth / 2, kHeight / 2)[0], 147, 1);
  EXPECT_EQ(At(px, kWidth / 2, kHeight / 2)[3], 255);
}

// The unlit grey c = lin(128 / 255) draws as 1.375 c (148). White group 1 at selection
// weight 0.5: 1.375 (0.5 c + 0.5) -> 235; occlusion 0.5: 1.375 c / 2 -> 108; drawn
// transparent with factor 2: (1.375 c)^(1/2) -> 194.
TEST_F(MeshProgram, SelectionOcclusionAndTransparencyCurve)
{
  glUniform1f(glGetUniformLocation(program, "selectionAlpha"), 0.5f);
  EXPECT_NEAR(CentreRed(Draw(1)), 235, 1);
  EXPECT_NEAR(CentreRed(Draw(0)), 148, 1);  // the selection weight leaves group 0 alone
  Uniform1i("applyAO", 1);
  EXPECT_NEAR(CentreRed(Draw(0, 1, 0.5f)), 108, 1);
  Uniform1i("applyAO", 0);
  EXPECT_NEAR(CentreRed(Draw(0, 1, 0.5f)), 148, 1);
  Uniform1i("isTransparent", 1);
  glUniform1f(glGetUniformLocation(program, "transparencyFactor"), 2);
  EXPECT_NEAR(CentreRed(Draw(0)), 194, 1);
}

// Corner codes 0, 0.5 and 1 on each triangle: along the quad's bottom edge (the first
// triangle's third corner is 1/128 per row away) row 0 lies a third of the way into the
// 1.5-pixel band, so c is scaled by 0.5 + 0.5 smoothstep(1/3) = 0.6296: 1.375 c 0.6296 ->
// 120; from row 1 on the grey is whole (148); the triangle's inside keeps it too.
TEST_F(MeshProgram, WireframeDarkensTheEdgeBand)
{
  Uniform1i("applyBC", 1);
  const std::vector<float> corners = {0, 1, 0, 0, 1, 0.5f, 0, 1, 1};
  std::vector<float> aux = corners;
  aux.insert(aux.end(), corners.begin(), corners.end());
  const auto px = DrawQuad(program, {{"vertexNormal", {3, Repeat({0, 0, 1})}},
                                     {"triFaceNormal", {3, Repeat({0, 0, 1})}},
                                     {"vertexAuxData", {3, aux}}});
  EXPECT_NEAR(At(px, 200, 0)[0], 120, 1);
  EXPECT_NEAR(At(px, 200, 2)[0], 148, 1);
  EXPECT_NEAR(At(px, 170, 40)[0], 148, 1);
  Uniform1i("applyBC", 0);
  EXPECT_NEAR(At(DrawQuad(program, {{"vertexNormal", {3, Repeat({0, 0, 1})}},
                                    {"triFaceNormal", {3, Repeat({0, 0, 1})}},
                                    {"vertexAuxData", {3, aux}}}),
                 200, 0)[0],
              148, 1);
}

// A 2 x 2 texture: red, green of alpha 0, blue of alpha 128 and white. The texel's alpha
// weighs it against the grey c = lin(128 / 255): blue at 128 / 255 gives red and green
// 1.375 c (1 - t) -> 108 and blue 1.375 (c (1 - t) + t) -> 236. With the sphere lookup
// the eye-space normal (-0.6, -0.48, 0.64) picks (0.2, 0.26), the red texel, whatever
// the texture coordinate says.
TEST_F(MeshProgram, TextureWeightAlphaDiscardAndSphereLookup)
{
  const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 128, 255, 255, 255, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glActiveTexture(GL_TEXTURE0);
  Uniform1i("myTexture", 3);
  const auto draw = [&](float s, float t, std::vector<float> normal = {0, 0, 1}) {
    const auto px = DrawQuad(program, {{"vertexNormal", {3, Repeat(normal)}},
                                       {"triFaceNormal", {3, Repeat({0, 0, 1})}},
                                       {"texCoord", {2, Repeat({s, t})}},
                                       {"vertexAuxData", {3, Repeat({0, 1, 0.5f})}}});
    const uint8_t* p = At(px, kWidth / 2, kHeight / 2);
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  const struct {
    int applyTex, applyAlphaTex, applySRefl;
    float s, t;
    std::vector<int> rgba;
  } cases[] = {
      {0, 0, 0, 0.25f, 0.25f, {148, 148, 148, 255}}, {1, 0, 0, 0.25f, 0.25f, {255, 0, 0, 255}},
      {1, 0, 0, 0.75f, 0.25f, {148, 148, 148, 255}}, {1, 1, 0, 0.75f, 0.25f, {0, 0, 0, 0}},
      {1, 0, 0, 0.25f, 0.75f, {108, 108, 236, 255}}, {1, 0, 0, 0.75f, 0.75f, {255, 255, 255, 255}},
      {1, 0, 1, 0.75f, 0.75f, {255, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    Uniform1i("applyTex", c.applyTex);
    Uniform1i("applyAlphaTex", c.applyAlphaTex);
    Uniform1i("applySRefl", c.applySRefl);
    const std::vector<int> got =
        c.applySRefl ? draw(c.s, c.t, {-0.6f, -0.48f, 0.64f}) : draw(c.s, c.t);
    for (size_t k = 0; k < 4; ++k)
      EXPECT_NEAR(got[k], c.rgba[k], 1) << c.applyTex << c.applyAlphaTex << c.applySRefl << " "
                                        << c.s << "," << c.t << " channel " << k;
  }
  glDeleteTextures(1, &texture);
}

// A 16-pixel point at the centre (pixels 120 to 135 across): as a round sprite its
// corners are cut away while its middle and the middle of its sides stay; drawn as a
// plain point the corners stay.
TEST_F(MeshProgram, VertexModeDrawsRoundPointSprites)
{
  glPointSize(16);
  const TAttributes point = {{"vertexPos", {3, Repeat({0, 0, 0})}},
                             {"vertexNormal", {3, Repeat({0, 0, 1})}},
                             {"triFaceNormal", {3, Repeat({0, 0, 1})}},
                             {"vertexAuxData", {3, Repeat({0, 1, 0.5f})}}};
  Uniform1i("vertexMode", 1);
  auto px = DrawQuad(program, point, GL_POINTS);
  EXPECT_EQ(At(px, 127, 63)[3], 255);
  EXPECT_EQ(At(px, 120, 63)[3], 255);
  EXPECT_EQ(At(px, 127, 56)[3], 255);
  EXPECT_EQ(At(px, 120, 56)[3], 0);
  EXPECT_EQ(At(px, 135, 71)[3], 0);
  Uniform1i("vertexMode", 0);
  px = DrawQuad(program, point, GL_POINTS);
  EXPECT_EQ(At(px, 120, 56)[3], 255);
  EXPECT_EQ(At(px, 135, 71)[3], 255);
  EXPECT_EQ(At(px, 136, 72)[3], 0);
  glPointSize(1);
}

// Without gamma correction the table's grey 128 / 255 is used as sampled and the result
// is not encoded: 1.375 * 128 / 255 -> 176; per-vertex colours are linearised all the
// same: 1.375 lin(128 / 255) -> 77 (with gamma correction 148, as the table's grey).
TEST_F(MeshProgram, GammaCorrectionOffLinearisesOnlyVertexColours)
{
  const float grey = 128.0f / 255.0f;
  const TAttributes vertexColours = {{"vertexNormal", {3, Repeat({0, 0, 1})}},
                                     {"triFaceNormal", {3, Repeat({0, 0, 1})}},
                                     {"vertexColsCoords", {3, Repeat({grey, grey, grey})}},
                                     {"vertexAuxData", {3, Repeat({0, 1, 0.5f})}}};
  Uniform1i("applyVertexCols", 1);
  EXPECT_NEAR(CentreRed(DrawQuad(program, vertexColours)), 148, 1);
  Rebuild(false);
  UseMesh();
  EXPECT_NEAR(CentreRed(Draw(0)), 176, 1);
  Uniform1i("applyVertexCols", 1);
  EXPECT_NEAR(CentreRed(DrawQuad(program, vertexColours)), 77, 1);
}

TEST_F(MeshProgram, ClipBoxAndHiddenGroupsDiscard)
{
  SetClipBox(-1, 0);
  auto px = Draw(0);
  EXPECT_NE(At(px, kWidth / 4, kHeight / 2)[3], 0);
  EXPECT_EQ(At(px, 3 * kWidth / 4, kHeight / 2)[3], 0);
  SetClipBox(-1, 1);
  px = Draw(3);
  for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 0);

  // The quad lies in z = 0: a box whose faces are z = 0 keeps it, one just short drops it.
  const float flat[6] = {-1, -1, 0, 1, 1, 0};
  glUniform3fv(glGetUniformLocation(program, "clipExtP"), 2, flat);
  px = Draw(0);
  for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 255);
  const float justShort[6] = {-1, -1, -1, 1, 1, -1e-6f};
  glUniform3fv(glGetUniformLocation(program, "clipExtP"), 2, justShort);
  px = Draw(0);
  for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 0);
}

// Smooth shading, key light 0.9 along the view with shininess 10, a fill light 0.15
// behind the surface (lighting only the other side): ambient 0.375 c + diffuse 0.9 c +
// highlight 0.0371 * 10 * 0.9 * 0.1 with c = lin(128 / 255), encoded: 150. Lighting
// the surface from behind as well would give 156, no highlight 143.
TEST_F(MeshProgram, SmoothShadingLightsTheFacingSideWithAHighlight)
{
  Uniform1i("shading", 0);
  glUniform1f(glGetUniformLocation(program, "shininessFactor"), 10);
  const float intensity[2] = {0.9f, 0.15f};
  glUniform1fv(glGetUniformLocation(program, "lightIntensity"), 2, intensity);
  const float positions[6] = {0, 0, 1, 0.6f, 0, -0.8f};
  glUniform3fv(glGetUniformLocation(program, "lightPosition"), 2, positions);
  const auto px = Draw(0);
  EXPECT_NEAR(CentreRed(px), 150, 1);
  EXPECT_EQ(At(px, kWidth / 2, kHeight / 2)[2], CentreRed(px));
}

// Back faces take the back style unless the mesh is drawn transparent.
TEST_F(MeshProgram, BackStyleAppliesOnlyToOpaqueMeshes)
{
  Uniform1i("backStyle", 2);
  glUniform3f(glGetUniformLocation(program, "backColor"), 1, 0, 0);
  glUniform1f(glGetUniformLocation(program, "transparencyFactor"), 1);
  auto px = Draw(0, -1);
  EXPECT_EQ(At(px, kWidth / 2, kHeight / 2)[0], 255);
  EXPECT_EQ(At(px, kWidth / 2, kHeight / 2)[1], 0);
  Uniform1i("isTransparent", 1);
  px = Draw(0, -1);
  EXPECT_NEAR(CentreRed(px), 147, 1);
  EXPECT_EQ(At(px, kWidth / 2, kHeight / 2)[1], At(px, kWidth / 2, kHeight / 2)[0]);
}

// A shadow map of depth 0 shadows every fragment at light depth 0.5: only the
// ambient term lin(0.5) * 0.375 is left, unless the fragment lies beyond the
// light's far plane.
TEST_F(MeshProgram, ShadowMethodsAndTheFarPlane)
{
  GLuint shadowMap = 0;
  glGenTextures(1, &shadowMap);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  const float depth[4] = {0, 0, 0, 0};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, 2, 2, 0, GL_RED, GL_FLOAT, depth);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glActiveTexture(GL_TEXTURE0);
  Uniform1i("shadowMap", 2);
  Uniform1i("shadowSize", 2);
  Uniform1i("shadowFilterSize", 0);
  for (int method : {1, 2, 3}) {
    Uniform1i("shadowMethod", method);
    EXPECT_NEAR(CentreRed(Draw(0)), 82, 1) << method;
  }
  Uniform1i("shadowMethod", 4);
  EXPECT_NEAR(CentreRed(Draw(0)), 147, 1);
  Uniform1i("shadowMethod", 1);
  const float beyond[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1};
  glUniformMatrix4fv(glGetUniformLocation(program, "lightSpaceMatrix"), 1, GL_FALSE, beyond);
  EXPECT_NEAR(CentreRed(Draw(0)), 147, 1);
  glDeleteTextures(1, &shadowMap);
}

// The mesh program with its switches fixed as constants against the one reading them
// as uniforms: a quad of varying texture coordinates, occlusion and corner marks over
// a shadow map of four depths, a textured and a selection table, back-facing on the
// left half.
class FixedMeshProgram : public ShaderBehaviour {
protected:
  void SetUp() override
  {
    ShaderBehaviour::SetUp();
    const std::vector<uint8_t> table{128, 128, 128, 255, 40, 200, 90, 255};
    const std::vector<uint8_t> picture{255, 0, 0,   255, 0,   255, 0, 0,
                                       0,   0, 255, 128, 250, 250, 0, 255};
    const float depths[4] = {0.0f, 1.0f, 0.3f, 0.9f};
    textures = {
        MakeTexture(GL_TEXTURE1, GL_TEXTURE_1D, GL_RGBA8, 2, 1, GL_UNSIGNED_BYTE, table.data()),
        MakeTexture(GL_TEXTURE2, GL_TEXTURE_2D, GL_R32F, 2, 2, GL_FLOAT, depths),
        MakeTexture(GL_TEXTURE3, GL_TEXTURE_2D, GL_RGBA8, 2, 2, GL_UNSIGNED_BYTE, picture.data())};
    glActiveTexture(GL_TEXTURE0);
  }
  void TearDown() override
  {
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    ShaderBehaviour::TearDown();
  }
  static GLuint MakeTexture(GLenum unit, GLenum target, GLint format, int w, int h, GLenum type,
                            const void* data)
  {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(unit);
    glBindTexture(target, texture);
    const GLenum layout = format == GL_R32F ? GL_RED : GL_RGBA;
    if (target == GL_TEXTURE_1D)
      glTexImage1D(target, 0, format, w, 0, layout, type, data);
    else
      glTexImage2D(target, 0, format, w, h, 0, layout, type, data);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
  }
  // Every uniform of the mesh program, the switches included (ignored where fixed).
  std::vector<uint8_t> Draw(GLuint program, const TMeshShaderSwitches& s)
  {
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const char* m : {"sdrModelViewMatrix", "sdrNormalMatrix", "sdrModelViewProjectionMatrix",
                          "lightSpaceMatrix"})
      glUniformMatrix4fv(glGetUniformLocation(program, m), 1, GL_FALSE, identity);
    const auto set = [&](const char* name, int value) {
      glUniform1i(glGetUniformLocation(program, name), value);
    };
    set("selColors", 1);
    set("shadowMap", 2);
    set("myTexture", 3);
    set("shading", 0);
    set("shadowSize", 2);
    set("shadowFilterSize", 1);
    set("backStyle", 1);
    set("shadowMethod", s.shadowMethod);
    set("isTransparent", s.isTransparent);
    set("applyTex", s.applyTex);
    set("applyAlphaTex", s.applyAlphaTex);
    set("applyAO", s.applyAO);
    set("applyVertexCols", s.applyVertexCols);
    set("applyBC", s.applyBC);
    set("vertexMode", s.vertexMode);
    glUniform1f(glGetUniformLocation(program, "skylightIntensity"), 0.5f);
    glUniform1f(glGetUniformLocation(program, "groundIntensity"), 0.5f);
    glUniform1f(glGetUniformLocation(program, "shininessFactor"), 31.0f);
    glUniform1f(glGetUniformLocation(program, "selectionAlpha"), 0.4f);
    glUniform1f(glGetUniformLocation(program, "transparencyFactor"), 1.5f);
    const float intensity[2] = {0.9f, 0.3f};
    glUniform1fv(glGetUniformLocation(program, "lightIntensity"), 2, intensity);
    const float lights[6] = {0.3f, 0.4f, 1.0f, -0.5f, 0.2f, 0.8f};
    glUniform3fv(glGetUniformLocation(program, "lightPosition"), 2, lights);
    const float box[6] = {-2, -2, -2, 2, 2, 2};
    glUniform3fv(glGetUniformLocation(program, "clipExtP"), 2, box);
    // Corners (-1,-1) (1,-1) (1,1) (-1,-1) (1,1) (-1,1); groups 0 and 1.
    return DrawQuad(
        program,
        {{"vertexNormal",
          {3, {0, 0, 1, 0.6f, 0, 0.8f, 0, 0.6f, 0.8f, 0, 0, 1, 0, 0.6f, 0.8f, -0.6f, 0, 0.8f}}},
         {"triFaceNormal",
          {3, {-0.2f, 0, -1, 0.2f, 0, 1, 0.2f, 0, 1, -0.2f, 0, -1, 0.2f, 0, 1, -0.2f, 0, -1}}},
         {"vertexAuxData",
          {3,
           {0, 0.2f, 0, 0, 1, 0.5f, 0, 0.6f, 1, 1 / 255.0f, 0.3f, 0, 1 / 255.0f, 0.9f, 0.5f,
            1 / 255.0f, 1, 1}}},
         {"vertexColsCoords", {3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1}}},
         {"texCoord", {2, {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1}}}});
  }
  std::vector<GLuint> textures;
};

// Fixing the switches leaves every pixel as the uniforms draw it, for each branch.
TEST_F(FixedMeshProgram, DrawsWhatTheUniformsDraw)
{
  const auto with = [](auto change) {
    TMeshShaderSwitches s;
    change(s);
    return s;
  };
  const std::pair<const char*, TMeshShaderSwitches> cases[] = {
      {"plain", {}},
      {"basic shadow", with([](auto& s) { s.shadowMethod = 1; })},
      {"bilinear shadow", with([](auto& s) { s.shadowMethod = 2; })},
      {"filtered shadow", with([](auto& s) { s.shadowMethod = 3; })},
      {"unknown shadow method", with([](auto& s) { s.shadowMethod = 5; })},
      {"transparent", with([](auto& s) { s.isTransparent = true; })},
      {"texture", with([](auto& s) { s.applyTex = true; })},
      {"alpha texture", with([](auto& s) { s.applyTex = s.applyAlphaTex = true; })},
      {"occlusion and vertex colours", with([](auto& s) { s.applyAO = s.applyVertexCols = true; })},
      {"triangle edges, shadowed", with([](auto& s) { s.applyBC = true, s.shadowMethod = 1; })},
      {"nothing clipped or hidden",
       with([](auto& s) { s.clipBox = s.hiddenGroups = false, s.shadowMethod = 1; })},
  };
  const GLuint generic = ShaderProgramTable[ProgMesh].handle;
  for (const auto& [name, switches] : cases) {
    const GLuint fixed = MeshProgramFor(switches);
    ASSERT_NE(fixed, 0u) << name;
    EXPECT_NE(fixed, generic) << name;
    const std::vector<uint8_t> expected = Draw(generic, switches);
    std::set<uint32_t> shades;
    for (size_t i = 0; i < expected.size(); i += 4)
      shades.insert(uint32_t(expected[i]) | uint32_t(expected[i + 1]) << 8 |
                    uint32_t(expected[i + 2]) << 16);
    EXPECT_GT(shades.size(), 10u) << name << ": the quad is drawn and varies";
    EXPECT_EQ(Draw(fixed, switches), expected) << name;
  }
  TMeshShaderSwitches again;
  EXPECT_EQ(MeshProgramFor(again), MeshProgramFor(cases[0].second)) << "built once";
  again.shadowMethod = 4;
  EXPECT_EQ(MeshProgramFor(again), MeshProgramFor(cases[0].second)) << "drawn alike, one program";
}

}  // namespace
