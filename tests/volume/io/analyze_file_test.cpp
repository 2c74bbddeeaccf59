// Analyze, NIfTI and GIPL files: nibabel's affine and get_fdata() for files nibabel wrote,
// hand-made GIPL files, and files this writer made as nibabel read them
// (tests/tools/volume_analyze_fixtures.py, tests/tools/volume_analyze_written.sh). Values
// are compared as the real values the samples stand for (stored + value offset).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "volume/io/analyze_file.h"
#include "volume/io/gipl_file.h"
#include "volume/io/volume_fixtures.h"
#include "volume/volume_samples.h"

namespace {

struct NibabelReading {
  int sizes[3] = {0, 0, 0};
  double affine[3][4] = {};
  std::vector<int64_t> values;
};

const std::map<std::string, NibabelReading>& Expected()
{
  static const std::map<std::string, NibabelReading> all = [] {
    std::map<std::string, NibabelReading> out;
    std::ifstream in(VolumeFixture("analyze/expected.txt"));
    std::string head, affine, values;
    while (std::getline(in, head) && std::getline(in, affine) && std::getline(in, values)) {
      std::istringstream h(head), a(affine), v(values);
      std::string name, word;
      NibabelReading r;
      h >> name >> r.sizes[0] >> r.sizes[1] >> r.sizes[2];
      a >> word;
      for (auto& row : r.affine)
        for (double& x : row) a >> x;
      v >> word;
      for (int64_t x; v >> x;) r.values.push_back(x);
      out[name] = r;
    }
    return out;
  }();
  return all;
}

std::string Analyze(const std::string& name) { return VolumeFixture("analyze/" + name); }

std::vector<int64_t> Samples(const std::string& stream, int bytes, int32_t offset = 0)
{
  std::vector<int64_t> out;
  for (size_t i = 0; i + bytes <= stream.size(); i += bytes)
    out.push_back(offset + (bytes == 1 ? uint8_t(stream[i])
                                       : uint8_t(stream[i]) | uint8_t(stream[i + 1]) << 8));
  return out;
}

// The real values a reader loaded.
template <class Reader>
std::vector<int64_t> RealValues(const Reader& file)
{
  return Samples(file.theStream, file.bytesPerSample, file.valueOffset);
}

// theMatrix takes row vectors in tenths of a millimetre: its row i is nibabel's column i
// times 10.
void ExpectMatrixIsAffine(const TMatrix4d& m, const double affine[3][4], const std::string& name)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(m[4 * i + j], affine[j][i] * 10, 1e-4) << name << " row " << i << " col " << j;
}

TEST(AnalyzeFile, NiftiFromNibabelGivesItsAffineAndValues)
{
  // Oblique qform only (anisotropic voxels), sform beside a qform, qfac -1, signed 16-bit
  // with slope 2 and intercept 3100, big-endian unsigned 16-bit.
  for (const char* name : {"qform_oblique.nii", "sform.nii.gz", "qfac_negative.nii",
                           "signed_scaled.nii", "big_endian_u16.nii"}) {
    const NibabelReading& ref = Expected().at(name);
    TAnalyze file;
    ASSERT_EQ(file.LoadFromFile(Analyze(name)), EC_NoError) << name;
    EXPECT_EQ(file.xnum, ref.sizes[0]);
    EXPECT_EQ(file.znum, ref.sizes[2]);
    ExpectMatrixIsAffine(file.theMatrix, ref.affine, name);
    EXPECT_EQ(RealValues(file), ref.values) << name;
    EXPECT_EQ(file.byteOrder, std::string(name) != "big_endian_u16.nii") << name;
  }
}

TEST(AnalyzeFile, AnalyzePairsInBothByteOrders)
{
  // nibabel writes Analyze signed 16-bit; its affine is a mirrored placement, so only the
  // voxel sizes and values are compared.
  for (const char* name : {"analyze_i16.hdr", "analyze_i16_be.hdr", "analyze_i16.img"}) {
    const NibabelReading& ref = Expected().at("analyze_i16.hdr");
    TAnalyze file;
    ASSERT_EQ(file.LoadFromFile(Analyze(name)), EC_NoError) << name;
    EXPECT_EQ(file.dataType, 4);
    EXPECT_EQ(file.byteOrder, std::string(name) != "analyze_i16_be.hdr");
    EXPECT_NEAR(file.theMatrix[0], std::fabs(ref.affine[0][0]) * 10, 1e-4);
    EXPECT_NEAR(file.theMatrix[10], ref.affine[2][2] * 10, 1e-4);
    EXPECT_EQ(file.valueOffset, -32768) << name;
    EXPECT_EQ(RealValues(file), ref.values) << name;
  }
  TempFolder folder;
  // ".IMG" is a header name: its voxel bytes, here 348 of them, are no header.
  std::ofstream(folder.File("scan.IMG"), std::ios::binary) << std::string(348, '\x05');
  std::filesystem::copy_file(Analyze("analyze_i16.hdr"), folder.File("scan.img"));
  TAnalyze upper;
  EXPECT_EQ(upper.LoadFromFile(folder.File("scan.IMG")), EC_UnrecognizedFormat);
  TAnalyze lone;
  EXPECT_EQ(lone.LoadFromFile(folder.File("scan.img")), EC_FileNotFound);
  TAnalyze blank;
  EXPECT_EQ(blank.LoadFromFile("  "), EC_NoError);
  EXPECT_EQ(blank.xnum, 0);
}

// What an Analyze header must hold: refusals of its form are unrecognized formats, a
// sample type other than 8-bit or 16-bit and a header too short to read are not.
TEST(AnalyzeFile, AnalyzeHeadersRefused)
{
  TempFolder folder;
  const std::string good = ReadBytes(Analyze("analyze_i16.hdr"));
  auto with = [&](size_t at, int16_t v) {
    std::string h = good;
    std::memcpy(h.data() + at, &v, sizeof v);  // the fixture is little-endian
    return h;
  };
  std::string irregular = good;
  irregular[38] = 0;
  struct Case {
    const char* what;
    std::string header;
    TErrorCode result;
  };
  const Case cases[] = {
      {"regular not r", irregular, EC_UnrecognizedFormat},
      {"dim[0] 2", with(40, 2), EC_UnrecognizedFormat},
      {"float samples", with(70, 16), EC_Unknown},
      {"header cut at 147 bytes", good.substr(0, 147), EC_Unknown},
  };
  std::filesystem::copy_file(Analyze("analyze_i16.img"), folder.File("t.img"));
  for (const Case& c : cases) {
    std::ofstream(folder.File("t.hdr"), std::ios::binary | std::ios::trunc) << c.header;
    TAnalyze file;
    EXPECT_EQ(file.LoadFromFile(folder.File("t.hdr")), c.result) << c.what;
  }
  std::ofstream(folder.File("t.hdr"), std::ios::binary | std::ios::trunc) << good.substr(0, 148);
  TAnalyze enough;  // the data history is not read
  EXPECT_EQ(enough.LoadFromFile(folder.File("t.hdr")), EC_NoError);
}

// The last extension picks the reader, in any case but the exact ".img" of a pair's data
// file: "scan.hdr.gz" is a compressed NIfTI file and "scan.HDR" the header beside
// "scan.img".
TEST(AnalyzeFile, TheLastExtensionChoosesTheFormat)
{
  TempFolder folder;
  struct Case {
    const char* fixture;
    const char* name;
  };
  for (const Case& c :
       {Case{"sform.nii.gz", "SCAN.NII.GZ"}, Case{"sform.nii.gz", "scan.hdr.gz"},
        Case{"qform_oblique.nii", "scan.Nii"}, Case{"analyze_i16.hdr", "pair.HDR"}}) {
    std::filesystem::copy_file(Analyze(c.fixture), folder.File(c.name));
    if (std::string(c.fixture) == "analyze_i16.hdr")
      std::filesystem::copy_file(Analyze("analyze_i16.img"), folder.File("pair.img"));
    const NibabelReading& ref = Expected().at(c.fixture);
    TAnalyze file;
    ASSERT_EQ(file.LoadFromFile(folder.File(c.name)), EC_NoError) << c.name;
    EXPECT_EQ(file.xnum, ref.sizes[0]) << c.name;
    EXPECT_EQ(RealValues(file), ref.values) << c.name;
  }
}

// A NIfTI header with the given fields and 2 x 2 x 1 samples after byte 352.
std::string NiftiFile(int16_t datatype, float slope, float inter, const std::string& samples,
                      int16_t dim0 = 3, int16_t dim4 = 1, float quaternB = 0)
{
  std::string h(352, '\0');
  auto put = [&](size_t at, auto v) { std::memcpy(h.data() + at, &v, sizeof v); };
  put(0, int32_t(348));
  const int16_t dim[8] = {dim0, 2, 2, 1, dim4, 1, 1, 1};
  for (int i = 0; i < 8; ++i) put(40 + 2 * i, dim[i]);
  put(70, datatype);
  for (int i = 0; i < 4; ++i) put(76 + 4 * i, 1.0f);
  put(112, slope);
  put(116, inter);
  put(252, int16_t(quaternB != 0));
  put(256, quaternB);
  std::memcpy(h.data() + 344, "n+1", 4);
  return h + samples;
}

TEST(AnalyzeFile, NiftiSamplesScaledClampedAndConverted)
{
  TempFolder folder;
  auto load = [&](const std::string& bytes, TAnalyze& file) {
    const std::string name = folder.File("t.nii");
    std::ofstream(name, std::ios::binary) << bytes;
    return file.LoadFromFile(name);
  };
  // Real values by hand: sample * slope + intercept, rounded half to even. The offset
  // keeps them where the type's scaled range fits 16 bits; where it does not, the values
  // around the raw 0 are kept and the far end is held.
  struct Case {
    int16_t type;
    float slope, inter;
    std::string samples;
    std::vector<int64_t> expected;
    int32_t offset;
    uint8_t bytes;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      // Bytes scaled beyond 0..255 are kept in 16 bits.
      {2, 2, -10, std::string("\x03\xc8\x06\x05", 4), {-4, 390, 2, 0}, -10, 2},
      // 0..65535 scaled to -10..131060: 131060 is held at 65525.
      {512, 2, -10, std::string("\xe8\x03\x00\x00\x05\x00\xff\xff", 8), {1990, -10, 0, 65525}, -10, 2},
      // Signed samples keep their sign through the scaling.
      {4, 1, 1000, std::string("\x18\xfc\x00\x80\xff\x7f\x01\x00", 8), {0, -31768, 33767, 1001}, -31768, 2},
      {4, 0, 0, std::string("\xff\xff\x10\x00\x00\x00\x2c\x01", 8), {-1, 16, 0, 300}, -32768, 2},
      // -65536 + 3100 .. 65534 + 3100 does not fit: the values around 3100 are kept.
      {4, 2, 3100, std::string("\x18\xfc\x00\x80\xff\x7f\x01\x00", 8), {1100, -29668, 35867, 3102}, -29668, 2},
      // No finite slope: values as stored. Halves round to even.
      {2, nan, 5, std::string("\x01\x02\x03\x04", 4), {1, 2, 3, 4}, 0, 1},
      {2, 0.5, 0, std::string("\x01\x03\x05\x07", 4), {0, 2, 2, 4}, 0, 1},
      {128, 0, 0, std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12),
       {76, 150, 28, 255}, 0, 1},
  };
  for (const Case& c : cases) {
    TAnalyze file;
    ASSERT_EQ(load(NiftiFile(c.type, c.slope, c.inter, c.samples), file), EC_NoError) << c.type;
    EXPECT_EQ(file.valueOffset, c.offset) << "type " << c.type << " slope " << c.slope;
    EXPECT_EQ(file.bytesPerSample, c.bytes) << "type " << c.type << " slope " << c.slope;
    EXPECT_EQ(RealValues(file), c.expected) << "type " << c.type << " slope " << c.slope;
  }
  TAnalyze four, five, other;
  EXPECT_EQ(load(NiftiFile(2, 0, 0, "abcd", 4, 1), four), EC_NoError);
  EXPECT_EQ(load(NiftiFile(2, 0, 0, "abcd", 4, 2), five), EC_UnrecognizedFormat);
  EXPECT_EQ(load(NiftiFile(16, 0, 0, "abcd"), other), EC_UnrecognizedFormat);
  // A quaternion longer than 1 gives a = 0, no NaN: b = 1.0000001 is a half turn about x.
  TAnalyze turned;
  ASSERT_EQ(load(NiftiFile(2, 0, 0, "abcd", 3, 1, 1.0000001f), turned), EC_NoError);
  for (double e : turned.theMatrix) EXPECT_FALSE(std::isnan(e));
  EXPECT_NEAR(turned.theMatrix[5], -10, 1e-4);
  TAnalyze missing;
  EXPECT_EQ(missing.LoadFromFileNii(folder.File("none.nii")), EC_FileOpenReadError);
  std::ofstream(folder.File("bad.nii.gz"), std::ios::binary) << "\x1f\x8b garbage";
  EXPECT_EQ(missing.LoadFromFile(folder.File("bad.nii.gz")), EC_NoMemory);
}

TEST(AnalyzeFile, GiplFiles)
{
  TGiplImageFile u16;
  ASSERT_EQ(u16.LoadFromFile(Analyze("u16.gipl")), EC_NoError);
  EXPECT_EQ(u16.bytesPerSample, 2);
  EXPECT_EQ(u16.xnum, 5);
  EXPECT_EQ(u16.znum, 3);
  EXPECT_FLOAT_EQ(u16.ysize, 0.6f);
  const std::vector<int64_t> values = Samples(u16.theStream, 2);
  ASSERT_EQ(values.size(), 60u);
  EXPECT_EQ(values[0], 258);  // stored as the bytes 01 02
  EXPECT_EQ(values[59], 59 * 500 + 258);
  TGiplImageFile i16;  // the other magic number; signed values 10 i - 100 keep their sign
  ASSERT_EQ(i16.LoadFromFile(Analyze("i16.gipl")), EC_NoError);
  EXPECT_EQ(i16.valueOffset, -32768);
  const std::vector<int64_t> signedValues = RealValues(i16);
  EXPECT_EQ(signedValues[0], -100);
  EXPECT_EQ(signedValues[9], -10);
  EXPECT_EQ(signedValues[10], 0);
  EXPECT_EQ(signedValues[59], 490);
  TGiplImageFile u8, floats, missing;
  ASSERT_EQ(u8.LoadFromFile(Analyze("u8.gipl")), EC_NoError);
  EXPECT_EQ(Samples(u8.theStream, 1)[20], 60);
  EXPECT_EQ(floats.LoadFromFile(Analyze("float.gipl")), EC_UnrecognizedFormat);
  EXPECT_EQ(missing.LoadFromFile(Analyze("none.gipl")), EC_Unknown);
  EXPECT_EQ(missing.LoadFromFile(Analyze("qform_oblique.nii")), EC_UnrecognizedFormat);
}

TEST(AnalyzeFile, GiplBlankNamesShortFilesAndOversizedDimensions)
{
  TGiplImageFile blank;
  EXPECT_EQ(blank.LoadFromFile("   "), EC_NoError);
  EXPECT_EQ(blank.xnum, 0);
  EXPECT_TRUE(blank.theStream.empty());

  // u8.gipl: 5 x 4 x 3 voxels of one byte after the 256-byte header.
  const std::string whole = ReadBytes(Analyze("u8.gipl"));
  TempFolder folder;
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder.File(name), std::ios::binary) << bytes;
    return folder.File(name);
  };
  TGiplImageFile cut;  // the voxels are not counted against the dimensions
  ASSERT_EQ(cut.LoadFromFile(write("cut.gipl", whole.substr(0, 256 + 7))), EC_NoError);
  EXPECT_EQ(cut.xnum, 5);
  EXPECT_EQ(cut.theStream, whole.substr(256, 7));

  std::string wide = whole;
  wide[0] = '\x80';  // xnum 0x8005 does not fit a signed 16-bit count
  TGiplImageFile refused, headerOnly;
  EXPECT_EQ(refused.LoadFromFile(write("wide.gipl", wide)), EC_Unknown);
  EXPECT_EQ(headerOnly.LoadFromFile(write("head.gipl", whole.substr(0, 200))), EC_Unknown);
}

TEST(AnalyzeFile, GiplWrittenByPlastimatch)
{
  // plastimatch stores the signed 16-bit source (values 0..2999) voxel for voxel.
  TAnalyze source;
  ASSERT_EQ(source.LoadFromFile(Analyze("plastimatch_source.nii.gz")), EC_NoError);
  TGiplImageFile gipl;
  ASSERT_EQ(gipl.LoadFromFile(Analyze("plastimatch.gipl")), EC_NoError);
  EXPECT_EQ(gipl.xnum, 7);
  EXPECT_EQ(gipl.ynum, 6);
  EXPECT_EQ(gipl.znum, 5);
  EXPECT_FLOAT_EQ(gipl.xsize, 0.6f);
  EXPECT_FLOAT_EQ(gipl.zsize, 1.5f);
  EXPECT_EQ(gipl.theStream, source.theStream);
  EXPECT_EQ(gipl.valueOffset, source.valueOffset);
}

TEST(AnalyzeFile, VolumesLoadThroughTheRecord)
{
  const NibabelReading& oblique = Expected().at("qform_oblique.nii");
  TRawVolume v;
  ASSERT_EQ(v.LoadFromFile(Analyze("qform_oblique.nii"), nullptr), EC_NoError);
  ExpectMatrixIsAffine(v.theMatrix, oblique.affine, "qform_oblique.nii");
  EXPECT_EQ(VoxelAt(v, 4, 3, 2), oblique.values[59]);
  EXPECT_EQ(VoxelAt(v, 1, 2, 0), oblique.values[11]);

  TRawVolume a;
  ASSERT_EQ(a.LoadFromFile(Analyze("analyze_i16_be.img"), nullptr), EC_NoError);
  EXPECT_EQ(a.RealValue(VoxelAt(a, 2, 1, 1)), Expected().at("analyze_i16.hdr").values[27]);
  EXPECT_NEAR(a.theMatrix[5], 9, 1e-5);

  TRawVolume g;
  ASSERT_EQ(g.LoadFromFile(Analyze("u16.gipl"), nullptr), EC_NoError);
  EXPECT_EQ(VoxelAt(g, 4, 3, 2), 59 * 500 + 258);
  EXPECT_NEAR(g.PixelSize()[2], 15, 1e-5);
  EXPECT_EQ(g.valueOffset, 0);
  TRawVolume f;
  EXPECT_EQ(f.LoadFromFile(Analyze("float.gipl"), nullptr), EC_UnrecognizedFormat);
}

TEST(AnalyzeFile, NiftiStreamsIntoTheRecordAsNibabelReadsIt)
{
  for (const char* name : {"qform_oblique.nii", "sform.nii.gz", "qfac_negative.nii",
                           "signed_scaled.nii", "big_endian_u16.nii"}) {
    const NibabelReading& ref = Expected().at(name);
    TRawVolume v;
    ASSERT_EQ(v.LoadFromFile(Analyze(name), nullptr), EC_NoError) << name;
    ASSERT_EQ(v.xnum, ref.sizes[0]) << name;
    ExpectMatrixIsAffine(v.theMatrix, ref.affine, name);
    size_t k = 0;
    for (int z = 0; z < v.znum; ++z)
      for (int y = 0; y < v.ynum; ++y)
        for (int x = 0; x < v.xnum; ++x, ++k)
          ASSERT_EQ(v.RealValue(VoxelAt(v, x, y, z)), ref.values[k]) << name << " voxel " << k;
  }
}

TEST(AnalyzeFile, ShortNiftiDataLeavesTheVolumeAsItWas)
{
  TempFolder folder;
  TRawVolume v;
  ASSERT_EQ(v.LoadFromFile(Analyze("qform_oblique.nii"), nullptr), EC_NoError);
  const uint16_t before = VoxelAt(v, 4, 3, 2);
  const std::string whole = ReadBytes(Analyze("sform.nii.gz"));
  for (const auto& [file, bytes] : {std::pair{"short.nii", ReadBytes(Analyze("qform_oblique.nii"))},
                                    std::pair{"short.nii.gz", whole}}) {
    std::ofstream(folder.File(file), std::ios::binary) << bytes.substr(0, bytes.size() - 40);
    EXPECT_NE(v.LoadFromFile(folder.File(file), nullptr), EC_NoError) << file;
    EXPECT_EQ(VoxelAt(v, 4, 3, 2), before) << file;
  }
}

// 4 x 3 x 2 voxels of value 5000 + x + 10y + 100z (or 40000 + ...), 0.5 x 0.75 x 2 mm,
// rotated a quarter turn about z and moved to (1, 2, 3) mm.
TAnalyze Described(uint16_t base)
{
  TAnalyze out;
  out.xnum = 4;
  out.ynum = 3;
  out.znum = 2;
  out.xsize = 0.5f;
  out.ysize = 0.75f;
  out.zsize = 2;
  out.bytesPerSample = 2;
  out.theMatrix = {0, 5, 0, 0, -7.5, 0, 0, 0, 0, 0, 20, 0, 10, 20, 30, 1};
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint16_t w = uint16_t(base + x + 10 * y + 100 * z);
        out.theStream += char(w & 0xFF);
        out.theStream += char(w >> 8);
      }
  return out;
}

TEST(AnalyzeFile, WritesWhatItAndNibabelReadBack)
{
  TempFolder folder;
  const char* names[] = {"small.nii", "large.nii.gz", "small.hdr", "large.img"};
  for (const char* name : names) {
    TAnalyze out = Described(std::string(name).find("large") == 0 ? 40000 : 5000);
    const std::string stream = out.theStream;
    ASSERT_EQ(out.SaveToFileVoxels({}, {}, folder.File(name)), 0) << name;
    TAnalyze in;
    ASSERT_EQ(in.LoadFromFile(folder.File(name)), EC_NoError) << name;
    EXPECT_EQ(RealValues(in), Samples(stream, 2)) << name;
    const bool nifti = std::string(name).find(".nii") != std::string::npos;
    EXPECT_EQ(in.dataType, nifti || std::string(name).find("large") == 0 ? 512 : 4) << name;
    if (nifti) {
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(in.theMatrix[i], out.theMatrix[i], 1e-5) << name;
    }
  }
  EXPECT_EQ(std::filesystem::file_size(folder.File("small.nii")), 352u + 48u);
  EXPECT_EQ(std::filesystem::file_size(folder.File("small.hdr")), 348u);
  EXPECT_EQ(std::filesystem::file_size(folder.File("small.img")), 48u);
  if (const char* keep = std::getenv("VOLUME_ANALYZE_WRITTEN_OUT"))
    for (const char* name : {"small.nii", "large.nii.gz", "small.hdr", "small.img"})
      std::filesystem::copy_file(folder.File(name), std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);

  // Voxels from an array through the address tables; 8 bits keep the low byte.
  TAnalyze bytes;
  bytes.xnum = 2;
  bytes.ynum = 1;
  bytes.znum = 1;
  bytes.bytesPerSample = 1;
  const T3D16bitArray voxels = {7, 300, 9};
  const TAddrLUT lut = {{2, 1}, {0}, {0}};
  ASSERT_EQ(bytes.SaveToFileVoxels(voxels, lut, folder.File("b.nii")), 0);
  EXPECT_EQ(ReadBytes(folder.File("b.nii")).substr(352), std::string("\x09\x2c", 2));
  EXPECT_EQ(bytes.SaveToFileVoxels(voxels, lut, folder.File("out.txt")), -2);
  EXPECT_FALSE(std::filesystem::exists(folder.File("out.txt")));
  EXPECT_EQ(bytes.SaveToFileVoxels(voxels, lut, " "), -2);
  EXPECT_EQ(bytes.SaveToFileVoxels(voxels, lut, folder.File("no/b.hdr")), -1);
  EXPECT_NE(bytes.lastWriteStatus.Message().find("No such file or directory"), std::string::npos)
      << bytes.lastWriteStatus.Message();
  EXPECT_EQ(bytes.SaveToFileVoxels({1}, lut, folder.File("short.nii")), -1);
  EXPECT_EQ(bytes.lastWriteStatus.Message(), "The volume holds fewer samples than its sizes.");
  EXPECT_FALSE(std::filesystem::exists(folder.File("short.nii")));
}

// Volumes of several 64 KiB pieces (100 x 50 x 10 samples of 16 bits, 100000 bytes) are
// written piece by piece: from the stream and from the array through its address tables
// the files are the same, read back as the samples written, signed values included.
TEST(AnalyzeFile, LargeVolumesWriteInPiecesFromEitherSource)
{
  TempFolder folder;
  TAnalyze out;
  out.xnum = 100;
  out.ynum = 50;
  out.znum = 10;
  out.xsize = out.ysize = out.zsize = 1;
  out.bytesPerSample = 2;
  T3D16bitArray voxels;
  TAddrLUT lut(3);
  for (int x = 0; x < 100; ++x) lut[0].push_back(uint32_t(x));
  for (int y = 0; y < 50; ++y) lut[1].push_back(uint32_t(100 * y));
  for (int z = 0; z < 10; ++z) lut[2].push_back(uint32_t(5000 * z));
  for (int i = 0; i < 50000; ++i) {
    const auto w = uint16_t((i * 7919) % 60000);
    voxels.push_back(w);
    out.theStream += char(w & 0xFF);
    out.theStream += char(w >> 8);
  }
  for (const int32_t offset : {0, -32768}) {
    out.valueOffset = offset;
    for (const char* ext : {".nii", ".hdr"}) {
      const std::string fromStream = folder.File(std::string("s") + ext);
      const std::string fromArray = folder.File(std::string("a") + ext);
      ASSERT_EQ(out.SaveToFileVoxels({}, {}, fromStream), 0) << ext;
      ASSERT_EQ(out.SaveToFileVoxels(voxels, lut, fromArray), 0) << ext;
      const std::string data = std::string(ext) == ".nii" ? "" : ".img";
      const auto bytes = [&](const std::string& name) {
        return ReadBytes(
            data.empty() ? name : std::filesystem::path(name).replace_extension(data).string());
      };
      EXPECT_EQ(bytes(fromStream).size(), (data.empty() ? 352u : 0u) + 100000u) << ext;
      EXPECT_EQ(bytes(fromStream), bytes(fromArray)) << ext << " offset " << offset;
      TAnalyze in;
      ASSERT_EQ(in.LoadFromFile(fromArray), EC_NoError) << ext;
      EXPECT_EQ(RealValues(in), Samples(out.theStream, 2, offset)) << ext << " offset " << offset;
    }
  }
}

TEST(AnalyzeFile, VolumesSaveAsAnalyzePairs)
{
  TempFolder folder;
  auto v = MakeVolume(5, 4, 3, [](int x, int y, int z) { return 40000 + x + 10 * y + 100 * z; });
  ASSERT_EQ(v->SaveToFileAnalyze(folder.File("ct.img")), 0);
  TRawVolume back;
  ASSERT_EQ(back.LoadFromFile(folder.File("ct.hdr"), nullptr), EC_NoError);
  EXPECT_EQ(VoxelAt(back, 4, 3, 2), 40234);
  EXPECT_EQ(VoxelAt(back, 1, 2, 0), 40021);
  EXPECT_EQ(v->SaveToFileAnalyze(folder.File("missing/ct.hdr")), EC_ObjectSaveError);
}

TEST(AnalyzeFile, NibabelReadTheWrittenFilesAs)
{
  // What nibabel read from the files the writer test above made (shape, dtype, zooms,
  // the value at (3, 2, 1), affine rows in millimetres).
  const std::string text = ReadBytes(Analyze("written_nibabel.txt"));
  for (const char* line :
       {"small.nii shape 4 3 2 dtype uint16 zooms 0.5 0.75 2 at_3_2_1 5123",
        "small.nii affine 0 -0.75 0 1 0.5 0 0 2 0 0 2 3",
        "large.nii.gz shape 4 3 2 dtype uint16 zooms 0.5 0.75 2 at_3_2_1 40123",
        "small.hdr shape 4 3 2 1 dtype int16 zooms 0.5 0.75 2 0 at_3_2_1 5123"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
