/*
 * Builds the tree of patients, studies, series, images and frames from scanned headers, one
 * multi-frame image or a DICOMDIR, and finds the image stack a chosen node stands for. Nodes sit
 * in one array and refer to each other by index, since adding a node can move the others. The
 * folder and DICOMDIR builders first hang up the records, then sort and measure the series, then
 * list the frames. Child counts go onto the labels last, because measuring a series rewrites its
 * image labels.
 */
#include "ui/volume_open/series_tree.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "image/formats/dicom_dir.h"
#include "image/formats/dicom_image.h"
#include "math/text/text_helpers.h"

namespace {

vector3 Cross(const vector3& a, const vector3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const vector3& a, const vector3& b)
{
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

bool IsZero(const vector3& v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

int Sign(double v) { return (v > 0) - (v < 0); }

// Without stack IDs the order comes from ImageDistance, which ApplySliceOrder must have filled in
// beforehand. With them, images group by ID and then follow their position in the stack; an empty
// ID sorts before a filled one.
int CompareStackPosition(const TDCMInfoStruct& a, const TDCMInfoStruct& b)
{
  if (a.StackID.empty() && b.StackID.empty()) return Sign(a.ImageDistance - b.ImageDistance);
  if (a.StackID != b.StackID) return a.StackID < b.StackID ? -1 : 1;
  return Sign(double(a.InStackPositionNumber) - double(b.InStackPositionNumber));
}

// DICOM pads texts to an even length with a blank.
std::string Text(const std::string& s) { return Trim(s); }

std::string SeriesLabel(const TDCMInfoStruct& r) { return "SERIES: " + Text(r.SeriesDescription); }

TDCMInfoStruct WithType(TDCMInfoStruct r, int32_t type)
{
  r.RecordType = type;
  return r;
}

// The distance from the first to the last image along the first image's normal; each
// image gets it and its place in its label.
void SeriesExtent(TVolumeOpenTree& tree, int32_t series)
{
  // The children must already be in slice order, because the first and last are taken as the two
  // ends. With the normal along z and ends at z = 10 and z = 55 the extent is 45.
  TVolumeOpenNode& s = tree.nodes[series];
  if (s.children.empty()) return;
  const TDCMInfoStruct& first = tree.nodes[s.children.front()].info;
  const TDCMInfoStruct& last = tree.nodes[s.children.back()].info;
  const vector3 n = Cross(first.ImageOrientationPatient[0], first.ImageOrientationPatient[1]);
  s.info.SeriesThickness =
      std::fabs(Dot(n, last.ImagePositionPatient) - Dot(n, first.ImagePositionPatient));
  s.info.NumberOfFrames = int32_t(s.children.size());
  for (size_t i = 0; i < s.children.size(); ++i) {
    TVolumeOpenNode& image = tree.nodes[s.children[i]];
    image.info.SeriesThickness = s.info.SeriesThickness;
    // The leading number is the place in slice order, the later one the instance number from the
    // header, so the two can differ.
    image.label = std::to_string(i + 1) + ": IMAGE: " + std::to_string(image.info.InstanceNumber) +
                  ": " + image.info.FileName;
    image.path = image.info.FileName;
  }
}

// Frames under an image node, their missing positions spaced by the slice thickness
// along the image's normal, in slice order.
void AddFrames(TVolumeOpenTree& tree, int32_t imageNode, TDCMFrameArray frames,
               const TDiscoveryProgress& progress = nullptr)
{
  // A copy is needed: the loop below adds nodes, and a reference into the array could then dangle.
  const TDCMInfoStruct image = tree.nodes[imageNode].info;
  const vector3 n = Cross(image.ImageOrientationPatient[0], image.ImageOrientationPatient[1]);
  const double along = image.ReverseFramesZ ? -image.SliceThickness : image.SliceThickness;
  for (size_t j = 0; j < frames.size(); ++j) {
    TDCMFrameStruct& f = frames[j];
    // A frame that lacks either direction takes both from the image, and its position is computed
    // even if it had one. With thickness 2 and a normal along +z, the third frame (j = 2) lies 4
    // above the image's position, or 4 below it with ReverseFramesZ.
    if (IsZero(f.ImageOrientationPatient[0]) || IsZero(f.ImageOrientationPatient[1])) {
      for (int a = 0; a < 3; ++a) f.ImagePositionPatient[a] = image.ImagePositionPatient[a] + double(j) * along * n[a];
      f.ImageOrientationPatient = image.ImageOrientationPatient;
    }
    TDCMInfoStruct r = WithType(image, dcmFrame);
    r.InstanceNumber = int32_t(j) + 1;
    r.ImagePositionPatient = f.ImagePositionPatient;
    r.ImageOrientationPatient = f.ImageOrientationPatient;
    r.StackID = f.StackID;
    r.InStackPositionNumber = f.InStackPositionNumber;
    tree.Add(imageNode, r, "FRAME: " + std::to_string(j + 1));
    if (progress) progress(int32_t(j) + 1, int32_t(frames.size()));
  }
  // InstanceNumber and "FRAME: n" keep the order within the file. After sorting, the place in
  // slice order is put in front, so a label can read "1: FRAME: 12".
  ApplySliceOrder(tree, imageNode, true);
  const auto& children = tree.nodes[imageNode].children;
  for (size_t k = 0; k < children.size(); ++k)
    tree.nodes[children[k]].label = std::to_string(k + 1) + ": " + tree.nodes[children[k]].label;
}

// Every multi-frame image whose file reads again gets its frames.
void ListFramesOfImages(TVolumeOpenTree& tree)
{
  // DepthFirst returns a finished list of indexes, so the frames added during the loop do not
  // disturb the walk.
  for (int32_t n : tree.DepthFirst()) {
    const TDCMInfoStruct image = tree.nodes[n].info;
    if (image.RecordType != dcmImage || image.NumberOfFrames <= 1) continue;
    TDCMInfoStruct again;
    TDCMFrameArray frames;
    if (!PeekDICOMImageEx(image.FileName, again, frames)) continue;
    // The extent runs between the first and last frame: 10 frames of thickness 2 span 18, not 20.
    tree.nodes[n].info.SeriesThickness = image.SliceThickness * (image.NumberOfFrames - 1);
    frames.resize(size_t(image.NumberOfFrames));
    AddFrames(tree, n, frames);
  }
}

void AppendCounts(TVolumeOpenTree& tree)
{
  for (TVolumeOpenNode& node : tree.nodes) {
    const size_t n = node.children.size();
    if (node.info.RecordType == dcmStudy)
      node.label += " (series: " + std::to_string(n) + ")";
    else if (node.info.RecordType == dcmSeries)
      node.label += " (images: " + std::to_string(n) + ")";
    else if (node.info.RecordType == dcmImage && n > 0)
      node.label += " (frames: " + std::to_string(n) + ")";
  }
}

}  // namespace

void TVolumeOpenTree::Clear()
{
  nodes.clear();
  roots.clear();
}

int32_t TVolumeOpenTree::Add(int32_t parent, const TDCMInfoStruct& info, const std::string& label)
{
  const auto index = int32_t(nodes.size());
  nodes.push_back({info, label, {}, parent, {}});
  (parent < 0 ? roots : nodes[parent].children).push_back(index);
  return index;
}

// Lists a node before its children and siblings in their stored order. The stack is filled in
// reverse so that the first root or child is popped first.
std::vector<int32_t> TVolumeOpenTree::DepthFirst() const
{
  std::vector<int32_t> order, stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const int32_t n = stack.back();
    stack.pop_back();
    order.push_back(n);
    stack.insert(stack.end(), nodes[n].children.rbegin(), nodes[n].children.rend());
  }
  return order;
}

// Finds the stack a chosen node belongs to and the image to show from it. The node returned in
// series may be a multi-frame image, whose children are then the slices. Whenever the result is
// false, both outputs are -1.
bool TVolumeOpenTree::SelectionOf(int32_t node, int32_t& image, int32_t& series) const
{
  image = series = -1;
  if (node < 0 || node >= int32_t(nodes.size())) return false;
  // A patient of one study and a study of one series stand for that child.
  while (nodes[node].info.RecordType == dcmPatient || nodes[node].info.RecordType == dcmStudy) {
    if (nodes[node].children.size() != 1) return false;
    node = nodes[node].children[0];
  }
  const TVolumeOpenNode& n = nodes[node];
  const auto hasFrames = [&](int32_t i) { return !nodes[i].children.empty(); };
  switch (n.info.RecordType) {
    case dcmSeries:
      if (n.children.empty()) return false;
      // A series holding one multi-frame image stands for that image's frames.
      if (n.children.size() == 1 && hasFrames(n.children[0])) {
        series = n.children[0];
        image = nodes[series].children[0];
        return true;
      }
      // Several images of which some have frames do not form a single stack, so the user has to
      // pick one of them.
      if (std::any_of(n.children.begin(), n.children.end(), hasFrames)) return false;
      series = node;
      image = n.children[0];
      return true;
    case dcmImage:
      // An image with frames is a stack by itself; one without is handled like a frame, as one
      // slice of its parent.
      if (hasFrames(node)) {
        series = node;
        image = n.children[0];
        return true;
      }
      [[fallthrough]];
    case dcmFrame:
      if (n.parent < 0) return false;
      series = n.parent;
      image = node;
      return true;
    default: return false;
  }
}

namespace {

// A file stream that remembers a failed read, to tell a file that cannot be read from
// one that is no DICOM image.
class TCheckedFileStream : public FileStream {
public:
  using FileStream::FileStream;
  int64_t Read(void* buffer, int64_t count) override
  {
    try {
      return FileStream::Read(buffer, count);
    } catch (const std::exception&) {
      // The exception goes on to the caller, but the flag stays set, so the failure is still known
      // if the image loader catches the exception and just returns false.
      readFailed = true;
      throw;
    }
  }
  bool readFailed = false;
};

bool HasDicomMarker(Stream& stream)
{
  char magic[4] = {0, 0, 0, 0};
  // A DICOM file starts with a 128-byte preamble followed by the four letters "DICM".
  stream.SetPosition(128);
  return stream.Read(magic, 4) == 4 && std::string_view(magic, 4) == "DICM";
}

}  // namespace

bool PeekDICOMImageEx(const std::string& fileName, TDCMInfoStruct& info, TDCMFrameArray& frames,
                      TLeftOutFile* leftOut)
{
  const auto leave = [&](bool unreadable, const std::string& reason) {
    if (leftOut) *leftOut = {fileName, unreadable, reason};
    return false;
  };
  // Declared outside the try block so that the handler can tell a file that failed to open (still
  // null) from one that failed later.
  std::unique_ptr<TCheckedFileStream> file;
  try {
    file = std::make_unique<TCheckedFileStream>(fileName, FileMode::OpenRead);
    TDICOMImage image;
    if (!image.LoadFromStream(*file, 0, false)) {
      // The read failure is tested before HasDicomMarker, which reads from the same stream again.
      if (file->readFailed) return leave(true, image.errorText);
      return leave(false, HasDicomMarker(*file) ? image.errorText : "not a DICOM file");
    }
    info = image.InfoStruct;
    info.RecordType = dcmImage;
    info.FileName = fileName;
    frames = image.FramesInfo;
    return true;
  } catch (const std::exception& e) {
    return leave(!file || file->readFailed, e.what());
  }
}

std::string LeftOutSummary(const std::vector<TLeftOutFile>& files, size_t scanned,
                           const std::string& folder)
{
  if (files.empty()) return {};
  std::vector<const TLeftOutFile*> order;
  // Two passes put the unreadable files first and keep the given order within both groups.
  for (bool unreadable : {true, false})
    for (const TLeftOutFile& f : files)
      if (f.unreadable == unreadable) order.push_back(&f);
  constexpr size_t Named = 20;
  std::string text =
      std::to_string(files.size()) + " of " + std::to_string(scanned) + " files were left out:";
  // At most 20 files are named; with 25 left out the text ends in "and 5 more."
  for (size_t i = 0; i < std::min(order.size(), Named); ++i) {
    const TLeftOutFile& f = *order[i];
    const std::string inside =
        std::filesystem::path(f.fileName).lexically_relative(folder).generic_string();
    text += "\n" +
            (f.unreadable ? "Error reading DICOM file: " + f.fileName
                          : (inside.empty() ? f.fileName : inside)) +
            " (" + f.reason + ")";
  }
  if (order.size() > Named) text += "\nand " + std::to_string(order.size() - Named) + " more.";
  return text;
}

std::vector<std::string> ListFilesBelow(const std::string& folder)
{
  std::vector<std::string> files;
  std::error_code error;
  // A failed step ends the walk and keeps the files found so far; a missing folder gives an empty
  // list.
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    if (it->is_regular_file(error)) files.push_back(it->path().string());
  std::sort(files.begin(), files.end());
  return files;
}

void ApplySliceOrder(TVolumeOpenTree& tree, int32_t node, bool byStackPosition)
{
  std::vector<int32_t>& children = tree.nodes[node].children;
  if (children.empty()) return;
  const TDCMInfoStruct& first = tree.nodes[children.front()].info;
  // The first child's normal serves all the children, so that their distances are measured along
  // one line and can be compared.
  const vector3 n = Cross(first.ImageOrientationPatient[0], first.ImageOrientationPatient[1]);
  for (int32_t c : children)
    tree.nodes[c].info.ImageDistance = Dot(n, tree.nodes[c].info.ImagePositionPatient);
  auto compare = [&](int32_t a, int32_t b) {
    const TDCMInfoStruct& x = tree.nodes[a].info;
    const TDCMInfoStruct& y = tree.nodes[b].info;
    return (byStackPosition ? CompareStackPosition(x, y) : Sign(x.ImageDistance - y.ImageDistance)) < 0;
  };
  std::stable_sort(children.begin(), children.end(), compare);
  const double d =
      tree.nodes[children.back()].info.ImageDistance - tree.nodes[children.front()].info.ImageDistance;
  const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  bool reverse = false;
  // Decides the final direction by the axis the normal is closest to: x and y are to fall from
  // first to last slice, z is to rise. With normal (0, 0, -1) and slices at z = 0 to 40, sorting
  // by distance starts at z = 40; d is 40, n[2] * d is -40, and the order is turned round. If two
  // axes tie for the largest, the sorted order stays.
  if (ax > ay && ax > az)
    reverse = n[0] * d > 0;
  else if (ay > ax && ay > az)
    reverse = n[1] * d > 0;
  else if (az > ax && az > ay)
    reverse = n[2] * d < 0;
  if (reverse)
    std::stable_sort(children.begin(), children.end(), [&](int32_t a, int32_t b) { return compare(b, a); });
}

void BuildFolderTree(TVolumeOpenTree& tree, const std::vector<TDCMInfoStruct>& records,
                     const TDiscoveryProgress& progress)
{
  tree.Clear();
  int32_t done = 0;
  for (TDCMInfoStruct record : records) {
    if (progress) progress(done++, int32_t(records.size()));
    record.RecordType = dcmImage;
    int32_t match = -1;
    // Parents come before their children in this walk, so a matching study replaces the match of
    // its patient, and a matching series ends the search.
    for (int32_t n : tree.DepthFirst()) {
      const TDCMInfoStruct& r = tree.nodes[n].info;
      if (r.RecordType == dcmPatient && r.PatientName == record.PatientName &&
          r.PatientID == record.PatientID)
        match = n;
      else if (r.RecordType == dcmStudy && r.StudyInstanceUID == record.StudyInstanceUID)
        match = n;
      else if (r.RecordType == dcmSeries && r.SeriesInstanceUID == record.SeriesInstanceUID) {
        match = n;
        break;
      }
    }
    // Climb to the level that matched and add what is missing below it.
    int32_t parent = match;
    int32_t level = match < 0 ? -1 : tree.nodes[match].info.RecordType;
    // The steps fall through from the matched level downwards. The first record adds patient,
    // study, series and image; a new series in a known study adds just the series and its image.
    if (level < 0) {
      parent = tree.Add(-1, WithType(record, dcmPatient), "PATIENT: " + Text(record.PatientName));
      level = dcmPatient;
    }
    if (level == dcmPatient) {
      parent = tree.Add(parent, WithType(record, dcmStudy), "STUDY: " + Text(record.StudyDescription));
      level = dcmStudy;
    }
    if (level == dcmStudy) parent = tree.Add(parent, WithType(record, dcmSeries), SeriesLabel(record));
    // The label stays empty until SeriesExtent fills it in with the place in the sorted series.
    tree.Add(parent, record, "");
  }
  for (int32_t n : tree.DepthFirst()) {
    if (tree.nodes[n].info.RecordType != dcmSeries) continue;
    if (tree.nodes[n].children.size() > 1) ApplySliceOrder(tree, n, false);
    SeriesExtent(tree, n);
  }
  // Must follow SeriesExtent, which gives all images the extent of their series; here a
  // multi-frame image gets the extent of its own frames instead.
  ListFramesOfImages(tree);
  AppendCounts(tree);
}

void BuildMultiframeTree(TVolumeOpenTree& tree, const TDCMInfoStruct& image,
                         TDCMFrameArray frames, const TDiscoveryProgress& progress)
{
  tree.Clear();
  TDCMInfoStruct r = image;
  r.SeriesThickness = r.SliceThickness * (r.NumberOfFrames - 1);
  r.InstanceNumber = 1;
  const int32_t patient = tree.Add(-1, WithType(r, dcmPatient), "PATIENT: " + Text(r.PatientName));
  const int32_t study = tree.Add(patient, WithType(r, dcmStudy), "STUDY: " + Text(r.StudyDescription));
  TDCMInfoStruct seriesRecord = WithType(r, dcmSeries);
  // On a series this field counts images, here one, while the image record keeps its number of
  // frames.
  seriesRecord.NumberOfFrames = 1;
  const int32_t series = tree.Add(study, seriesRecord, SeriesLabel(r));
  const int32_t node = tree.Add(series, WithType(r, dcmImage), "IMAGE: " + r.FileName);
  tree.nodes[node].path = r.FileName;
  // A negative frame count becomes 0; converted to size_t it would ask for a huge list.
  frames.resize(size_t(std::max(r.NumberOfFrames, 0)));
  AddFrames(tree, node, frames, progress);
  AppendCounts(tree);
}

bool BuildDicomDirTree(TVolumeOpenTree& tree, const std::string& dicomDirFile,
                       const TDiscoveryProgress& progress)
{
  tree.Clear();
  TDICOMDir dir;
  try {
    MemoryStream stream(ReadWholeFile(dicomDirFile));
    if (!dir.LoadFromStream(stream)) return false;
  } catch (const std::exception&) {
    tree.Clear();
    return false;
  }
  const std::string folder = std::filesystem::path(dicomDirFile).parent_path().string();
  // Maps record numbers to node indexes. A record's parent has to come earlier in theTree, or its
  // entry does not exist yet.
  std::vector<int32_t> mapped;
  const auto records = int32_t(dir.theTree.size());
  int32_t read = 0;
  if (progress) progress(0, records);
  for (const TDicomDirNode& record : dir.theTree) {
    TDCMInfoStruct info = record.info;
    std::string label = info.RecordTypeName;
    switch (info.RecordType) {
      case dcmPatient: label += ": " + Text(info.PatientName); break;
      case dcmStudy: label += ": " + Text(info.StudyDescription); break;
      case dcmSeries: label += " " + Text(info.SeriesNumber) + ": " + Text(info.SeriesDescription); break;
      default: break;
    }
    if (info.RecordType == dcmImage) {
      const auto path = ResolveDicomFileID(folder, info.FileName);
      info.FileName = path ? *path : (std::filesystem::path(folder) / info.FileName).string();
      TDCMInfoStruct file;
      TDCMFrameArray frames;
      // The file's own header replaces the directory's record. If the file is not found or does
      // not read, the node stays in the tree with what the directory says.
      if (path && PeekDICOMImageEx(*path, file, frames)) {
        info = file;
        // Progress counts the image files read against all records, so it can end below the total.
        if (progress) progress(++read, records);
      }
      label = info.RecordTypeName.empty() ? "IMAGE" : info.RecordTypeName;
    }
    mapped.push_back(tree.Add(record.parent < 0 ? -1 : mapped[size_t(record.parent)], info, label));
  }
  // Missing levels: a new parent over every top-level node until patients head the tree.
  static const char* kinds[] = {"PATIENT", "STUDY", "SERIES"};
  // Each round puts one new node over all the roots, one level above the first root that is not
  // yet a patient. If a lone image heads the tree, three rounds add a series, a study and a
  // patient.
  for (;;) {
    const auto it = std::find_if(tree.roots.begin(), tree.roots.end(), [&](int32_t r) {
      const int32_t type = tree.nodes[r].info.RecordType;
      return type >= dcmStudy && type <= dcmImage;
    });
    if (it == tree.roots.end()) break;
    TDCMInfoStruct parent = tree.nodes[*it].info;
    parent.RecordType -= 1;
    const std::string name = parent.RecordType == dcmPatient  ? parent.PatientName
                             : parent.RecordType == dcmStudy ? parent.StudyDescription
                                                             : parent.SeriesDescription;
    // The old roots are copied and the list is emptied first, since Add with parent -1 appends the
    // new node to that same list.
    std::vector<int32_t> below = tree.roots;
    tree.roots.clear();
    const int32_t added = tree.Add(-1, parent, std::string(kinds[parent.RecordType]) + ": " + Text(name));
    tree.nodes[added].children = below;
    for (int32_t b : below) tree.nodes[b].parent = added;
  }
  for (int32_t n : tree.DepthFirst()) {
    TVolumeOpenNode& series = tree.nodes[n];
    if (series.info.RecordType != dcmSeries) continue;
    // Children that are not images are taken off the series before sorting, because they would
    // distort its order, extent and image count. Their nodes stay in the array, so the other
    // indexes remain valid.
    std::erase_if(series.children,
                  [&](int32_t c) { return tree.nodes[c].info.RecordType != dcmImage; });
    if (series.children.size() > 1) ApplySliceOrder(tree, n, false);
    SeriesExtent(tree, n);
  }
  ListFramesOfImages(tree);
  AppendCounts(tree);
  return true;
}
