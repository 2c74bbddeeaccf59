/*
 * Keeps a plot scene in vertex buffers and draws it with the current matrices. SetScene and
 * SetTicks just store data and raise a dirty flag; Draw does the copying when it next runs, so the
 * GL work happens with a context current. Draw then takes lines, ticks, markers and polygons in
 * that order, or the markers alone when picking. Flat markers go through one point-sprite program,
 * with a triangle path where sprites cannot serve, while solid ones come from a prepared batch,
 * instanced spheres or single calls. The buffers, counts and reach written by the upload methods
 * must match the scene that the draw methods walk.
 */
#include "stats/widgets/plot/plot_gl_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/point_markers.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shader_programs.h"

namespace {

// Position and colour lie side by side in one buffer; UploadColored passes the offsets and the
// size of this struct to GL, so a changed field needs no other edit there.
struct TColoredVertex {
  vector3 pos;
  v4Byte color;
};

// One marker as one point: kind = figure type + 16 when filled.
struct TMarkerVertex {
  vector3 pos;
  float size;
  float outlineWidth;
  float reach;  // plot units from the centre to the farthest point of the figure
  float kind;
  v4Byte fill;
  v4Byte outline;
  v4Byte pick;  // alpha 0: not pickable
};

// This text stops inside the function Output, after the colour was raised to 2.2. MarkerProgram
// appends the closing lines, so the three pieces compile only when joined in that order. The input
// names must match the strings that UploadMarkers passes to PointAttribute, as a name that is not
// found is skipped silently.
const char* const kMarkerVertex = R"(#version 330
in vec3 markerPos;
in float markerSize;
in float markerOutline;
in float markerReach;
in float markerKind;
in vec4 markerFill;
in vec4 markerLine;
in vec4 markerPick;
uniform mat4 sdrModelViewProjectionMatrix;
uniform vec4 viewport;
uniform float pixelsPerUnit;
uniform int picking;
flat out vec4 vFill;
flat out vec4 vLine;
flat out vec4 vGeometry;  // centre in pixels, size, outline width
flat out int vKind;
vec4 Output(vec4 color) {
  vec4 linear = vec4(pow(color.rgb, vec3(2.2)), color.a);
)";

// The vertex stage: the text above, the colour function's gamma ending, then this.
const char* const kMarkerVertexMain = R"(
void main() {
  vec4 c = sdrModelViewProjectionMatrix * vec4(markerPos, 1.0);
  vGeometry = vec4(viewport.xy + (c.xy / c.w + 1.0) * viewport.zw * 0.5, markerSize, markerOutline);
  vFill = picking != 0 ? markerPick : Output(markerFill);
  vLine = picking != 0 ? markerPick : Output(markerLine);
  vKind = int(markerKind + 0.5);
  // Half a pixel beyond the figure on every side keeps pixel centres on its edge inside.
  gl_PointSize = 2.0 * markerReach * pixelsPerUnit + 1.0;
  // Markers that cannot be picked are left out of the picking pass.
  gl_Position = picking != 0 && markerPick.a == 0.0 ? vec4(2.0, 2.0, 2.0, 1.0) : c;
}
)";

// The figure's corners counter-clockwise, as AppendMarkerTriangles has them; the "norm" of
// a point is the smallest scale of the figure that holds it.
const char* const kMarkerFragment = R"(#version 330
flat in vec4 vFill;
flat in vec4 vLine;
flat in vec4 vGeometry;
flat in int vKind;
// The marker's values, unpacked from the few inputs that carry them (each input costs
// the rasterizer work per marker).
vec2 vCentre;
float vSize;
float vOutline;
int vType;
int vFilled;
uniform float pixel;
uniform mat2 toPlane;
uniform int picking;
layout(location=0) out vec4 outColor;
float EdgeNorm(vec2 p, vec2 a, vec2 b) {
  vec2 n = vec2(b.y - a.y, a.x - b.x);
  return dot(n, p) / dot(n, a);
}
float Norm(vec2 p) {
  if (vType == 1) return max(abs(p.x), abs(p.y));
  if (vType == 3) return (abs(p.x) + abs(p.y)) / 1.4142;
  if (vType == 4) {
    vec2 a = vec2(-0.866, -0.5), b = vec2(0.866, -0.5), c = vec2(0.0, 1.0);
    return max(EdgeNorm(p, a, b), max(EdgeNorm(p, b, c), EdgeNorm(p, c, a)));
  }
  if (vType == 5) {
    vec2 a = vec2(0.0, -1.0), b = vec2(0.866, 0.5), c = vec2(-0.866, 0.5);
    return max(EdgeNorm(p, a, b), max(EdgeNorm(p, b, c), EdgeNorm(p, c, a)));
  }
  // The 24-gon: its corners lie on the axes, so the first quadrant holds all its cases;
  // every edge has the same distance from the centre.
  vec2 q = abs(p);
  float n = 0.0;
  for (int i = 0; i < 6; ++i) {
    float a = (float(i) + 0.5) * 0.2617994;
    n = max(n, dot(q, vec2(cos(a), sin(a))));
  }
  return n / 0.9914449;
}
void main() {
  vCentre = vGeometry.xy;
  vSize = vGeometry.z;
  vOutline = vGeometry.w;
  vType = vKind % 16;
  vFilled = vKind / 16;
  vec2 p = toPlane * (gl_FragCoord.xy - vCentre);
  vec4 color;
  if (vSize < pixel) {
    float s = vSize + (vOutline >= pixel / 2.0 ? vOutline / 2.0 : 0.0);
    if (max(abs(p.x), abs(p.y)) > s) discard;
    color = vFilled != 0 ? vFill : vLine;
  } else if (vType == 0) {
    float w = max(vOutline, vSize * 0.2) / 2.0;
    vec2 q = abs(p);
    if (!((q.x <= vSize && q.y <= w) || (q.x <= w && q.y <= vSize))) discard;
    color = vFill;
  } else {
    float n = Norm(p);
    bool outlined = vOutline > 0.0 && vOutline >= pixel / 2.0 && vType != 6;
    if (outlined && n >= max(0.0, vSize - vOutline / 2.0) && n <= vSize + vOutline / 2.0)
      color = vLine;
    else if ((vFilled != 0 || vType == 6) && n <= vSize)
      color = vFill;
    else
      discard;
  }
  outColor = color;
}
)";

// The marker's reach from its centre in plot units, outline and corners included.
float Reach(const TPlotMarker& m)
{
  // The outline is centred on the figure's edge, so half of it lies outside. Type 3 is a diamond
  // whose tips lie at 1.4142 times its size: size 2 with outline 1 gives 2.5, and a reach of about
  // 3.54. A negative outline width counts as none.
  const float outer = m.size + std::max(0.0f, m.outlineWidth) / 2;
  return m.type == 3 ? outer * 1.4142f : outer;
}

uint32_t MarkerProgram()
{
  // The colours are flat: what the vertex-colour program writes for a colour is worked out
  // once per marker.
  const std::string ending = ShaderGammaCorrection
                                 ? "  return vec4(pow(linear.rgb, vec3(1.0 / 2.2)), linear.a);\n}\n"
                                 : "  return linear;\n}\n";
  // The ending either encodes the colour again with 1/2.2 or leaves it linear, depending on
  // ShaderGammaCorrection. Callers must be ready for 0, which they treat as having no program.
  return CustomProgramFor("plot markers", std::string(kMarkerVertex) + ending + kMarkerVertexMain,
                          kMarkerFragment);
}

// Describes one field of an interleaved vertex to the program. The vertex array and the
// GL_ARRAY_BUFFER must already be bound, because GL records the pointer in the first and takes the
// data source from the second; offset counts bytes from the start of that buffer.
void PointAttribute(uint32_t program, const char* name, GLint size, GLenum type, bool normalized,
                    size_t offset, GLsizei stride)
{
  const GLint at = glGetAttribLocation(program, name);
  // The location is -1 when the linked program has no active input of this name; enabling that
  // index would be a GL error.
  if (at < 0) return;
  glEnableVertexAttribArray(GLuint(at));
  glVertexAttribPointer(GLuint(at), size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

// Makes program current for the lifetime of the guard and restores the one found.
class TProgramUse {
public:
  explicit TProgramUse(uint32_t program)
  {
    // The program is read before it is replaced, so guards may be nested as long as they end in
    // reverse order.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous_);
    glUseProgram(program);
  }
  ~TProgramUse()
  {
    // The vertex array is reset to 0, not to the one bound before. DrawColored and DrawMarkers
    // leave theirs bound and rely on this.
    glBindVertexArray(0);
    glUseProgram(GLuint(previous_));
  }
  TProgramUse(const TProgramUse&) = delete;
  TProgramUse& operator=(const TProgramUse&) = delete;

private:
  GLint previous_ = 0;
};

// A dot is the same point whether drawn flat or not.
bool DrawnFlat(const TPlotMarker& m) { return m.flat || m.type == oglmDot; }

}  // namespace

// The cubes, diamonds and tetrahedra of the solid markers drawn at once as one lit
// triangle list with a colour per corner, and their outlines (the cube's twelve edges, the
// others' triangle edges) as one list of lines, as the markers draw them one by one.
class TPlotSolidBatch {
public:
  void Add(const TPlotMarker& m)
  {
    // Remembers where this marker's corners begin: the number of corners depends on the type, and
    // both the colours and the outline below need just the new ones.
    const size_t first = corners_.size();
    AppendSolidTriangles(m.type, m.pos, m.size, corners_, normals_);
    colors_.insert(colors_.end(), corners_.size() - first, m.fill);
    if (!(m.outlineWidth > 0)) return;
    if (m.type == oglmSquare) {
      const auto corner = [&](int i) {
        return vector3{m.pos[0] + ((i & 1) ? m.size : -m.size), m.pos[1] + ((i & 2) ? m.size : -m.size),
                       m.pos[2] + ((i & 4) ? m.size : -m.size)};
      };
      // Bits 0, 1 and 2 of a corner's number choose the high side in x, y and z. An edge joins two
      // corners that differ in one bit and is added from the corner where that bit is clear, so
      // each of the twelve comes once. Corner 5 (x and z high), for example, adds just the edge
      // 5-7.
      for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
          if (!(i & bit)) Edge(corner(i), corner(i | bit), m.outline);
      return;
    }
    // Each group of three corners is one triangle, and its sides run 0-1, 1-2 and 2-0. A side
    // shared by two triangles is added by both.
    for (size_t t = first; t + 2 < corners_.size(); t += 3)
      for (size_t k = 0; k < 3; ++k) Edge(corners_[t + k], corners_[t + (k + 1) % 3], m.outline);
  }

  // Draws the lit triangles first and the outlines after them. The inner block ends the primitive
  // frame and brings back the highlight setting before the lines are drawn with another helper.
  void Draw() const
  {
    if (corners_.empty()) return;
    {
      // Cubes, diamonds and tetrahedra show no highlights.
      const bool specular = SpecularLight;
      SpecularLight = false;
      // SpecularLight is a global that other drawing reads too, so a local object puts the old
      // value back however the block is left. It is declared before the frame and therefore
      // restores the value after the frame has ended.
      struct TSpecularBack {
        bool on;
        ~TSpecularBack() { SpecularLight = on; }
      } back{specular};
      // The shading mode chooses the program: 0 takes the lit vertex-colour one, other modes take
      // the one that is given colour and normal.
      TPrimitiveFrame frame(DrawPass.ShadingMode == 0 ? ProgLitVertexColor : ProgVertexColorNormal,
                            TPrimitiveFrame::RestoreProgram);
      frame.CullOffAtEnd();
      frame.SetShading();
      frame.Upload(corners_.data(), corners_.size() * sizeof(vector3));
      frame.Attribute("vertexPos", 3, GL_FLOAT, false, 0, 0, true);
      frame.Upload(normals_.data(), normals_.size() * sizeof(vector3));
      frame.Attribute("vertexNormal", 3, GL_FLOAT, false, 0, 0, false);
      frame.Upload(colors_.data(), colors_.size() * sizeof(v4Byte));
      frame.Attribute("vertexColor", 4, GL_UNSIGNED_BYTE, true, 0, 0, false);
      glDrawArrays(GL_TRIANGLES, 0, GLsizei(corners_.size()));
    }
    if (lines_.empty()) return;
    glLineWidth(1.0f);
    GLDrawColoredVertices(GL_LINES, lines_, lineColors_);
  }

private:
  void Edge(const vector3& a, const vector3& b, const v4Byte& c)
  {
    lines_.insert(lines_.end(), {a, b});
    lineColors_.insert(lineColors_.end(), {c, c});
  }
  TV3Array corners_, normals_, lines_;
  TV4ByteArray colors_, lineColors_;
};

TPixelScissor::TPixelScissor(int x, int y)
{
  using TScissor = void (*)(GLint, GLint, GLsizei, GLsizei);
  const auto scissor = reinterpret_cast<TScissor>(GLGetProcAddress("glScissor"));
  // Without the entry point the test stays off and drawing is simply not limited to the pixel.
  if (!scissor) return;
  glEnable(GL_SCISSOR_TEST);
  scissor(x, y, 1, 1);
}

// The test is switched off whatever its state was before, so two of these guards must not be
// nested: the end of the inner one would lift the limit of the outer one.
TPixelScissor::~TPixelScissor() { glDisable(GL_SCISSOR_TEST); }

// Makes no GL call, so it needs no current context. The scene is moved in, and several calls
// between two frames cost one upload, that of the last scene.
void TPlotGLScene::SetScene(TPlotScene scene)
{
  scene_ = std::move(scene);
  sceneDirty_ = true;
}

void TPlotGLScene::SetTicks(TPlotScene ticks)
{
  ticks_ = std::move(ticks);
  ticksDirty_ = true;
}

// The vertex arrays are tested as well as the flag: an unchanged scene must still be copied again
// when the context that held its buffers is gone.
bool TPlotGLScene::Uploaded() const
{
  // A destroyed context takes its names along: the handles then read as empty.
  return !sceneDirty_ && lines_.vao && polygons_.vao && markerVao_;
}

// Interleaves the two arrays into b, creating its GL names on first use and replacing the contents
// later. colors must hold at least as many entries as vertices, since the loop reads both with one
// index.
void TPlotGLScene::UploadColored(TColoredBuffer& b, const TV3Array& vertices,
                                 const TV4ByteArray& colors)
{
  std::vector<TColoredVertex> data(vertices.size());
  for (size_t i = 0; i < data.size(); ++i) data[i] = {vertices[i], colors[i]};
  if (!b.vao) b.vao = TGLVertexArray::Generate();
  if (!b.vbo) b.vbo = TGLBuffer::Generate();
  b.count = int32_t(data.size());
  const uint32_t program = ShaderProgramTable[ProgVertexColor].handle;
  if (!b.vao || !b.vbo || program == 0) return;
  // The vertex array is bound first so that it records the attribute pointers set below; drawing
  // later needs nothing but this binding.
  glBindVertexArray(b.vao.Name());
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo.Name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(TColoredVertex)), data.data(),
               GL_STATIC_DRAW);
  PointAttribute(program, "vertexPos", 3, GL_FLOAT, false, offsetof(TColoredVertex, pos),
                 sizeof(TColoredVertex));
  PointAttribute(program, "vertexColor", 4, GL_UNSIGNED_BYTE, true,
                 offsetof(TColoredVertex, color), sizeof(TColoredVertex));
  glBindVertexArray(0);
}

// Splits the markers in two: flat ones become entries of the sprite buffer, solid ones are noted
// in hasSolids_ and, apart from spheres, gathered in a new batch. Markers whose size is not
// positive enter neither.
void TPlotGLScene::UploadMarkers()
{
  std::vector<TMarkerVertex> data;
  data.reserve(scene_.markers.size());
  markerReach_ = 0;
  for (const TPlotMarker& m : scene_.markers) {
    if (m.size <= 0 || !DrawnFlat(m)) continue;
    const float reach = Reach(m);
    // Type and fill share one number to save a shader input: a filled marker of type 3 is stored
    // as 19, and the shader gets back 19 % 16 = 3 and 19 / 16 = 1. A marker without a positive
    // pickId gets alpha 0, which makes the vertex stage move it outside the clip volume when
    // picking.
    data.push_back({m.pos, m.size, m.outlineWidth, reach, float(m.type % 16 + (m.filled ? 16 : 0)),
                    m.fill, m.outline, m.pickId > 0 ? PickColor(m.pickId) : v4Byte{0, 0, 0, 0}});
    markerReach_ = std::max(markerReach_, reach);
  }
  markerCount_ = int32_t(data.size());
  hasSolids_ = std::any_of(scene_.markers.begin(), scene_.markers.end(),
                           [](const TPlotMarker& m) { return !DrawnFlat(m) && m.size > 0; });
  solids_ = std::make_shared<TPlotSolidBatch>();
  // Solid circles are left out because DrawSolidMarkers draws them as instanced spheres. The range
  // test relies on the order of the marker type constants, the same one that DrawSolidMarkers uses
  // to skip what is in the batch.
  for (const TPlotMarker& m : scene_.markers)
    if (!DrawnFlat(m) && m.size > 0 && m.type >= oglmSquare && m.type <= oglmInvTriangle &&
        m.type != oglmCircle)
      solids_->Add(m);
  if (!markerVao_) markerVao_ = TGLVertexArray::Generate();
  if (!markerVbo_) markerVbo_ = TGLBuffer::Generate();
  const uint32_t program = MarkerProgram();
  if (!markerVao_ || !markerVbo_ || program == 0) return;
  glBindVertexArray(markerVao_.Name());
  glBindBuffer(GL_ARRAY_BUFFER, markerVbo_.Name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(TMarkerVertex)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(TMarkerVertex);
  PointAttribute(program, "markerPos", 3, GL_FLOAT, false, offsetof(TMarkerVertex, pos), stride);
  PointAttribute(program, "markerSize", 1, GL_FLOAT, false, offsetof(TMarkerVertex, size), stride);
  PointAttribute(program, "markerOutline", 1, GL_FLOAT, false,
                 offsetof(TMarkerVertex, outlineWidth), stride);
  PointAttribute(program, "markerReach", 1, GL_FLOAT, false, offsetof(TMarkerVertex, reach), stride);
  PointAttribute(program, "markerKind", 1, GL_FLOAT, false, offsetof(TMarkerVertex, kind), stride);
  PointAttribute(program, "markerFill", 4, GL_UNSIGNED_BYTE, true, offsetof(TMarkerVertex, fill),
                 stride);
  PointAttribute(program, "markerLine", 4, GL_UNSIGNED_BYTE, true,
                 offsetof(TMarkerVertex, outline), stride);
  PointAttribute(program, "markerPick", 4, GL_UNSIGNED_BYTE, true, offsetof(TMarkerVertex, pick),
                 stride);
  glBindVertexArray(0);
}

// Joins all line batches into one buffer in scene order. Their widths are not stored there: Draw
// walks scene_.lines again and finds each batch by counting vertices, so both loops must keep the
// same order.
void TPlotGLScene::Upload()
{
  TV3Array vertices;
  TV4ByteArray colors;
  for (const TPlotLineBatch& b : scene_.lines) {
    vertices.insert(vertices.end(), b.vertices.begin(), b.vertices.end());
    colors.insert(colors.end(), b.colors.begin(), b.colors.end());
  }
  UploadColored(lines_, vertices, colors);
  vertices.clear();
  colors.clear();
  // Fans every polygon around its corner 0, so that one call can draw them together: five corners
  // become three triangles, or nine vertices, each with the polygon's colour.
  for (const TPlotPolygon& p : scene_.polygons)
    for (size_t i = 1; i + 1 < p.corners.size(); ++i) {
      vertices.insert(vertices.end(), {p.corners[0], p.corners[i], p.corners[i + 1]});
      colors.insert(colors.end(), 3, p.color);
    }
  UploadColored(polygons_, vertices, colors);
  UploadMarkers();
  sceneDirty_ = false;
}

// Leaves the vertex array bound; the caller's TProgramUse guard unbinds it. An empty range or a
// buffer not yet created draws nothing.
void TPlotGLScene::DrawColored(const TColoredBuffer& b, uint32_t mode, int32_t first,
                               int32_t count) const
{
  if (count <= 0 || !b.vao) return;
  glBindVertexArray(b.vao.Name());
  glDrawArrays(mode, first, count);
}

// The slower way for flat markers, used by DrawMarkers when sprites will not do. The triangles are
// built again at each call because they depend on side, up and pixel.
void TPlotGLScene::DrawMarkerTriangles(const vector3& side, const vector3& up, float pixel,
                                       bool picking) const
{
  TV3Array vertices;
  TV4ByteArray colors;
  for (const TPlotMarker& m : scene_.markers)
    if (DrawnFlat(m) && (!picking || m.pickId > 0))
      AppendMarkerTriangles(m, side, up, picking, pixel, vertices, colors);
  if (vertices.empty()) return;
  TPrimitiveFrame frame(picking ? ProgPick : ProgVertexColor, TPrimitiveFrame::RestoreProgram);
  frame.SetMVP();
  frame.Upload(vertices.data(), vertices.size() * sizeof(vector3));
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, 0, 0, true);
  if (!picking) {
    frame.Upload(colors.data(), colors.size() * sizeof(v4Byte));
    frame.Attribute("vertexColor", 4, GL_UNSIGNED_BYTE, true, 0, 0, true);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    return;
  }
  // The picking program takes one colour per call: one call per figure, whose triangles
  // follow one another.
  size_t first = 0;
  while (first < vertices.size()) {
    size_t last = first;
    // Finds the run of vertices with the same colour. With two markers of six vertices each and
    // different identifiers, the calls cover 0 to 5 and 6 to 11.
    while (last < vertices.size() && std::memcmp(&colors[last], &colors[first], sizeof(v4Byte)) == 0)
      ++last;
    const v4Byte& c = colors[first];
    frame.SetColor("vertexColor", {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f});
    glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(last - first));
    first = last;
  }
}

void TPlotGLScene::DrawSolidMarkers(const vector3& side, const vector3& up, bool picking,
                                    const std::array<int, 2>* pickPixel) const
{
  // Packs a colour with the alpha forced to opaque: {18, 52, 86} becomes 0xFF123456.
  const auto argb = [](const v4Byte& c) {
    return 0xFF000000u | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]);
  };
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const TMatrix4f mvp = CurrentMVP();
  // Projects a point to window pixels along one axis (0 is x, 1 is y). The matrix is stored by
  // columns, so a row is read in steps of four. After the division by w, -1 to 1 spans the
  // viewport: 0.5 in a viewport 800 wide starting at 0 gives 1.5 * 800 / 2 = 600.
  const auto pixelOf = [&](const vector3& p, int axis) {
    const float w = mvp[3] * p[0] + mvp[7] * p[1] + mvp[11] * p[2] + mvp[15];
    const float c = mvp[axis] * p[0] + mvp[4 + axis] * p[1] + mvp[8 + axis] * p[2] + mvp[12 + axis];
    return float(viewport[axis]) + (c / w + 1) * float(viewport[2 + axis]) / 2;
  };
  // The same mapping for a direction: without translation and without division by w, so it gives
  // true lengths where w is 1.
  const auto pixelsOf = [&](const vector3& v, int axis) {
    return (mvp[axis] * v[0] + mvp[4 + axis] * v[1] + mvp[8 + axis] * v[2]) *
           float(viewport[2 + axis]) / 2;
  };
  const float pixelsPerUnit = std::max(std::hypot(pixelsOf(side, 0), pixelsOf(side, 1)),
                                       std::hypot(pixelsOf(up, 0), pixelsOf(up, 1)));
  // Whether the solid (at most the cube, whose corners reach sqrt(3) of its size) can
  // cover the pixel read.
  const auto mayCover = [&](const TPlotMarker& m) {
    if (!pickPixel) return true;
    const float dx = pixelOf(m.pos, 0) - (float((*pickPixel)[0]) + 0.5f);
    const float dy = pixelOf(m.pos, 1) - (float((*pickPixel)[1]) + 0.5f);
    // A bounding circle in pixels with a margin of 2. For size 2 at 10 pixels per unit the radius
    // is 34.6 + 2, so a marker whose centre is 40 pixels away is skipped.
    const float reach = 1.7321f * m.size * pixelsPerUnit + 2;
    return dx * dx + dy * dy <= reach * reach;
  };
  TDrawPassScope pass;
  pass->PickingPass = picking;
  // Groups spheres by colour and size, since one instanced call takes one of each and a list of
  // positions.
  std::map<std::pair<uint32_t, float>, TV3Array> spheres;
  for (const TPlotMarker& m : scene_.markers) {
    if (DrawnFlat(m) || m.size <= 0 || (picking && (m.pickId <= 0 || !mayCover(m)))) continue;
    const v4Byte fill = picking ? PickColor(m.pickId) : m.fill;
    if (!picking && m.type == oglmCircle) {
      spheres[{argb(fill), m.size}].push_back(m.pos);
      continue;
    }
    // Cubes, diamonds and tetrahedra are drawn from the batch kept with the scene.
    if (!picking && m.type >= oglmSquare && m.type <= oglmInvTriangle) continue;
    TGraphicInfo pen;
    // When picking, the outline takes the identifier's colour too; otherwise a hit on the outline
    // would read back as a colour that names no marker or a different one.
    pen.penColor = argb(picking ? fill : m.outline);
    pen.penWidth = m.outlineWidth;
    pen.penDashFactor = 1.0f;
    pen.penDashPattern = 3;
    pen.brushColor = argb(fill);
    pen.isFilled = m.filled;
    pen.isFlat = false;
    SetCurrentColor4ub(fill[0], fill[1], fill[2], 255);
    GLDrawMarker(m.pos[0], m.pos[1], m.pos[2], m.size, TOGLMarkerType(m.type), &pen);
  }
  // A solid circle is a sphere without outline: those of one size and colour in one call.
  for (const auto& [key, positions] : spheres) {
    const uint32_t c = key.first;
    SetCurrentColor4ub(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255);
    GLDrawInstancedSpheres(key.second, positions);
  }
  // The batch holds the fill colours and no identifiers, so it serves the visible picture alone;
  // when picking, the loop above has drawn these markers singly.
  if (!picking && solids_) solids_->Draw();
}

// Draws the solid markers, then the flat ones as sprites, falling back to triangles. markerCount_
// counts the flat markers alone, so the early return does not lose solids.
void TPlotGLScene::DrawMarkers(const vector3& side, const vector3& up, float pixel, bool picking,
                               const std::array<int, 2>* pickPixel)
{
  if (hasSolids_) DrawSolidMarkers(side, up, picking, pickPixel);
  if (markerCount_ == 0) return;
  GLfloat range[2] = {1, 1};
  glGetFloatv(GL_POINT_SIZE_RANGE, range);
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const TMatrix4f mvp = CurrentMVP();
  // The plot's projection is orthographic, so the figures' plane maps to pixels by one
  // matrix for every marker: side and up in pixels, worked out here once.
  const auto pixels = [&](const vector3& v, int axis) {
    return (mvp[axis] * v[0] + mvp[4 + axis] * v[1] + mvp[8 + axis] * v[2]) * float(viewport[2 + axis]) / 2;
  };
  const float sx = pixels(side, 0), sy = pixels(side, 1), ux = pixels(up, 0), uy = pixels(up, 1);
  // The determinant of the matrix that takes plane coordinates to pixels. It is 0 when side and up
  // fall on one line on the screen; the inverse needed by the fragments does not exist then.
  const float det = sx * uy - ux * sy;
  const bool affine = mvp[3] == 0 && mvp[7] == 0 && mvp[11] == 0 && mvp[15] == 1;
  // Each sprite is as large as its own figure needs.
  const float pixelsPerUnit = std::max(std::hypot(sx, sy), std::hypot(ux, uy));
  const uint32_t program = MarkerProgram();
  // Sprites larger than the implementation allows, or a projection the sprites cannot
  // follow, are drawn as triangles.
  if (program == 0 || !markerVao_ || !affine || det == 0 ||
      2 * markerReach_ * pixelsPerUnit + 3 > range[1]) {
    // The test allows 2 pixels more than the vertex stage asks for. With a reach of 5 at 12 pixels
    // per unit it compares 123 with the driver's largest point size; a driver that stops at 64
    // gets triangles.
    DrawMarkerTriangles(side, up, pixel, picking);
    return;
  }
  const TProgramUse use(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "sdrModelViewProjectionMatrix"), 1, GL_FALSE,
                     mvp.data());
  // The inverse of the matrix with columns (sx, sy) and (ux, uy). With side and up both 10 pixels
  // long along the window axes, det is 100 and the diagonal is 0.1, so a fragment 25 pixels right
  // of the centre lies 2.5 units along side.
  const GLfloat toPlane[4] = {uy / det, -sy / det, -ux / det, sx / det};  // by columns
  glUniformMatrix2fv(glGetUniformLocation(program, "toPlane"), 1, GL_FALSE, toPlane);
  glUniform4f(glGetUniformLocation(program, "viewport"), float(viewport[0]), float(viewport[1]),
              float(viewport[2]), float(viewport[3]));
  glUniform1f(glGetUniformLocation(program, "pixelsPerUnit"), pixelsPerUnit);
  glUniform1f(glGetUniformLocation(program, "pixel"), pixel);
  glUniform1i(glGetUniformLocation(program, "picking"), picking ? 1 : 0);
  // GL ignores the gl_PointSize written by the vertex stage unless this is enabled. It is turned
  // off afterwards so that other point drawing keeps its fixed size.
  glEnable(GL_PROGRAM_POINT_SIZE);
  glBindVertexArray(markerVao_.Name());
  glDrawArrays(GL_POINTS, 0, markerCount_);
  glDisable(GL_PROGRAM_POINT_SIZE);
}

void TPlotGLScene::Draw(const vector3& side, const vector3& up, float pixel, bool picking,
                        const std::array<int, 2>* pickPixel)
{
  if (!Uploaded()) Upload();
  // Ticks have their own flag and buffer, so changing them does not copy the scene's data again.
  if (ticksDirty_ || !tickLines_.vao) {
    TV3Array vertices;
    TV4ByteArray colors;
    for (const TPlotLineBatch& b : ticks_.lines) {
      vertices.insert(vertices.end(), b.vertices.begin(), b.vertices.end());
      colors.insert(colors.end(), b.colors.begin(), b.colors.end());
    }
    UploadColored(tickLines_, vertices, colors);
    ticksDirty_ = false;
  }
  if (!picking) {
    const uint32_t program = ShaderProgramTable[ProgVertexColor].handle;
    if (program != 0) {
      const TProgramUse use(program);
      const TMatrix4f mvp = CurrentMVP();
      glUniformMatrix4fv(glGetUniformLocation(program, "sdrModelViewProjectionMatrix"), 1,
                         GL_FALSE, mvp.data());
      const auto drawBatches = [&](const TPlotScene& s, const TColoredBuffer& b) {
        int32_t first = 0;
        for (const TPlotLineBatch& l : s.lines) {
          const auto n = int32_t(l.vertices.size());
          if (n > 0) {
            glLineWidth(l.width);
            DrawColored(b, GL_LINES, first, n);
          }
          // The start moves on for empty batches as well, by 0: batches of 4, 0 and 6 vertices
          // begin at 0, 4 and 4.
          first += n;
        }
      };
      drawBatches(scene_, lines_);
      drawBatches(ticks_, tickLines_);
      glLineWidth(1);
    }
  }
  DrawMarkers(side, up, pixel, picking, pickPixel);
  // Polygons carry no identifier, so the picking pass ends with the markers.
  if (picking) return;
  const uint32_t program = ShaderProgramTable[ProgVertexColor].handle;
  if (program == 0 || polygons_.count == 0) return;
  const TProgramUse use(program);
  const TMatrix4f mvp = CurrentMVP();
  glUniformMatrix4fv(glGetUniformLocation(program, "sdrModelViewProjectionMatrix"), 1, GL_FALSE,
                     mvp.data());
  // The offset moves filled polygons slightly away from the viewer, so lines lying in the same
  // plane are not hidden by them or broken up by rounding of the depth.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  DrawColored(polygons_, GL_TRIANGLES, 0, polygons_.count);
  glDisable(GL_POLYGON_OFFSET_FILL);
}
