#pragma once
// Timeline files (.qxmx): the movie length and the keys of the main camera channel as a
// small UTF-8 XML file. Other channels, the interpolation mode and the current frame are
// not stored. A file is read whole into a TTimelineData before anything is applied, so a
// file that cannot be read leaves the user's keys as they were.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/patient/movie_frames.h"

// Longest movie the Movie Properties dialog sets.
constexpr int32_t MaxMovieLength = 1000;
// Longest movie a file may set: files may hold longer movies than the dialog makes, but a
// count that would have every channel of every record allocate millions of frames is
// taken for a damaged file.
constexpr int32_t MaxTimelineFileLength = 100000;

class ETimelineFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TTimelineData {
  int32_t count = 0;
  // Camera keys in file order, with side and origin derived from eye, up and dist.
  std::vector<std::pair<int32_t, TMovieFrameCamera>> keys;
};

// The file text for the movie length and the keys (movFRec frames) of the camera channel.
std::string TimelineFileText(int32_t movieLength, const std::vector<TMovieFrameCamera>& camera,
                             const std::string& versionText);
// Writes the text, complete or not at all; raises EStreamError when it cannot.
void SaveTimelineFile(const std::string& fileName, const std::string& text);
// Parses a timeline file. Raises ETimelineFileError for a file that cannot be opened or
// parsed, a missing or invalid count (not 1..MaxTimelineFileLength), a frame index outside it or
// a key value that is NaN, infinite or beyond single precision; a refused tag's reason
// starts with its line ("line 3: ...").
TTimelineData ReadTimelineFile(const std::string& fileName);
