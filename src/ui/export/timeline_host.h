#pragma once
// What the Timeline window and the movie writer need of the main window: its channels,
// the open patients' records, setting the scene to a frame, the 3D view's pictures and
// size, and the questions and messages shown to the user.

#include <string>
#include <vector>

#include "document/patient/movie_frames.h"

class Bitmap;
class TRadChild;

// A patient's row with its records, in slot and record order.
struct TTimelinePatient {
  TMovieAttrRec* row = nullptr;
  std::vector<TRadChild*> records;
};

class TTimelineHost {
public:
  virtual ~TTimelineHost() = default;
  virtual TMovieAttributeArray& MainStructure() = 0;
  virtual std::vector<std::unique_ptr<TMovieFrameArray>>& MainFrames() = 0;
  // The main window's own row owner (theObject of its rows).
  virtual void* MainOwner() = 0;
  virtual std::vector<TTimelinePatient> Patients() = 0;
  virtual void RecordFrame(int32_t channel, int32_t frame, bool recFlag) = 0;
  virtual void SetToMovieFrames(int32_t frame) = 0;
  virtual void ResizeFrameData() = 0;
  virtual bool FrameBuffersSupported() = 0;
  virtual bool Display3DMode() = 0;
  virtual int32_t ViewWidth() = 0;
  virtual int32_t ViewHeight() = 0;
  // Grows the main window so that the 3D view becomes w x h.
  virtual void ResizeView(int32_t w, int32_t h) = 0;
  // The scene at the view's size; false when it could not be rendered.
  virtual bool RenderFrame(Bitmap& picture) = 0;
  virtual std::string VersionText() = 0;
  virtual std::string ImageFolder() = 0;

  virtual bool AskYes(const std::string& title) = 0;
  virtual void Message(const std::string& title, const std::string& text, bool isError) = 0;
  // Filters are written "Caption|*.a;*.b|Caption|*.c"; empty when cancelled.
  virtual std::string OpenFile(const std::string& title, const std::string& filter) = 0;
  virtual std::string SaveFile(const std::string& title, const std::string& folder,
                               const std::string& filter) = 0;
};
