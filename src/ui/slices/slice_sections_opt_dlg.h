#pragma once
// "Slice Sections Options": which attached mesh a slice cuts along its path, how many
// sections, and the colour map that colours them.

#include <QString>
#include <vector>

#include "framework/widgets/base_form.h"
#include "image/processing/colour_maps.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TColourMapItemDelegate;
class TRadChild;

// The name of the colour map chosen last, kept while the program runs.
extern QString LastSectionsLUTName;

class TSliceSectionsOptDlg : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 349;

  explicit TSliceSectionsOptDlg(QWidget* owner = nullptr);

  // The slice's attached records (set before showing); the meshes among them are listed.
  std::vector<TRadChild*> theMeshes;
  // The colour map being edited: filled by the caller, taken back after OK.
  TLutArray theLUT{};

  // The index into theMeshes of the chosen mesh; -1 for none.
  int ChosenMesh() const;
  // Reverses theLUT.
  void FlipButClick();

  QComboBox* MeshesCB;
  QSlider* NumberOfSectionTB;
  QLabel* NumberOfSectionsLbl;
  QComboBox* LUTComboBox;
  QWidget* PaintBox1;
  QPushButton *FlipBut, *OKBut, *CancelBut;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void LUTComboBoxChange();
  void AddColourMapItem(const TLutArray& map, const QString& name);
  TColourMapItemDelegate* colourMapItems_;
};
