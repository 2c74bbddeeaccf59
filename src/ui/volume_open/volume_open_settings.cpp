// The volume the window will build: range, step, sizes and edge directions, and the
// buttons that build it or accept one image.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>

#include "framework/program/long_process.h"
#include "framework/widgets/long_run_scope.h"
#include "ui/volume_open/volume_build.h"
#include "ui/volume_open/volume_geometry.h"
#include "ui/volume_open/volume_open_dialog.h"
#include "volume/record/raw_volume.h"

void TVolumeOpenSlicesDlg::VolumeDataEdChange()
{
  if (!numberedFiles_) return;
  // Decimal points as typed, whatever the user's locale; other text keeps the value.
  const auto read = [](QLineEdit* edit, double& value) {
    bool ok = false;
    const double v = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    if (ok && v > 0) value = v;
  };
  read(PixelXEd, pixelSizeX_);
  read(PixelYEd, pixelSizeY_);
  read(SliceDistanceEd, sliceDistance_);
  UpdateVolumeData();
}

void TVolumeOpenSlicesDlg::SetOrientation(bool top, int32_t code)
{
  (top ? orientTop_ : orientRight_) = code;
  UpdateVolumeData();
}

void TVolumeOpenSlicesDlg::UpdateVolumeData()
{
  geometry_ = TVolumeGeometry();
  UpdateVolumeLabels();
  Draw3DVolume();
}

void TVolumeOpenSlicesDlg::UpdateVolumeLabels()
{
  ToolButtonOrientTop->setText(OrientationName(orientTop_));
  ToolButtonOrientRight->setText(OrientationName(orientRight_));
  if (!numberedFiles_) {
    const QSignalBlocker blockers[] = {QSignalBlocker(PixelXEd), QSignalBlocker(PixelYEd),
                                       QSignalBlocker(SliceDistanceEd)};
    PixelXEd->setText(DecimalText(pixelSizeX_, 4));
    PixelYEd->setText(DecimalText(pixelSizeY_, 4));
    SliceDistanceEd->setText(DecimalText(sliceDistance_, 4));
  }
  if (!selectionValid_) {
    VolDataLbl->clear();
    VolSizeLbl->clear();
    sliceCount_ = 0;
    return;
  }
  firstSlice_ = 1;
  lastSlice_ = seriesImageCount_;
  if (SlicesRangeRB->isChecked())
    ParseSliceRange(FromToEd->text().toStdString(), seriesImageCount_, firstSlice_, lastSlice_);
  sliceStep_ = SkipSlicesCB->currentIndex() + 1;
  sliceCount_ = (lastSlice_ - firstSlice_ + 1) / sliceStep_;
  const int32_t cropRows = cropRect_[2] - cropRect_[0] + 1;
  const int32_t cropColumns = cropRect_[1] - cropRect_[3] + 1;
  const TVolumeGeometry g = VolumeGeometry(cropRows, cropColumns, sliceCount_, pixelSizeX_,
                                           pixelSizeY_, sliceDistance_ * sliceStep_, orientTop_,
                                           orientRight_);
  if (!OrientationUsable(orientTop_, orientRight_)) {
    VolDataLbl->setText("The top and right edges face along one axis");
    VolSizeLbl->clear();
    return;
  }
  geometry_ = g;
  VolDataLbl->setText(QString("Voxels: %1 x %2 x %3").arg(g.counts[0]).arg(g.counts[1]).arg(g.counts[2]));
  VolSizeLbl->setText(QString("Size (mm): %1 x %2 x %3")
                          .arg(g.sizes[0] * g.counts[0], 0, 'f', 1)
                          .arg(g.sizes[1] * g.counts[1], 0, 'f', 1)
                          .arg(g.sizes[2] * g.counts[2], 0, 'f', 1));
}

void TVolumeOpenSlicesDlg::EnableDisableControls(bool building)
{
  for (QWidget* w : std::initializer_list<QWidget*>{
           TreeView1, ToolButtonOrientTop, ToolButtonOrientRight, SlicesAllRB, SlicesRangeRB,
           FromToEd, SkipSlicesCB, ReversedSlicesCB, ImageOKBut})
    w->setEnabled(!building);
}

void TVolumeOpenSlicesDlg::OKBtnClick()
{
  if (buildingVolume_) {
    cancelRequested_ = true;
    return;
  }
  UpdateVolumeData();
  if (sliceCount_ <= 1) return showMessage("Not enough slices for volume loading.");
  const int32_t selected = SelectedNode();
  if (selected < 0) return showMessage("Please select a SERIES of images.");
  if (tree_.nodes[selected].info.RecordType < dcmSeries)
    return showMessage("Please select a SERIES, an IMAGE or a FRAME");
  if (!theVolume) return;
  TSliceBuild build;
  const std::vector<int32_t>& children = tree_.nodes[seriesNode_].children;
  for (int32_t i = firstSlice_ - 1; i < lastSlice_ && int32_t(build.slices.size()) < sliceCount_;
       i += sliceStep_) {
    const TDCMInfoStruct& info = tree_.nodes[children[size_t(i)]].info;
    build.slices.push_back({info.FileName, info.RecordType == dcmFrame ? info.InstanceNumber - 1 : 0});
  }
  build.cropTop = cropRect_[0];
  build.cropRight = cropRect_[1];
  build.cropBottom = cropRect_[2];
  build.cropLeft = cropRect_[3];
  build.orientTop = orientTop_;
  build.orientRight = orientRight_;
  build.reversed = ReversedSlicesCB->isChecked();
  build.pixelSizeX = pixelSizeX_;
  build.pixelSizeY = pixelSizeY_;
  build.spacing = sliceDistance_ * sliceStep_;

  buildingVolume_ = true;
  cancelRequested_ = false;
  OKBtn->setText("Cancel");
  EnableDisableControls(true);
  ProgressBar1->setMaximum(sliceCount_);
  std::string message;
  std::optional<TLongRunScope> run(std::in_place, this, nullptr);
  const TErrorCode result = BuildVolumeFromSlices(
      *theVolume, build,
      [this](int32_t loaded) {
        ProgressBar1->setValue(loaded);
        return LongProcessGoOn() && !cancelRequested_;
      },
      message,
      [this] { return askYesNo("Partial loading of volume. Do you want to load volume anyway?", {}); });
  run.reset();
  buildingVolume_ = false;
  OKBtn->setText("Build Volume");
  ProgressBar1->setValue(0);
  EnableDisableControls(false);
  if (result == EC_UserCancelled) return;
  if (result != EC_NoError) return showMessage(QString::fromStdString(message));
  const vector3 size = theVolume->PixelSize();
  xsize = float(size[0] / 10);
  ysize = float(size[1] / 10);
  zsize = float(size[2] / 10);
  // Numbered files, or DICOM images without orientation: the user's settings placed them.
  if ((numberedFiles_ || !ImageWarnOrientLbl->isHidden()) &&
      !askYesNo("Are you sure orientation and size are correct?",
                "Orientation and size information could not be obtained from the images."))
    return;
  accept();
}

void TVolumeOpenSlicesDlg::ImageOKButClick()
{
  UpdateVolumeData();
  const int32_t node = SelectedNode();
  if (node < 0) return showMessage("Please select a SERIES of images.");
  const int32_t type = tree_.nodes[node].info.RecordType;
  if (type != dcmImage && type != dcmFrame) return showMessage("Please select an image.");
  // The image shown: a frame, or the first frame of an image with frames.
  int32_t shown = node, series = -1;
  tree_.SelectionOf(node, shown, series);
  const TDCMInfoStruct& info = tree_.nodes[shown].info;
  selectedFile = info.FileName;
  selectedFrame = info.RecordType == dcmFrame ? info.InstanceNumber - 1 : 0;
  accept();
}
