#pragma once

#include <functional>

#include "app/shell/shell_steps.h"
#include "app/update/update_check.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/per_record.h"
#include "framework/program/services.h"

class QWidget;
class TAlignTracingDlg;
class TMainForm;
class TDigitizeWindows;
class TMainFormProperties;
class TOpenPatients;
class TTabletDigitizing;
class TTextAnalysisWindows;

// The main window's answers to the upward calls of logic code, installed while it
// exists.
class TMainFormServices : public TMainServices {
public:
  explicit TMainFormServices(TMainForm& form) : form_(form) {}
  void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx) override;
  void DrawDisplay() override;
  void UpdateActionsAndMenus() override;
  void UpdateIconArea() override;
  TProgressGauge* InitializeGauge(const std::string& caption, int32_t max) override;
  void CloseGauge() override;
  void ShowErrorMessage(const std::string& title) override;
  void ShowHelpTopic(int32_t helpContext) override;
  void ShowHelpKeyword(const std::string& keyword) override;
  float GetBackgroundContrastGrey() override;
  void BeginSearchSegments() override;
  void ShowSearchSegment(double x0, double y0, double x1, double y1,
                         TSearchSegmentStyle style) override;
  void EndSearchSegments() override;
  void SetWaitCursor(bool shown) override;

private:
  TMainForm& form_;
};

// The main window's side of the tracing records' window calls, all six concerns: the
// reference and tool state and the template editors (main_form_services.cpp), the text
// analysis windows (main_form_text_analysis.cpp), the digitize windows
// (main_form_digitize.cpp), the tracing-alignment windows (main_form_alignment.cpp) and
// the property dialogs (main_form_properties.cpp). The references are the open patients'
// own.
class TMainFormTracingWindows : public TGuidedDigitizing,
                                public TTracingAlignment,
                                public TTextAnalysisDisplay,
                                public TRecordDialogs,
                                public TTemplateEditorFactory,
                                public TTracingContext {
public:
  explicit TMainFormTracingWindows(TOpenPatients& open) : open_(open) {}
  int32_t Current2DTool() override;
  bool DigitizedDotsShown() override;
  TRadChild* theReference() override;
  TRadChild* ReferenceObject() override;
  TRadChild* ReferenceOfClass(int32_t classes) override;
  bool EditDatasetProperties(TRadChild& aRecord, std::string& dateTaken, std::string& magnification,
                             std::string& comments) override;
  bool EditTemplateProperties(TRadChild& aRecord, std::string& name, std::vector<uint8_t>& picture,
                              bool& isIcon) override;
  std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType& aType, TElementType aKind) override;

  // Closes the text analysis, digitize and alignment windows whose record went (deleted
  // by its patient or closed with it).
  void CloseWindowsOfGoneRecords();

  void UpdateTextAnalysis(TRadChild& aRecord) override;
  void CloseTextAnalysis(TRadChild& aRecord) override;
  void RefreshTextAnalysis(TRadChild& aRecord) override;

  TMainFormProperties* properties = nullptr;
  TTextAnalysisWindows* textAnalysis = nullptr;
  // The window the template editors belong to and stay above.
  QWidget* editorOwner = nullptr;

  // The digitize windows (main_form_digitize.cpp).
  void OpenDigitizeWindow(TRadChild& aRecord, int32_t flag) override;
  void DigitizeWindowPoint(TRadChild& aRecord, double X, double Y, double Z, TRadChild* aChild,
                           bool shift) override;
  void ShowDigitizeWindow(TRadChild& aRecord, bool visible) override;
  void CloseDigitizeWindow(TRadChild& aRecord) override;
  TDigSnake* DigitizeWindowCurve(TRadChild& aRecord) override;
  TDigitizeWindows* digitizeWindows = nullptr;
  TTabletDigitizing* tablet = nullptr;

  // The tracing-alignment windows (main_form_alignment.cpp), owned by alignOwner.
  void OpenAlignTracingWindow(TRadChild& aRecord) override;
  void CloseAlignTracingWindow(TRadChild& aRecord) override;
  void ShowAlignTracingWindow(TRadChild& aRecord, bool visible) override;
  void DrawAlignTracingPoints(TRadChild& aRecord, TShapeCanvas* aCanvas) override;
  void UpdateAlignTracingWindow(TRadChild& aRecord) override;
  void AlignTracingWindowPoint(TRadChild& aRecord, double x, double y, double z) override;
  QWidget* alignOwner = nullptr;

private:
  // The record's window; the windows whose record went are closed first.
  TAlignTracingDlg* AlignWindow(TRadChild& aRecord);
  void CloseGoneAlignWindows();
  static void ReleaseAlignWindow(TAlignTracingDlg* window);

  TOpenPatients& open_;
  TPerRecord<TAlignTracingDlg*> alignWindows_;
};

// The update check's messages: message boxes over the main window and the desktop's
// browser for the download page.
class TMainFormUpdateMessages : public TUpdateMessages {
public:
  explicit TMainFormUpdateMessages(TMainForm& form) : form_(form) {}
  void ShowMessage(const std::string& title, const std::string& text, TIcon icon) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void OpenDownloadPage(const std::string& url) override;

private:
  TMainForm& form_;
};

// The idle work of the main window's 3D page.
class TMainFormIdleWork : public TIdleWork {
public:
  explicit TMainFormIdleWork(TMainForm& form) : form_(form) {}
  bool Display3DVisible() override;
  void SetupOpenGL() override;
  void FullRepaint3D(int32_t renderMode) override;
  bool StepSoftBodies() override;
  void MultiaxisObjectEnd() override;
  void DrawDisplay() override;

  // The set-up the window runs (its own SetupOpenGL).
  std::function<void()> setupOpenGL;

private:
  TMainForm& form_;
};
