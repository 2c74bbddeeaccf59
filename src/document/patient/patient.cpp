/*
 * Keeps a patient's identity, its records and the names of its object files. The patient owns the
 * records in Children; SelectedChild and CurrentRad merely point into that list and are emptied
 * when their record is removed. New records pass through the list, get their parent and frame
 * data, and are named last. The objects folder name is made on first request and remembered until
 * the name or ID changes.
 */
#include "document/patient/patient.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include "document/patient/display_defaults.h"
#include "document/patient/patient_file.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "math/text/age_format.h"
#include "math/text/text_helpers.h"

namespace {

std::mt19937& RandomSource()
{
  // Seeded once and then shared by folder and file names, so successive calls continue one
  // sequence.
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

// Trimmed of spaces and control characters at both ends.
// Up to maxChars characters (UTF-8 aware), trimmed, without characters a file name may
// not hold and without ".", trimmed again.
std::string FolderNamePart(const std::string& s, size_t maxChars)
{
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken along with its first byte,
  // so the cut never splits one.
  size_t end = 0, chars = 0;
  while (end < s.size() && chars < maxChars) {
    ++end;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
    ++chars;
  }
  std::string part;
  for (char c : Trim(s.substr(0, end))) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || std::string_view("\"*/:<>?\\|.").find(c) != std::string_view::npos) continue;
    part += c;
  }
  // Removing characters can expose a blank at an end: "Smith ." becomes "Smith " and only now
  // "Smith".
  return Trim(part);
}

// Sixteen random bytes as 32 lower-case digits without dashes.
std::string NewGuidHex()
{
  std::uniform_int_distribution<int> byte(0, 255);
  std::string hex;
  char buf[3];
  for (int i = 0; i < 16; ++i) {
    int b = byte(RandomSource());
    // The mask keeps the low four bits: 0xA7 becomes 0x47. In byte 8 the low six stay, so 0xFF
    // becomes 0xBF.
    if (i == 6) b = (b & 0x0F) | 0x40;  // version 4
    if (i == 8) b = (b & 0x3F) | 0x80;  // variant
    std::snprintf(buf, sizeof buf, "%.2x", b);
    hex += buf;
  }
  return hex;
}

}  // namespace

TQXPatient::TQXPatient()
{
  DateOfBirth = Now();
  // The channel stores this object's address, so a copied patient would need its own set again.
  theMovieRec.theObject = this;
  theMovieRec.kind = mfObject;
}

TQXPatient::~TQXPatient()
{
  // Every link to a record of the patient is empty before the first record is freed.
  for (auto& child : Children) child->linkedBy.Clear();
  // Records are freed in list order while the list keeps its length, with null in the slots
  // already freed.
  for (auto& child : Children) child.reset();
  Children.clear();
}

void TQXPatient::SetName(const std::string& Value)
{
  FName = Value;
  // The folder name is built from name and ID, so the next request makes a new one. A stored
  // folder has to be assigned after both setters, or it is lost.
  ObjectsFolder.clear();
}

void TQXPatient::SetID(const std::string& Value)
{
  FID = Value;
  ObjectsFolder.clear();
}

// The first call for a patient without a folder invents a name and stores it, so later calls
// return the same one. The folder itself is not created here.
std::string TQXPatient::GetObjectFolderName()
{
  // Bare names are joined to the folder setting of templates ("QXR Path") or of patient
  // files ("CSV Path"); those of a patient that lives in a file, to that file's folder.
  std::string root = isTemplate ? TemplatePath : DataFilePath;
  // Appending an empty part leaves a separator at the end, which lets bare names be joined
  // directly.
  if (!isTemplate && !FileName.empty())
    root = (std::filesystem::absolute(FileName).parent_path() / "").string();
  if (!ObjectsFolder.empty()) {
    // A lone ".." has no separator but still leads out of the folder, so it counts as a path.
    const bool path =
        ObjectsFolder.find_first_of("\\/:") != std::string::npos || ObjectsFolder == "..";
    if (!path) return root + ObjectsFolder;
    if (isTemplate || FileName.empty()) return ObjectsFolder;
    // A folder path read from the file is used only inside the file's folder.
    const std::string base =
        std::filesystem::absolute(FileName).parent_path().lexically_normal().string();
    return ResolveInsideFolder(ObjectsFolder, base, base);
  }
  const std::string idPart = FolderNamePart(FID, 15);
  const std::string namePart = FolderNamePart(FName, 20);
  // ID "12" and name "Ann Lee" give "12_Ann Lee_" before the random digits; with both empty only
  // the digits remain.
  ObjectsFolder = idPart + (idPart.empty() ? "" : "_") + namePart + (namePart.empty() ? "" : "_");
  ObjectsFolder += NewGuidHex();
  return root + ObjectsFolder;
}

// For n = 7 the result looks like "Obj007_3fa0091c", without an extension.
std::string TQXPatient::GetObjectFileName(int32_t n)
{
  std::uniform_int_distribution<int> word(0, 65535);
  std::string suffix = Format("%.4x%.4x", {word(RandomSource()), word(RandomSource())});
  for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Format("Obj%.3d", {n}) + "_" + suffix;
}

std::string TQXPatient::Title() const
{
  // Wrapped in a lambda so that the age is worked out just for the titles that show it.
  const auto age = [this] { return FormatAge(Date(), DateOfBirth, AgeFormatMode); };
  switch (PatientTitleMode) {
    case 0: return FID.empty() ? "-" : FID;
    case 1: return FName.empty() ? "-" : FName;
    case 2: return FID + " - " + FName;
    case 3: return FID + " - " + WordInitials(FName);
    case 4: return FID + " - " + DateToStr(DateOfBirth, DefaultLocaleFormatSettings());
    case 5: return age();
    case 6: return FName + " - " + age();
    default: return FName;
  }
}

// Takes the lowest free number: with 1 and 3 in use the record gets 2. The template must contain a
// number placeholder, since otherwise a taken name would repeat forever.
void TQXPatient::NameChild(TRadChild& aChild)
{
  const std::string pattern = aChild.NameTemplate();
  for (int32_t i = 1;; ++i) {
    const std::string candidate = Format(pattern, {i});
    const bool taken = std::any_of(Children.begin(), Children.end(), [&](const auto& c) {
      // The record is already in the list when it is named, so its own present name must not block
      // a candidate.
      return c.get() != &aChild && c->name == candidate;
    });
    if (!taken) {
      aChild.name = candidate;
      return;
    }
  }
}

// The patient keeps ownership; the returned pointer is valid until the record is removed or the
// patient destroyed.
TRadChild* TQXPatient::AddChild(TRadChildClass aChildClass)
{
  Children.push_back(aChildClass());
  TRadChild* child = Children.back().get();
  child->parent = this;
  child->EnsureFrameData();
  NameChild(*child);
  return child;
}

void TQXPatient::InsertChildLastPos(std::unique_ptr<TRadChild> aChild)
{
  // The pointer is taken before the move, which leaves aChild empty. The record must not be null,
  // and NameChild replaces the name it came with.
  TRadChild* child = aChild.get();
  Children.push_back(std::move(aChild));
  child->parent = this;
  child->EnsureFrameData();
  NameChild(*child);
}

int32_t TQXPatient::ChildIndex(const TRadChild* aChild) const
{
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i].get() == aChild) return static_cast<int32_t>(i);
  return -1;
}

bool TQXPatient::ContainsChild(const TRadChild* aChild) const
{
  return ChildIndex(aChild) >= 0;
}

// Ownership passes to the caller, and ignoring the result frees the record. Its parent and
// linkedBy are left as they were, and later records move down one index.
std::unique_ptr<TRadChild> TQXPatient::RemoveChildbyRef(TRadChild* aChild)
{
  const int32_t i = ChildIndex(aChild);
  if (i < 0) return nullptr;
  // Cleared before the record leaves, so neither pointer can outlive it here.
  if (SelectedChild == aChild) SelectedChild = nullptr;
  if (CurrentRad == aChild) CurrentRad = nullptr;
  std::unique_ptr<TRadChild> taken = std::move(Children[i]);
  Children.erase(Children.begin() + i);
  return taken;
}

TRadChild* TQXPatient::GetSelectedImage() const
{
  return SelectedChild && SelectedChild->IsImageRecord() && SelectedChild->visible() ? SelectedChild
                                                                                     : nullptr;
}

// Takes the snapshot that ResetChildrenMatrices returns to, replacing the previous one.
void TQXPatient::HoldChildrenMatrices()
{
  for (auto& c : Children) c->preMoveMatrix = c->theMatrix;
}

void TQXPatient::ResetChildrenMatrices()
{
  // The snapshot itself is kept, so a move can be undone repeatedly to the same start. Records
  // added since the snapshot get whatever their preMoveMatrix holds.
  for (auto& c : Children) c->theMatrix = c->preMoveMatrix;
}

// Other kinds of record are passed over; the flag goes to each tracing unchanged.
void TQXPatient::SaveChildrenTransformCoords(bool toInitial)
{
  for (auto& c : Children)
    if (c->IsTracingRecord()) c->SaveChildTransformCoords(toInitial);
}

void TQXPatient::LoadChildrenTransformCoords(bool fromInitial)
{
  for (auto& c : Children)
    if (c->IsTracingRecord()) c->LoadChildTransformCoords(fromInitial);
}
