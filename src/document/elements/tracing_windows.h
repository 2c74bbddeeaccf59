#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDigSnake;
class TRadChild;
class TTemplateEditor;
class TXRayType;
struct TShapeCanvas;
enum TElementType : uint8_t;

// Calls from tracing records up to the windows that work on them, one interface per
// concern. The main window installs its implementation of all six at start; a concern
// left uninstalled (headless document tests, or before the window exists) answers with
// its "no window" object: calls do nothing, queries answer none. Tests install fakes of
// the concerns they watch.

// The guided-digitizing window of a dataset (one per dataset being digitized).
class TGuidedDigitizing {
public:
  virtual ~TGuidedDigitizing() = default;
  // Starts digitizing aRecord: opens and shows its window (flag: 0 new, -1
  // redigitizing, -3 with positional adjustment).
  virtual void OpenDigitizeWindow(TRadChild& aRecord, int32_t flag) = 0;
  // Hands the window the position the user digitized; aChild is the record the point was
  // picked on (null: the plane), shift whether Shift was held.
  virtual void DigitizeWindowPoint(TRadChild& aRecord, double X, double Y, double Z,
                                   TRadChild* aChild, bool shift) = 0;
  // Shows or hides the window with its dataset.
  virtual void ShowDigitizeWindow(TRadChild& aRecord, bool visible) = 0;
  // Closes the window when digitizing ends or the dataset goes.
  virtual void CloseDigitizeWindow(TRadChild& aRecord) = 0;
  // The curve the window is digitizing, drawn live by the record; null otherwise.
  virtual TDigSnake* DigitizeWindowCurve(TRadChild& aRecord) = 0;
};

// The tracing-alignment window of a record, open while the record is being aligned.
class TTracingAlignment {
public:
  virtual ~TTracingAlignment() = default;
  // Opens and closes the window as aligning starts and ends.
  virtual void OpenAlignTracingWindow(TRadChild& aRecord) = 0;
  virtual void CloseAlignTracingWindow(TRadChild& aRecord) = 0;
  // Shows or hides the window with its record.
  virtual void ShowAlignTracingWindow(TRadChild& aRecord, bool visible) = 0;
  // Draws the window's chosen points over the record (aCanvas null: the OpenGL view).
  virtual void DrawAlignTracingPoints(TRadChild& aRecord, TShapeCanvas* aCanvas) = 0;
  // Hands the window a position picked with the Digitizer tool or in the 3D view.
  virtual void AlignTracingWindowPoint(TRadChild& aRecord, double x, double y, double z) = 0;
  // Refreshes the window after the selection changed.
  virtual void UpdateAlignTracingWindow(TRadChild& aRecord) = 0;
};

// The text analysis window of a record.
class TTextAnalysisDisplay {
public:
  virtual ~TTextAnalysisDisplay() = default;
  // Rebuilds the record's text analysis and shows its window.
  virtual void UpdateTextAnalysis(TRadChild& aRecord) = 0;
  // Frees the window with its record.
  virtual void CloseTextAnalysis(TRadChild& aRecord) = 0;
  // The record's coordinates changed: its window, while shown, is rebuilt.
  virtual void RefreshTextAnalysis(TRadChild& aRecord) = 0;
};

// The property dialogs of datasets and templates. Each returns true when the user
// confirmed; the arguments then hold the entries, otherwise they are unchanged.
class TRecordDialogs {
public:
  virtual ~TRecordDialogs() = default;
  // The dataset properties dialog: date taken, magnification and comments texts.
  virtual bool EditDatasetProperties(TRadChild& aRecord, std::string& dateTaken,
                                     std::string& magnification, std::string& comments) = 0;
  // The template properties dialog: the name and the picture (stored bytes, icon or
  // bitmap).
  virtual bool EditTemplateProperties(TRadChild& aRecord, std::string& name,
                                      std::vector<uint8_t>& picture, bool& isIcon) = 0;
};

// Makes the editor windows of templates; the template keeps each editor it opens.
class TTemplateEditorFactory {
public:
  virtual ~TTemplateEditorFactory() = default;
  // The editor window of an element kind for aType; null: none opens. Destroying the
  // editor closes its window.
  virtual std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType& aType,
                                                             TElementType aKind) = 0;
};

// The main window's state that drawing and placing on records depend on.
class TTracingContext {
public:
  virtual ~TTracingContext() = default;
  // The dataset the user marked as reference; null when none is marked or the marked
  // record is a template.
  virtual TRadChild* theReference() = 0;
  // The record the user set as reference object; null when none is set.
  virtual TRadChild* ReferenceObject() = 0;
  // The current 2D display tool (8: curve markers, whose handles the records draw); 0 at
  // start.
  virtual int32_t Current2DTool() = 0;
  // The option "Digitized Dots": landmarks shown while digitizing.
  virtual bool DigitizedDotsShown() = 0;
  // Makes an object of the classes (1 image, 2 mesh) the reference object when exactly
  // one qualifies and returns the reference object; null when none qualifies. Without a
  // main window the reference object as it is.
  virtual TRadChild* ReferenceOfClass(int32_t classes)
  {
    (void)classes;
    return ReferenceObject();
  }
};

// The set installed in one call; a null member installs that concern's "no window"
// object. The caller keeps ownership and installs an empty set before the objects go.
struct TTracingWindows {
  TGuidedDigitizing* digitizing = nullptr;
  TTracingAlignment* alignment = nullptr;
  TTextAnalysisDisplay* textAnalysis = nullptr;
  TRecordDialogs* dialogs = nullptr;
  TTemplateEditorFactory* editors = nullptr;
  TTracingContext* context = nullptr;
};

void InstallTracingWindows(const TTracingWindows& windows);

// The installed concerns; never null.
TGuidedDigitizing& GuidedDigitizing();
TTracingAlignment& TracingAlignment();
TTextAnalysisDisplay& TextAnalysisDisplay();
TRecordDialogs& RecordDialogs();
TTemplateEditorFactory& TemplateEditorFactory();
TTracingContext& TracingContext();
