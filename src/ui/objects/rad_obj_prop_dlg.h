#pragma once

#include <QColor>

#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;
class QTabWidget;
class QToolButton;
class TRadChild;
class THistogramBox;

// "Properties" of a patient's image, volume, mesh, point cloud or slice: name, date taken
// with the age on that date, the file, and the page of the record's kind (none for any
// other kind). The opening command fills the
// fields that show stored values and reads them back after OK; clipping edits and the
// computations act on the record at once.
class TRadObjPropDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TRadObjPropDlg(QWidget* owner = nullptr);

  // The record shown; refreshes the age label.
  void SetChild(TRadChild* child);
  TRadChild* theChild = nullptr;
  // "Voxels left inside the clip" along x, y and z of a volume.
  void UpdateClipLabels();
  // The mesh histogram of the option chosen in MeshHistoOptionCB.
  void CalcMeshHisto();
  // The divisor of the option's bin values as shown and copied (1, 10 or 100).
  double HistoDivisor() const;
  // The hint of the histogram bin at logical x (0..99).
  QString HistoHint(int bin) const;
  // One line per bin: count TAB value CR LF.
  QString HistoText() const;
  // The slice's section groups in SliceSectionsGrid as the option of SliceSectionsOptionRG
  // chooses (area, perimeter, perimeter per unit area), with their minimum and maximum.
  void SliceUpdateSectionsStringGrid();
  // The item chosen in SliceSectionsOptionRG (0 to 2).
  int SliceSectionsOption() const;
  void SetSliceSectionsOption(int option);
  // Checks the date (balloon tip when unreadable, a question when before the patient's
  // birth) and closes with OK.
  void OKButClick();

  T1DIntegerArray theMeshHisto;
  T1DDoubleVector theHistoValues;

  QLineEdit* NameEd;
  QLineEdit* DateTakenEd;
  QLabel* AgeAtObjLbl;
  QLineEdit* FileNameEd;
  QTabWidget* PgCtrl;
  QWidget* ImageTab;
  QLineEdit* ImageNoiseSD;
  QPushButton* CalcImageProperties;
  QWidget* VolumeTab;
  QLabel* VoxelNumberLbl;
  QLineEdit *VolPixelXEd, *VolPixelYEd, *VolPixelZEd;
  QLineEdit *VolMinusXEd, *VolPlusXEd, *VolMinusYEd, *VolPlusYEd, *VolMinusZEd, *VolPlusZEd;
  QLabel *VolClipXLbl, *VolClipYLbl, *VolClipZLbl;
  QLineEdit *VolCountSelEd, *VolVolumeSelEd, *VolAreaSelEd, *VolSelDensity, *VolSelDensitySurf;
  QPushButton* CalcVolumeSelBut;
  QWidget* MeshTab;
  QLabel* MeshInfoLbl;
  QLabel* MeshEulerLbl;
  QPushButton* MeshColorP;
  QColor meshColour;
  QLineEdit *MeshAreaEd, *MeshVolEd, *MeshCSizeEd;
  class QCheckBox* WarpingMeshCB;
  QLineEdit *MeshScanDirX, *MeshScanDirY, *MeshScanDirZ;
  QLineEdit *MinusXEd, *PlusXEd, *MinusYEd, *PlusYEd, *MinusZEd, *PlusZEd;
  QComboBox* MeshHistoOptionCB;
  QToolButton* MeshHistoBut;
  QMenu* MeshHistoPopup;
  // Keeps the click that closes MeshHistoPopup from opening it again.
  QTimer* TimerPopup;
  THistogramBox* PaintBoxHisto;
  QWidget* PtCloudTab;
  QPushButton* CloudColorP;
  QColor cloudColour;
  class QCheckBox* WarpingCloudCB;
  QWidget* SliceTab;
  QLineEdit *SlicePixelXEd, *SlicePixelYEd, *SlicePixelZEd;
  QLineEdit *SlicePixelXNumEd, *SlicePixelYNumEd, *SlicePixelZNumEd;
  QTableWidget* StringGrid1;
  QTableWidget* SliceSectionsGrid;
  QButtonGroup* SliceSectionsOptionRG;
  QLineEdit *SliceMinAreaEd, *SliceMinAreaPosEd, *SliceMaxAreaEd, *SliceMaxAreaPosEd;
  QPushButton* SliceCopySectionsBut;
  QLineEdit *SliceAreaXEd, *SliceAreaYEd, *SliceAreaZEd;
  QPushButton* SliceSelCopyBut;
  QPushButton* OKBut;
  QPushButton* CancelBut;

  static constexpr int HelpContext = 213;

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

private:
  void BuildCloudPage();
  void BuildSlicePage();
  // The colour dialog on a colour panel; the panel and colour take the user's choice.
  void PickColour(QPushButton* panel, QColor& colour);
  // The date, age and file-name rows (a slice shows none of them).
  void ShowDateRows(bool shown);
  QFormLayout* head_ = nullptr;
  void UpdateAgeLabel();
  // An edit of a clip tab left: side by tag (even minus, odd plus), axis by tag / 2;
  // unitsPerValue 1 for volume voxels, 10 for mesh millimetres.
  void ClipEdited(QLineEdit* edit, int tag, double unitsPerValue);
  // An up-down of a clip edit: one unit more (up) or less clipped.
  void ClipStep(QLineEdit* edit, int tag, double unitsPerValue, bool up);
  // Whether control sits on the page of the record shown.
  bool OnShownPage(const QWidget* control) const;
  void ShowClip(QLineEdit* edit, int tag, double unitsPerValue);
  void ClipChanged();
  QWidget* ClipRow(QWidget* page, class QGridLayout* grid, int row, const char* axis,
                   QLineEdit*& minus, QLineEdit*& plus, const char* prefix, int tag,
                   double unitsPerValue, QLabel** label);
};
