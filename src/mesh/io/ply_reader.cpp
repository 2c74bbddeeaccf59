/*
 * Loads a PLY mesh, text or binary, into a TMeshSurface along one path for both encodings.
 * LoadFromPLYFile maps the file, parses the header and passes the items in header order to
 * TPlyMeshReader, with the tokens of one line or the running byte reader wrapped in a
 * TPlyValueSource. Prepare has to come first, as it sizes the arrays that ReadItem fills; Finish
 * has to come last, as it cuts them to the filled part and has the indices checked. Faces become
 * triangles of three consecutive entries in edges, with nextEdge_ as the next free one.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/files/file_io.h"
#include "framework/files/mapped_file.h"
#include "framework/text/format_settings.h"
#include "framework/text/text_lines.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/io/ply_format.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Rounds half to even and limits to a byte; NaN gives 0.
uint8_t ToByte(double v)
{
  // NaN must leave here: clamp would pass it on, and casting it to an integer is undefined.
  // Otherwise 127.5 gives 128, 126.5 gives 126 and 300 gives 255.
  if (!(v == v)) return 0;
  return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

// A corner index or list count: a whole number that fits an Int32 and is not negative.
int32_t ToCount(double v)
{
  const double r = std::nearbyint(v);
  // Written as a negated test so that NaN, which fails both comparisons, is refused too.
  if (!(r >= 0 && r <= std::numeric_limits<int32_t>::max()))
    throw EMeshFileFormat("an index or count out of range");
  return static_cast<int32_t>(r);
}

// Hands out the values of one item: from tokens of a text line, or from a binary body.
class TPlyValueSource {
public:
  // One of the two pointers is set, and a null reader means text. Neither object is owned, so it
  // must outlive the source. A source is made per item: text starts again at token 0, while the
  // binary position lives on in the shared reader.
  TPlyValueSource(TMeshByteReader* reader, const std::vector<std::string_view>* tokens)
      : reader_(reader), tokens_(tokens) {}
  double Number(TplyPropType t)
  {
    if (reader_) return ReadPlyValue(*reader_, t);
    return MeshTokenToFloat(Token());
  }
  // An integer: ASCII tokens must be written as integers.
  double Integer(TplyPropType t)
  {
    if (reader_) return std::nearbyint(ReadPlyValue(*reader_, t));
    return static_cast<double>(MeshTokenToInt(Token()));
  }
  // The attribute: a text token that is not a number gives NaN.
  double Attribute(TplyPropType t)
  {
    if (reader_) return ReadPlyValue(*reader_, t);
    double v;
    return TryStrToFloat(Token(), v, FileFormatSettings) ? v : std::numeric_limits<double>::quiet_NaN();
  }
  void Skip(TplyPropType t)
  {
    // A binary value must be read to move past its bytes; in text the token is used up whatever it
    // says.
    if (reader_) ReadPlyValue(*reader_, t);
    else Token();
  }
  bool Binary() const { return reader_ != nullptr; }

private:
  std::string_view Token()
  {
    if (next_ >= tokens_->size()) throw EMeshFileFormat("a line has too few values");
    return (*tokens_)[next_++];
  }
  TMeshByteReader* reader_;
  const std::vector<std::string_view>* tokens_;
  size_t next_ = 0;
};

class TPlyMeshReader {
public:
  TPlyMeshReader(TMeshSurface& mesh, const TPlyHeader& header) : m_(mesh), h_(header) {}

  void Prepare(bool& readNormals, bool& readAO);
  void ReadItem(const TPlyElement& el, int64_t i, TPlyValueSource& src);
  void Finish();
  bool HasTextureCoordinates() const { return vertexTex_ || cornerTex_; }

private:
  void ReadVertex(const TPlyElement& el, int64_t i, TPlyValueSource& src);
  void ReadFace(const TPlyElement& el, TPlyValueSource& src);
  void SkipProperty(const TPlyProperty& p, TPlyValueSource& src);
  void MakeEdgeRoom(size_t needed);

  TMeshSurface& m_;
  const TPlyHeader& h_;
  float scale_ = 1;
  // vertexTex_ means one texture vertex per mesh vertex, cornerTex_ one per entry of edges; when
  // both are set, the corners win.
  bool vertexTex_ = false, cornerTex_ = false;
  size_t nextEdge_ = 0;
  size_t edgeLimit_ = 0;  // six half-edges a face: what polygons may take in all
};

void TPlyMeshReader::Prepare(bool& readNormals, bool& readAO)
{
  // Undoes the writer, which divides its unit by LengthUnitFactor for the scaling comment.
  scale_ = h_.hasScaling ? static_cast<float>(h_.scalingMm * LengthUnitFactor) : DefaultMeshUnitScale();
  bool sawVertex = false, sawFace = false;
  for (const TPlyElement& el : h_.elements) {
    if (el.name == "vertex") {
      // A second vertex element would resize the array and start again at index 0, over the first
      // one's data.
      if (sawVertex) throw EMeshFileFormat("two vertex elements");
      sawVertex = true;
      if (el.count > std::numeric_limits<int32_t>::max()) throw EMeshFileFormat("too many vertices");
      vertexTex_ = el.Has(plyU) || el.Has(plyV);
      readNormals = el.Has(plyNX);
      readAO = el.Has(plyAO);
      m_.SetVerticesLength(static_cast<int32_t>(el.count));
      if (vertexTex_) m_.texVertices.assign(static_cast<size_t>(el.count), TMeshTexVertex{0, 0});
    } else if (el.name == "face") {
      if (sawFace) throw EMeshFileFormat("two face elements");
      sawFace = true;
      if (el.count > std::numeric_limits<int32_t>::max() / 6) throw EMeshFileFormat("too many faces");
      // Triangles need three half-edges a face; polygons grow the array up to the limit.
      // Texture lists may name corners up to the limit, so they get it at once.
      if (el.Has(plyVIdx)) {
        // Ten faces start with 30 entries, or 60 with a texture list, and may not use more than
        // 60, which is 20 triangles. The division by 6 above keeps the product within int32_t.
        edgeLimit_ = static_cast<size_t>(6 * el.count);
        m_.SetEdgesLength(static_cast<int32_t>((el.Has(plyTexCoord) ? 6 : 3) * el.count));
      }
      if (el.Has(plyTexCoord)) {
        cornerTex_ = true;
        m_.texVertices.assign(m_.edges.size(), TMeshTexVertex{0, 0});
      }
    }
  }
}

void TPlyMeshReader::SkipProperty(const TPlyProperty& p, TPlyValueSource& src)
{
  if (!p.listFlag) {
    src.Skip(p.propType);
    return;
  }
  // The count has to be read before the items. An overlong one in text stops at the first missing
  // token.
  const int32_t n = ToCount(src.Integer(p.listType));
  for (int32_t k = 0; k < n; ++k) src.Skip(p.propType);
}

void TPlyMeshReader::MakeEdgeRoom(size_t needed)
{
  if (needed <= m_.edges.size()) return;
  if (needed > edgeLimit_) throw EMeshFileFormat("more triangles than the faces leave room for");
  // Grows by half to keep resizes few: 30 entries with 33 needed and a limit of 60 become 45, and
  // the next growth stops at 60.
  const size_t grown = std::min(edgeLimit_, std::max(needed, m_.edges.size() + m_.edges.size() / 2));
  m_.SetEdgesLength(static_cast<int32_t>(grown));
}

void TPlyMeshReader::ReadVertex(const TPlyElement& el, int64_t i, TPlyValueSource& src)
{
  TMeshVertex& v = m_.vertices[static_cast<size_t>(i)];
  // Each property has to use up exactly its own values, even if they are then dropped, or the
  // later ones would be read from the wrong place.
  for (const TPlyProperty& p : el.properties) {
    const bool isFloat = PlyTypeIsFloat(p.propType);
    switch (p.name) {
      case plyX: v.x = static_cast<float>(src.Number(p.propType)) * scale_; break;
      case plyY: v.y = static_cast<float>(src.Number(p.propType)) * scale_; break;
      case plyZ: v.z = static_cast<float>(src.Number(p.propType)) * scale_; break;
      case plyNX: v.nx = static_cast<float>(src.Number(p.propType)); break;
      case plyNY: v.ny = static_cast<float>(src.Number(p.propType)); break;
      case plyNZ: v.nz = static_cast<float>(src.Number(p.propType)); break;
      case plyU:
      case plyV: {
        const auto value = static_cast<float>(src.Number(p.propType));
        // With corner coordinates texVertices is laid out by edge entry, so a vertex value is read
        // and dropped.
        if (!cornerTex_) {
          TMeshTexVertex& t = m_.texVertices[static_cast<size_t>(i)];
          (p.name == plyU ? t.tx : t.ty) = value;
        }
        break;
      }
      case plyR:
      case plyG:
      case plyB: {
        // A binary value is taken as a Single; a text number keeps its full precision.
        const double raw = src.Binary() ? static_cast<float>(src.Number(p.propType))
                           : isFloat    ? src.Number(p.propType)
                                        : src.Integer(p.propType);
        // A float colour of 0.5 becomes 127.5 and is stored as 128; an integer one is taken as it
        // is.
        const uint8_t c = ToByte(isFloat ? raw * 255 : raw);
        (p.name == plyR ? v.r : p.name == plyG ? v.g : v.b) = c;
        break;
      }
      case plyQ: v.attr = static_cast<float>(src.Attribute(p.propType)); break;
      case plyAO: v.ao = ToByte(src.Binary() ? src.Number(p.propType) : src.Integer(p.propType)); break;
      default: SkipProperty(p, src); break;
    }
  }
}

void TPlyMeshReader::ReadFace(const TPlyElement& el, TPlyValueSource& src)
{
  // From s to nextEdge_ lie the entries made for this face; the group and the texture list find
  // its triangles through s.
  const size_t s = nextEdge_;
  for (const TPlyProperty& p : el.properties) {
    if (p.name == plyVIdx && p.listFlag) {
      const int32_t n = ToCount(src.Integer(p.listType));
      if (n < 3) throw EMeshFileFormat("a face with fewer than three corners");
      MakeEdgeRoom(nextEdge_ + static_cast<size_t>(n - 2) * 3);
      const int32_t c0 = ToCount(src.Integer(p.propType));
      int32_t prev = ToCount(src.Integer(p.propType));
      // Corners 5 6 7 8 become the triangles 5 6 7 and 5 7 8, so just the first and the previous
      // corner need keeping. The indices are not yet held against the vertex count; Finish passes
      // both to CheckMeshIndices.
      for (int32_t k = 2; k < n; ++k) {
        const int32_t c = ToCount(src.Integer(p.propType));
        m_.edges[nextEdge_++].v = c0;
        m_.edges[nextEdge_++].v = prev;
        m_.edges[nextEdge_++].v = c;
        prev = c;
      }
    } else if (p.name == plyFaceGroup) {
      const double g = src.Integer(p.propType);
      // Out of range, a text group is refused while a binary one is limited by ToByte, so 300
      // becomes 255.
      if (!src.Binary() && !(g >= 0 && g <= 255)) throw EMeshFileFormat("a group out of range");
      for (size_t t = s / 3; t < nextEdge_ / 3; ++t) m_.groupingTris[t] = ToByte(g);
    } else if (p.name == plyTexCoord && p.listFlag) {
      const int32_t m = ToCount(src.Integer(p.listType));
      if (m < 6) throw EMeshFileFormat("a texture list with fewer than six values");
      for (int32_t j = 0; j < m / 2; ++j) {
        // The pairs follow the triangle entries, not the polygon's corners: a quad has six entries
        // and so takes twelve values.
        const size_t at = s + static_cast<size_t>(j);
        if (at >= m_.texVertices.size() || at >= m_.edges.size())
          throw EMeshFileFormat("texture coordinates beyond the faces");
        m_.texVertices[at].tx = static_cast<float>(src.Number(p.propType));
        m_.texVertices[at].ty = static_cast<float>(src.Number(p.propType));
        m_.edges[at].t = static_cast<int32_t>(at);
      }
      if (m % 2) src.Skip(p.propType);
    } else {
      SkipProperty(p, src);
    }
  }
}

void TPlyMeshReader::ReadItem(const TPlyElement& el, int64_t i, TPlyValueSource& src)
{
  if (el.name == "vertex") {
    ReadVertex(el, i, src);
  } else if (el.name == "face") {
    ReadFace(el, src);
  } else if (el.name == "scannerdir") {
    for (const TPlyProperty& p : el.properties) {
      if (p.name == plyX) m_.scannerDir[0] = static_cast<float>(src.Number(p.propType));
      else if (p.name == plyY) m_.scannerDir[1] = static_cast<float>(src.Number(p.propType));
      else if (p.name == plyZ) m_.scannerDir[2] = static_cast<float>(src.Number(p.propType));
      else SkipProperty(p, src);
    }
  } else if (src.Binary()) {
    // In text the whole line has already been taken by nextLine, so an unknown element needs no
    // work there.
    for (const TPlyProperty& p : el.properties) SkipProperty(p, src);
  }
}

void TPlyMeshReader::Finish()
{
  // The cut comes before the index check, since spare entries past nextEdge_ hold no corners from
  // the file.
  m_.SetEdgesLength(static_cast<int32_t>(nextEdge_));
  if (cornerTex_) m_.texVertices.resize(std::max<size_t>(nextEdge_, 1));
  // With one coordinate pair per vertex, a corner's texture index is its vertex index.
  if (vertexTex_ && !cornerTex_)
    for (TMeshEdge& e : m_.edges) e.t = e.v;
  CheckMeshIndices(m_.edges, m_.vertices.size(), m_.texVertices.size());
}

}  // namespace

TReturnStruct TMeshSurface::LoadFromPLYFile(const std::string& theFileName, TProgressGauge* aGauge,
                                            bool& readNormals, bool& readAO)
{
  TReturnStruct result = MeshFileReadFailure(theFileName);
  readNormals = false;
  readAO = false;
  try {
    // The header's texture name is a copy, but lines and tokens are views into the mapping, so
    // file must live through the loops.
    const MappedFile file(theFileName);
    const std::string_view bytes = file.Bytes();
    const TPlyHeader header = ParsePlyHeader(bytes);
    TPlyMeshReader reader(*this, header);
    reader.Prepare(readNormals, readAO);
    TMeshLoadProgress progress(aGauge, header.totalCount);
    uint64_t done = 0;
    if (header.encoding == 0) {
      const std::vector<std::string_view> lines =
          SplitLineViews(bytes.substr(header.bodyStart));
      size_t line = 0;
      auto nextLine = [&]() -> std::vector<std::string_view> {
        while (line < lines.size()) {
          std::vector<std::string_view> tok = SplitMeshTokens(TrimMeshLine(lines[line++]), " \t\r\f\v");
          if (!tok.empty()) return tok;
        }
        throw EMeshFileFormat("the file ends early");
      };
      for (const TPlyElement& el : header.elements)
        for (int64_t i = 0; i < el.count; ++i) {
          const std::vector<std::string_view> tokens = nextLine();
          TPlyValueSource src(nullptr, &tokens);
          reader.ReadItem(el, i, src);
          progress.Step(++done);
        }
      // Text allows nothing but blank lines after the last item; a binary body is not checked for
      // bytes left over.
      for (; line < lines.size(); ++line)
        if (!TrimMeshLine(lines[line]).empty()) throw EMeshFileFormat("lines beyond the items");
    } else {
      TMeshByteReader bin(bytes.substr(header.bodyStart), header.encoding == 2);
      for (const TPlyElement& el : header.elements)
        for (int64_t i = 0; i < el.count; ++i) {
          TPlyValueSource src(&bin, nullptr);
          reader.ReadItem(el, i, src);
          progress.Step(++done);
        }
    }
    reader.Finish();
    // Comes after the reading and before success is set, because a mapped file can change
    // underneath the views.
    if (!file.Intact()) throw EMeshFileFormat("the file was cut short while it was read");
    if (header.hasScaling) result.returnType = rtOK;
    else SetNoMeshUnitsWarning(result);
    if (reader.HasTextureCoordinates() && !header.textureFile.empty())
      LoadNamedTexture(*this, theFileName, header.textureFile, result);
  } catch (const EStreamError& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  } catch (const EMeshFileFormat& e) {
    return ReadFailure(theFileName, TStatus::FromException(e));
  }
  return result;
}
