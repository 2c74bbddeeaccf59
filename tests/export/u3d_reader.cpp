/*
 * Decodes a file held in one string by walking its blocks from first to last and collecting what
 * it finds in a single TU3DReadResult. ReadBlocks and ReadBlock call each other, so a modifier
 * chain's contents are walked like the top level, one depth further down. ReadBlock picks a
 * decoder by block type and then demands that the decoder stopped exactly at the end of the data.
 * Any mismatch throws, so a returned result means the whole file was walked.
 */
#include "export/u3d_reader.h"

namespace {

// Fields that are not kept are still read, because each read moves the cursor to the next field.
// The entry is replaced as a whole, so declaring a name again also drops positions gathered under
// it.
void ReadMeshDeclaration(TU3DCursor& c, TU3DReadResult& r, const std::string& name)
{
  c.U32();  // chain index
  c.U32();  // mesh attributes
  TU3DMeshInfo m;
  m.faces = c.U32();
  m.positions = c.U32();
  m.normals = c.U32();
  c.U32();  // diffuse colours
  c.U32();  // specular colours
  m.texCoords = c.U32();
  const uint32_t shadings = c.U32();
  // A shading's length depends on its layer count: with 2 layers it takes 1 + 1 + 2 + 1 words, 20
  // bytes.
  for (uint32_t s = 0; s < shadings; ++s) {
    c.U32();
    const uint32_t layers = c.U32();
    for (uint32_t l = 0; l < layers; ++l) c.U32();
    c.U32();
  }
  c.U32();  // minimum resolution
  c.U32();  // final maximum resolution
  c.Skip(3 * 4 + 5 * 4 + 3 * 4);
  if (c.U32() != 0) c.Fail("bones are not expected");
  r.meshes[name] = m;
}

void ReadMeshContinuation(TU3DCursor& c, TU3DReadResult& r, const std::string& name)
{
  c.U32();  // chain index
  // at() throws for an unknown name, so the mesh's declaration must come earlier in the file than
  // its continuation.
  TU3DMeshInfo& declared = r.meshes.at(name);
  const uint32_t faces = c.U32(), positions = c.U32(), normals = c.U32();
  const uint32_t diffuse = c.U32(), specular = c.U32(), texCoords = c.U32();
  if (faces != declared.faces || positions != declared.positions || normals != declared.normals)
    c.Fail("continuation counts differ from the declaration");
  for (uint32_t i = 0; i < 3 * positions; ++i) declared.positionValues.push_back(c.F32());
  c.Skip(size_t(normals) * 12 + size_t(diffuse) * 16 + size_t(specular) * 16 +
         size_t(texCoords) * 16);
  // An index is stored only when its list is not empty. With normals and texture coordinates but
  // no diffuse colours, a corner takes 12 bytes and a face 4 + 3 * 12 = 40.
  for (uint32_t f = 0; f < faces; ++f) {
    c.U32();  // shading id
    for (int corner = 0; corner < 3; ++corner) {
      if (c.U32() >= positions) c.Fail("face position index out of range");
      if (normals > 0 && c.U32() >= normals) c.Fail("face normal index out of range");
      if (diffuse > 0) c.U32();
      if (texCoords > 0 && c.U32() >= texCoords) c.Fail("face texture index out of range");
    }
  }
}

void ReadPointContinuation(TU3DCursor& c, TU3DReadResult& r, const std::string& name)
{
  c.U32();  // chain index
  c.U32();  // start resolution
  const uint32_t end = c.U32();
  // Unlike a mesh, a point set needs no earlier block here: the first use of a name creates its
  // entry.
  TU3DPointInfo& p = r.pointSets[name];
  for (uint32_t i = 0; i < end; ++i) {
    c.U32();  // split position
    p.signs.push_back(static_cast<uint8_t>(c.U8()));
    p.magnitudesX.push_back(c.U32());
    c.U32();
    c.U32();
    c.U32();  // new normals
    const uint32_t newPoints = c.U32();
    for (uint32_t k = 0; k < newPoints; ++k) {
      c.U32();  // shading
      c.U32();  // normal local index
      const uint32_t flag = c.U8();
      p.colorFlags.push_back(static_cast<uint8_t>(flag));
      // Only a zero flag is followed by these 17 bytes; for other values the next point starts at
      // once.
      if (flag == 0) c.Skip(1 + 16);
    }
  }
}

// Declared ahead because ReadBlock needs it for chains.
void ReadBlocks(const std::string& bytes, size_t at, size_t end, int depth, int count,
                TU3DReadResult& r);

// Reads the block at the given offset and returns where the next one starts. With 30 bytes of data
// at offset 0, the data ends at 12 + 30 = 42 and the next block starts at 44.
size_t ReadBlock(const std::string& bytes, size_t at, size_t end, int depth, TU3DReadResult& r)
{
  if (at % 4 != 0) throw std::runtime_error("block not aligned at " + std::to_string(at));
  TU3DCursor head(bytes, at, end);
  TU3DBlockInfo info;
  info.offset = static_cast<int64_t>(at);
  info.type = head.U32();
  info.dataSize = head.U32();
  if (head.U32() != 0) head.Fail("metadata not expected");
  info.depth = depth;
  const size_t dataEnd = at + 12 + info.dataSize;
  if (dataEnd > end) head.Fail("block data runs past its container");
  TU3DCursor c(bytes, at + 12, dataEnd);
  // The file header is the one block read without a leading name.
  if (info.type != 0x00443355) info.name = c.String();
  switch (info.type) {
    case 0x00443355:
      c.U16();
      c.U16();
      if (c.U32() != 4) c.Fail("profile is not 4");
      r.declarationSize = c.U32();
      r.fileSize = c.U64();
      if (c.U32() != 106) c.Fail("encoding is not UTF-8");
      break;
    case 0xFFFFFF14: {
      c.U32();  // chain type
      if (c.U32() != 0) c.Fail("chain attributes not expected");
      // Offsets count from the start of the file, so this rounds up to a multiple of four there,
      // whatever the length of the name before it.
      const size_t padded = (c.At() + 3) / 4 * 4;
      c.Skip(padded - c.At());
      const uint32_t modifiers = c.U32();
      // Stored before its contents are read, so the list keeps file order with a chain ahead of
      // its modifiers.
      r.blocks.push_back(info);
      ReadBlocks(bytes, c.At(), dataEnd, depth + 1, static_cast<int>(modifiers), r);
      return dataEnd;  // a chain's data already ends on four
    }
    case 0xFFFFFF22:
      c.U32();
      r.modelParents[info.name] = c.String();
      c.Skip(64);
      c.String();
      c.U32();
      break;
    case 0xFFFFFF31:
      ReadMeshDeclaration(c, r, info.name);
      break;
    case 0xFFFFFF3B:
      ReadMeshContinuation(c, r, info.name);
      break;
    case 0xFFFFFF3E:
      ReadPointContinuation(c, r, info.name);
      break;
    default:
      c.Skip(c.End() - c.At());
      break;
  }
  if (c.At() != dataEnd) c.Fail("block has bytes its fields do not account for");
  r.blocks.push_back(info);
  return (dataEnd + 3) / 4 * 4;
}

// A negative count turns off the count check, as for the top level. The last block's padding must
// end exactly at the container's end: if that is 42, a block returning 44 is refused.
void ReadBlocks(const std::string& bytes, size_t at, size_t end, int depth, int count,
                TU3DReadResult& r)
{
  int read = 0;
  while (at < end) {
    at = ReadBlock(bytes, at, end, depth, r);
    ++read;
  }
  if (at != end) throw std::runtime_error("padding runs past the container");
  if (count >= 0 && read != count)
    throw std::runtime_error("modifier count " + std::to_string(count) + " but " +
                             std::to_string(read) + " blocks");
}

}  // namespace

// Blocks inside chains are counted too, since the list is flat.
int TU3DReadResult::Count(uint32_t type) const
{
  int n = 0;
  for (const auto& b : blocks) n += b.type == type;
  return n;
}

TU3DReadResult ReadU3D(const std::string& bytes)
{
  TU3DReadResult r;
  ReadBlocks(bytes, 0, bytes.size(), 0, -1, r);
  if (r.blocks.empty() || r.blocks.front().type != 0x00443355)
    throw std::runtime_error("no file header first");
  if (r.fileSize != bytes.size()) throw std::runtime_error("file size field is wrong");
  return r;
}

// The cursor keeps a reference to the bytes, so the string must outlive it. The block must be one
// that starts with a name, which excludes the file header.
TU3DCursor FieldsAfterName(const std::string& bytes, const TU3DBlockInfo& block)
{
  const size_t data = size_t(block.offset) + 12;
  TU3DCursor fields(bytes, data, data + block.dataSize);
  fields.String();
  return fields;
}
