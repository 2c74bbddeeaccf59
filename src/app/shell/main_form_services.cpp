/*
 * Carries calls made through four interfaces over to the main window, its 2D and 3D displays, the
 * open patients and a few free functions, changing only the form of the arguments: strings become
 * QString, coordinate pairs become points, yes/no becomes dialog buttons. The objects keep
 * references to the window or the open patients and own neither, so they must not outlive them.
 * StepSoftBodies is where control takes a path of its own: a failed step ends the run and is
 * reported on the console.
 */
#include "app/shell/main_form_services.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTabWidget>
#include <QUrl>

#include "app/commands/file_questions.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/display_2d.h"
#include "app/display3d/view3d.h"
#include "app/objects/soft_body_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_digitize_links.h"
#include "app/shell/shell_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/template_editor.h"
#include "document/tracing/xray.h"
#include "framework/widgets/task_message.h"
#include "ui/editors/editor_factory.h"

void TMainFormServices::PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx)
{
  form_.PostToConsole(text, priority, imIdx);
}

void TMainFormServices::DrawDisplay()
{
  form_.DrawDisplay();
}

void TMainFormServices::UpdateIconArea()
{
  form_.UpdateIconArea();
}

void TMainFormServices::UpdateActionsAndMenus()
{
  form_.UpdateActionsAndMenus();
}

TProgressGauge* TMainFormServices::InitializeGauge(const std::string& caption, int32_t max)
{
  // The gauge is fetched after this call, so the caller gets the one that belongs to the run just
  // begun, as a plain pointer.
  form_.InitializeGauge(caption, max);
  return form_.MainGauge();
}

void TMainFormServices::CloseGauge()
{
  form_.CloseGauge();
}

void TMainFormServices::ShowErrorMessage(const std::string& title)
{
  form_.FileQuestions().Message(title, "", true);
}

void TMainFormServices::ShowHelpTopic(int32_t helpContext)
{
  // OpenHelpPage is a callable that may be unset; the request then does nothing.
  if (form_.OpenHelpPage) form_.OpenHelpPage(HelpPageFor(helpContext));
}

void TMainFormServices::ShowHelpKeyword(const std::string& keyword)
{
  // The parts are joined with no separator: "ruler" gives HelpFileName followed directly by
  // "ruler.html".
  if (form_.OpenHelpPage) form_.OpenHelpPage(HelpFileName + keyword + ".html");
}

void TMainFormServices::SetWaitCursor(bool shown)
{
  // Qt stacks override cursors, so calls must come in pairs: after two calls with true, one call
  // with false still leaves a wait cursor.
  if (shown)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
}

float TMainFormServices::GetBackgroundContrastGrey()
{
  // The leading :: selects the free function; without it the method would call itself without end.
  return ::GetBackgroundContrastGrey();
}

void TMainFormServices::BeginSearchSegments()
{
  form_.Display2D->BeginSearchSegments();
}

void TMainFormServices::ShowSearchSegment(double x0, double y0, double x1, double y1,
                                          TSearchSegmentStyle style)
{
  form_.Display2D->ShowSearchSegment({x0, y0}, {x1, y1}, style);
}

void TMainFormServices::EndSearchSegments()
{
  form_.Display2D->EndSearchSegments();
}

void TMainFormUpdateMessages::ShowMessage(const std::string& title, const std::string& text,
                                          TIcon icon)
{
  // Icons other than Error are shown as information. Close is the one button, so the result
  // carries nothing and is dropped.
  ShowTaskMessage(&form_, QString::fromStdString(title), QString::fromStdString(text),
                  icon == TIcon::Error ? tdiError : tdiInformation, tcbClose, tcbClose);
}

bool TMainFormUpdateMessages::AskYesNo(const std::string& title, const std::string& text)
{
  // Just mrYes counts as consent; any other result of the box is taken as no.
  return ShowTaskMessage(&form_, QString::fromStdString(title), QString::fromStdString(text),
                         tdiInformation, tcbYes | tcbNo, tcbYes) == mrYes;
}

void TMainFormUpdateMessages::OpenDownloadPage(const std::string& url)
{
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

int32_t TMainFormTracingWindows::Current2DTool()
{
  return ::Current2DTool;
}

bool TMainFormTracingWindows::DigitizedDotsShown()
{
  return ShowDigitizedDots;
}

TRadChild* TMainFormTracingWindows::theReference()
{
  return open_.theReference();
}

TRadChild* TMainFormTracingWindows::ReferenceObject()
{
  return open_.ReferenceObject;
}

TRadChild* TMainFormTracingWindows::ReferenceOfClass(int32_t classes)
{
  return MakeReferenceOfClass(open_, classes);
}

std::unique_ptr<TTemplateEditor> TMainFormTracingWindows::NewTemplateEditor(TXRayType& aType,
                                                                            TElementType aKind)
{
  // editorOwner is read at each call, so changing it affects editors made afterwards.
  return NewTemplateEditorWindow(aType, aKind, editorOwner);
}

bool TMainFormIdleWork::Display3DVisible()
{
  return form_.OpenGLPanel3D->isVisible();
}

void TMainFormIdleWork::SetupOpenGL()
{
  // Calling an empty std::function throws, hence the test for a window that has not set one.
  if (setupOpenGL) setupOpenGL();
}

void TMainFormIdleWork::FullRepaint3D(int32_t renderMode)
{
  form_.View3D().FullRepaint3D(renderMode);
}

bool TMainFormIdleWork::StepSoftBodies()
{
  bool stepped = false;
  if (const TStatus step = ::StepSoftBodies(form_.OpenPatients(), stepped); !step) {
    // A body added while the simulation runs may not be simulated: the run stops.
    SoftBodyRunning = false;
    form_.PostToConsole(step.Message(), 2);
    form_.UpdateActionsAndMenus();
  }
  // The flag is filled by the free function through its reference argument, and is returned after
  // a failed step too.
  return stepped;
}

void TMainFormIdleWork::MultiaxisObjectEnd()
{
  form_.View3D().MultiaxisObjectEnd();
}

void TMainFormIdleWork::DrawDisplay()
{
  form_.DrawDisplay();
}
