#pragma once
// The volume-open window: finds the DICOM series of a folder, a DICOMDIR or one
// multi-frame file, or a numbered series of image files, lists them as a tree of
// patients, studies, series, images and frames, and builds a volume from the chosen
// series (slice range, step, reversal, crop and the directions of the image edges) or
// accepts one image.

#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"
#include "ui/volume_open/preview_levels.h"
#include "ui/volume_open/series_tree.h"
#include "ui/volume_open/volume_geometry.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class TLevelArrows;
class TMenuStyle;
class TRawVolume;
struct TSliceImage;

// v in the user's number format through a picture such as "0.####": at most that many
// decimals, trailing zeros dropped.
QString DecimalText(double v, const char* picture);

enum TVolOpenModeSource { vom_dicomdir, vom_file, vom_dicomFolder };
enum TVolOpenModeResult { vom_volume, vom_image };
enum TVolOpenModeCommand { vom_user, vom_command };

class TVolumeOpenSlicesDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TVolumeOpenSlicesDlg(QWidget* parent = nullptr);
  ~TVolumeOpenSlicesDlg() override;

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
  // The window's message boxes: title, text, icon and buttons; answers the modal result
  // (ShowTaskMessage unless replaced).
  std::function<int(const QString& title, const QString& text, TTaskDialogIcon icon,
                    TTaskDialogCommonButtons buttons)>
      taskMessage;

  const TVolumeOpenTree& Tree() const { return tree_; }

protected:
  void showEvent(QShowEvent* event) override;
  // Crop dragging on the preview.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateControls();
  QWidget* CreateSelectedImageBox();
  QWidget* CreateVolumePage();
  QWidget* CreateImagePage();
  void Message(const QString& title, const QString& text = {});
  bool AskYesNo(const QString& title, const QString& text, TTaskDialogIcon icon);

  void FormShow();
  void StartDiscovery();
  bool UpdateFileListDICOMDIR();
  void UpdateFileListDICOMFolder();
  void UpdateFileListNonDICOM();
  void FileListRefreshButClick();
  // ProgressBarStart over the tree: shown with its maximum, stepped, hidden.
  std::function<void(int32_t done, int32_t total)> StartProgress();
  void HideStartProgress();
  void VolumeDataEdChange();
  void ShowControls();
  void FillTreeWidget();
  void ExpandTree();
  void SelectNode(int32_t node);
  void ClearImageData();
  void SelectionChanged();
  void UpdateVolumeData();
  void OKBtnClick();
  void ImageOKButClick();
  void EnableDisableControls(bool building);
  void PopOrientTopClick(int32_t tag);
  void PopOrientRightClick(int32_t tag);
  void FitCropToImage();
  void CropCommand(const QString& name);
  void UpdateCropLabels();
  void ShowPreview(const TSliceImage& image);
  // Where column c (row r) of the image lies on the preview, which shows the image
  // stretched over it: bw * c / lastCol (bh * r / lastRow), rounded.
  int32_t PreviewX(int32_t column) const;
  int32_t PreviewY(int32_t row) const;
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
  std::unique_ptr<TMenuStyle> menuStyle_;
  QTimer* TimerPopup;
  QGroupBox* GroupBoxFiles;
  QTreeWidget* TreeView1;
  QProgressBar* ProgressBarStart;
  QLabel* FileNamePatternLbl;
  QLineEdit* FileNamePatternEd;
  QPushButton* FileListRefreshBut;
  QGroupBox* SelectedFileGB;
  QLabel* SlicePosLbl;
  QLabel* SliceThickLbl;
  QLabel* ImageWarnOrientIm;
  QLabel* ImageWarnOrientLbl;
  QToolButton* ToolButtonOrientTop;
  QToolButton* ToolButtonOrientRight;
  QMenu* MenuOrientTop;
  QMenu* MenuOrientRight;
  QLabel* DisplayPB;
  QLabel* CropLbl[4];
  QFrame* BevelTop;
  QFrame* BevelRight;
  QToolButton* CropBut;
  QMenu* MenuCrop;
  QGroupBox* LevelsGB;
  QCheckBox* AdjustLevelsCBox;
  QLabel* HistoPB;
  TLevelArrows* DisplayArrows;
  QList<QAction*> levelActions_;
  QStackedWidget* PgCtrl;
  QWidget* TabImage;
  QWidget* TabVolume;
  QLineEdit* ImagePixelXEd;
  QLineEdit* ImagePixelYEd;
  QCheckBox* AutoPixelCB;
  QPushButton* ImageOKBut;
  QLabel* SliceThicknessLbl;
  QLabel* PixelXLbl;
  QLabel* PixelYLbl;
  QLineEdit* PixelXEd;
  QLineEdit* PixelYEd;
  QLineEdit* SliceDistanceEd;
  QLabel* ImageWarnSizeIm;
  QLabel* ImageWarnSizeLbl;
  QRadioButton* SlicesAllRB;
  QRadioButton* SlicesRangeRB;
  QLineEdit* FromToEd;
  QComboBox* SkipSlicesCB;
  QCheckBox* ReversedSlicesCB;
  QLabel* PaintBox1;
  QLabel* VolDataLbl;
  QLabel* VolSizeLbl;
  QProgressBar* ProgressBar1;
  QPushButton* OKBtn;

  // The directions the image's top and right edges face (1 Anterior ... 6 Inferior),
  // kept from one use of the window to the next.
  static int32_t orientTop_, orientRight_;

  bool buildingVolume_ = false, cancelRequested_ = false, selectionValid_ = false;
  bool updatingControls_ = false;
  bool started_ = false;
  std::string scanSummary_;  // the files the folder scan left out
  // 0: DICOM images give orientation and sizes; 2: numbered image files, the user does.
  uint8_t sourceKind_ = 2;
  // The selected image carries a slice thickness; the last DICOM image carried both
  // edge directions.
  bool thicknessKnown_ = false, orientationKnown_ = false;
  double sliceLocation_ = 0, sliceThickness_ = 0;
  int32_t imageWidth_ = 0, imageHeight_ = 0;
  // Crop: top row, right column, bottom row, left column (inclusive), last column, last
  // row; -1 where no image has been seen.
  int32_t cropRect_[6] = {0, -1, -1, 0, -1, -1};
  int32_t draggedCropLine_ = 0;  // 1 top, 2 right, 3 bottom, 4 left
  // The previewed slice: its values, the largest value its depth allows, the window of
  // its file and the window and gamma it is shown with, and its picture through them.
  std::vector<int32_t> previewValues_;
  int32_t previewWidth_ = 0, previewHeight_ = 0, maxValue_ = 255;
  int32_t origWinMin_ = 0, origWinMax_ = 255, winMin_ = 0, winMax_ = 255;
  double gamma_ = 1;
  QImage previewImage_;
  TPreviewLevels levels_;
  std::array<int32_t, 256> histogram_{};
  double sliceDistance_ = 1, pixelSizeX_ = 1, pixelSizeY_ = 1;
  TVolumeGeometry geometry_;  // of the volume the build would make; zero when none
  int32_t seriesNode_ = -1, seriesImageCount_ = 0, selectedImageIndex_ = 0;
  int32_t firstSlice_ = 0, lastSlice_ = 0, sliceStep_ = 1, sliceCount_ = 0;
};
