// The .tet and .hex files of a soft body: one record per line, "v"/"vc" particles in
// tenths of the internal coordinates ("vc" fixed), "t" tetrahedra (corners from 0) and
// "f" hexahedra (corners from 1). Readers parse the whole file before the body changes;
// writers write the whole file or nothing.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "document/patient/rad_dirty.h"
#include "framework/files/file_io.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"
#include "softbody/soft_body.h"

namespace {

// The whole text into fileName or nothing; the failure names the file and the system's cause.
TStatus WriteWhole(const std::string& fileName, const std::string& text)
{
  try {
    WriteFileAtomically(fileName, text);
  } catch (const EStreamError& e) {
    return TStatus::FromException(e);
  }
  return {};
}

// A file coordinate of 12.5 becomes 125 internally. ParticleLines multiplies by 0.1 to undo this,
// so the two factors must change together.
constexpr double FileScale = 10.0;
// Below this internal z a particle of a .tet file without fixity marks is fixed.
constexpr double FixedBelowZ = 200.0;

// Selects the element letter, the corner count and the base of the corner indices while parsing.
enum class TBodyFile { Tetra, Hexa };

// Holds a whole file before the body is touched. Corner indices count from 0 here for both kinds
// of file.
struct TParsedBody {
  std::vector<TSBParticle> particles;
  std::vector<std::array<int32_t, 8>> elements;  // .tet: the first four corners
};

// Splits at runs of blanks and tabs, so "v  1 2 3" gives four fields. The results are views into
// the caller's text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line)
{
  std::vector<std::string_view> fields;
  size_t p = 0;
  while (p < line.size()) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    const size_t start = p;
    while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
    // Trailing blanks leave p equal to start, which would otherwise add an empty field.
    if (p > start) fields.push_back(line.substr(start, p - start));
  }
  return fields;
}

class TBodyParser {
public:
  TBodyParser(TBodyFile kind, std::string fileName) : kind_(kind), fileName_(std::move(fileName)) {}

  // The body in the file, or the reason in error.
  bool Parse(const std::string& text, TProgressGauge* aGauge, TParsedBody& body, TStatus& error)
  {
    if (aGauge) {
      aGauge->SetMax(64);
      aGauge->SetPosition(0);
    }
    // One "vc" anywhere in the file switches off the height rule applied after the loop.
    bool marked = false;
    // Runs parallel to body.particles and holds z after scaling, in the same units as FixedBelowZ.
    std::vector<double> fileZ;
    size_t lineNo = 0;
    for (size_t p = 0; p < text.size();) {
      size_t end = text.find('\n', p);
      // A last line without a line break ends at the end of the text.
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + p, end - p);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Can be one past the end of the text after an unterminated last line, hence the std::min in
      // the progress sum below.
      p = end + 1;
      ++lineNo;
      if (aGauge && text.size() > 0) {
        const int32_t pos =
            static_cast<int32_t>(64.0 * double(std::min(p, text.size())) / double(text.size()));
        // Moves the gauge only when a whole step of the 64 is reached, not on every line.
        if (pos > aGauge->Position()) aGauge->SetPosition(pos);
      }
      const std::vector<std::string_view> f = Fields(line);
      // Blank lines are skipped after being counted, so the line numbers in messages match the
      // file.
      if (f.empty()) continue;
      // Lines opening with any other word are passed over without an error: "#" comments, but also
      // an "f" line in a .tet file or a "t" line in a .hex file.
      if (f[0] == "v" || f[0] == "vc") {
        double xyz[3];
        // Fields after the third coordinate are ignored, whereas an element line must have exactly
        // its number of corners.
        if (f.size() < 4) return Fail(error, lineNo, "a particle needs three coordinates");
        for (size_t a = 0; a < 3; ++a)
          if (!TryStrToFloat(f[a + 1], xyz[a], FileFormatSettings))
            return Fail(error, lineNo, "a coordinate is not a number");
        TSBParticle particle;
        for (size_t a = 0; a < 3; ++a) {
          // Scaling is done in double and then narrowed. A coordinate of 1e38 is finite as read,
          // but 1e39 does not fit a float and is reported as too large.
          particle.pos[a] = static_cast<float>(xyz[a] * FileScale);
          // NaN and infinity, read or reached by the scaling, would spread through every
          // element they touch.
          if (!std::isfinite(particle.pos[a]))
            return Fail(error, lineNo,
                        std::isfinite(xyz[a]) ? "a coordinate is too large"
                                              : "a coordinate is not a finite number");
        }
        particle.mode = f[0] == "vc" ? 1 : 0;
        marked = marked || particle.mode == 1;
        fileZ.push_back(double(particle.pos[2]));
        body.particles.push_back(particle);
      } else if ((kind_ == TBodyFile::Tetra && f[0] == "t") ||
                 (kind_ == TBodyFile::Hexa && f[0] == "f")) {
        const size_t corners = kind_ == TBodyFile::Tetra ? 4 : 8;
        if (f.size() != corners + 1)
          return Fail(error, lineNo,
                      Format("an element needs %d corner indices", {int32_t(corners)}));
        // Starts at zero, so the four unused places of a tetrahedron have a defined value.
        std::array<int32_t, 8> element{};
        for (size_t k = 0; k < corners; ++k) {
          if (!TryStrToInt(f[k + 1], element[k]))
            return Fail(error, lineNo, "a corner index is not a whole number");
          // The file's corner 1 becomes index 0. A corner 0 becomes -1, which the range check
          // after the loop rejects.
          if (kind_ == TBodyFile::Hexa) --element[k];
        }
        body.elements.push_back(element);
      }
    }
    // A .tet file marks its fixed particles with "vc"; one without any mark fixes the
    // particles low in z.
    if (kind_ == TBodyFile::Tetra && !marked)
      for (size_t i = 0; i < body.particles.size(); ++i)
        body.particles[i].mode = fileZ[i] < FixedBelowZ ? 1 : 0;
    // Line number 0 makes Fail leave the line out of the message, as these checks concern the
    // whole file.
    if (body.particles.empty()) return Fail(error, 0, "the file holds no particles");
    if (body.elements.empty()) return Fail(error, 0, "the file holds no elements");
    const size_t corners = kind_ == TBodyFile::Tetra ? 4 : 8;
    // Indices are checked only now, when all particles are known, so an element may come before
    // its particles in the file.
    for (size_t e = 0; e < body.elements.size(); ++e)
      for (size_t k = 0; k < corners; ++k) {
        const int32_t idx = body.elements[e][k];
        // The negative test must come before the cast, which would turn -1 into a huge number. For
        // a .hex file the message adds 1 back, to show the index as written in the file.
        if (idx < 0 || static_cast<size_t>(idx) >= body.particles.size())
          return Fail(error, 0,
                      Format("element %d refers to particle %d, which does not exist",
                             {int32_t(e), kind_ == TBodyFile::Hexa ? idx + 1 : idx}));
      }
    return true;
  }

private:
  // Always returns false, so that a caller can set the error and leave in one statement.
  bool Fail(TStatus& error, size_t lineNo, const std::string& why) const
  {
    error = TStatus::Invalid(lineNo > 0
                                 ? Format("\"%s\", line %d: %s.", {fileName_, int32_t(lineNo), why})
                                 : Format("\"%s\": %s.", {fileName_, why}));
    return false;
  }

  TBodyFile kind_;
  std::string fileName_;
};

std::string ParticleLines(const std::vector<TSBParticle>& particles)
{
  std::string out = Format("# %d vertices\r\n", {int32_t(particles.size())});
  for (const TSBParticle& p : particles) {
    if (p.mode != 0 && p.mode != 1) continue;
    // Seven significant digits are written, and the fixity goes into the keyword: an internal x of
    // 125 in a fixed particle begins the line "vc 12.5".
    out += Format(p.mode == 1 ? "vc %.7g %.7g %.7g\r\n" : "v %.7g %.7g %.7g\r\n",
                  {double(p.pos[0]) * 0.1, double(p.pos[1]) * 0.1, double(p.pos[2]) * 0.1});
  }
  return out;
}

}  // namespace

// Returns 0 on success and -1 on failure, with the reason in lastFileStatus. The follow-up work
// after the branches is done here and not in the two format loaders, so a direct call to one of
// those leaves it to the caller.
int32_t TSoftBody::LoadFromFile(const std::string& theFileName, TProgressGauge* aGauge)
{
  lastFileStatus = {};
  std::string ext = std::filesystem::path(theFileName).extension().string();
  // Upper case makes ".tet" and ".TET" equal. The lambda takes an unsigned char because
  // std::toupper is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  // Stays -1 in the branches that only set a status.
  int32_t result = -1;
  // With an error code the existence test does not throw; a test that fails counts as a missing
  // file.
  std::error_code ec;
  if (!std::filesystem::exists(theFileName, ec))
    lastFileStatus = TStatus::Failure(Format("\"%s\" does not exist.", {theFileName}),
                                      std::make_error_code(std::errc::no_such_file_or_directory));
  else if (ext == ".HEX")
    result = LoadFromHEXFile(theFileName, aGauge);
  else if (ext == ".TET")
    result = LoadFromTETFile(theFileName, aGauge);
  else
    lastFileStatus =
        TStatus::Invalid(Format("\"%s\" is neither a .tet nor a .hex file.", {theFileName}));
  if (result != 0) return result;
  SetDirty(false, d_ObjectLoaded, "");
  CalculateBoundingCoords();
  for (TSBParticle& p : vertices) p.SaveState();
  // The assembled stiffness belongs to the previous body; clearing the flag makes
  // ImplicitSolveTetraFEM prepare it again.
  isReadyForFEM = false;
  return 0;
}

namespace {

// Reads and parses the file into body; false with the reason.
bool ReadBodyFile(TBodyFile kind, const std::string& theFileName, TProgressGauge* aGauge,
                  TParsedBody& body, TStatus& error)
{
  std::string text;
  try {
    text = ReadWholeFile(theFileName);
  } catch (const EStreamError& e) {
    error = TStatus::FromException(e);
    return false;
  }
  // Gives an empty file its own message, before the parser would complain of missing particles.
  if (text.empty()) {
    error = TStatus::Invalid(Format("\"%s\" is empty.", {theFileName}));
    return false;
  }
  return TBodyParser(kind, theFileName).Parse(text, aGauge, body, error);
}

}  // namespace

// The new body is installed first and checked afterwards, with the old one kept aside for a way
// back.
int32_t TSoftBody::LoadFromTETFile(const std::string& theFileName, TProgressGauge* aGauge)
{
  TParsedBody parsed;
  if (!ReadBodyFile(TBodyFile::Tetra, theFileName, aGauge, parsed, lastFileStatus)) return -1;
  // The rest computation reads positions through parent->vertices, so the new particles must be in
  // the member before InitializeElements runs.
  std::vector<TSBParticle> oldParticles = std::move(vertices);
  std::vector<TTetraSoft> oldTetras = std::move(tetras);
  vertices = std::move(parsed.particles);
  tetras.assign(parsed.elements.size(), TTetraSoft{});
  for (size_t e = 0; e < tetras.size(); ++e) {
    const auto& c = parsed.elements[e];
    // Needed before InitializeElements, since each element finds its particles through this
    // pointer.
    tetras[e].parent = this;
    tetras[e].SetVertices(c[0], c[1], c[2], c[3]);
  }
  size_t bad = 0;
  if (!InitializeElements(bad)) {
    lastFileStatus = TStatus::Invalid(Format(
        "\"%s\": tetrahedron %d has no volume or is inside out.", {theFileName, int32_t(bad)}));
    // Puts back particles and elements together, because the old corner indices fit only the old
    // particles.
    vertices = std::move(oldParticles);
    tetras = std::move(oldTetras);
    return -1;
  }
  // Cleared only after the tetrahedra are accepted, so a rejected file leaves the hexahedra in
  // place too.
  hexas.clear();
  return 0;
}

int32_t TSoftBody::LoadFromHEXFile(const std::string& theFileName, TProgressGauge* aGauge)
{
  TParsedBody parsed;
  if (!ReadBodyFile(TBodyFile::Hexa, theFileName, aGauge, parsed, lastFileStatus)) return -1;
  // After a successful parse nothing below returns a failure, so the old particles are not kept.
  vertices = std::move(parsed.particles);
  tetras.clear();
  hexas.assign(parsed.elements.size(), THexaSoft{});
  for (size_t e = 0; e < hexas.size(); ++e) {
    hexas[e].parent = this;
    std::copy(parsed.elements[e].begin(), parsed.elements[e].end(), hexas[e].vIdx.begin());
    hexas[e].InitializeRest();
  }
  return 0;
}

int32_t TSoftBody::SaveToTETFile(const std::string& theFileName)
{
  // Refused before any text is built, so an existing file of that name stays as it was.
  if (!hexas.empty()) {
    lastFileStatus = TStatus::Invalid(Format(
        "\"%s\" is made of hexahedra, which a .tet file cannot hold: save it as a .hex file.",
        {name}));
    return -1;
  }
  std::string out = ParticleLines(vertices);
  out += Format("# %d tetrahedra\r\n", {int32_t(tetras.size())});
  for (const TTetraSoft& t : tetras)
    out += Format("t %d %d %d %d\r\n", {t.vIdx[0], t.vIdx[1], t.vIdx[2], t.vIdx[3]});
  lastFileStatus = WriteWhole(theFileName, out);
  return lastFileStatus.Ok() ? 0 : -1;
}

int32_t TSoftBody::SaveToHEXFile(const std::string& theFileName)
{
  if (!tetras.empty()) {
    lastFileStatus = TStatus::Invalid(Format(
        "\"%s\" is made of tetrahedra, which a .hex file cannot hold: save it as a .tet file.",
        {name}));
    return -1;
  }
  std::string out = ParticleLines(vertices);
  out += Format("# %d hexahedra\r\n", {int32_t(hexas.size())});
  for (const THexaSoft& h : hexas) {
    out += "f";
    // The parser subtracts this 1 again: index 0 is written as 1 and read back as 0.
    for (int32_t idx : h.vIdx) out += " " + IntToStr(idx + 1);
    out += "\r\n";
  }
  lastFileStatus = WriteWhole(theFileName, out);
  return lastFileStatus.Ok() ? 0 : -1;
}

// Replaces the extension to suit the elements, so "a.hex" becomes "a.tet" for a tetrahedral body.
// Unlike the two savers it reports failure by throwing EStatusError.
void TSoftBody::SaveDefault(const std::string& aFileName)
{
  // A body without elements goes to .tet. One holding both kinds also takes that path, where
  // SaveToTETFile refuses it and the exception follows.
  const bool hexahedra = tetras.empty() && !hexas.empty();
  const std::string target =
      std::filesystem::path(aFileName).replace_extension(hexahedra ? ".hex" : ".tet").string();
  if ((hexahedra ? SaveToHEXFile(target) : SaveToTETFile(target)) != 0)
    throw EStatusError(lastFileStatus);
  // Set only after a successful write, so ReloadFromFile later reads the file just saved.
  fileName = target;
}

// Reads fileName again without a gauge. A failure is posted to the console as well as returned.
bool TSoftBody::ReloadFromFile()
{
  if (LoadFromFile(fileName, nullptr) == 0) return true;
  MainServices().PostToConsole(
      Format("The soft body \"%s\" could not be loaded: %s", {name, lastFileStatus.Message()}), 2,
      -1);
  return false;
}
