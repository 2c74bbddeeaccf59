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

// Calls from tracing records to the windows that work on them: the digitize and
// alignment windows, the property dialogs, the template editors, and the main window's
// reference and 2D-tool state. The main window installs its implementation at start;
// until then (and in tests that install nothing) every call is a no-op. Tests install a
// recording fake.
class TTracingWindows {
public:
  virtual ~TTracingWindows() = default;

  // Guided digitizing of a dataset: opens its window (flag: new or redigitizing), hands
  // it a digitized position (aChild: the record it was picked on, or null), shows or
  // hides it with the dataset, and closes it.
  virtual void OpenDigitizeWindow(TRadChild&, int32_t) {}
  virtual void DigitizeWindowPoint(TRadChild&, double, double, double, TRadChild*, bool) {}
  virtual void ShowDigitizeWindow(TRadChild&, bool) {}
  virtual void CloseDigitizeWindow(TRadChild&) {}
  // The digitize window's current curve while it digitizes curves; null otherwise.
  virtual TDigSnake* DigitizeWindowCurve(TRadChild&) { return nullptr; }
  // The tracing-alignment window of a record: opened, closed, shown or hidden with the
  // record, and drawing its points on the display (aCanvas null: the OpenGL view).
  virtual void OpenAlignTracingWindow(TRadChild&) {}
  virtual void CloseAlignTracingWindow(TRadChild&) {}
  virtual void ShowAlignTracingWindow(TRadChild&, bool) {}
  virtual void DrawAlignTracingPoints(TRadChild&, TShapeCanvas*) {}
  // Hands the record's tracing-alignment window a position picked with the Digitizer
  // tool or in the 3D view while the record is being aligned.
  virtual void AlignTracingWindowPoint(TRadChild&, double, double, double) {}
  // Refreshes a record's open tracing-alignment window after a selection change.
  virtual void UpdateAlignTracingWindow(TRadChild&) {}
  // The text analysis window of a record: rebuilt and shown, and freed with the record.
  virtual void UpdateTextAnalysis(TRadChild&) {}
  virtual void CloseTextAnalysis(TRadChild&) {}
  // The record's coordinates changed: its text analysis window, while shown, is rebuilt.
  virtual void RefreshTextAnalysis(TRadChild&) {}
  // Shows the dataset properties dialog with the date, magnification and comments texts;
  // true when the user confirmed (the texts then hold the entries).
  virtual bool EditDatasetProperties(TRadChild&, std::string&, std::string&, std::string&)
  {
    return false;
  }
  // Shows the template properties dialog with the name and the picture (stored bytes,
  // icon or bitmap); true when the user confirmed (the values then hold the entries).
  virtual bool EditTemplateProperties(TRadChild&, std::string&, std::vector<uint8_t>&, bool&)
  {
    return false;
  }
  // Makes the editor window of an element kind for a template; null: none opens.
  // Destroying the editor closes its window.
  virtual std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType&, TElementType);
  // The dataset the user marked as reference; null when none is marked or the marked
  // record is a template.
  virtual TRadChild* theReference() { return nullptr; }
  // The record the user set as reference object; null when none is set.
  virtual TRadChild* ReferenceObject() { return nullptr; }
  // The main window's current 2D display tool (8: curve markers); 0 at start.
  virtual int32_t Current2DTool() { return 0; }
  // The main window's option "Digitized Dots": landmarks shown while digitizing.
  virtual bool DigitizedDotsShown() { return false; }
};

// The installed tracing windows; never null.
TTracingWindows& TracingWindows();
// Installs tracing windows (nullptr restores the no-op default). The caller keeps
// ownership.
void InstallTracingWindows(TTracingWindows* windows);
