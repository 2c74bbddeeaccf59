/*
 * Records immediate-mode style drawing into growing lists of points, line vertices and triangles
 * that refer to shared colours, normals and texture coordinates by index. Vertex routes each call
 * by the open primitive to the point list, AddLine or AddTri, which store the index of the latest
 * attribute, so colour, normal and texture coordinate must be set before the vertex they belong
 * to. While recording, the lists have spare entries at the end, and the counters, not the vector
 * sizes, tell how much is valid. Close trims the lists and rewrites the triangle colours;
 * TransferFrom then splits the result into one object per kind.
 */
#include "render/recorder/draw_object.h"

#include <utility>

#include "framework/translation/resource_string.h"
#include "render/recorder/label_texture.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

const ResourceString SPointsPart{"draw_object.SPointsPart", " (points)"};
const ResourceString SLinesPart{"draw_object.SLinesPart", " (lines)"};
const ResourceString SSurfacePart{"draw_object.SSurfacePart", " (surface)"};

// Entries added at a time; the unused ones stay in the vectors until Close.
constexpr size_t kGrowth = 1000;

// Makes room for entry count of a list that grows in fixed steps.
template <class T>
T& Slot(std::vector<T>& list, int32_t count)
{
  // One step is enough because count is at most the current size. Growing may move the list, so a
  // reference from an earlier call must not be used after the next one.
  if (size_t(count) >= list.size()) list.resize(list.size() + kGrowth);
  return list[size_t(count)];
}

template <class T>
void Trim(std::vector<T>& list, int32_t count)
{
  list.resize(size_t(count));
  list.shrink_to_fit();
}

// Moves a face index past the entries already held: with 4 positions present, index 2 becomes 6. A
// negative index means none and must not turn into a valid one.
int32_t Offset(int32_t index, int32_t by)
{
  return index < 0 ? -1 : index + by;
}

}  // namespace

TDrawObject::TDrawObject() = default;

TDrawObject::~TDrawObject()
{
  // The children are plain pointers; clearing the list does not delete the objects.
  children.clear();
}

void TDrawObject::BeginPoints()
{
  drawingMode = vdm_Points;
}

void TDrawObject::BeginLines()
{
  drawingMode = vdm_Lines;
  lineAltFlag = false;
}

void TDrawObject::BeginLineStrip()
{
  drawingMode = vdm_LineStrip;
  lineAltFlag = false;
}

void TDrawObject::BeginLineLoop()
{
  drawingMode = vdm_LineLoop;
  lineAltFlag = false;
  // Makes the next vertex the one that EndDraw returns to.
  lineStripStart = true;
}

void TDrawObject::BeginTriangles()
{
  drawingMode = vdm_Triangles;
  triIdx = 0;
}

void TDrawObject::BeginQuads()
{
  drawingMode = vdm_Quads;
  triIdx = 0;
}

void TDrawObject::Vertex(float x, float y, float z)
{
  switch (drawingMode) {
    case vdm_Points: {
      // Index of the latest colour, or -1 if none has been recorded yet.
      const int32_t color = FcolorsArL - 1;
      // ptNColor counts runs of equal colour, not distinct colours: indices 0, 0, 1, 0 give 3.
      if (ptN == 0 || pointsArray[size_t(ptN - 1)].color != color) ++ptNColor;
      Slot(pointsArray, ptN) = vdPt{{x, y, z}, color};
      ++ptN;
      break;
    }
    case vdm_Lines:
      AddLine(x, y, z, lineAltFlag);
      // The flag alternates, so vertices 0 and 1 form one segment and 2 and 3 the next, with no
      // segment from 1 to 2.
      lineAltFlag = !lineAltFlag;
      break;
    case vdm_LineLoop:
    case vdm_LineStrip:
      if (drawingMode == vdm_LineLoop && lineStripStart) {
        startVertex = {x, y, z};
        lineStripStart = false;
      }
      AddLine(x, y, z, lineAltFlag);
      // From the second vertex on, each one is joined to its predecessor. A loop of 4 vertices
      // stores 5 entries, the last added by EndDraw, and 4 segments.
      lineAltFlag = true;
      break;
    case vdm_Triangles:
      AddTri(x, y, z, triIdx);
      triIdx = (triIdx + 1) % 3;
      break;
    case vdm_Quads:
      AddTri(x, y, z, triIdx);
      triIdx = (triIdx + 1) % 4;
      break;
    case vdm_Unspecified: break;
  }
}

void TDrawObject::EndDraw()
{
  // A loop that received no vertex has no start to return to.
  if (drawingMode == vdm_LineLoop && !lineStripStart)
    AddLine(startVertex[0], startVertex[1], startVertex[2], true);
  drawingMode = vdm_Unspecified;
}

void TDrawObject::Color(float r, float g, float b, float a)
{
  const vector4 c{r, g, b, a};
  // Compared with the last valid entry only, so returning to an earlier colour appends it again.
  if (FcolorsArL > 0 && colorsArray[size_t(FcolorsArL - 1)] == c) return;
  Slot(colorsArray, FcolorsArL) = c;
  ++FcolorsArL;
}

void TDrawObject::Normal(float x, float y, float z)
{
  // Outside triangles and quads the call is dropped, so a normal given before BeginTriangles or
  // BeginQuads has no effect.
  if (drawingMode != vdm_Triangles && drawingMode != vdm_Quads) return;
  const vector3 n{x, y, z};
  if (trNNorm > 0 && triNormAr[size_t(trNNorm - 1)] == n) return;
  Slot(triNormAr, trNNorm) = n;
  ++trNNorm;
}

void TDrawObject::TextureVertex(float s, float t)
{
  if (drawingMode != vdm_Triangles && drawingMode != vdm_Quads) return;
  const vector2 st{s, t};
  if (trNTex > 0 && triTexAr[size_t(trNTex - 1)] == st) return;
  Slot(triTexAr, trNTex) = st;
  ++trNTex;
}

void TDrawObject::AddLine(float x0, float y0, float z0, bool drawFlag)
{
  const int32_t color = FcolorsArL - 1;
  if (lnNPos == 0 || linesArray[size_t(lnNPos - 1)].color != color) ++lnNColor;
  Slot(linesArray, lnNPos) = vdLine{{x0, y0, z0}, color, drawFlag};
  ++lnNPos;
  // lnN counts segments, while lnNPos counts stored vertices.
  if (drawFlag) ++lnN;
}

void TDrawObject::AddTri(float x0, float y0, float z0, int32_t VertexIdx)
{
  Slot(triPosAr, trNPos) = {x0, y0, z0};
  ++trNPos;
  const int32_t pos = trNPos - 1, color = FcolorsArL - 1, normal = trNNorm - 1,
                texture = trNTex - 1;
  if (VertexIdx >= 0 && VertexIdx <= 2) {
    vdFace& face = Slot(trisArray, trN);
    const size_t c = size_t(VertexIdx);
    face.pt[c] = pos;
    face.color[c] = color;
    face.normal[c] = normal;
    face.tex[c] = texture;
    // The triangle counts only once its third corner is in. An unfinished one is overwritten by
    // the next triangle or trimmed by Close, though its positions stay in the list.
    if (VertexIdx == 2) ++trN;
  } else if (VertexIdx == 3 && trN > 0) {
    // Copied, not referenced, because Slot may move the list. The fourth corner of a quad adds a
    // second triangle: corners at 0, 1, 2, 3 give (0, 1, 2) and (3, 0, 2), which keeps the
    // winding. All three of its corners take the attributes current at the fourth vertex.
    const vdFace previous = trisArray[size_t(trN - 1)];
    vdFace& face = Slot(trisArray, trN);
    face.pt = {pos, previous.pt[0], previous.pt[2]};
    face.color = {color, color, color};
    face.normal = {normal, normal, normal};
    face.tex = {texture, texture, texture};
    ++trN;
  }
}

void TDrawObject::TriangleList(const TV3Array& positions, const TV3Array& normals,
                               const TV2Array& texCoords, const std::vector<vdFace>& faces)
{
  const int32_t posBase = trNPos, normBase = trNNorm, texBase = trNTex;
  // Drops the spare entries first, so that the appended data starts exactly at the counter, where
  // the offset indices point.
  triPosAr.resize(size_t(trNPos));
  triPosAr.insert(triPosAr.end(), positions.begin(), positions.end());
  triNormAr.resize(size_t(trNNorm));
  triNormAr.insert(triNormAr.end(), normals.begin(), normals.end());
  triTexAr.resize(size_t(trNTex));
  triTexAr.insert(triTexAr.end(), texCoords.begin(), texCoords.end());
  trisArray.resize(size_t(trN));
  for (const vdFace& f : faces) {
    vdFace face;
    // Close looks up colour 0 for these faces, so at least one colour must have been recorded by
    // then.
    face.color = {0, 0, 0};
    for (size_t c = 0; c < 3; ++c) {
      face.pt[c] = Offset(f.pt[c], posBase);
      face.normal[c] = Offset(f.normal[c], normBase);
      // Without new coordinates the indices are kept as given and refer to those already in the
      // object.
      face.tex[c] = texCoords.empty() ? f.tex[c] : Offset(f.tex[c], texBase);
    }
    trisArray.push_back(face);
  }
  trN += int32_t(faces.size());
  trNPos += int32_t(positions.size());
  trNNorm += int32_t(normals.size());
  trNTex += int32_t(texCoords.size());
}

void TDrawObject::Texture(const MemoryStream& aTex, vdTextureType aTexType,
                          const vectori2& aTexDims)
{
  // An object holds one texture; a later call replaces the earlier one.
  tex = std::make_unique<MemoryStream>();
  if (aTex.Size() > 0) tex->Write(aTex.Memory(), aTex.Size());
  tex->SetPosition(0);
  texType = aTexType;
  texDims = aTexDims;
}

bool TDrawObject::HasTexture() const
{
  // An image alone is not enough: without texture coordinates it counts as untextured.
  return tex && tex->Size() > 0 && trNTex > 0;
}

void TDrawObject::AddLabel(const TColorStringArray& aCStringAr, const vector3& origin,
                           const vector3& extents)
{
  vector3 p1, p2, p3;
  for (size_t i = 0; i < 3; ++i) {
    p1[i] = origin[i] + extents[0] * vdLabelXDir[i];
    p2[i] = p1[i] + extents[1] * vdLabelYDir[i];
    p3[i] = origin[i] + extents[1] * vdLabelYDir[i];
  }
  vdFace f0, f1;
  f0.pt = f0.tex = {0, 1, 2};
  f1.pt = f1.tex = {0, 2, 3};
  // The quad is recorded even if no label image can be made below.
  TriangleList({origin, p1, p2, p3}, {}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {f0, f1});

  MemoryStream png;
  vectori2 dims{};
  if (RenderLabelTexture(aCStringAr, extents[0], png, dims)) Texture(png, vdt_PNG, dims);
}

// Call it once, after recording: it turns the face colours from indices into colorsArray into
// indices into triColorAr, and a second run would read them as the former.
void TDrawObject::Close()
{
  Trim(colorsArray, FcolorsArL);
  Trim(pointsArray, ptN);
  Trim(linesArray, lnNPos);
  Trim(trisArray, trN);
  Trim(triPosAr, trNPos);
  triColorAr.clear();
  if (trN > 0) {
    int32_t previous = 0;
    bool first = true;
    for (vdFace& face : trisArray)
      for (int32_t& color : face.color) {
        // A new entry is made whenever the colour differs from that of the corner before. Indices
        // 0, 0, 0, 2, 2, 2 become 0, 0, 0, 1, 1, 1 with two entries. An index outside colorsArray,
        // such as -1, raises std::out_of_range.
        if (first || color != previous) {
          triColorAr.push_back(colorsArray.at(size_t(color)));
          first = false;
        }
        // Keeps the old index for the next comparison before it is overwritten.
        previous = color;
        color = int32_t(triColorAr.size()) - 1;
      }
  }
  Trim(triNormAr, trNNorm);
  Trim(triTexAr, trNTex);
  if (NumOfChildren() == 1)
    childNames = {name, name, name};
  else
    childNames = {name + SPointsPart.str(), name + SLinesPart.str(), name + SSurfacePart.str()};
}

bool TDrawObject::Empty() const
{
  return ptN == 0 && lnNPos == 0 && trN == 0;
}

int32_t TDrawObject::NumOfChildren() const
{
  return int32_t(ptN > 0) + int32_t(lnNPos > 0) + int32_t(trN > 0);
}

bool TDrawObject::SubObjExists(int32_t idx) const
{
  switch (idx) {
    case 0: return ptN > 0;
    case 1: return lnNPos > 0;
    case 2: return trN > 0;
    default: return false;
  }
}

void TDrawObject::EmptyObject()
{
  // Clears the recorded data only; the name, transform, children and open primitive stay as they
  // are.
  FcolorsArL = ptN = ptNColor = lnN = lnNColor = lnNPos = trN = trNPos = trNNorm = trNTex = 0;
  colorsArray.clear();
  pointsArray.clear();
  linesArray.clear();
  triPosAr.clear();
  triNormAr.clear();
  triColorAr.clear();
  triTexAr.clear();
  trisArray.clear();
  tex.reset();
}

void TDrawObject::TransferFrom(TDrawObject& aObj, int32_t subIdx)
{
  EmptyObject();
  // A plain pointer, so aObj has to outlive its use. aObj must be another object, as this one has
  // just been emptied.
  parent = &aObj;
  // The part names are filled in by Close, so the source must be closed first.
  if (subIdx >= 0 && subIdx <= 2) name = aObj.childNames[size_t(subIdx)];
  transformMatrix = aObj.transformMatrix;
  // The whole colour list is copied, so the point and line indices stay valid unchanged.
  colorsArray = aObj.colorsArray;
  FcolorsArL = aObj.FcolorsArL;
  switch (subIdx) {
    case 0:
      pointsArray = aObj.pointsArray;
      ptN = aObj.ptN;
      ptNColor = aObj.ptNColor;
      break;
    case 1:
      linesArray = aObj.linesArray;
      lnN = aObj.lnN;
      lnNColor = aObj.lnNColor;
      lnNPos = aObj.lnNPos;
      break;
    case 2:
      triPosAr = aObj.triPosAr;
      triNormAr = aObj.triNormAr;
      triColorAr = aObj.triColorAr;
      triTexAr = aObj.triTexAr;
      trisArray = aObj.trisArray;
      trN = aObj.trN;
      trNPos = aObj.trNPos;
      trNNorm = aObj.trNNorm;
      trNTex = aObj.trNTex;
      // Moved, not copied: afterwards the source has no texture, while its other lists remain.
      tex = std::move(aObj.tex);
      texType = aObj.texType;
      texDims = aObj.texDims;
      break;
    default: break;
  }
}

vector4 TDrawObject::LastColor() const
{
  if (FcolorsArL == 0) return {0, 0, 0, 1};
  // Uses the counter because the vector may end in unused entries.
  return colorsArray[size_t(FcolorsArL - 1)];
}
