#pragma once

#include <functional>
#include <vector>

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QVBoxLayout;

// The navigation tree's pages in tree order; TabNil ("Blank") has no node.
enum TOptionsPage {
  TabGeneral,
  TabIcon,
  TabView,
  TabView2D,
  TabView3D,
  TabPatient,
  TabDataset,
  TabImage,
  TabMorph,
  TabMesh,
  TabVol,
  TabDig,
  TabPrint,
  TabStyle,
  TabExport,
  TabWord,
  TabExcel,
  TabPPT,
  TabDyn,
  TabHardware,
  TabColorMap,
  TabCodeEditor,
  TabNil,
  OptionsPageCount
};

// "Morvane Options": every program-wide setting, edited in place. A change of a control
// is stored at once (and redrawn where it shows); the file is written only by "Save
// Settings Now" and whenever the program writes its settings anyway. The dialog is
// modeless and refills all its controls from the settings each time it is activated.
class TQXOptions : public TBaseForm {
  Q_OBJECT
public:
  explicit TQXOptions(QWidget* owner = nullptr);
  ~TQXOptions() override;

  // Copies every setting into its control, page by page, under the updating flag.
  void FormActivate();
  void TreeView1Change();
  void HelpButClick();
  void SaveNowButClick();
  void RevertButClick();

  QWidget* Page(TOptionsPage page) const;
  // The page's content layout, below its caption.
  QVBoxLayout* PageLayout(TOptionsPage page) const;
  // Registers how a control is filled from its setting at activation, in page order.
  void OnFill(std::function<void()> fill);
  // Runs after all controls are filled, with the updating flag cleared.
  void OnFilled(std::function<void()> after);
  // Set while the controls are being filled: guarded handlers then store nothing.
  bool Updating = false;

  QTreeWidget* TreeView1;
  QStackedWidget* PgCtrl;
  QPushButton* HelpBut;
  QPushButton* SaveNowBut;
  QPushButton* RevertBut;
  QPushButton* CancelBut;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

private:
  std::vector<std::function<void()>> fills_;
  std::vector<std::function<void()>> afterFills_;
};

// Repaints the main display.
void OptionsRedraw();
// A check box on a page that stores its state into `value` (guarded), then runs `after`.
QCheckBox* BoundCheck(TQXOptions& dialog, QWidget* parent, const char* name, const QString& caption,
                      bool& value, std::function<void()> after = {});
// A list whose index is read and stored through the two calls (guarded).
QComboBox* BoundCombo(TQXOptions& dialog, QWidget* parent, const char* name,
                      const QStringList& items, std::function<int()> read,
                      std::function<void(int)> store);
