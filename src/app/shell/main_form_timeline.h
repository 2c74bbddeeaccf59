#pragma once
// The Timeline window on the main window: its channels, the open patients' records, the
// 3D view's frames and size, and the window's questions answered by the program's dialogs.

#include <memory>

#include "ui/export/timeline_host.h"

class TMainForm;
class TTimeLineForm;

class TMainFormTimeline final : public TTimelineHost {
public:
  explicit TMainFormTimeline(TMainForm& form);
  ~TMainFormTimeline() override;

  // "Timeline": shows the window (made at the first use) and refreshes it.
  void ActionTimeLineExecute();
  // Refreshes the window while it is shown.
  void MyUpdate();
  TTimeLineForm* Form() const { return timeline_.get(); }

  TMovieAttributeArray& MainStructure() override;
  std::vector<std::unique_ptr<TMovieFrameArray>>& MainFrames() override;
  void* MainOwner() override;
  std::vector<TTimelinePatient> Patients() override;
  void RecordFrame(int32_t channel, int32_t frame, bool recFlag) override;
  void SetToMovieFrames(int32_t frame) override;
  void ResizeFrameData() override;
  bool FrameBuffersSupported() override;
  bool Display3DMode() override;
  int32_t ViewWidth() override;
  int32_t ViewHeight() override;
  void ResizeView(int32_t w, int32_t h) override;
  bool RenderFrame(Bitmap& picture) override;
  std::string VersionText() override;
  std::string ImageFolder() override;
  bool AskYes(const std::string& title) override;
  void Message(const std::string& title, const std::string& text, bool isError) override;
  std::string OpenFile(const std::string& title, const std::string& filter) override;
  std::string SaveFile(const std::string& title, const std::string& folder,
                       const std::string& filter) override;

private:
  TMainForm& form_;
  std::unique_ptr<TTimeLineForm> timeline_;
};
