#pragma once

#include <array>
#include <functional>

#include "framework/widgets/base_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;

// "Print": the printer, its set-up, which of the four printouts to produce (2D display,
// text analysis, extended report, 3D display) and each printout's options. The four
// toggles are set from the caller's selection at creation only and then keep whatever the
// user leaves; "Print" closes the dialog accepted, "Close" rejected.
class TQXPrintDialog : public TBaseForm {
  Q_OBJECT
public:
  explicit TQXPrintDialog(QWidget* owner = nullptr);
  static constexpr int HelpContext = 211;

  // The printer list and the selected entry, filled when the dialog shows.
  std::function<QStringList()> printerNames;
  std::function<int()> currentPrinter;
  // The user chose entry index of the list.
  std::function<void(int index)> choosePrinter;
  // The printer's own set-up ("Setup...").
  std::function<void()> setupPrinter;
  // The options dialog of printout 0 2D display, 1 text, 2 extended, 3 3D display; a
  // printout without one has its button disabled.
  std::array<std::function<void()>, 4> showOptions;

  // Sets the toggles (once, before the first showing).
  void SetSelection(const std::array<bool, 4>& kinds);
  std::array<bool, 4> Selection() const;

  QLabel* PrintersLbl;
  QComboBox* PrintersCB;
  QPushButton* ButSetup;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;
  QGroupBox* GB;
  QToolBar* ToolBar1;
  std::array<QToolButton*, 4> ToolButtons{};
  std::array<QPushButton*, 4> OptionButtons{};

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  // The group box fits the tool bar, the options buttons stand centred under its quarters,
  // "Print" right of the group box and "Close" above "Help" at the bottom right.
  void LayOut();
  bool selectionSet_ = false;
};
