/*
 * Acquires one image through SANE by walking a numbered state up from 1 to 5, reading frames in 6
 * and 7, and stepping back down to 1. TwainAcquire drives the whole sequence; the steps after
 * loading test TwainState before they touch the device, so a step out of turn fails without a SANE
 * call. State, device handle and resolution are globals, so one acquisition can run at a time.
 * After a failure Unwind reads the state to learn which steps to take back.
 */
#include "ui/acquire/scanner_acquisition.h"

#include <algorithm>
#include <vector>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include "image/record/raw_image.h"

int32_t TwainState = 1;
std::function<void(const std::string&)> TwainStatusMemo;
std::string TwainSourceName;
std::string TwainLibraryName;

namespace {

// Set by sane_open on the way from state 3 to 4 and reset by TwainCloseSource; meaningful only in
// states 4 to 7.
SANE_Handle device = nullptr;
// The open device's resolution, read before the scan starts (a scanning device may
// refuse option reads).
double deviceResolutionX = 0, deviceResolutionY = 0;

void Status(const std::string& line)
{
  if (TwainStatusMemo) TwainStatusMemo(line);
}

// A step run only in state `from`; on success the state becomes `to`.
template <typename Step>
bool Guarded(int32_t from, int32_t to, Step step)
{
  // The state test comes first, so a step called out of turn never runs; a failed step leaves the
  // state as it was, which is what Unwind relies on.
  if (TwainState != from || !step()) return false;
  TwainState = to;
  return true;
}

// The device's resolution option in dots per inch, 0 when it has none.
double ResolutionOf(SANE_Handle handle, const char* name)
{
  // In SANE option 0 holds the number of options, itself included, so the search below starts at 1
  // and ends before count.
  SANE_Int count = 0;
  if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
    return 0;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
    if (!option || !option->name || std::string(option->name) != name) continue;
    SANE_Word value = 0;
    // The read writes option->size bytes, so an option that is not exactly one word would overrun
    // value.
    if (option->size != sizeof value ||
        sane_control_option(handle, i, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
      return 0;
    // SANE fixed-point values carry 16 fraction bits: a raw 19660800 is 300 dpi. Integer options
    // hold the dpi directly.
    const double dpi = option->type == SANE_TYPE_FIXED ? SANE_UNFIX(value) : double(value);
    return dpi >= 1 ? dpi : 0;  // below a dot per inch is no resolution a source reports
  }
  return 0;
}

// Unwinds the steps taken after a failure.
void Unwind()
{
  // Each call lowers the state, so the next test sees the new value. A scan that failed to start
  // leaves state 4: the first line is skipped and the other three run, ending in state 1.
  if (TwainState >= 5) TwainDisableSource();
  if (TwainState == 4) TwainCloseSource();
  if (TwainState == 3) TwainCloseDSM();
  if (TwainState == 2) TwainUnloadDSM();
}

}  // namespace

void ScanLineLayout(int32_t samplesPerPixel, int32_t bitsPerSample, int32_t width,
                    int32_t& bytesPerLine, int32_t& padding)
{
  // For example 101 RGB pixels of 8 bits give 3 * 8 * 101 / 8 = 303 bytes; 303 % 4 is 3, so one
  // padding byte brings the line to 304.
  bytesPerLine = samplesPerPixel * bitsPerSample * width / 8;
  padding = bytesPerLine % 4 ? 4 - bytesPerLine % 4 : 0;
}

bool TwainLoadDSM()
{
  // Restarts from state 1 whatever the state was, which is why TwainDSMAvailable looks at the
  // state before it calls this.
  TwainState = 1;
  TwainLibraryName.clear();
  SANE_Int version = 0;
  if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return false;
  TwainLibraryName = "SANE " + std::to_string(SANE_VERSION_MAJOR(version)) + "." +
                     std::to_string(SANE_VERSION_MINOR(version)) + "." +
                     std::to_string(SANE_VERSION_BUILD(version));
  TwainState = 2;
  return true;
}

bool TwainOpenDSM()
{
  // Only the success of the listing counts here; the list belongs to SANE and is fetched again
  // where names are needed.
  return Guarded(2, 3, [] {
    const SANE_Device** list = nullptr;
    return sane_get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD;
  });
}

bool TwainOpenSource(bool defaultSource)
{
  return Guarded(3, 4, [defaultSource] {
    std::string name = defaultSource ? TwainSourceName : std::string();
    // With no remembered name, or when the default is not asked for, the first listed device is
    // opened; an empty list fails the step.
    if (name.empty()) {
      const SANE_Device** list = nullptr;
      if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list || !list[0]) return false;
      name = list[0]->name;
    }
    return sane_open(name.c_str(), &device) == SANE_STATUS_GOOD;
  });
}

bool TwainNegotiateCaps()
{
  // SANE always hands frames over in buffers; the source must give 8 or 16-bit grey or
  // colour, the kinds an image record holds.
  if (TwainState != 4) return false;
  // Separate x and y options win over the common resolution option, and a missing y takes the x
  // value. The state stays 4, since this step only reads and checks.
  deviceResolutionX = ResolutionOf(device, SANE_NAME_SCAN_X_RESOLUTION);
  if (deviceResolutionX == 0) deviceResolutionX = ResolutionOf(device, SANE_NAME_SCAN_RESOLUTION);
  deviceResolutionY = ResolutionOf(device, SANE_NAME_SCAN_Y_RESOLUTION);
  if (deviceResolutionY == 0) deviceResolutionY = deviceResolutionX;
  SANE_Parameters p{};
  if (sane_get_parameters(device, &p) != SANE_STATUS_GOOD) return false;
  return (p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB) &&
         (p.depth == 8 || p.depth == 16);
}

bool TwainEnableSource()
{
  return Guarded(4, 5, [] { return sane_start(device) == SANE_STATUS_GOOD; });
}

namespace {

// One frame of the started scan, its lines padded to four bytes, appended to the image;
// false when the scan did not end complete.
bool ReadFrame(TRawImage& aRawImage, const SANE_Parameters& p, const TScanInfo& info)
{
  int32_t bytesPerLine = 0, padding = 0;
  ScanLineLayout(info.samplesPerPixel, info.bitsPerSample, info.width, bytesPerLine, padding);
  // SANE sends lines without padding, colour as red, green, blue, 16-bit samples in the
  // machine's order.
  std::vector<uint8_t> frame;
  frame.reserve(size_t(p.bytes_per_line) * size_t(p.lines));
  std::vector<SANE_Byte> buffer(32768);
  SANE_Status status = SANE_STATUS_GOOD;
  // sane_read may return fewer bytes than asked for, so only got bytes are kept. The loop ends on
  // the first status other than GOOD, and end of frame is reported as EOF.
  while (status == SANE_STATUS_GOOD) {
    SANE_Int got = 0;
    status = sane_read(device, buffer.data(), SANE_Int(buffer.size()), &got);
    if (status == SANE_STATUS_GOOD) frame.insert(frame.end(), buffer.begin(), buffer.begin() + got);
  }
  if (status != SANE_STATUS_EOF || frame.size() < size_t(p.bytes_per_line) * size_t(p.lines))
    return false;
  std::vector<uint8_t> padded;
  padded.reserve(size_t(bytesPerLine + padding) * size_t(p.lines));
  for (int32_t line = 0; line < p.lines; ++line) {
    // Source lines are p.bytes_per_line apart, but only the bytesPerLine bytes of pixels are
    // copied, so extra bytes a device adds to a line are dropped.
    const auto start = frame.begin() + ptrdiff_t(line) * p.bytes_per_line;
    padded.insert(padded.end(), start, start + bytesPerLine);
    padded.insert(padded.end(), size_t(padding), 0);
  }
  aRawImage.AddRGBScanLines(padded, bytesPerLine, padding, int32_t(padded.size()));
  return true;
}

}  // namespace

bool TwainEventLoop(TRawImage& aRawImage, TScanInfo& info, int32_t imagesWanted)
{
  if (TwainState != 5) return false;
  // Counts complete scans: it grows only after ReadFrame succeeds, so a break anywhere in the loop
  // leaves the number of usable frames. With three wanted and the third cut short it stays 2.
  int32_t counted = 0;
  for (; counted < std::max(imagesWanted, 1); ++counted) {
    // The enabled source has started the first scan; every further one is started here.
    if (counted > 0 && sane_start(device) != SANE_STATUS_GOOD) break;
    TwainState = 6;
    SANE_Parameters p{};
    // SANE reports -1 lines when the height is not known in advance; ReadFrame sizes its buffers
    // from p.lines and needs a positive count.
    if (sane_get_parameters(device, &p) != SANE_STATUS_GOOD || p.lines <= 0) break;
    const int32_t samplesPerPixel = p.format == SANE_FRAME_RGB ? 3 : 1;
    // The first frame fixes the geometry and clears the old image; later frames must match it
    // because their lines are appended to the same data.
    if (counted == 0) {
      info.width = p.pixels_per_line;
      info.height = p.lines;
      info.samplesPerPixel = samplesPerPixel;
      info.bitsPerSample = p.depth;
      info.resolutionX = deviceResolutionX;
      info.resolutionY = deviceResolutionY;
      aRawImage.Clear();
      aRawImage.width = info.width;
      aRawImage.height = info.height;
      aRawImage.SamplesPerPixel = info.samplesPerPixel;
      aRawImage.BitsPerSample = info.bitsPerSample;
    } else if (p.pixels_per_line != info.width || p.lines != info.height ||
               samplesPerPixel != info.samplesPerPixel || p.depth != info.bitsPerSample) {
      break;
    }
    TwainState = 7;
    if (!ReadFrame(aRawImage, p, info)) break;
  }
  info.scans = counted;
  if (counted > 0) aRawImage.CompressMultiImage(counted);
  // Back to 5 on success and failure alike, because TwainDisableSource runs only from that state.
  TwainState = 5;
  return counted > 0;
}

bool TwainDisableSource()
{
  return Guarded(5, 4, [] {
    // SANE expects a cancel after the last frame too, not just to abort; it returns the device to
    // idle before it is closed.
    sane_cancel(device);
    return true;
  });
}

bool TwainCloseSource()
{
  return Guarded(4, 3, [] {
    sane_close(device);
    device = nullptr;
    return true;
  });
}

bool TwainCloseDSM()
{
  // Nothing to release, as the device list is SANE's own; the step only keeps the states in
  // sequence.
  return Guarded(3, 2, [] { return true; });
}

bool TwainUnloadDSM()
{
  return Guarded(2, 1, [] {
    sane_exit();
    return true;
  });
}

bool TwainDSMAvailable()
{
  // Already loaded: a trial load and unload here would shut SANE down under an acquisition in
  // progress.
  if (TwainState >= 2) return true;
  if (!TwainLoadDSM()) return false;
  TwainUnloadDSM();
  return true;
}

bool TwainSelectSource(const std::function<int(const std::vector<std::string>&)>& choose)
{
  if (!TwainLoadDSM() || !TwainOpenDSM()) {
    Unwind();
    return false;
  }
  std::vector<std::string> names;
  const SANE_Device** list = nullptr;
  if (sane_get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD && list)
    for (; *list; ++list) names.emplace_back((*list)->name);
  const int chosen = choose(names);
  // An answer outside the list, such as -1, keeps the earlier choice, and the function still
  // returns true. The names were copied to strings, so they outlive sane_exit.
  if (chosen >= 0 && chosen < int(names.size())) TwainSourceName = names[size_t(chosen)];
  TwainCloseDSM();
  TwainUnloadDSM();
  return true;
}

bool TwainAcquire(TRawImage& aRawImage, TScanInfo& info, int32_t imagesWanted)
{
  Status("Loading Source Manager...");
  if (!TwainLoadDSM()) return Unwind(), false;
  Status("Twain Library: " + TwainLibraryName);
  Status("Opening Source Manager...");
  if (!TwainOpenDSM()) return Unwind(), false;
  Status("Opening Source...");
  if (!TwainOpenSource(true)) return Unwind(), false;
  Status("Negotiating Source capabilities...");
  if (!TwainNegotiateCaps()) return Unwind(), false;
  Status("Enabling Default Source...");
  if (!TwainEnableSource()) return Unwind(), false;
  Status("Acquiring Image...");
  // The result is not tested: the shutdown below has to run either way, and the caller judges by
  // the image data.
  TwainEventLoop(aRawImage, info, imagesWanted);
  Status("Disabling Default Source...");
  if (!TwainDisableSource()) return Unwind(), false;
  Status("Closing Source...");
  if (!TwainCloseSource()) return Unwind(), false;
  Status("Closing Source Manager...");
  if (!TwainCloseDSM()) return Unwind(), false;
  Status("Freeing TWAIN...");
  return TwainUnloadDSM();
}
