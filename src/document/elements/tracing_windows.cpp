/*
 * Routes calls from tracing records to window objects through one stored set of pointers. Each
 * accessor looks at its own pointer on every call and falls back to a do-nothing object when it is
 * null, so callers need no null test and a newly installed set takes effect at the next call.
 */
#include "document/elements/tracing_windows.h"

#include "document/elements/template_editor.h"

namespace {

// The "no window" answers: calls do nothing, queries answer none, dialogs are cancelled.
class TNoDigitizing : public TGuidedDigitizing {
public:
  void OpenDigitizeWindow(TRadChild&, int32_t) override {}
  void DigitizeWindowPoint(TRadChild&, double, double, double, TRadChild*, bool) override {}
  void ShowDigitizeWindow(TRadChild&, bool) override {}
  void CloseDigitizeWindow(TRadChild&) override {}
  TDigSnake* DigitizeWindowCurve(TRadChild&) override { return nullptr; }
};

class TNoAlignment : public TTracingAlignment {
public:
  void OpenAlignTracingWindow(TRadChild&) override {}
  void CloseAlignTracingWindow(TRadChild&) override {}
  void ShowAlignTracingWindow(TRadChild&, bool) override {}
  void DrawAlignTracingPoints(TRadChild&, TShapeCanvas*) override {}
  void AlignTracingWindowPoint(TRadChild&, double, double, double) override {}
  void UpdateAlignTracingWindow(TRadChild&) override {}
};

class TNoTextAnalysis : public TTextAnalysisDisplay {
public:
  void UpdateTextAnalysis(TRadChild&) override {}
  void CloseTextAnalysis(TRadChild&) override {}
  void RefreshTextAnalysis(TRadChild&) override {}
};

class TNoDialogs : public TRecordDialogs {
public:
  bool EditDatasetProperties(TRadChild&, std::string&, std::string&, std::string&) override
  {
    // Counts as a cancelled dialog, so the caller's texts have to stay untouched.
    return false;
  }
  bool EditTemplateProperties(TRadChild&, std::string&, std::vector<uint8_t>&, bool&) override
  {
    return false;
  }
};

class TNoEditors : public TTemplateEditorFactory {
public:
  std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType&, TElementType) override
  {
    // Null is a regular answer here, so a template must cope with getting no editor.
    return nullptr;
  }
};

// ReferenceOfClass is not overridden: the base version returns ReferenceObject(), which is null
// here.
class TNoContext : public TTracingContext {
public:
  TRadChild* theReference() override { return nullptr; }
  TRadChild* ReferenceObject() override { return nullptr; }
  int32_t Current2DTool() override { return 0; }
  bool DigitizedDotsShown() override { return false; }
};

// These objects hold no data and live as long as the program, so all records can share them.
TNoDigitizing noDigitizing;
TNoAlignment noAlignment;
TNoTextAnalysis noTextAnalysis;
TNoDialogs noDialogs;
TNoEditors noEditors;
TNoContext noContext;

// Its members start as null, so every accessor works before the first installation.
TTracingWindows installed;

}  // namespace

void InstallTracingWindows(const TTracingWindows& windows)
{
  // Replaces the whole set instead of merging: installing one with only dialogs set puts the other
  // five concerns back on their fallbacks. Only the pointers are copied.
  installed = windows;
}

TGuidedDigitizing& GuidedDigitizing()
{
  // A reference kept across an installation still names the earlier object, so fetch it anew for
  // each use.
  return installed.digitizing ? *installed.digitizing : noDigitizing;
}

TTracingAlignment& TracingAlignment()
{
  return installed.alignment ? *installed.alignment : noAlignment;
}

TTextAnalysisDisplay& TextAnalysisDisplay()
{
  return installed.textAnalysis ? *installed.textAnalysis : noTextAnalysis;
}

TRecordDialogs& RecordDialogs()
{
  return installed.dialogs ? *installed.dialogs : noDialogs;
}

TTemplateEditorFactory& TemplateEditorFactory()
{
  return installed.editors ? *installed.editors : noEditors;
}

TTracingContext& TracingContext()
{
  return installed.context ? *installed.context : noContext;
}
