#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TRawImage;

// Acquisition of one image from a scanner or camera through SANE, walked one state at
// a time as the acquisition window expects: each step runs only in the state it needs
// and a failure unwinds exactly the steps taken.
//   1 nothing loaded, 2 SANE initialised, 3 devices listed, 4 device open,
//   5 scan started, 6 frame ready, 7 transferring.
extern int32_t TwainState;
// Progress lines of the acquisition; null: none are written.
extern std::function<void(const std::string&)> TwainStatusMemo;
// The device "Select Source..." chose; empty: the first device SANE lists.
extern std::string TwainSourceName;
// The name SANE answers to once loaded ("SANE" and its version); empty before.
extern std::string TwainLibraryName;

// What the source reports about the scanned image.
struct TScanInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t samplesPerPixel = 0;
  int32_t bitsPerSample = 0;
  double resolutionX = 0;  // dots per inch; 0 when the device does not say
  double resolutionY = 0;
  int32_t scans = 0;  // scans combined into the image
};

bool TwainDSMAvailable();
// Lets the user choose the source: choose gets the device names and answers the index
// chosen (-1: none); the choice becomes TwainSourceName.
bool TwainSelectSource(const std::function<int(const std::vector<std::string>&)>& choose);
// The whole acquisition into aRawImage; true when every step succeeded (the image can
// still be empty when the source sent nothing). imagesWanted scans (the setting
// "Multiscan", at least one) are combined into the image by MultiScanCombination; a scan
// that fails or differs in size from the first ends the series with the scans counted.
bool TwainAcquire(TRawImage& aRawImage, TScanInfo& info, int32_t imagesWanted = 1);

bool TwainLoadDSM();
bool TwainOpenDSM();
bool TwainOpenSource(bool defaultSource);
bool TwainNegotiateCaps();
bool TwainEnableSource();
bool TwainEventLoop(TRawImage& aRawImage, TScanInfo& info, int32_t imagesWanted);
bool TwainDisableSource();
bool TwainCloseSource();
bool TwainCloseDSM();
bool TwainUnloadDSM();
// Bytes of one scanned line and the padding to a multiple of 4 after it.
void ScanLineLayout(int32_t samplesPerPixel, int32_t bitsPerSample, int32_t width,
                    int32_t& bytesPerLine, int32_t& padding);
