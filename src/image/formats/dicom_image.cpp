#include "image/formats/dicom_image.h"

#include <algorithm>
#include <cmath>

#include "image/formats/dicom_elements.h"
#include "image/formats/dicom_pixel_data.h"

namespace {

constexpr uint32_t PixelDataTag = DicomTag(0x7FE0, 0x0010);
constexpr uint32_t SharedGroupsTag = DicomTag(0x5200, 0x9229);
constexpr uint32_t PerFrameGroupsTag = DicomTag(0x5200, 0x9230);

bool IsEnteredSequence(uint32_t tag)
{
  switch (tag) {
    case DicomTag(0x0018, 0x9301):
    case DicomTag(0x0018, 0x9329):
    case DicomTag(0x0020, 0x9111):
    case DicomTag(0x0020, 0x9113):
    case DicomTag(0x0020, 0x9116):
    case DicomTag(0x0028, 0x9110):
    case DicomTag(0x0028, 0x9132):
    case DicomTag(0x0028, 0x9145):
    case SharedGroupsTag:
    case PerFrameGroupsTag: return true;
    default: return false;
  }
}

int32_t RoundHalfEven(double v)
{
  const double r = std::nearbyint(v);
  if (!(r >= INT32_MIN && r <= INT32_MAX)) throw EDicomError("A value is out of range");
  return static_cast<int32_t>(r);
}

// Codes of the direction (x, y, z) faces: {positive, otherwise} by dominant axis.
int32_t OrientationCode(const vector3& d, bool rowDirection)
{
  const float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
  int axis = 2;
  if (ax >= ay && ax >= az)
    axis = 0;
  else if (ay >= ax && ay >= az)
    axis = 1;
  static constexpr int32_t rowCodes[3][2] = {
      {orLeft, orRight}, {orPosterior, orAnterior}, {orSuperior, orInferior}};
  static constexpr int32_t columnCodes[3][2] = {
      {orRight, orLeft}, {orAnterior, orPosterior}, {orInferior, orSuperior}};
  const int sign = d[axis] > 0 ? 0 : 1;
  return rowDirection ? rowCodes[axis][sign] : columnCodes[axis][sign];
}

// A direction from one PatientOrientation letter; false for anything else.
bool DirectionFromLetter(const std::string& letter, vector3& d)
{
  d = {0, 0, 0};
  if (letter == "R")
    d[0] = -1;
  else if (letter == "L")
    d[0] = 1;
  else if (letter == "A")
    d[1] = -1;
  else if (letter == "P")
    d[1] = 1;
  else if (letter == "F")
    d[2] = -1;
  else if (letter == "H")
    d[2] = 1;
  else
    return false;
  return true;
}

struct TSequenceLevel {
  uint64_t end = 0;  // 0: undefined length
  uint32_t tag = 0;
};

// The state of one header walk.
class THeaderWalk {
public:
  // fileSize: the size of the whole file, of which the cursor may hold only the start.
  THeaderWalk(TDICOMImage& image, TDicomCursor& cursor, uint64_t fileSize)
      : im_(image), cur_(cursor), fileSize_(fileSize)
  {}

  // Dispatches elements until the pixel data or the end; true at the pixel data, with
  // the cursor after its length and pixelLength set.
  bool Run(uint32_t& pixelLength);

private:
  void Element(const TDicomHeader& h);
  void EnterSequence(const TDicomHeader& h);
  void PopFinished();
  void PopTop();
  int Depth() const { return static_cast<int>(stack_.size()) - 1; }
  // Applies fn to every frame entry the positional values of this place belong to.
  template <typename Fn>
  void ForFrameTargets(Fn fn);
  uint32_t Length(const TDicomHeader& h);
  static bool IsReadTag(uint32_t tag);
  void ReadValue(uint32_t tag, uint32_t length);
  void SetThickness(double value);
  void SetSpacing(const std::vector<double>& values);

  TDICOMImage& im_;
  TDicomCursor& cur_;
  uint64_t fileSize_;
  std::vector<TSequenceLevel> stack_{TSequenceLevel{}};
  int sharedLevel_ = 0;
  int perFrameLevel_ = 0;
  int currentFrame_ = -1;
  std::string charset_ = "ISO_IR 6";
};

uint32_t THeaderWalk::Length(const TDicomHeader& h)
{
  uint32_t length = 0;
  if (!DICOMValueLength(im_.LE, im_.explicitVR, cur_, h, length))
    throw EDicomError("The file ends inside an element");
  return length;
}

template <typename Fn>
void THeaderWalk::ForFrameTargets(Fn fn)
{
  TDCMFrameArray& frames = im_.FramesInfo;
  if (perFrameLevel_ != 0) {
    // Items beyond the number of frames describe no frame of the pixel data.
    if (currentFrame_ >= 0 && currentFrame_ < static_cast<int>(frames.size()))
      fn(frames[currentFrame_]);
  } else if (sharedLevel_ != 0) {
    for (TDCMFrameStruct& f : frames) fn(f);
  } else {
    if (frames.empty()) throw EDicomError("The file holds no frame");
    fn(frames[0]);
  }
}

void THeaderWalk::EnterSequence(const TDicomHeader& h)
{
  const uint32_t length = Length(h);
  if (length == 0) return;
  const uint64_t end = length == DicomUndefinedLength ? 0 : cur_.Position() + length;
  stack_.push_back({end, h.Tag()});
  if (h.Tag() == PerFrameGroupsTag) perFrameLevel_ = Depth();
  if (h.Tag() == SharedGroupsTag) sharedLevel_ = Depth();
}

void THeaderWalk::PopTop()
{
  if (stack_.size() > 1) stack_.pop_back();
}

void THeaderWalk::PopFinished()
{
  while (stack_.size() > 1 && stack_.back().end != 0 && cur_.Position() >= stack_.back().end) {
    if (perFrameLevel_ == Depth()) perFrameLevel_ = 0;
    if (sharedLevel_ == Depth()) sharedLevel_ = 0;
    stack_.pop_back();
  }
}

void THeaderWalk::Element(const TDicomHeader& h)
{
  const uint32_t tag = h.Tag();
  const bool le = im_.LE;
  if (tag == ItemTag) {
    if (perFrameLevel_ != 0 && perFrameLevel_ == Depth()) ++currentFrame_;
    const uint64_t end = h.length32 == DicomUndefinedLength ? 0 : cur_.Position() + h.length32;
    stack_.push_back({end, stack_.back().tag});
    return;
  }
  if (tag == ItemDelimitationTag) {
    PopTop();
    return;
  }
  if (tag == SequenceDelimitationTag) {
    if (perFrameLevel_ == Depth()) perFrameLevel_ = 0;
    if (sharedLevel_ == Depth()) sharedLevel_ = 0;
    PopTop();
    return;
  }
  if (IsEnteredSequence(tag)) {
    EnterSequence(h);
    return;
  }
  if (!IsReadTag(tag)) {
    DICOMSkipElement(le, im_.explicitVR, cur_, h);
    return;
  }
  const uint32_t length = Length(h);
  const uint64_t valueStart = cur_.Position();
  ReadValue(tag, length);
  cur_.SetPosition(valueStart);
  cur_.Skip(length);
}

bool THeaderWalk::IsReadTag(uint32_t tag)
{
  switch (tag) {
    case DicomTag(0x0008, 0x0005):
    case DicomTag(0x0008, 0x0022):
    case DicomTag(0x0008, 0x1030):
    case DicomTag(0x0008, 0x103E):
    case DicomTag(0x0008, 0x1090):
    case DicomTag(0x0010, 0x0010):
    case DicomTag(0x0010, 0x0020):
    case DicomTag(0x0010, 0x0030):
    case DicomTag(0x0010, 0x0040):
    case DicomTag(0x0018, 0x0050):
    case DicomTag(0x0018, 0x0088):
    case DicomTag(0x0018, 0x1164):
    case DicomTag(0x0020, 0x000D):
    case DicomTag(0x0020, 0x000E):
    case DicomTag(0x0020, 0x0013):
    case DicomTag(0x0020, 0x0020):
    case DicomTag(0x0020, 0x0032):
    case DicomTag(0x0020, 0x0037):
    case DicomTag(0x0020, 0x9056):
    case DicomTag(0x0020, 0x9057):
    case DicomTag(0x0028, 0x0002):
    case DicomTag(0x0028, 0x0004):
    case DicomTag(0x0028, 0x0006):
    case DicomTag(0x0028, 0x0008):
    case DicomTag(0x0028, 0x0010):
    case DicomTag(0x0028, 0x0011):
    case DicomTag(0x0028, 0x0030):
    case DicomTag(0x0028, 0x0100):
    case DicomTag(0x0028, 0x0101):
    case DicomTag(0x0028, 0x0102):
    case DicomTag(0x0028, 0x0103):
    case DicomTag(0x0028, 0x1050):
    case DicomTag(0x0028, 0x1051):
    case DicomTag(0x0028, 0x1052):
    case DicomTag(0x0028, 0x1053):
    case DicomTag(0x0028, 0x1056): return true;
    default: return false;
  }
}

void THeaderWalk::SetThickness(double value)
{
  im_.sliceThickness = value;
  im_.InfoStruct.SliceThickness = value;
  if (sharedLevel_ != 0)
    for (TDCMFrameStruct& f : im_.FramesInfo) f.SliceThickness = value;
}

void THeaderWalk::SetSpacing(const std::vector<double>& values)
{
  if (values.size() != 2) return;
  im_.pixelSpacingX = 10 * values[0];
  im_.pixelSpacingY = 10 * values[1];
  im_.pixelSpacingFlag = true;
  im_.InfoStruct.PixelX = values[0];
  im_.InfoStruct.PixelY = values[1];
}

void THeaderWalk::ReadValue(uint32_t tag, uint32_t length)
{
  const bool le = im_.LE;
  TDicomDataHeader& patient = im_.dataHeader;
  TDCMInfoStruct& info = im_.InfoStruct;
  std::vector<std::string> strings;
  std::vector<double> decimals;
  std::vector<int32_t> integers;
  std::string text;
  auto readStrings = [&](uint32_t limit) { return DICOMReadStrings(cur_, length, limit, strings); };
  auto readText = [&](std::string& target) {
    if (DICOMReadText(cur_, length, charset_, text)) target = text;
  };
  auto readUShort = [&](int32_t& target) {
    if (DICOMReadUShorts(le, cur_, length, integers)) target = integers[0];
  };
  switch (tag) {
    case DicomTag(0x0008, 0x0005):
      if (readStrings(200)) charset_ = strings[0];
      break;
    case DicomTag(0x0008, 0x0022):
      patient.AcquisitionDateFlag = DICOMReadDate(cur_, length, patient.AcquisitionDate);
      break;
    case DicomTag(0x0008, 0x1030): readText(info.StudyDescription); break;
    case DicomTag(0x0008, 0x103E): readText(info.SeriesDescription); break;
    case DicomTag(0x0008, 0x1090): readText(info.ManufacturerModelName); break;
    case DicomTag(0x0010, 0x0010):
      if (DICOMReadPersonName(cur_, length, charset_, text)) {
        patient.PatientName = info.PatientName = text;
        patient.PatientNameFlag = true;
      }
      break;
    case DicomTag(0x0010, 0x0020):
      if (DICOMReadText(cur_, length, charset_, text)) {
        patient.PatientID = info.PatientID = text;
        patient.PatientIDFlag = true;
      }
      break;
    case DicomTag(0x0010, 0x0030):
      patient.PatientDOBFlag = DICOMReadDate(cur_, length, patient.PatientDOB);
      break;
    case DicomTag(0x0010, 0x0040):
      if (readStrings(200)) {
        patient.PatientSex = strings[0] == "F";
        patient.PatientSexFlag = true;
      }
      break;
    case DicomTag(0x0018, 0x0050):
      if (DICOMReadDecimals(cur_, length, decimals)) SetThickness(decimals[0]);
      break;
    case DicomTag(0x0018, 0x0088):
      if (DICOMReadDecimals(cur_, length, decimals)) {
        SetThickness(decimals[0]);
        info.ReverseFramesZ = im_.sliceThickness > 0;
      }
      break;
    case DicomTag(0x0018, 0x1164):
    case DicomTag(0x0028, 0x0030):
      if (DICOMReadDecimals(cur_, length, decimals)) SetSpacing(decimals);
      break;
    case DicomTag(0x0020, 0x000D):
      if (readStrings(500)) info.StudyInstanceUID = strings[0];
      break;
    case DicomTag(0x0020, 0x000E):
      if (readStrings(500)) info.SeriesInstanceUID = strings[0];
      break;
    case DicomTag(0x0020, 0x0013):
      if (DICOMReadIntegers(cur_, length, integers))
        im_.imageNumber = info.InstanceNumber = integers[0];
      break;
    case DicomTag(0x0020, 0x0020):
      if (readStrings(200) && strings.size() == 2) {
        v2vector3 o;
        const bool rowKnown = DirectionFromLetter(strings[0], o[0]);
        const bool columnKnown = DirectionFromLetter(strings[1], o[1]);
        if (!rowKnown) o[0] = {0, 0, 0};
        if (!columnKnown) o[1] = {0, 0, 0};
        ForFrameTargets([&](TDCMFrameStruct& f) {
          f.ImageOrientationPatient = o;
          f.DataValid = true;
        });
      }
      break;
    case DicomTag(0x0020, 0x0032):
      if (DICOMReadDecimals(cur_, length, decimals) && decimals.size() == 3) {
        const vector3 p{static_cast<float>(decimals[0]), static_cast<float>(decimals[1]),
                        static_cast<float>(decimals[2])};
        ForFrameTargets([&](TDCMFrameStruct& f) {
          f.ImagePositionPatient = p;
          f.DataValid = true;
        });
      }
      break;
    case DicomTag(0x0020, 0x0037):
      if (DICOMReadDecimals(cur_, length, decimals) && decimals.size() == 6) {
        v2vector3 o;
        for (int i = 0; i < 6; ++i) o[i / 3][i % 3] = static_cast<float>(decimals[i]);
        ForFrameTargets([&](TDCMFrameStruct& f) {
          f.ImageOrientationPatient = o;
          f.DataValid = true;
        });
      }
      break;
    case DicomTag(0x0020, 0x9056):
      if (perFrameLevel_ != 0 && DICOMReadText(cur_, length, charset_, text))
        ForFrameTargets([&](TDCMFrameStruct& f) { f.StackID = text; });
      break;
    case DicomTag(0x0020, 0x9057): {
      uint32_t position = 0;
      if (perFrameLevel_ != 0 && DICOMReadUL(le, cur_, length, position))
        ForFrameTargets([&](TDCMFrameStruct& f) { f.InStackPositionNumber = position; });
      break;
    }
    case DicomTag(0x0028, 0x0002): readUShort(im_.SamplesPerPixel); break;
    case DicomTag(0x0028, 0x0004):
      if (readStrings(200)) im_.photometric = strings[0];
      break;
    case DicomTag(0x0028, 0x0006): readUShort(im_.planarConfiguration); break;
    case DicomTag(0x0028, 0x0008):
      if (DICOMReadIntegers(cur_, length, integers)) {
        // Each frame takes at least one byte of the file: a larger count is no count.
        if (integers[0] > 0 && static_cast<uint64_t>(integers[0]) > fileSize_)
          throw EDicomError("The number of frames exceeds the file");
        im_.numberOfFrames = info.NumberOfFrames = integers[0];
        im_.FramesInfo.resize(std::max(integers[0], 0));
      }
      break;
    case DicomTag(0x0028, 0x0010): readUShort(im_.height); break;
    case DicomTag(0x0028, 0x0011): readUShort(im_.width); break;
    case DicomTag(0x0028, 0x0100): readUShort(im_.bitsAlloc); break;
    case DicomTag(0x0028, 0x0101): readUShort(im_.bitsStored); break;
    case DicomTag(0x0028, 0x0102): readUShort(im_.highBit); break;
    case DicomTag(0x0028, 0x0103): readUShort(im_.pixelRepres); break;
    case DicomTag(0x0028, 0x1050):
      if (DICOMReadDecimals(cur_, length, decimals)) {
        im_.winCenter = RoundHalfEven(decimals[0]);
        im_.winCenterWidthFlag = true;
      }
      break;
    case DicomTag(0x0028, 0x1051):
      if (DICOMReadDecimals(cur_, length, decimals)) {
        im_.winWidth = RoundHalfEven(decimals[0]);
        if (im_.winWidth == 0) im_.winCenterWidthFlag = false;
      }
      break;
    case DicomTag(0x0028, 0x1052):
      if (DICOMReadDecimals(cur_, length, decimals)) im_.rescaleIntercept = decimals[0];
      break;
    case DicomTag(0x0028, 0x1053):
      if (DICOMReadDecimals(cur_, length, decimals)) im_.rescaleSlope = decimals[0];
      break;
    case DicomTag(0x0028, 0x1056):
      if (readStrings(200)) im_.LUTFunction = strings[0];
      break;
    default: break;
  }
}

bool THeaderWalk::Run(uint32_t& pixelLength)
{
  TDicomHeader h;
  while (!cur_.AtEnd()) {
    if (!DICOMReadNormalisedHeader(im_.LE, im_.explicitVR, cur_, h)) break;
    if (h.Tag() == PixelDataTag) {
      pixelLength = Length(h);
      return true;
    }
    Element(h);
    PopFinished();
  }
  return false;
}

// Reads the file meta information; leaves the cursor at the first data set element.
void ReadMetaInformation(TDICOMImage& im, TDicomCursor& cur)
{
  im.LE = true;
  im.transferSyntax.clear();
  const uint64_t start = cur.Position();
  TDicomHeader h;
  // Some writers leave out the group length: any element of group 0002 starts the meta
  // information.
  const bool hasMeta = DICOMReadHeader(cur, h) && h.group == 0x0002;
  cur.SetPosition(start);
  if (!hasMeta) {
    im.explicitVR = false;
    return;
  }
  im.explicitVR = true;
  std::vector<std::string> values;
  if (DICOMFindTag(true, true, cur, 0x0002, 0x0010) && DICOMReadStringsElement(true, cur, values))
    im.transferSyntax = values[0];
  else
    im.explicitVR = false;
  if (im.transferSyntax == "1.2.840.10008.1.2") im.explicitVR = false;
  if (im.transferSyntax == "1.2.840.10008.1.2.1") im.explicitVR = true;
  if (im.transferSyntax == "1.2.840.10008.1.2.2") {
    im.explicitVR = true;
    im.LE = false;
  }
  for (;;) {
    const uint64_t at = cur.Position();
    if (!DICOMReadHeader(cur, h)) break;
    if (h.group != 0x0002) {
      cur.SetPosition(at);
      break;
    }
    DICOMSkipElement(true, true, cur, h);
    if (cur.Position() <= at) break;
  }
}

}  // namespace

TDCMInfoStruct TDICOMImage::DefaultInfo()
{
  TDCMInfoStruct info;
  info.ImageOrientationPatient = {vector3{1, 0, 0}, vector3{0, 1, 0}};
  return info;
}

bool TDICOMImage::PatientDataRead() const
{
  const TDicomDataHeader& d = dataHeader;
  return d.PatientNameFlag || d.PatientIDFlag || d.PatientSexFlag || d.PatientDOBFlag ||
         d.AcquisitionDateFlag;
}

bool TDICOMImage::LoadFromStream(Stream& aMS, int32_t frameNum, bool loadImage)
{
  // A memory stream is read in place; any other stream is read into memory first, only
  // up to the pixel data when the pixels are not wanted.
  if (const auto* memory = dynamic_cast<const MemoryStream*>(&aMS))
    return LoadFromBytes(memory->Bytes(), frameNum, loadImage);
  if (!loadImage) return LoadHeaderFromStream(aMS, frameNum);
  MemoryStream whole;
  try {
    aMS.SetPosition(0);
    whole.LoadFromStream(aMS);
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
  return LoadFromBytes(whole.Bytes(), frameNum, loadImage);
}

bool TDICOMImage::LoadHeaderFromStream(Stream& aMS, int32_t frameNum)
{
  // The start of the file is read and parsed; while the parse runs out of bytes before
  // the pixel data, a longer start is read and the parse begins again from the fields
  // as they were.
  constexpr uint64_t FirstPiece = 16384;
  const TDICOMImage before = *this;
  std::string bytes;
  try {
    const auto size = static_cast<uint64_t>(aMS.Size());
    aMS.SetPosition(0);
    uint64_t wanted = std::min(size, FirstPiece);
    for (;;) {
      const size_t have = bytes.size();
      bytes.resize(wanted);
      aMS.ReadBuffer(bytes.data() + have, static_cast<int64_t>(wanted - have));
      if (Load(bytes, frameNum, false, size)) return true;
      // The whole file parsed, or an element that runs past its end: the answer stands.
      if (wanted == size || walkEnd_ > size) return false;
      const uint64_t needed = std::max(2 * wanted, walkEnd_ + FirstPiece);
      *this = before;
      wanted = std::min(size, needed);
    }
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}

bool TDICOMImage::LoadFromBytes(std::string_view data, int32_t frameNum, bool loadImage)
{
  return Load(data, frameNum, loadImage, data.size());
}

bool TDICOMImage::Load(std::string_view data, int32_t frameNum, bool loadImage, uint64_t fileSize)
{
  errorText.clear();
  walkEnd_ = 0;
  try {
    ReadHeader(data, frameNum, loadImage, fileSize);
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}

void TDICOMImage::ReadHeader(std::string_view data, int32_t frameNum, bool loadImage,
                             uint64_t fileSize)
{
  TDicomCursor cur(data);
  char magic[4] = {0, 0, 0, 0};
  cur.SetPosition(128);
  if (!cur.Read(magic, 4) || std::string_view(magic, 4) != "DICM") cur.SetPosition(0);
  ReadMetaInformation(*this, cur);
  if (const std::string_view name = UndecodableTransferSyntaxName(transferSyntax);
      name == "Deflated Explicit VR Little Endian")
    throw EDicomError("Deflated DICOM data sets cannot be read");

  LUTFunction = "LINEAR";
  photometric = "MONOCHROME2";
  InfoStruct.StudyDescription.clear();
  InfoStruct.SeriesDescription.clear();
  InfoStruct.PatientName.clear();
  InfoStruct.PatientID.clear();
  InfoStruct.StudyInstanceUID.clear();
  InfoStruct.SeriesInstanceUID.clear();
  InfoStruct.StackID.clear();
  InfoStruct.InstanceNumber = 0;
  InfoStruct.NumberOfFrames = 1;
  FramesInfo.assign(1, TDCMFrameStruct{});
  pixelDataReached_ = false;

  THeaderWalk walk(*this, cur, fileSize);
  uint32_t pixelLength = 0;
  pixelDataReached_ = walk.Run(pixelLength);
  walkEnd_ = cur.Position();
  pixelDataStart_ = cur.Position();
  pixelDataLength_ = pixelLength;

  winCenter = RoundHalfEven(winCenter - rescaleIntercept);
  if (FramesInfo.empty()) throw EDicomError("The file gives no frames");
  InfoStruct.ImageOrientationPatient = FramesInfo[0].ImageOrientationPatient;
  InfoStruct.ImagePositionPatient = FramesInfo[0].ImagePositionPatient;
  if (FramesInfo[0].SliceThickness != 0) InfoStruct.SliceThickness = FramesInfo[0].SliceThickness;
  if (frameNum < 0) throw EDicomError("The frame number is negative");
  if (static_cast<size_t>(frameNum) < FramesInfo.size()) {
    const TDCMFrameStruct& frame = FramesInfo[frameNum];
    if (frame.DataValid) {
      InfoStruct.ImageOrientationPatient = frame.ImageOrientationPatient;
      InfoStruct.ImagePositionPatient = frame.ImagePositionPatient;
    }
    if (frame.SliceThickness != 0) InfoStruct.SliceThickness = frame.SliceThickness;
  }
  if (!pixelDataReached_) throw EDicomError("The file holds no pixel data");
  imageOrientation[1] = OrientationCode(InfoStruct.ImageOrientationPatient[0], true);
  imageOrientation[0] = OrientationCode(InfoStruct.ImageOrientationPatient[1], false);
  if (loadImage) ConvertDicomFrame(*this, data, pixelDataStart_, pixelDataLength_, frameNum);
}
