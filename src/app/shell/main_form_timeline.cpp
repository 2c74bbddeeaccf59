/*
 * Makes the timeline window on first use and then serves as its host, answering its calls from the
 * main window, the 3D view, the open patients and the file dialogs. The channels and frame arrays
 * are handed out by reference, so what the timeline changes in them changes the main window's own
 * data.
 */
#include "app/shell/main_form_timeline.h"

#include <QWidget>

#include "app/commands/file_questions.h"
#include "app/display3d/view3d.h"
#include "app/display3d/views/movie_channels.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/translation/translation.h"
#include "platform/bitmap.h"
#include "render/render_foundation.h"
#include "ui/export/timeline_form.h"

TMainFormTimeline::TMainFormTimeline(TMainForm& form) : form_(form) {}

// Defined here, where TTimeLineForm is complete; the header just declares it, and unique_ptr needs
// the full type to delete the window.
TMainFormTimeline::~TMainFormTimeline() = default;

// Two members share a name: the main window's timeline_ is the host, and the host's own is the
// window. The result is null while either is missing.
TTimeLineForm* TMainForm::TimelineWindow() const { return timeline_ ? timeline_->Form() : nullptr; }

void TMainFormTimeline::ActionTimeLineExecute()
{
  // Later calls reuse the window, so AfterConstruction runs once, before the first show.
  if (!timeline_) {
    timeline_ = std::make_unique<TTimeLineForm>(*this, &form_);
    timeline_->AfterConstruction();
  }
  timeline_->show();
  timeline_->raise();
  timeline_->MyUpdate();
}

void TMainFormTimeline::MyUpdate()
{
  // A hidden window is left stale; ActionTimeLineExecute refreshes it when it is shown again.
  if (timeline_ && timeline_->isVisible()) timeline_->MyUpdate();
}

TMovieAttributeArray& TMainFormTimeline::MainStructure()
{
  return form_.MovieChannels().MainMovieStructure;
}

std::vector<std::unique_ptr<TMovieFrameArray>>& TMainFormTimeline::MainFrames()
{
  return form_.MovieChannels().MainFrameArrays;
}

void* TMainFormTimeline::MainOwner()
{
  return &form_;
}

std::vector<TTimelinePatient> TMainFormTimeline::Patients()
{
  std::vector<TTimelinePatient> patients;
  TOpenPatients& open = form_.OpenPatients();
  for (int32_t i = 0; i < 10; ++i) {
    TQXPatient* patient = open.Slot(i);
    // Empty slots and patients without children are left out, so a position in the result is not a
    // slot number: patients in slots 0 and 3 become entries 0 and 1.
    if (!patient || patient->ChildCount() == 0) continue;
    // The title and object are written into the patient's own movie record on each call, so a
    // changed title is picked up.
    patient->theMovieRec.title = patient->Title();
    patient->theMovieRec.theObject = patient;
    // The entry points into the patient and its children and owns nothing, so the list must not be
    // used after a patient is closed.
    TTimelinePatient entry{&patient->theMovieRec, {}};
    for (int32_t c = 0; c < patient->ChildCount(); ++c) entry.records.push_back(patient->Child(c));
    patients.push_back(std::move(entry));
  }
  return patients;
}

void TMainFormTimeline::RecordFrame(int32_t channel, int32_t frame, bool recFlag)
{
  form_.RecordFrame(channel, frame, recFlag);
}

void TMainFormTimeline::SetToMovieFrames(int32_t frame)
{
  form_.SetToMovieFrames(frame);
}

void TMainFormTimeline::ResizeFrameData()
{
  form_.ResizeFrameData();
}

bool TMainFormTimeline::FrameBuffersSupported()
{
  return OpenGLReady;
}

bool TMainFormTimeline::Display3DMode()
{
  return form_.Display3DMode();
}

int32_t TMainFormTimeline::ViewWidth()
{
  return form_.View3D().PaintBox()->width();
}

int32_t TMainFormTimeline::ViewHeight()
{
  return form_.View3D().PaintBox()->height();
}

void TMainFormTimeline::ResizeView(int32_t w, int32_t h)
{
  // The window changes by the difference the view needs: at 1200 wide with a 900 wide view, asking
  // for 1000 gives 1300, keeping 300 for the rest. Qt holds the window to its size limits, so the
  // view can end up at another size than asked.
  form_.resize(form_.width() + w - ViewWidth(), form_.height() + h - ViewHeight());
}

bool TMainFormTimeline::RenderFrame(Bitmap& picture)
{
  return form_.View3D().GetOpenGL3D_OffScreen(picture, 0, 0);
}

std::string TMainFormTimeline::VersionText()
{
  return GetModuleVersionText("");
}

std::string TMainFormTimeline::ImageFolder()
{
  return ImagePath;
}

bool TMainFormTimeline::AskYes(const std::string& title)
{
  return form_.FileQuestions().AskYes(title, "", false);
}

void TMainFormTimeline::Message(const std::string& title, const std::string& text, bool isError)
{
  form_.FileQuestions().Message(title, text, isError);
}

std::string TMainFormTimeline::OpenFile(const std::string& title, const std::string& filter)
{
  return form_.FileQuestions().OpenFile(title, "", "", filter);
}

std::string TMainFormTimeline::SaveFile(const std::string& title, const std::string& folder,
                                        const std::string& filter)
{
  return form_.FileQuestions().SaveFile(title, folder, filter);
}
