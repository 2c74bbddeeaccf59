/*
 * Draws boxes, spheres, tetrahedra and diamonds from the shared mesh buffer and, while a recording
 * is active, also passes them to the canvas as indexed triangles. The screen path places a unit
 * mesh through the model-view stack; the recording path works the placement into the vertices,
 * using the tables here or SphereLevels. Program, colour and recording state come from the global
 * DrawPass. The same tables also serve callers that only want triangle lists. Screen and export
 * spheres have separate quality settings, so their triangle counts can differ.
 */
#include "render/primitives/solid_shapes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "render/draw_color.h"
#include "render/gl_projection.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_frame.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

// A shape about the origin, with one normal for each flat face. The first three numbers of a face
// index vertices and the fourth indexes normals, so the tables must be changed together.
struct TExportShape {
  TV3Array vertices;
  TV3Array normals;
  std::vector<std::array<int32_t, 4>> faces;  // a, b, c, normal
};

// Corners lie at distance 1 from the centre, and each normal is the negated corner opposite its
// face: normal 3, (0, 0, -1), belongs to the face without corner 0. Faces run counterclockwise
// seen from outside.
const TExportShape kTetra{{{0, 0, 1},
                           {-0.8165f, 0.4714f, -0.3333f},
                           {0.8165f, 0.4714f, -0.3333f},
                           {0, -0.9428f, -0.3333f}},
                          {{0, 0.9428f, 0.3333f},
                           {-0.8165f, -0.4714f, 0.3333f},
                           {0.8165f, -0.4714f, 0.3333f},
                           {0, 0, -1}},
                          {{0, 2, 1, 0}, {0, 1, 3, 1}, {0, 3, 2, 2}, {3, 1, 2, 3}}};
// This is kTetra mirrored in z. Mirroring reverses the winding, so each face lists two corners in
// swapped order: {0, 2, 1} there is {0, 1, 2} here.
const TExportShape kInvTetra{
    {{0, 0, -1}, {-0.8165f, 0.4714f, 0.3333f}, {0.8165f, 0.4714f, 0.3333f}, {0, -0.9428f, 0.3333f}},
    {{0, 0.9428f, -0.3333f},
     {-0.8165f, -0.4714f, -0.3333f},
     {0.8165f, -0.4714f, -0.3333f},
     {0, 0, 1}},
    {{0, 1, 2, 0}, {0, 3, 1, 1}, {0, 2, 3, 2}, {3, 2, 1, 3}}};
// Two four-sided pyramids share a square in the plane y = 0, with tips on the y axis. Corners 0
// and 5 are the tips, and each belongs to four faces.
const TExportShape kDiamond{{{0, -0.91923f, 0},
                             {-0.7071f, 0, -0.7071f},
                             {0.7071f, 0, -0.7071f},
                             {0.7071f, 0, 0.7071f},
                             {-0.7071f, 0, 0.7071f},
                             {0, 0.91923f, 0}},
                            {{0, -0.7071f, -0.7071f},
                             {0.7071f, -0.7071f, 0},
                             {0, -0.7071f, 0.7071f},
                             {-0.7071f, -0.7071f, 0},
                             {0, 0.7071f, -0.7071f},
                             {0.7071f, 0.7071f, 0},
                             {0, 0.7071f, 0.7071f},
                             {-0.7071f, 0.7071f, 0}},
                            {{0, 1, 2, 0},
                             {0, 2, 3, 1},
                             {0, 3, 4, 2},
                             {0, 4, 1, 3},
                             {5, 2, 1, 4},
                             {5, 3, 2, 5},
                             {5, 4, 3, 6},
                             {5, 1, 4, 7}}};
// Two triangles for each side, indexing kBoxCorners, with the fourth number pointing into
// kBoxNormals. The first entry, {0, 1, 2, 4}, is half of the side at z = 1 with normal (0, 0, 1).
const std::vector<std::array<int32_t, 4>> kBoxFaces{
    {0, 1, 2, 4}, {2, 3, 0, 4}, {0, 3, 4, 1}, {3, 7, 4, 1}, {1, 5, 2, 0}, {5, 6, 2, 0},
    {0, 4, 5, 3}, {5, 1, 0, 3}, {3, 2, 6, 2}, {6, 7, 3, 2}, {4, 7, 6, 5}, {6, 5, 4, 5}};

std::vector<vdFace> Faces(const std::vector<std::array<int32_t, 4>>& table)
{
  std::vector<vdFace> faces;
  for (const auto& f : table) {
    vdFace face;
    face.pt = {f[0], f[1], f[2]};
    // All three corners get the same normal index, which keeps the face flat instead of shading it
    // smoothly across its edges.
    face.normal = {f[3], f[3], f[3]};
    faces.push_back(face);
  }
  return faces;
}

void RecordShape(const TExportShape& shape, float x, float y, float z, float size)
{
  // Both the switch and a canvas are needed; otherwise the call does nothing and only the screen
  // drawing takes place.
  if (!DrawPass.vdRecording || !DrawPass.vdCanvas) return;
  TV3Array vertices, normals;
  for (const vector3& v : shape.vertices)
    vertices.push_back({x + v[0] * size, y + v[1] * size, z + v[2] * size});
  for (const vector3& n : shape.normals) normals.push_back({n[0] * size, n[1] * size, n[2] * size});
  DrawPass.vdCanvas->TriangleList(vertices, normals, {}, Faces(shape.faces));
}

const TMiscObjectData& MeshEntry(TMiscObjectType kind)
{
  // The check also covers a table that is still empty, where even index 0 would read past the end.
  if (size_t(kind) >= PrimitiveMeshTable.size())
    throw std::out_of_range("primitive mesh " + std::to_string(int(kind)) + " not built");
  return PrimitiveMeshTable[size_t(kind)];
}

TMiscObjectType SphereKind(int32_t level)
{
  switch (level) {
    case 0: return mobjSphere1;
    case 1: return mobjSphere2;
    case 2: return mobjSphere3;
    // Levels outside 0 to 2, negative ones included, get the finest mesh. SphereMeshCounts follows
    // the same rule, so counts and drawn mesh agree.
    default: return mobjSphere4;
  }
}

int32_t ShapeProgram()
{
  // Picking comes before the mode check, so an unsupported shading mode stops visible drawing
  // only.
  if (DrawPass.PickingPass) return ProgPick;
  if (DrawPass.ShadingMode > 1)
    throw std::out_of_range("shading mode " + std::to_string(DrawPass.ShadingMode) +
                            " has no program");
  return DrawPass.ShadingMode == 0 ? ProgLit : ProgFlat;
}

// Steps 3 to 9 of every unit shape: placed by translate and scale, drawn from
// the shared buffer, no program and no culling left.
void DrawUnitShape(TMiscObjectType kind, float x, float y, float z, float sx, float sy, float sz)
{
  // The push is declared before the frame, so on leaving, also through an exception from
  // MeshEntry, the frame ends first and the matrix is popped last.
  TModelViewPush push;
  ModelViewStack->Translate(x, y, z);
  ModelViewStack->Scale(sx, sy, sz);
  TPrimitiveFrame frame(ShapeProgram(), TPrimitiveFrame::NoProgram);
  frame.CullOffAtEnd();
  frame.SetShading();
  frame.SetColor("vertexColor", DrawPass.CurrentColor);
  const TMiscObjectData& entry = MeshEntry(kind);
  glBindBuffer(GL_ARRAY_BUFFER, PrimitiveMeshBuffer.Name());
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, 24, 0, true);
  frame.Attribute("vertexNormal", 3, GL_FLOAT, false, 24, 12, false);
  glDrawArrays(GL_TRIANGLES, entry.offset, entry.count);
}

// The instanced sphere placement of ProgInstanced without lighting: the flat program's
// colour (picking: the identifier exactly) for every instance, so that a point cloud is one
// draw in every pass. Built at its first use; 0 when it cannot be built.
GLuint InstancedUnlitProgram()
{
  if (!DrawPass.PickingPass && DrawPass.ShadingMode != 1)
    throw std::out_of_range("shading mode " + std::to_string(DrawPass.ShadingMode) +
                            " has no program");
  const bool pick = DrawPass.PickingPass;
  const TShaderProgramEntry& fragmentOf = ShaderProgramTable[pick ? ProgPick : ProgFlat];
  // The two variants have different names because they pair different vertex and fragment sources.
  return CustomProgramFor(pick ? "instanced spheres, picking" : "instanced spheres, flat",
                          InstancedUnlitVertexSource(pick),
                          ShaderSources[size_t(fragmentOf.fragmentSource)]);
}

// Turns a plain list of triangle corners into distinct vertices and index triples. Both outputs
// are cleared first. Each corner is searched among the vertices found so far, so the cost grows
// with the square of the mesh size.
void SphereTable(int32_t level, TV3Array& unit, TV3IntegerArray& triangles)
{
  const TV3Array& corners = SphereLevels.at(size_t(std::clamp(level, 0, 3)));
  unit.clear();
  triangles.clear();
  // Adding 2 to t, rather than subtracting from the size, keeps an empty list from wrapping round
  // and ignores an incomplete last triangle.
  for (size_t t = 0; t + 2 < corners.size(); t += 3) {
    vectori3 tri{};
    for (size_t c = 0; c < 3; ++c) {
      const vector3& p = corners[t + c];
      size_t k = 0;
      while (k < unit.size() && unit[k] != p) ++k;
      if (k == unit.size()) unit.push_back(p);
      tri[c] = int32_t(k);
    }
    triangles.push_back(tri);
  }
}

const std::array<std::array<float, 3>, 8> kBoxCorners{{{-1, -1, 1},
                                                       {1, -1, 1},
                                                       {1, 1, 1},
                                                       {-1, 1, 1},
                                                       {-1, -1, -1},
                                                       {1, -1, -1},
                                                       {1, 1, -1},
                                                       {-1, 1, -1}}};
const TV3Array kBoxNormals{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

void AppendShape(const TV3Array& vertices, const TV3Array& faceNormals,
                 const std::vector<std::array<int32_t, 4>>& faces, const vector3& p, float size,
                 TV3Array& corners, TV3Array& normals)
{
  // Corners are written out without sharing and the face normal is repeated for each, so both
  // lists grow by three entries a face and stay in step. Existing contents are kept.
  for (const auto& f : faces)
    for (size_t c = 0; c < 3; ++c) {
      const vector3& v = vertices[size_t(f[c])];
      corners.push_back({p[0] + v[0] * size, p[1] + v[1] * size, p[2] + v[2] * size});
      normals.push_back(faceNormals[size_t(f[3])]);
    }
}

}  // namespace

void AppendSolidTriangles(int32_t kind, const vector3& p, float size, TV3Array& corners,
                          TV3Array& normals)
{
  // The lists grow by 36 entries for a box, 24 for a diamond and 12 for either tetrahedron.
  // Unknown kinds add nothing.
  switch (kind) {
    case 1: {
      TV3Array box;
      for (const auto& c : kBoxCorners) box.push_back({c[0], c[1], c[2]});
      AppendShape(box, kBoxNormals, kBoxFaces, p, size, corners, normals);
      break;
    }
    case 2: {
      if (SphereLevels.empty()) break;
      const TV3Array& unit =
          SphereLevels[size_t(std::clamp(ExportSphereQuality, 0, int32_t(SphereLevels.size()) - 1))];
      for (const vector3& n : unit) {
        corners.push_back({p[0] + n[0] * size, p[1] + n[1] * size, p[2] + n[2] * size});
        // On a unit sphere about the origin a point is its own normal, so the unplaced corner is
        // stored unchanged.
        normals.push_back(n);
      }
      break;
    }
    case 3: AppendShape(kDiamond.vertices, kDiamond.normals, kDiamond.faces, p, size, corners, normals); break;
    case 4: AppendShape(kTetra.vertices, kTetra.normals, kTetra.faces, p, size, corners, normals); break;
    case 5:
      AppendShape(kInvTetra.vertices, kInvTetra.normals, kInvTetra.faces, p, size, corners, normals);
      break;
    default: break;
  }
}

void GLDrawBox(float cx, float cy, float cz, float hx, float hy, float hz)
{
  if (DrawPass.vdRecording && DrawPass.vdCanvas) {
    TV3Array corners;
    // Corner signs of -1 and 1 multiply the half extents: centre 5 with half width 2 gives 3 and
    // 7. Normals need no change, as the box stays parallel to the axes.
    for (const auto& s : kBoxCorners)
      corners.push_back({float(double(cx) + s[0] * hx), float(double(cy) + s[1] * hy),
                         float(double(cz) + s[2] * hz)});
    DrawPass.vdCanvas->TriangleList(corners, kBoxNormals, {}, Faces(kBoxFaces));
  }
  DrawUnitShape(mobjCube, cx, cy, cz, hx, hy, hz);
}

void GLDrawSphere(float x, float y, float z, float r, float ry, float rz)
{
  if (r == 0) return;
  // A zero ry asks for a plain sphere and also replaces whatever was passed for rz.
  if (ry == 0) ry = rz = r;
  DrawUnitShape(SphereKind(SphereQuality), x, y, z, r, ry, rz);
  if (!DrawPass.vdRecording || !DrawPass.vdCanvas) return;
  TV3Array unit;
  TV3IntegerArray triangles;
  SphereTable(ExportSphereQuality, unit, triangles);
  TV3Array positions;
  for (const vector3& n : unit) positions.push_back({n[0] * r + x, n[1] * r + y, n[2] * r + z});
  std::vector<vdFace> faces;
  for (const vectori3& t : triangles) {
    vdFace face;
    // Positions and unit normals are in the same order, so one index triple serves both. Corners
    // shared between triangles make the recorded surface smooth.
    face.pt = face.normal = t;
    faces.push_back(face);
  }
  DrawPass.vdCanvas->TriangleList(positions, unit, {}, faces);
}

void GLDrawTetra(float x, float y, float z, float size)
{
  // A zero size would collapse the shape to a point, so it is neither recorded nor drawn.
  if (size == 0) return;
  RecordShape(kTetra, x, y, z, size);
  DrawUnitShape(mobjTetra, x, y, z, size, size, size);
}

void GLDrawInvTetra(float x, float y, float z, float size)
{
  if (size == 0) return;
  RecordShape(kInvTetra, x, y, z, size);
  DrawUnitShape(mobjInvTetra, x, y, z, size, size, size);
}

void GLDrawDiamond(float x, float y, float z, float size)
{
  if (size == 0) return;
  RecordShape(kDiamond, x, y, z, size);
  DrawUnitShape(mobjDiamond, x, y, z, size, size, size);
}

// Draws one sphere mesh at many positions in a single call. The positions travel in a second
// buffer instead of through the model-view stack, which is left as the caller set it.
void GLDrawInstancedSpheres(float scale, const TV3Array& positions)
{
  if (scale == 0 || positions.empty()) return;
  const bool lit = !DrawPass.PickingPass && DrawPass.ShadingMode == 0;
  // The lit variant comes from the program table by index, the other by its name from
  // InstancedUnlitProgram, which throws for shading modes above 1 outside picking.
  TPrimitiveFrame frame = lit ? TPrimitiveFrame(ProgInstanced, TPrimitiveFrame::RestoreProgram)
                              : TPrimitiveFrame(TPrimitiveFrame::TName(InstancedUnlitProgram()),
                                                TPrimitiveFrame::RestoreProgram);
  frame.CullOffAtEnd();
  frame.SetShading();
  glUniform1f(frame.Uniform("scaleFactor"), scale);
  frame.SetColor("vertexColor", DrawPass.CurrentColor);
  const TMiscObjectData& entry = MeshEntry(SphereKind(SphereQuality));
  glBindBuffer(GL_ARRAY_BUFFER, PrimitiveMeshBuffer.Name());
  // An attribute remembers the buffer bound when it is set. The mesh attributes must therefore be
  // set before the upload makes the positions the current buffer.
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, 24, 0, true);
  frame.Attribute("vertexNormal", 3, GL_FLOAT, false, 24, 12, false);
  frame.Upload(positions.data(), positions.size() * sizeof(vector3));
  const GLint location = glGetAttribLocation(frame.Program(), "instancePos");
  // The test must precede the cast to unsigned, which would turn the -1 for a missing attribute
  // into a huge index.
  if (location < 0) throw std::out_of_range("shader attribute \"instancePos\" missing");
  frame.AttributeAt(GLuint(location), 3, 12, 0, 1);
  glDrawArraysInstanced(GL_TRIANGLES, entry.offset, entry.count, GLsizei(positions.size()));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLDrawColoredModel(float x, float y, float z, float scale)
{
  if (scale == 0) return;
  TModelViewPush push;
  ModelViewStack->Translate(x, y, z);
  ModelViewStack->Scale(scale, scale, scale);
  // Picking needs one identifier colour for the whole model, so it uses a program with a uniform
  // vertexColor. In the visible passes the same name is an attribute filled from the vertices.
  int32_t program = ProgPick;
  if (!DrawPass.PickingPass) {
    if (DrawPass.ShadingMode > 1)
      throw std::out_of_range("shading mode " + std::to_string(DrawPass.ShadingMode) +
                              " has no program");
    program = DrawPass.ShadingMode == 0 ? ProgLitVertexColor : ProgVertexColorNormal;
  }
  TPrimitiveFrame frame(program, TPrimitiveFrame::NoProgram);
  frame.SetShading();
  if (DrawPass.PickingPass) frame.SetColor("vertexColor", DrawPass.CurrentColor);
  // Stride and offsets are taken from the struct itself, so they follow if its fields move.
  constexpr GLsizei stride = sizeof(TOGLvertexNormalCol);
  frame.Upload(OctantBallModel.data(), OctantBallModel.size() * sizeof(TOGLvertexNormalCol));
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, stride, offsetof(TOGLvertexNormalCol, v), true);
  frame.Attribute("vertexNormal", 3, GL_FLOAT, false, stride, offsetof(TOGLvertexNormalCol, n),
                  false);
  if (!DrawPass.PickingPass)
    frame.Attribute("vertexColor", 3, GL_UNSIGNED_BYTE, true, stride,
                    offsetof(TOGLvertexNormalCol, c), false);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(OctantBallModel.size()));
}

void SphereMeshCounts(uint8_t kind, int32_t& vertexCount, int32_t& triangleCount)
{
  // For other kinds both counts stay untouched, so callers have to initialise them.
  if (kind != 2) return;
  // Each level splits a triangle into four: 20, 80, 320, 1280. The vertex count is half the
  // triangle count plus 2, for example 320 / 2 + 2 = 162.
  static constexpr int32_t vertices[4] = {12, 42, 162, 642}, triangles[4] = {20, 80, 320, 1280};
  const size_t level = SphereQuality >= 0 && SphereQuality <= 2 ? size_t(SphereQuality) : 3;
  vertexCount = vertices[level];
  triangleCount = triangles[level];
}

void BuildSphereMesh(float cx, float cy, float cz, float r, TV3Array& vertices,
                     TV3IntegerArray& triangles)
{
  int32_t vertexCount = 0, triangleCount = 0;
  SphereMeshCounts(2, vertexCount, triangleCount);
  // The counts only reserve memory; the real sizes come from SphereTable, whose clear keeps this
  // capacity.
  vertices.reserve(size_t(vertexCount));
  triangles.reserve(size_t(triangleCount));
  // Negative quality is mapped to 3 here, because the clamp in SphereTable would turn it into 0
  // and pick the coarsest mesh instead of the finest.
  SphereTable(SphereQuality >= 0 && SphereQuality <= 2 ? SphereQuality : 3, vertices, triangles);
  // Placement comes last, since merging works on the unit coordinates. Scaling goes before the
  // shift so that the radius does not affect the centre.
  for (vector3& v : vertices) v = {v[0] * r + cx, v[1] * r + cy, v[2] * r + cz};
}
