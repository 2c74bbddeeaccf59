#pragma once
// The volume-open window: finds the DICOM series of a folder, a DICOMDIR or one
// multi-frame file, lists them as a tree of patients, studies, series, images and
// frames, and builds a volume from the chosen series (slice range, step, reversal and
// the directions of the image edges) or accepts one image.

#include <QDialog>
#include <functional>
#include <string>

#include "ui/volume_open/preview_levels.h"
#include "ui/volume_open/series_tree.h"
#include "ui/volume_open/volume_geometry.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class TLevelArrows;
class TRawVolume;
struct TSliceImage;

// v with at most `decimals` decimals, a point as separator, trailing zeros dropped.
QString DecimalText(double v, int decimals);

enum TVolOpenModeSource { vom_dicomdir, vom_file, vom_dicomFolder };
enum TVolOpenModeResult { vom_volume, vom_image };
enum TVolOpenModeCommand { vom_user, vom_command };

class TVolumeOpenSlicesDlg : public QDialog {
  Q_OBJECT
public:
  explicit TVolumeOpenSlicesDlg(QWidget* parent = nullptr);

  // Set by the caller before exec().
  std::string thePath;      // the folder to scan, or the folder of theFileName
  std::string theFileName;  // a DICOMDIR, a DICOM file or a numbered image file
  std::string theFilePat;   // pattern of a numbered series; made from theFileName when empty
  TVolOpenModeSource modeSource = vom_dicomFolder;
  TVolOpenModeResult modeResult = vom_volume;
  TVolOpenModeCommand modeCommand = vom_user;
  TRawVolume* theVolume = nullptr;
  // Results: the voxel size of the built volume in millimetres; the accepted image's file
  // and its frame (0-based) in a multi-frame file.
  float xsize = 0, ysize = 0, zsize = 0;
  std::string selectedFile;
  int32_t selectedFrame = 0;
  // Shows a message to the user (a message box unless replaced): refusals, and after a
  // folder scan the files it left out.
  std::function<void(const QString&)> showMessage;
  // Asks a question with an explanation; true for Yes (a message box unless replaced).
  std::function<bool(const QString& question, const QString& text)> askYesNo;

  const TVolumeOpenTree& Tree() const { return tree_; }

protected:
  void showEvent(QShowEvent* event) override;
  // Crop dragging on the preview.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormShow();
  void StartDiscovery();
  bool UpdateFileListDICOMDIR();
  void UpdateFileListDICOMFolder();
  void UpdateFileListNonDICOM();
  void FileListRefreshButClick();
  void VolumeDataEdChange();
  void ShowControls();
  void FillTreeWidget();
  void ExpandTree();
  void ClearImageData();
  void SelectionChanged();
  void UpdateVolumeData();
  void UpdateVolumeLabels();
  void OKBtnClick();
  void ImageOKButClick();
  void EnableDisableControls(bool building);
  void SetOrientation(bool top, int32_t code);
  void FitCropToImage();
  void CropCommand(const QString& name);
  void UpdateCropLabels();
  void ShowPreview(const TSliceImage& image);
  // Where the crop lines lie on the preview: top, right, bottom, left.
  QRectF PreviewImageRect() const;
  int32_t CropLineAt(const QPointF& point) const;
  void DragCropLine(const QPointF& point);
  void DrawPreview();
  void DrawHisto();
  void Draw3DVolume();
  void ApplyArrows();
  void AdjustLevelsCBoxClick();
  void LevelsCommand(const QString& name);
  int32_t SelectedNode() const;

  TVolumeOpenTree tree_;
  QTreeWidget* TreeView1;
  QLabel* FileNamePatternLbl;
  QLineEdit* FileNamePatternEd;
  QPushButton* FileListRefreshBut;
  QLineEdit* PixelXEd;
  QLineEdit* PixelYEd;
  QLineEdit* SliceDistanceEd;
  QGroupBox* GroupBoxFiles;
  QGroupBox* SelectedFileGB;
  QLabel* SlicePosLbl;
  QLabel* SliceThickLbl;
  QLabel* ImageWarnOrientLbl;
  QLabel* ImageWarnSizeLbl;
  QToolButton* ToolButtonOrientTop;
  QToolButton* ToolButtonOrientRight;
  QRadioButton* SlicesAllRB;
  QRadioButton* SlicesRangeRB;
  QLineEdit* FromToEd;
  QComboBox* SkipSlicesCB;
  QCheckBox* ReversedSlicesCB;
  QLabel* DisplayPB;
  QCheckBox* AdjustLevelsCBox;
  QLabel* HistoPB;
  TLevelArrows* DisplayArrows;
  QList<QAction*> levelActions_;
  QToolButton* CropBut;
  QLabel* CropLbl[4];
  QLabel* PaintBox1;
  QLabel* VolDataLbl;
  QLabel* VolSizeLbl;
  QProgressBar* ProgressBar1;
  QPushButton* OKBtn;
  QPushButton* ImageOKBut;

  bool buildingVolume_ = false, cancelRequested_ = false, selectionValid_ = false;
  bool started_ = false;
  std::string scanSummary_;  // the files the folder scan left out
  bool numberedFiles_ = false;  // the user supplies orientation and sizes
  int32_t orientTop_ = 1, orientRight_ = 3;
  int32_t imageWidth_ = 0, imageHeight_ = 0;
  // Crop: top row, right column, bottom row, left column (inclusive), last column, last
  // row; -1 where no image has been seen.
  int32_t cropRect_[6] = {0, -1, -1, 0, -1, -1};
  int32_t draggedCropLine_ = 0;  // 1 top, 2 right, 3 bottom, 4 left
  // The previewed slice: its values, the largest value its depth allows, the window of
  // its file and the window and gamma it is shown with.
  std::vector<int32_t> previewValues_;
  int32_t previewWidth_ = 0, previewHeight_ = 0, maxValue_ = 255;
  int32_t origWinMin_ = 0, origWinMax_ = 255, winMin_ = 0, winMax_ = 255;
  double gamma_ = 1;
  TPreviewLevels levels_;
  std::array<int32_t, 256> histogram_{};
  double sliceDistance_ = 1, pixelSizeX_ = 1, pixelSizeY_ = 1;
  TVolumeGeometry geometry_;  // of the volume the build would make; zero when none
  int32_t seriesNode_ = -1, seriesImageCount_ = 0, selectedImageIndex_ = 0;
  int32_t firstSlice_ = 0, lastSlice_ = 0, sliceStep_ = 1, sliceCount_ = 0;
};
