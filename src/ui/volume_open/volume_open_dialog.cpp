#include "ui/volume_open/volume_open_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "framework/files/streams.h"
#include "framework/program/long_process.h"
#include "framework/widgets/long_run_scope.h"
#include "image/formats/dicom_image.h"
#include "math/text/text_helpers.h"
#include "ui/volume_open/level_arrows.h"
#include "ui/volume_open/numbered_files.h"
#include "ui/volume_open/volume_build.h"
#include "ui/volume_open/volume_geometry.h"
#include "volume/record/raw_volume.h"

namespace {

constexpr int NodeRole = Qt::UserRole + 1;

}  // namespace

QString DecimalText(double v, int decimals)
{
  QString s = QString::number(v, 'f', decimals);  // C locale
  if (s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  return s;
}

TVolumeOpenSlicesDlg::TVolumeOpenSlicesDlg(QWidget* parent) : QDialog(parent)
{
  setObjectName("VolumeOpenSlicesDlg");
  showMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  askYesNo = [this](const QString& question, const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(text);
    return box.exec() == QMessageBox::Yes;
  };
  auto* top = new QHBoxLayout(this);

  GroupBoxFiles = new QGroupBox("Images", this);
  GroupBoxFiles->setObjectName("GroupBoxFiles");
  auto* filesLayout = new QVBoxLayout(GroupBoxFiles);
  TreeView1 = new QTreeWidget(GroupBoxFiles);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  FileNamePatternEd = new QLineEdit(GroupBoxFiles);
  FileNamePatternEd->setObjectName("FileNamePatternEd");
  FileNamePatternEd->setToolTip(
      "Use a pattern code between brackets. E.g.:\n For file names like CT001.tif use "
      "CT[3].tif\n For file names like CT123.0001.bmp use CT[3#.#4].bmp");
  FileListRefreshBut = new QPushButton("Refresh List", GroupBoxFiles);
  FileListRefreshBut->setObjectName("FileListRefreshBut");
  auto* patternRow = new QHBoxLayout;
  FileNamePatternLbl = new QLabel("&File name pattern:", GroupBoxFiles);
  FileNamePatternLbl->setBuddy(FileNamePatternEd);
  patternRow->addWidget(FileNamePatternLbl);
  patternRow->addWidget(FileNamePatternEd, 1);
  patternRow->addWidget(FileListRefreshBut);
  filesLayout->addLayout(patternRow);
  filesLayout->addWidget(TreeView1);
  top->addWidget(GroupBoxFiles, 2);

  auto* right = new QVBoxLayout;
  SelectedFileGB = new QGroupBox("Selected image", this);
  SelectedFileGB->setObjectName("SelectedFileGB");
  auto* selected = new QFormLayout(SelectedFileGB);
  SlicePosLbl = new QLabel("Slice Location: -", SelectedFileGB);
  SlicePosLbl->setObjectName("SlicePosLbl");
  SliceThickLbl = new QLabel("Slice Thickness: -", SelectedFileGB);
  SliceThickLbl->setObjectName("SliceThickLbl");
  ImageWarnOrientLbl = new QLabel("Images do not contain orientation info", SelectedFileGB);
  ImageWarnOrientLbl->setObjectName("ImageWarnOrientLbl");
  ImageWarnOrientLbl->setVisible(false);
  selected->addRow(SlicePosLbl);
  selected->addRow(SliceThickLbl);
  selected->addRow(ImageWarnOrientLbl);
  ImageWarnSizeLbl = new QLabel("Images do not contain size info", SelectedFileGB);
  ImageWarnSizeLbl->setObjectName("ImageWarnSizeLbl");
  selected->addRow(ImageWarnSizeLbl);
  ToolButtonOrientTop = new QToolButton(SelectedFileGB);
  ToolButtonOrientTop->setObjectName("ToolButtonOrientTop");
  ToolButtonOrientRight = new QToolButton(SelectedFileGB);
  ToolButtonOrientRight->setObjectName("ToolButtonOrientRight");
  for (bool isTop : {true, false}) {
    QToolButton* button = isTop ? ToolButtonOrientTop : ToolButtonOrientRight;
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    for (int32_t code = 1; code <= 6; ++code) {
      QAction* action = menu->addAction(OrientationName(code));
      action->setData(code);
      connect(action, &QAction::triggered, this, [this, isTop, code] { SetOrientation(isTop, code); });
      if (code % 2 == 0 && code < 6) menu->addSeparator();
    }
    button->setMenu(menu);
  }
  DisplayPB = new QLabel(SelectedFileGB);
  DisplayPB->setObjectName("DisplayPB");
  DisplayPB->setFixedSize(256, 256);
  DisplayPB->setAlignment(Qt::AlignCenter);
  DisplayPB->setToolTip("Drag red lines to crop. Right click for menu.");
  DisplayPB->installEventFilter(this);
  DisplayPB->setMouseTracking(true);
  selected->addRow(DisplayPB);
  CropBut = new QToolButton(SelectedFileGB);
  CropBut->setObjectName("CropBut");
  CropBut->setText("Crop");
  CropBut->setToolTip("Crop");
  CropBut->setPopupMode(QToolButton::InstantPopup);
  auto* cropMenu = new QMenu(CropBut);
  for (const char* name : {"Reset Crop Extents", "Crop to 512 Width", "Crop to 512 Height"}) {
    QAction* action = cropMenu->addAction(name);
    connect(action, &QAction::triggered, this, [this, name] { CropCommand(name); });
  }
  CropBut->setMenu(cropMenu);
  DisplayPB->setContextMenuPolicy(Qt::ActionsContextMenu);
  DisplayPB->addActions(cropMenu->actions());
  auto* levelsGB = new QGroupBox("Adjust levels", SelectedFileGB);
  auto* levels = new QVBoxLayout(levelsGB);
  HistoPB = new QLabel(levelsGB);
  HistoPB->setObjectName("HistoPB");
  HistoPB->setFixedSize(256, 64);
  DisplayArrows = new TLevelArrows(levels_, levelsGB);
  DisplayArrows->setObjectName("DisplayArrows");
  DisplayArrows->setFixedWidth(256);
  DisplayArrows->released = [this] { ApplyArrows(); };
  auto* histoToolBar = new QToolBar(levelsGB);
  const std::pair<const char*, const char*> commands[] = {
      {"ActionFitAllHisto", "Zoom Fit &All"},
      {"ActionAutoFitHisto", "Zoom &Auto Fit"},
      {"ActionResetLevels", "Reset Levels"},
      {"ActionAutoSet", "Auto Set Levels"}};
  for (const auto& [objectName, text] : commands) {
    QAction* action = histoToolBar->addAction(text);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, [this, objectName] { LevelsCommand(objectName); });
    levelActions_ << action;
  }
  AdjustLevelsCBox = new QCheckBox("&Manual levels: (for viewing here only)", levelsGB);
  AdjustLevelsCBox->setObjectName("AdjustLevelsCBox");
  connect(AdjustLevelsCBox, &QCheckBox::toggled, this, [this] { AdjustLevelsCBoxClick(); });
  levels->addWidget(AdjustLevelsCBox);
  levels->addWidget(HistoPB);
  levels->addWidget(DisplayArrows);
  levels->addWidget(histoToolBar);
  selected->addRow(levelsGB);
  AdjustLevelsCBoxClick();
  auto* cropRow = new QHBoxLayout;
  cropRow->addWidget(CropBut);
  for (int i = 0; i < 4; ++i) {
    CropLbl[i] = new QLabel(SelectedFileGB);
    CropLbl[i]->setObjectName(QString("CropLbl%1").arg(i + 1));
    cropRow->addWidget(CropLbl[i]);
  }
  selected->addRow(cropRow);
  selected->addRow("Top edge:", ToolButtonOrientTop);
  selected->addRow("Right edge:", ToolButtonOrientRight);
  right->addWidget(SelectedFileGB);

  auto* volumeGB = new QGroupBox("Volume", this);
  auto* volume = new QFormLayout(volumeGB);
  PixelXEd = new QLineEdit("1", volumeGB);
  PixelXEd->setObjectName("PixelXEd");
  PixelYEd = new QLineEdit("1", volumeGB);
  PixelYEd->setObjectName("PixelYEd");
  SliceDistanceEd = new QLineEdit("1", volumeGB);
  SliceDistanceEd->setObjectName("SliceDistanceEd");
  volume->addRow("&X size:", PixelXEd);
  volume->addRow("&Y size:", PixelYEd);
  volume->addRow("&Z size (interslice):", SliceDistanceEd);
  SlicesAllRB = new QRadioButton("All slices", volumeGB);
  SlicesAllRB->setObjectName("SlicesAllRB");
  SlicesAllRB->setChecked(true);
  SlicesRangeRB = new QRadioButton("Slices:", volumeGB);
  SlicesRangeRB->setObjectName("SlicesRangeRB");
  FromToEd = new QLineEdit(volumeGB);
  FromToEd->setObjectName("FromToEd");
  FromToEd->setToolTip("Enter starting and ending numbers. For example: 1 - 100");
  FromToEd->setValidator(nullptr);
  volume->addRow(SlicesAllRB);
  volume->addRow(SlicesRangeRB, FromToEd);
  SkipSlicesCB = new QComboBox(volumeGB);
  SkipSlicesCB->setObjectName("SkipSlicesCB");
  SkipSlicesCB->addItems({"Don't skip", "1", "2", "3", "4", "5"});
  volume->addRow("Skip slices:", SkipSlicesCB);
  ReversedSlicesCB = new QCheckBox("Reverse slices", volumeGB);
  ReversedSlicesCB->setObjectName("ReversedSlicesCB");
  volume->addRow(ReversedSlicesCB);
  PaintBox1 = new QLabel(volumeGB);
  PaintBox1->setObjectName("PaintBox1");
  PaintBox1->setFixedSize(200, 200);
  volume->addRow(PaintBox1);
  VolDataLbl = new QLabel(volumeGB);
  VolDataLbl->setObjectName("VolDataLbl");
  VolSizeLbl = new QLabel(volumeGB);
  VolSizeLbl->setObjectName("VolSizeLbl");
  volume->addRow(VolDataLbl);
  volume->addRow(VolSizeLbl);
  ProgressBar1 = new QProgressBar(volumeGB);
  ProgressBar1->setObjectName("ProgressBar1");
  volume->addRow(ProgressBar1);
  OKBtn = new QPushButton("Build Volume", volumeGB);
  OKBtn->setObjectName("OKBtn");
  ImageOKBut = new QPushButton("&Load Image", volumeGB);
  ImageOKBut->setObjectName("ImageOKBut");
  volume->addRow(OKBtn);
  volume->addRow(ImageOKBut);
  right->addWidget(volumeGB);
  right->addStretch();
  top->addLayout(right, 1);

  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  connect(SlicesAllRB, &QRadioButton::toggled, this, [this] { UpdateVolumeData(); });
  connect(FromToEd, &QLineEdit::textEdited, this, [this] {
    // Only digits, blanks and "-" stay; typing a range chooses it.
    QString text = FromToEd->text();
    text.remove(QRegularExpression("[^0-9 \\-]"));
    if (text != FromToEd->text()) FromToEd->setText(text);
    SlicesRangeRB->setChecked(true);
    UpdateVolumeData();
  });
  connect(SkipSlicesCB, &QComboBox::currentIndexChanged, this, [this] { UpdateVolumeData(); });
  connect(ReversedSlicesCB, &QCheckBox::toggled, this, [this] { Draw3DVolume(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(FileListRefreshBut, &QPushButton::clicked, this, [this] { FileListRefreshButClick(); });
  connect(FileNamePatternEd, &QLineEdit::returnPressed, this, [this] { FileListRefreshButClick(); });
  for (QLineEdit* edit : {PixelXEd, PixelYEd, SliceDistanceEd})
    connect(edit, &QLineEdit::textEdited, this, [this] { VolumeDataEdChange(); });
  connect(ImageOKBut, &QPushButton::clicked, this, [this] { ImageOKButClick(); });
  resize(760, 520);
}

void TVolumeOpenSlicesDlg::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  FormShow();
  // Discovery runs once the window is drawn.
  QTimer::singleShot(0, this, [this] { StartDiscovery(); });
}

void TVolumeOpenSlicesDlg::FormShow()
{
  buildingVolume_ = cancelRequested_ = selectionValid_ = started_ = false;
  OKBtn->setText("Build Volume");
  ProgressBar1->setValue(0);
  tree_.Clear();
  TreeView1->clear();
  xsize = ysize = zsize = 0;
  selectedFile.clear();
  selectedFrame = 0;
  scanSummary_.clear();
  sliceDistance_ = pixelSizeX_ = pixelSizeY_ = 1;
  sliceCount_ = firstSlice_ = lastSlice_ = 0;
  seriesNode_ = -1;
  VolDataLbl->clear();
  VolSizeLbl->clear();
  levels_ = TPreviewLevels();
  ClearImageData();
  numberedFiles_ = false;
  const int32_t noCrop[6] = {0, -1, -1, 0, -1, -1};
  std::copy(noCrop, noCrop + 6, cropRect_);
  UpdateCropLabels();
  ShowControls();
  const bool volume = modeResult == vom_volume;
  OKBtn->setVisible(volume);
  ImageOKBut->setVisible(!volume);
  setWindowTitle(volume ? "Load Volume" : "Load Image");
  EnableDisableControls(false);
}

void TVolumeOpenSlicesDlg::StartDiscovery()
{
  if (started_) return;
  started_ = true;
  switch (modeSource) {
    case vom_dicomdir:
      if (!UpdateFileListDICOMDIR()) {
        showMessage("Error loading DICOMDIR file");
        reject();
        return;
      }
      break;
    case vom_file: {
      TDCMInfoStruct info;
      TDCMFrameArray frames;
      if (!PeekDICOMImageEx(theFileName, info, frames)) {
        numberedFiles_ = true;
        ShowControls();
        if (theFilePat.empty()) {
          int32_t first = 0, last = 0;
          theFilePat = NumberedNamePattern(std::filesystem::path(theFileName).filename().string(),
                                           first, last);
        }
        FileNamePatternEd->setText(QString::fromStdString(theFilePat));
        UpdateFileListNonDICOM();
      } else if (info.NumberOfFrames > 1)
        BuildMultiframeTree(tree_, info, frames,
                            std::filesystem::path(theFileName).filename().string());
      else
        UpdateFileListDICOMFolder();
      break;
    }
    case vom_dicomFolder:
      UpdateFileListDICOMFolder();
      break;
  }
  FillTreeWidget();
  ExpandTree();
  UpdateVolumeData();
  if (!scanSummary_.empty()) showMessage(QString::fromStdString(scanSummary_));
  if (modeCommand != vom_command) return;
  for (int32_t n : tree_.DepthFirst()) {
    if (tree_.nodes[n].info.RecordType != dcmSeries) continue;
    const auto items = TreeView1->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : items)
      if (item->data(0, NodeRole).toInt() == n) TreeView1->setCurrentItem(item);
    OKBtnClick();
    if (result() != QDialog::Accepted) reject();
    return;
  }
  reject();
}

bool TVolumeOpenSlicesDlg::UpdateFileListDICOMDIR()
{
  return BuildDicomDirTree(tree_, theFileName);
}

void TVolumeOpenSlicesDlg::UpdateFileListDICOMFolder()
{
  const std::vector<std::string> files = ListFilesBelow(thePath);
  std::vector<TDCMInfoStruct> records;
  std::vector<TLeftOutFile> leftOut;
  ProgressBar1->setMaximum(int(files.size()));
  OKBtn->setText("Cancel");
  EnableDisableControls(true);
  cancelRequested_ = false;
  buildingVolume_ = true;
  const QString caption = GroupBoxFiles->title();
  std::optional<TLongRunScope> run(std::in_place, this, nullptr);
  size_t scanned = 0;
  for (; scanned < files.size() && !cancelRequested_; ++scanned) {
    const std::string& file = files[scanned];
    GroupBoxFiles->setTitle(
        QString::fromStdString(std::filesystem::path(file).filename().string()));
    TDCMInfoStruct info;
    TDCMFrameArray frames;
    TLeftOutFile why;
    if (PeekDICOMImageEx(file, info, frames, &why))
      records.push_back(info);
    else
      leftOut.push_back(why);
    ProgressBar1->setValue(int(scanned + 1));
    LongProcessGoOn();
  }
  run.reset();
  GroupBoxFiles->setTitle(caption);
  buildingVolume_ = false;
  OKBtn->setText("Build Volume");
  ProgressBar1->setValue(0);
  EnableDisableControls(false);
  BuildFolderTree(tree_, records);
  scanSummary_ = LeftOutSummary(leftOut, scanned, thePath);
}

void TVolumeOpenSlicesDlg::ShowControls()
{
  FileNamePatternLbl->setVisible(numberedFiles_);
  FileNamePatternEd->setVisible(numberedFiles_);
  FileListRefreshBut->setVisible(numberedFiles_);
  for (QLineEdit* edit : {PixelXEd, PixelYEd, SliceDistanceEd}) edit->setEnabled(numberedFiles_);
  ReversedSlicesCB->setVisible(numberedFiles_);
  ImageWarnOrientLbl->setVisible(numberedFiles_);
  ImageWarnSizeLbl->setVisible(numberedFiles_);
  ReversedSlicesCB->setChecked(false);
}

void TVolumeOpenSlicesDlg::UpdateFileListNonDICOM()
{
  TNumberedPattern pattern;
  if (!ParseNumberedPattern(theFilePat, pattern)) return;
  BuildNumberedTree(tree_, thePath, ListNumberedFiles(thePath, pattern));
}

void TVolumeOpenSlicesDlg::FileListRefreshButClick()
{
  theFilePat = FileNamePatternEd->text().toStdString();
  UpdateFileListNonDICOM();
  FillTreeWidget();
  ExpandTree();
  UpdateVolumeData();
}

void TVolumeOpenSlicesDlg::FillTreeWidget()
{
  TreeView1->clear();
  std::vector<QTreeWidgetItem*> items(tree_.nodes.size(), nullptr);
  for (int32_t n : tree_.DepthFirst()) {
    const TVolumeOpenNode& node = tree_.nodes[n];
    auto* item = node.parent < 0 ? new QTreeWidgetItem(TreeView1)
                                 : new QTreeWidgetItem(items[size_t(node.parent)]);
    item->setText(0, QString::fromStdString(node.label));
    item->setData(0, NodeRole, n);
    items[size_t(n)] = item;
  }
}

void TVolumeOpenSlicesDlg::ExpandTree()
{
  std::vector<QTreeWidgetItem*> series;
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
    const int32_t type = tree_.nodes[(*it)->data(0, NodeRole).toInt()].info.RecordType;
    if (type == dcmPatient || type == dcmStudy) (*it)->setExpanded(true);
    if (type == dcmSeries) series.push_back(*it);
  }
  if (series.size() != 1) return;
  QTreeWidgetItem* taken = series[0];
  taken->setExpanded(true);
  if (taken->childCount() == 1) {
    taken = taken->child(0);
    taken->setExpanded(true);
  }
  TreeView1->setCurrentItem(taken);
}

int32_t TVolumeOpenSlicesDlg::SelectedNode() const
{
  const QTreeWidgetItem* item = TreeView1->currentItem();
  return item ? item->data(0, NodeRole).toInt() : -1;
}

void TVolumeOpenSlicesDlg::ClearImageData()
{
  previewValues_.clear();
  DisplayPB->clear();
  histogram_.fill(0);
  DrawHisto();
  SlicePosLbl->setText("Slice Location: -");
  SliceThickLbl->setText("Slice Thickness: -");
  SelectedFileGB->setTitle("Selected image");
  seriesImageCount_ = selectedImageIndex_ = 0;
}

void TVolumeOpenSlicesDlg::SelectionChanged()
{
  // Every selection starts from no image, so one that gives none shows none.
  selectionValid_ = false;
  ClearImageData();
  int32_t shown = -1;
  if (!tree_.SelectionOf(SelectedNode(), shown, seriesNode_)) {
    UpdateVolumeData();
    return;
  }
  const TVolumeOpenNode& series = tree_.nodes[seriesNode_];
  const TDCMInfoStruct& info = tree_.nodes[shown].info;
  seriesImageCount_ = int32_t(series.children.size());
  selectedImageIndex_ = int32_t(
      std::find(series.children.begin(), series.children.end(), shown) - series.children.begin());
  const int32_t frame = info.RecordType == dcmFrame ? info.InstanceNumber - 1 : 0;
  TSliceImage image;
  std::string reason;
  const bool read = ReadSliceImage({info.FileName, frame}, image, reason);
  if (numberedFiles_) {
    selectionValid_ = read;
    imageWidth_ = image.width;
    imageHeight_ = image.height;
    FitCropToImage();
    ShowPreview(image);
    SelectedFileGB->setTitle(QString("Selected Image [%1 x %2]").arg(imageWidth_).arg(imageHeight_));
    VolumeDataEdChange();
    return;
  }
  TDICOMImage header;
  try {
    FileStream file(info.FileName, FileMode::OpenRead);
    if (!header.LoadFromStream(file, frame, false)) {
      UpdateVolumeData();
      return;
    }
  } catch (const std::exception&) {
    UpdateVolumeData();
    return;
  }
  imageWidth_ = header.width;
  imageHeight_ = header.height;
  // Pixel spacing gives the distance between rows first, then between columns.
  pixelSizeX_ = header.InfoStruct.PixelY > 0 ? header.InfoStruct.PixelY : 1;
  pixelSizeY_ = header.InfoStruct.PixelX > 0 ? header.InfoStruct.PixelX : 1;
  const double extent = series.info.SeriesThickness;
  sliceDistance_ = seriesImageCount_ > 1 && extent > 0
                       ? extent / (seriesImageCount_ - 1)
                       : (info.SliceThickness > 0 ? info.SliceThickness : 1);
  if (header.imageOrientation[0] != 0) orientTop_ = header.imageOrientation[0];
  if (header.imageOrientation[1] != 0) orientRight_ = header.imageOrientation[1];
  ImageWarnOrientLbl->setVisible(header.imageOrientation[0] == 0 || header.imageOrientation[1] == 0);
  SelectedFileGB->setTitle(QString("Selected Image [%1 x %2]").arg(imageWidth_).arg(imageHeight_));
  FitCropToImage();
  if (read) ShowPreview(image);
  SlicePosLbl->setText("Slice Location: " + DecimalText(info.ImageDistance, 3));
  SliceThickLbl->setText("Slice Thickness: " + DecimalText(info.SliceThickness, 4));
  selectionValid_ = imageWidth_ > 0 && imageHeight_ > 0;
  UpdateVolumeData();
}
