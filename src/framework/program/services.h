#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDigSnake;
class TRadChild;
struct TShapeCanvas;

// Upward calls from logic code to the main window. The main window installs its
// implementation at start; until then (and in tests that install nothing) every call
// is a no-op. Tests install a recording fake. Add a method here, with an empty
// default body, when lower code needs a new main-window service.
class TMainServices {
public:
  virtual ~TMainServices() = default;

  // Appends a console line; priority 0 message, 1 warning, 2 error, 3 note; imIdx -1: no icon.
  virtual void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx);
  // Redraws the main display.
  virtual void DrawDisplay();
  // Recomputes enabled and checked states of every action.
  virtual void UpdateActionsAndMenus();
  // Refreshes the icon area of the object tree.
  virtual void UpdateIconArea();
  // Opens the help topic of a window's help context.
  virtual void ShowHelpTopic(int32_t helpContext);
  // A grey level 0..1 contrasting with the 3D view's background; 0.67 suits the
  // default white background.
  virtual float GetBackgroundContrastGrey() { return 0.67f; }
  // Guided digitizing of a dataset: opens its window (flag: new or redigitizing), hands
  // it a digitized position (aChild: the record it was picked on, or null), shows or
  // hides it with the dataset, and closes it.
  virtual void OpenDigitizeWindow(TRadChild&, int32_t) {}
  virtual void DigitizeWindowPoint(TRadChild&, double, double, double, TRadChild*, bool) {}
  virtual void ShowDigitizeWindow(TRadChild&, bool) {}
  virtual void CloseDigitizeWindow(TRadChild&) {}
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
  // The dataset the user marked as reference; null when none is marked or the marked
  // record is a template.
  virtual TRadChild* theReference() { return nullptr; }
  // The record the user set as reference object; null when none is set.
  virtual TRadChild* ReferenceObject() { return nullptr; }
  // The digitize window's current curve while it digitizes curves; null otherwise.
  virtual TDigSnake* DigitizeWindowCurve(TRadChild&) { return nullptr; }
  // The main window's current 2D display tool (8: curve markers); 0 at start.
  virtual int32_t Current2DTool() { return 0; }
  // The main window's option "Digitized Dots": landmarks shown while digitizing.
  virtual bool DigitizedDotsShown() { return false; }
  // The tracing-alignment window of a record: opened, closed, shown or hidden with the
  // record, and drawing its points on the display (aCanvas null: the OpenGL view).
  virtual void OpenAlignTracingWindow(TRadChild&) {}
  virtual void CloseAlignTracingWindow(TRadChild&) {}
  virtual void ShowAlignTracingWindow(TRadChild&, bool) {}
  virtual void DrawAlignTracingPoints(TRadChild&, TShapeCanvas*) {}
};

// The installed services; never null.
TMainServices& MainServices();
// Installs services (nullptr restores the no-op default). The caller keeps ownership.
void InstallMainServices(TMainServices* services);
