#pragma once
// One object of a recorded 3D scene: points, line vertices and triangles with
// their colours, normals, texture coordinates, an optional texture image and a
// transform, filled in the style of immediate-mode drawing (Begin..., Vertex,
// EndDraw). Lists grow in steps of 1000 and are trimmed by Close. Calls that do
// not fit the open primitive are ignored; nothing is reported.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/files/streams.h"
#include "framework/vector_types.h"

struct TColorString;
using TColorStringArray = std::vector<TColorString>;

enum drawingModeType : uint8_t {
  vdm_Unspecified,
  vdm_Points,
  vdm_Lines,
  vdm_LineStrip,
  vdm_LineLoop,
  vdm_Triangles,
  vdm_Quads,
};

// Encoding of a texture stream; the recorder never decodes it.
enum vdTextureType : uint8_t { vdt_JPEG24, vdt_PNG, vdt_JPEG8, vdt_TIFF };

struct vdPt {
  vector3 pt{};
  int32_t color = 0;  // index into colorsArray
};

// A line vertex; drawLine: a segment runs from the previous entry to this one.
struct vdLine {
  vector3 pt{};
  int32_t color = 0;
  bool drawLine = false;
};

// One triangle, one index per corner into the object's lists (-1: none).
struct vdFace {
  vectori3 pt{};
  vectori3 normal{-1, -1, -1};
  vectori3 color{};  // colorsArray while recording, triColorAr after Close
  vectori3 tex{-1, -1, -1};
};

class TDrawObject {
public:
  TDrawObject();
  ~TDrawObject();
  TDrawObject(const TDrawObject&) = delete;
  TDrawObject& operator=(const TDrawObject&) = delete;

  void BeginPoints();
  void BeginLines();
  void BeginLineStrip();
  void BeginLineLoop();
  void BeginTriangles();
  void BeginQuads();
  void Vertex(float x, float y, float z);
  // Closes a line loop back to its first vertex (none without vertices); ends every primitive.
  void EndDraw();
  // Appends the colour unless it equals the last one exactly.
  void Color(float r, float g, float b, float a);
  // Stored in triangle and quad mode only, and only when it changes.
  void Normal(float x, float y, float z);
  void TextureVertex(float s, float t);
  // Appends an indexed mesh; face indices are offset by the counts already held
  // (negative indices stay -1). Face colours are colour 0.
  void TriangleList(const TV3Array& positions, const TV3Array& normals, const TV2Array& texCoords,
                    const std::vector<vdFace>& faces);
  // Copies the whole stream (from its first byte); the caller keeps its own.
  void Texture(const MemoryStream& aTex, vdTextureType aTexType, const vectori2& aTexDims);
  // A textured quad at origin spanned by extents along vdLabelXDir and vdLabelYDir
  // whose PNG texture shows the coloured text on a transparent ground.
  void AddLabel(const TColorStringArray& aCStringAr, const vector3& origin, const vector3& extents);
  void BeginChild() {}
  void EndChild() {}

  void AddLine(float x0, float y0, float z0, bool drawFlag);
  void AddTri(float x0, float y0, float z0, int32_t VertexIdx);
  // Trims the lists, compacts the triangle colours and names the parts.
  void Close();
  bool Empty() const;
  // How many of points, line vertices and triangles it holds (0..3).
  int32_t NumOfChildren() const;
  // 0 points, 1 lines, 2 triangles; other indices false.
  bool SubObjExists(int32_t idx) const;
  void EmptyObject();
  // Becomes the part of aObj holding one kind (0 points, 1 lines, 2 triangles);
  // the triangle part takes aObj's texture.
  void TransferFrom(TDrawObject& aObj, int32_t subIdx);
  bool HasTexture() const;
  // The last colour, (0, 0, 0, 1) without colours.
  vector4 LastColor() const;

  int32_t FcolorsArL = 0;
  TDrawObject* parent = nullptr;
  std::vector<TDrawObject*> children;
  std::string name;
  std::array<std::string, 3> childNames;
  vector3 startVertex{};
  bool lineStripStart = false;
  drawingModeType drawingMode = vdm_Unspecified;
  bool lineAltFlag = false;
  int32_t triIdx = 0;
  std::vector<vdPt> pointsArray;
  int32_t ptNColor = 0;
  int32_t ptN = 0;
  std::vector<vdLine> linesArray;
  int32_t lnNColor = 0;
  int32_t lnN = 0;
  int32_t lnNPos = 0;
  TV3Array triPosAr;
  TV3Array triNormAr;
  TV4Array triColorAr;
  TV2Array triTexAr;
  std::vector<vdFace> trisArray;
  int32_t trN = 0, trNPos = 0, trNNorm = 0, trNTex = 0;
  std::unique_ptr<MemoryStream> tex;
  vdTextureType texType = vdt_JPEG24;
  vectori2 texDims{};
  TMatrix4d transformMatrix{};
  TV4Array colorsArray;
};
