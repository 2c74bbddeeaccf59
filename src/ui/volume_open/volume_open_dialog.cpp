/*
 * Runs the dialog that finds image slices, shows them as a tree and previews the one selected.
 * Showing it resets the state through FormShow and queues StartDiscovery, which fills tree_ from a
 * DICOMDIR, a folder, a multi-frame file or numbered files; FillTreeWidget then mirrors tree_ in
 * the widget. SelectionChanged turns the selected item into an image and its series and derives
 * sizes, spacing and orientation from them. updatingControls_ mutes SelectionChanged while code
 * changes the controls, and sourceKind_ tells DICOM sources (0) from numbered files (2).
 */
#include "ui/volume_open/volume_open_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "document/elements/value_text.h"
#include "framework/files/streams.h"
#include "framework/program/long_process.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"
#include "image/formats/dicom_image.h"
#include "math/text/text_helpers.h"
#include "ui/volume_open/numbered_files.h"
#include "ui/volume_open/volume_build.h"

namespace {

// Item data under this role is an index into tree_.nodes. It goes stale when tree_ is rebuilt, so
// FillTreeWidget has to follow before the items are used again.
constexpr int NodeRole = Qt::UserRole + 1;

}  // namespace

// Shared by all instances and not reset by FormShow, so the directions last set carry over to the
// next dialog. They start with the top edge facing Anterior and the right edge facing Right.
int32_t TVolumeOpenSlicesDlg::orientTop_ = 1;
int32_t TVolumeOpenSlicesDlg::orientRight_ = 3;

QString DecimalText(double v, const char* picture)
{
  return QString::fromStdString(FormatFloat(picture, v, ValueFormatSettings));
}

void TVolumeOpenSlicesDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Clears started_ along with the rest, so a dialog shown again discovers its source afresh.
  FormShow();
  // Discovery runs once the window is drawn.
  QTimer::singleShot(0, this, [this] { StartDiscovery(); });
}

void TVolumeOpenSlicesDlg::FormShow()
{
  sourceKind_ = 2;
  buildingVolume_ = cancelRequested_ = selectionValid_ = started_ = false;
  OKBtn->setText("Build Volume");
  OKBtn->setProperty("ImageIndex", 100);
  ProgressBar1->setValue(0);
  levels_ = TPreviewLevels();
  // Clearing the widget can change its current item; the guard keeps SelectionChanged from acting
  // on a tree that has just been emptied.
  updatingControls_ = true;
  tree_.Clear();
  TreeView1->clear();
  updatingControls_ = false;
  xsize = ysize = zsize = 0;
  selectedFile.clear();
  selectedFrame = 0;
  scanSummary_.clear();
  const int32_t noCrop[6] = {0, -1, -1, 0, -1, -1};
  std::copy(noCrop, noCrop + 6, cropRect_);
  thicknessKnown_ = orientationKnown_ = false;
  sliceDistance_ = pixelSizeX_ = pixelSizeY_ = 1;
  sliceCount_ = firstSlice_ = lastSlice_ = selectedImageIndex_ = 0;
  // Entry 0 of the box is a step of 1, so no slice is skipped.
  sliceStep_ = SkipSlicesCB->currentIndex() + 1;
  seriesNode_ = -1;
  updatingControls_ = true;
  for (QLineEdit* edit : {PixelXEd, PixelYEd, SliceDistanceEd}) edit->clear();
  updatingControls_ = false;
  ClearImageData();
  const bool volume = modeResult == vom_volume;
  PgCtrl->setCurrentWidget(volume ? TabVolume : TabImage);
  setWindowTitle(volume ? "Load Volume" : "Load Image");
  EnableDisableControls(false);
}

void TVolumeOpenSlicesDlg::StartDiscovery()
{
  // Two show events before the first timer fires queue two calls; the second ends here.
  if (started_) return;
  started_ = true;
  repaint();
  switch (modeSource) {
    case vom_dicomdir:
      sourceKind_ = 0;
      ShowControls();
      if (!UpdateFileListDICOMDIR()) {
        taskMessage("Error loading DICOMDIR file", {}, tdiError, tcbClose);
        reject();
        return;
      }
      break;
    case vom_file: {
      TDCMInfoStruct info;
      TDCMFrameArray frames;
      bool peeked = false;
      {
        const TWaitCursor wait;
        peeked = PeekDICOMImageEx(theFileName, info, frames);
      }
      if (!peeked) {
        sourceKind_ = 2;
        ShowControls();
        // A pattern that is already set wins; otherwise one is derived from the file's own name,
        // so that its numbered neighbours are listed with it.
        if (theFilePat.empty()) {
          int32_t first = 0, last = 0;
          theFilePat = NumberedNamePattern(std::filesystem::path(theFileName).filename().string(),
                                           first, last);
        }
        FileNamePatternEd->setText(QString::fromStdString(theFilePat));
        UpdateFileListNonDICOM();
        break;
      }
      sourceKind_ = 0;
      ShowControls();
      // A multi-frame file makes a tree by itself. A file with a single frame is just one slice,
      // so the folder in thePath is scanned for the others.
      if (info.NumberOfFrames > 1) {
        const auto progress = StartProgress();
        BuildMultiframeTree(tree_, info, frames, progress);
        HideStartProgress();
      } else {
        UpdateFileListDICOMFolder();
      }
      break;
    }
    case vom_dicomFolder:
      sourceKind_ = 0;
      ShowControls();
      UpdateFileListDICOMFolder();
      break;
  }
  FillTreeWidget();
  ExpandTree();
  UpdateVolumeData();
  if (!scanSummary_.empty()) Message(QString::fromStdString(scanSummary_));
  // The rest is for command mode, which selects and builds the first series without waiting for
  // the user. If there is no series, or the build does not end in acceptance, the dialog is
  // rejected.
  if (modeCommand != vom_command) return;
  for (int32_t n : tree_.DepthFirst()) {
    if (tree_.nodes[n].info.RecordType != dcmSeries) continue;
    // The first series, or its only image standing for it.
    const std::vector<int32_t>& children = tree_.nodes[n].children;
    SelectNode(children.size() == 1 ? children[0] : n);
    OKBtnClick();
    if (result() != QDialog::Accepted) reject();
    return;
  }
  reject();
}

std::function<void(int32_t, int32_t)> TVolumeOpenSlicesDlg::StartProgress()
{
  // Pending layout changes are applied first, or the bar would be placed over the tree's old
  // geometry.
  GroupBoxFiles->layout()->activate();
  ProgressBarStart->setGeometry(TreeView1->geometry());
  ProgressBarStart->setRange(0, 1);
  ProgressBarStart->setValue(0);
  ProgressBarStart->raise();
  ProgressBarStart->show();
  ProgressBarStart->repaint();
  // The function holds this, so it must not outlive the dialog. It takes total anew at each call
  // because the folder scan and the tree building after it share one function and may count
  // different things.
  return [this](int32_t done, int32_t total) {
    // The floor of 1 keeps the division defined when total is 0. With 1000 files, going from 18 to
    // 19 stays at 1 percent and paints nothing; 20 reaches 2 percent and repaints.
    const int32_t shownBefore = ProgressBarStart->value() * 100 / std::max(ProgressBarStart->maximum(), 1);
    ProgressBarStart->setMaximum(std::max(total, 1));
    ProgressBarStart->setValue(std::min(done, ProgressBarStart->maximum()));
    // Repainted at each whole percent.
    if (ProgressBarStart->value() * 100 / ProgressBarStart->maximum() != shownBefore)
      ProgressBarStart->repaint();
  };
}

void TVolumeOpenSlicesDlg::HideStartProgress() { ProgressBarStart->hide(); }

bool TVolumeOpenSlicesDlg::UpdateFileListDICOMDIR()
{
  const TWaitCursor wait;  // every image the directory names is read
  const auto progress = StartProgress();
  const bool read = BuildDicomDirTree(tree_, theFileName, progress);
  HideStartProgress();
  return read;
}

void TVolumeOpenSlicesDlg::UpdateFileListDICOMFolder()
{
  const TWaitCursor wait;  // every file below the folder is read
  const std::vector<std::string> files = ListFilesBelow(thePath);
  std::vector<TDCMInfoStruct> records;
  records.reserve(files.size());
  std::vector<TLeftOutFile> leftOut;
  const auto progress = StartProgress();
  progress(0, int32_t(files.size()));
  // The OK button serves as Cancel during the scan only. It is turned back before BuildFolderTree,
  // whose progress function returns nothing and so cannot stop it.
  OKBtn->setText("Cancel");
  OKBtn->setProperty("ImageIndex", 91);
  EnableDisableControls(true);
  cancelRequested_ = false;
  buildingVolume_ = true;
  const QString caption = GroupBoxFiles->title();
  // Held in an optional so that the scope can end right after the loop, before the title and the
  // controls are put back, and not at the end of the method.
  std::optional<TLongRunScope> run(std::in_place, this, nullptr);
  size_t scanned = 0;
  // A cancelled scan is not thrown away: the records found so far still become a tree, and scanned
  // then counts just the files looked at, which is the number LeftOutSummary receives.
  for (; scanned < files.size() && !cancelRequested_; ++scanned) {
    const std::string& file = files[scanned];
    GroupBoxFiles->setTitle(QString::fromStdString(std::filesystem::path(file).filename().string()));
    TDCMInfoStruct info;
    TDCMFrameArray frames;
    TLeftOutFile why;
    if (PeekDICOMImageEx(file, info, frames, &why))
      records.push_back(info);
    else
      leftOut.push_back(why);
    progress(int32_t(scanned + 1), int32_t(files.size()));
    // The program's stop ends the scan as Cancel does.
    if (!LongProcessGoOn()) cancelRequested_ = true;
  }
  run.reset();
  GroupBoxFiles->setTitle(caption);
  buildingVolume_ = false;
  OKBtn->setText("Build Volume");
  OKBtn->setProperty("ImageIndex", 100);
  EnableDisableControls(false);
  BuildFolderTree(tree_, records, progress);
  HideStartProgress();
  scanSummary_ = LeftOutSummary(leftOut, scanned, thePath);
}

void TVolumeOpenSlicesDlg::ShowControls()
{
  // For DICOM sources the sizes and directions come from the files, so these controls are enabled
  // for numbered files only.
  const bool numbered = sourceKind_ > 1;
  for (QWidget* w : std::initializer_list<QWidget*>{ToolButtonOrientRight, ToolButtonOrientTop,
                                                     SliceDistanceEd, PixelXEd, PixelYEd})
    w->setEnabled(numbered);
  for (QWidget* w : std::initializer_list<QWidget*>{ImageWarnOrientIm, ImageWarnOrientLbl,
                                                     ImageWarnSizeIm, ImageWarnSizeLbl,
                                                     ReversedSlicesCB})
    w->setVisible(numbered);
  ReversedSlicesCB->setChecked(false);
  for (QWidget* w : std::initializer_list<QWidget*>{FileNamePatternLbl, FileNamePatternEd,
                                                     FileListRefreshBut})
    w->setVisible(sourceKind_ == 2);
}

void TVolumeOpenSlicesDlg::UpdateFileListNonDICOM()
{
  TNumberedPattern pattern;
  // A pattern that does not parse leaves tree_ as it was, so a refresh shows the previous list
  // again.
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
  updatingControls_ = true;
  TreeView1->clear();
  // File names fit one and a half times the tree's width.
  const int pathWidth = TreeView1->width() * 3 / 2;
  // Indexed by node. DepthFirst gives parents before children, so the parent's item is already
  // here when a child's is created.
  std::vector<QTreeWidgetItem*> items(tree_.nodes.size(), nullptr);
  for (int32_t n : tree_.DepthFirst()) {
    const TVolumeOpenNode& node = tree_.nodes[n];
    auto* item = node.parent < 0 ? new QTreeWidgetItem(TreeView1)
                                 : new QTreeWidgetItem(items[size_t(node.parent)]);
    QString label = QString::fromStdString(node.label);
    if (!node.path.empty()) {
      const QString path = QString::fromStdString(node.path);
      // Only the path inside the label is shortened, so the text around it survives; a label that
      // does not contain the path is shown unchanged, and the tool tip has the full path either
      // way.
      const qsizetype at = label.indexOf(path);
      if (at >= 0) label.replace(at, path.size(), MinimizeName(path, TreeView1->fontMetrics(), pathWidth));
    }
    item->setText(0, label);
    item->setToolTip(0, QString::fromStdString(node.path));
    item->setData(0, NodeRole, n);
    items[size_t(n)] = item;
  }
  updatingControls_ = false;
}

void TVolumeOpenSlicesDlg::ExpandTree()
{
  std::vector<QTreeWidgetItem*> series;
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
    const int32_t type = tree_.nodes[(*it)->data(0, NodeRole).toInt()].info.RecordType;
    if (type == dcmPatient || type == dcmStudy) (*it)->setExpanded(true);
    if (type == dcmSeries) series.push_back(*it);
  }
  // With several series the choice is left to the user; a single one is opened and selected at
  // once. If it holds just one image, that image is selected instead and opened, so that the
  // frames of a multi-frame image come into view.
  if (series.size() != 1) return;
  QTreeWidgetItem* taken = series[0];
  taken->setExpanded(true);
  if (taken->childCount() == 1) {
    taken = taken->child(0);
    taken->setExpanded(true);
  }
  TreeView1->setCurrentItem(taken);
}

void TVolumeOpenSlicesDlg::SelectNode(int32_t node)
{
  // A node without an item leaves the selection as it is.
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
    if ((*it)->data(0, NodeRole).toInt() == node) {
      for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) up->setExpanded(true);
      (*it)->setExpanded(true);
      TreeView1->setCurrentItem(*it);
      return;
    }
}

int32_t TVolumeOpenSlicesDlg::SelectedNode() const
{
  const QTreeWidgetItem* item = TreeView1->currentItem();
  // The -1 stands for no selection, which SelectionOf answers with false.
  return item ? item->data(0, NodeRole).toInt() : -1;
}

void TVolumeOpenSlicesDlg::ClearImageData()
{
  // The guard is a plain flag, not a counter: this method leaves it false, so a caller that had
  // set it must set it again after the call.
  updatingControls_ = true;
  previewValues_.clear();
  previewWidth_ = previewHeight_ = 0;
  previewImage_ = QImage();
  histogram_.fill(0);
  DrawHisto();
  thicknessKnown_ = orientationKnown_ = false;
  SlicePosLbl->setText("Slice Location: -");
  SliceThickLbl->setText("Slice Thickness: -");
  geometry_ = TVolumeGeometry();
  sliceDistance_ = pixelSizeX_ = pixelSizeY_ = 1;
  sliceCount_ = 0;
  SelectedFileGB->setTitle({});
  VolDataLbl->clear();
  VolSizeLbl->clear();
  seriesImageCount_ = selectedImageIndex_ = 0;
  UpdateCropLabels();
  DrawPreview();
  updatingControls_ = false;
}

void TVolumeOpenSlicesDlg::SelectionChanged()
{
  if (updatingControls_) return;
  // Every selection starts from no image, so one that gives none shows none.
  selectionValid_ = false;
  ClearImageData();
  int32_t shown = -1;
  if (!tree_.SelectionOf(SelectedNode(), shown, seriesNode_)) {
    // Every way out of this method past the guard goes through UpdateVolumeData, so the controls
    // also follow when nothing usable is selected.
    UpdateVolumeData();
    return;
  }
  const TVolumeOpenNode& series = tree_.nodes[seriesNode_];
  const TDCMInfoStruct& info = tree_.nodes[shown].info;
  seriesImageCount_ = int32_t(series.children.size());
  selectedImageIndex_ = int32_t(
      std::find(series.children.begin(), series.children.end(), shown) - series.children.begin());
  sliceThickness_ = info.SliceThickness;
  sliceLocation_ = info.ImageDistance;
  const double extent = series.info.SeriesThickness;
  // The extent spans one gap fewer than there are images: 31 images over 90 mm lie 3 mm apart. A
  // single image, or a series without an extent, falls back to the slice thickness, and to 1 when
  // that is not positive either.
  sliceDistance_ = seriesImageCount_ > 1 && extent > 0
                       ? extent / (seriesImageCount_ - 1)
                       : (info.SliceThickness > 0 ? info.SliceThickness : 1);
  // Frame records count from 1 and the reader from 0, so instance 5 is read as frame 4. Any other
  // record is read at frame 0.
  const int32_t frame = info.RecordType == dcmFrame ? info.InstanceNumber - 1 : 0;
  SelectedFileGB->setTitle("Selected Image [0 x 0]");
  const TWaitCursor wait;  // a large slice takes a moment to read
  TSliceImage image;
  std::string reason;
  bool slowStreaming = false;  // each preview tries the whole-file read again
  const bool read = ReadSliceImage({info.FileName, frame}, image, reason, slowStreaming);
  thicknessKnown_ = read && image.thicknessKnown;
  if (sourceKind_ == 2) {
    pixelSizeX_ = info.PixelX > 0 ? info.PixelX : 1;
    pixelSizeY_ = info.PixelY > 0 ? info.PixelY : 1;
    // An image that no reader filled is still 0 x 0 and is turned away by the size test below.
    imageWidth_ = image.width;
    imageHeight_ = image.height;
  } else {
    // Pixel spacing gives the distance between rows first, then between columns.
    pixelSizeX_ = info.PixelY > 0 ? info.PixelY : 1;
    pixelSizeY_ = info.PixelX > 0 ? info.PixelX : 1;
    // The header is loaded on its own, apart from ReadSliceImage, so size and directions are found
    // even when the pixels could not be read. The selection is then valid but has no preview.
    TDICOMImage header;
    try {
      FileStream file(info.FileName, FileMode::OpenRead);
      if (!header.LoadFromStream(file, frame, false)) return UpdateVolumeData();
    } catch (const std::exception&) {
      return UpdateVolumeData();
    }
    imageWidth_ = header.width;
    imageHeight_ = header.height;
    // A direction missing from the header leaves the earlier code in place; orientationKnown_ is
    // then false, which tells that the pair does not come wholly from this file.
    if (header.imageOrientation[0] != 0) orientTop_ = header.imageOrientation[0];
    if (header.imageOrientation[1] != 0) orientRight_ = header.imageOrientation[1];
    orientationKnown_ = header.imageOrientation[0] != 0 && header.imageOrientation[1] != 0;
  }
  if (imageWidth_ < 1 || imageHeight_ < 1) return UpdateVolumeData();
  selectionValid_ = true;
  SelectedFileGB->setTitle(QString("Selected Image [%1 x %2]").arg(imageWidth_).arg(imageHeight_));
  FitCropToImage();
  if (read) ShowPreview(image);
  UpdateVolumeData();
}
