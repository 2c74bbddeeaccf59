#pragma once

#include <QPointer>
#include <cstdint>

class QWidget;
class TCommandContext;
class TCommandRegistry;
class TLightAdjustFrm;
class TQXOptions;
class TSelectLangDlg;

// The options dialog, the language dialog and the light window: each made at its first use,
// a child of the window the commands run in, and kept for the run.
class TOptionsWindows {
public:
  explicit TOptionsWindows(QWidget& owner) : owner_(owner) {}

  // "Options...": the options dialog shown, raised and filled with the current settings.
  void ShowOptions();
  // The same, opened at the page tree's node of that index in tree order (the colour-coding
  // legends and the grid settings open the third).
  void ShowOptionsAtNode(int node);
  // "Language...": on OK the chosen language becomes the language of the next start.
  void ChooseLanguage();
  // "Adjust Light...": the light window shown and raised.
  void ShowLightAdjust();
  // The light window's key-light slider shows intensity without applying it; nothing while
  // the window was never made.
  void ShowLightIntensity(int32_t intensity);

private:
  void MakeOptions();

  QWidget& owner_;
  QPointer<TQXOptions> options_;
  QPointer<TSelectLangDlg> language_;
  QPointer<TLightAdjustFrm> lightAdjust_;
};

// "Options...", "Language..." and "Adjust Light...".
void RegisterOptionsCommands(TCommandRegistry& commands, TOptionsWindows& windows);
