// The volume the window will build: range, step, sizes and edge directions, and the
// buttons that build it or accept one image.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <optional>

#include "document/elements/value_text.h"
#include "framework/program/long_process.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"
#include "ui/volume_open/volume_build.h"
#include "ui/volume_open/volume_geometry.h"
#include "ui/volume_open/volume_open_dialog.h"
#include "volume/record/raw_volume.h"

// Works out the volume from the selection, range, step, sizes, crop and edge directions, then
// builds it or hands over a single image. The handlers store a changed setting and call
// UpdateVolumeData, which derives the slice count and geometry and redraws the 3D view. OKBtnClick
// calls it once more so that the build uses current values, then collects the slices and runs the
// build, during which the same button cancels. While updatingControls_ is set, VolumeDataEdChange
// ignores edits.
void TVolumeOpenSlicesDlg::VolumeDataEdChange()
{
  if (updatingControls_ || sourceKind_ != 2) return;
  // In the user's number format, as the edits show them; other text keeps the value.
  const auto read = [](QLineEdit* edit, double& value) {
    double v = 0;
    // Only a finite number above 0 is taken, so an empty or half-typed edit leaves the last size
    // in force.
    if (TryStrToFloat(edit->text().toStdString(), v, ValueFormatSettings) && v > 0 &&
        std::isfinite(v))
      value = v;
  };
  read(PixelXEd, pixelSizeX_);
  read(PixelYEd, pixelSizeY_);
  read(SliceDistanceEd, sliceDistance_);
  // The sizes become the images' own, so another selection shows them too.
  for (TVolumeOpenNode& node : tree_.nodes) {
    TDCMInfoStruct& r = node.info;
    r.SliceThickness = sliceDistance_;
    r.PixelX = pixelSizeX_;
    r.PixelY = pixelSizeY_;
    // The thickness of a series spans the gaps between its slices: 10 slices 2 apart give 2 * 9 =
    // 18.
    if (r.RecordType == dcmSeries) r.SeriesThickness = sliceDistance_ * (r.NumberOfFrames - 1);
    if (r.RecordType == dcmImage && node.parent >= 0)
      r.SeriesThickness = r.SliceThickness * (tree_.nodes[node.parent].info.NumberOfFrames - 1);
  }
  UpdateVolumeData();
}

namespace {

// The axis an edge direction names: 1 x (Right, Left), 2 y (Anterior, Posterior), 3 z.
int32_t EdgeAxis(int32_t code) { return code == 3 || code == 4 ? 1 : code == 1 || code == 2 ? 2 : 3; }

}  // namespace

// The top and right edges must lie on different axes to span a plane. When they clash, the right
// edge goes to code 3 on the x axis if the top took y, otherwise to code 1 on the y axis: choosing
// 5 for the top while the right is 6 makes the right 1.
void TVolumeOpenSlicesDlg::PopOrientTopClick(int32_t tag)
{
  orientTop_ = tag;
  // The other edge leaves the axis just taken.
  if (EdgeAxis(orientRight_) == EdgeAxis(orientTop_)) orientRight_ = EdgeAxis(orientTop_) == 2 ? 3 : 1;
  UpdateVolumeData();
}

// The tags here lie 10 above the direction codes, so 13 means 3. A clash moves the top edge by the
// same rule.
void TVolumeOpenSlicesDlg::PopOrientRightClick(int32_t tag)
{
  orientRight_ = tag - 10;
  if (EdgeAxis(orientTop_) == EdgeAxis(orientRight_)) orientTop_ = EdgeAxis(orientRight_) == 2 ? 3 : 1;
  UpdateVolumeData();
}

void TVolumeOpenSlicesDlg::UpdateVolumeData()
{
  for (auto [button, code] : {std::pair{ToolButtonOrientTop, orientTop_}, {ToolButtonOrientRight, orientRight_}}) {
    button->setText(OrientationName(code));
    button->setToolTip(OrientationName(code));
    button->setProperty("ImageIndex", 106 + code);
  }
  if (!selectionValid_) {
    // Emptied before drawing, so that the view is not computed from the former selection.
    geometry_ = TVolumeGeometry();
    Draw3DVolume();
    return;
  }
  // For numbered files the edits hold the user's own input and are not overwritten.
  if (sourceKind_ != 2) {
    updatingControls_ = true;
    PixelXEd->setText(DecimalText(pixelSizeX_, "0.####"));
    PixelYEd->setText(DecimalText(pixelSizeY_, "0.####"));
    SliceDistanceEd->setText(DecimalText(sliceDistance_, "0.####"));
    updatingControls_ = false;
  }
  SlicePosLbl->setText("Slice Location: " + DecimalText(sliceLocation_, "0.###"));
  SliceThickLbl->setText("Slice Thickness: " +
                         (thicknessKnown_ ? DecimalText(sliceThickness_, "0.####") : QString("-")));
  firstSlice_ = 1;
  lastSlice_ = seriesImageCount_;
  if (SlicesRangeRB->isChecked())
    ParseSliceRange(FromToEd->text().toStdString(), seriesImageCount_, firstSlice_, lastSlice_);
  sliceStep_ = SkipSlicesCB->currentIndex() + 1;
  // Only full steps count: slices 1 to 10 by 3 give 10 / 3 = 3, and OKBtnClick stops at that
  // number, taking 1, 4 and 7.
  sliceCount_ = (lastSlice_ - firstSlice_ + 1) / sliceStep_;
  // Both crop edges are included: rows 100 to 299 make 200.
  const int32_t cropRows = std::abs(cropRect_[2] - cropRect_[0]) + 1;
  const int32_t cropColumns = std::abs(cropRect_[1] - cropRect_[3]) + 1;
  UpdateCropLabels();
  // Cleared first, so that unusable directions leave an empty geometry instead of the previous
  // one.
  geometry_ = TVolumeGeometry();
  // Directions of a DICOM image are taken as they come and may share an axis.
  if (!OrientationUsable(orientTop_, orientRight_)) {
    VolDataLbl->setText("The top and right edges face along one axis");
    VolSizeLbl->clear();
  } else {
    // Skipping slices widens their spacing: a distance of 1.5 with step 2 becomes 3. OKBtnClick
    // passes the same product to the build.
    const TVolumeGeometry& g = geometry_ =
        VolumeGeometry(cropRows, cropColumns, sliceCount_, pixelSizeX_, pixelSizeY_,
                       sliceDistance_ * sliceStep_, orientTop_, orientRight_);
    VolDataLbl->setText(QString("Voxels: %1 x %2 x %3").arg(g.counts[0]).arg(g.counts[1]).arg(g.counts[2]));
    VolSizeLbl->setText(QString::fromStdString(
        Format("Size (mm): %.1f x %.1f x %.1f",
               {g.sizes[0] * g.counts[0], g.sizes[1] * g.counts[1], g.sizes[2] * g.counts[2]},
               ValueFormatSettings)));
  }
  VolDataLbl->repaint();
  VolSizeLbl->repaint();
  Draw3DVolume();
}

// The controls are first enabled by tag alone, so those that also depend on the source or on the
// levels box have to be set after that. During a build this second part is left out.
void TVolumeOpenSlicesDlg::EnableDisableControls(bool building)
{
  EnableControlsWithTag(this, 1, !building);
  if (building) return;
  // The edge directions and sizes are the user's only for numbered image files.
  for (QWidget* w : std::initializer_list<QWidget*>{ToolButtonOrientRight, ToolButtonOrientTop,
                                                     SliceDistanceEd, PixelXEd, PixelYEd})
    w->setEnabled(sourceKind_ == 2);
  AdjustLevelsCBoxClick();
}

void TVolumeOpenSlicesDlg::OKBtnClick()
{
  if (buildingVolume_) {
    // The progress callback reads this flag at the next slice; the running build then ends and
    // restores the controls itself.
    cancelRequested_ = true;
    return;
  }
  UpdateVolumeData();
  if (sliceCount_ <= 1) return Message("Not enough slices for volume loading.");
  const int32_t selected = SelectedNode();
  if (selected < 0) return Message("Please select a SERIES of images.");
  if (tree_.nodes[selected].info.RecordType < dcmSeries)
    return Message("Please select a SERIES, an IMAGE or a FRAME");
  if (!theVolume) return;
  TSliceBuild build;
  std::vector<int32_t> shownNodes;
  const std::vector<int32_t>& children = tree_.nodes[seriesNode_].children;
  // Bounded by sliceCount_ as well as the range, so the slices built match the count used for the
  // geometry and the progress bar.
  for (int32_t i = firstSlice_ - 1; i < lastSlice_ && int32_t(build.slices.size()) < sliceCount_;
       i += sliceStep_) {
    const TDCMInfoStruct& info = tree_.nodes[children[size_t(i)]].info;
    // Instance numbers count from 1 and frames within a file from 0; an entry that is not a frame
    // uses frame 0.
    build.slices.push_back({info.FileName, info.RecordType == dcmFrame ? info.InstanceNumber - 1 : 0});
    // Kept parallel to build.slices, so that the callback finds the tree node of each loaded
    // slice.
    shownNodes.push_back(children[size_t(i)]);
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

  TWaitCursor wait;
  // Set before the build starts, so that a further click cancels instead of starting a second
  // build.
  buildingVolume_ = true;
  cancelRequested_ = false;
  OKBtn->setText("Cancel");
  OKBtn->setProperty("ImageIndex", 91);
  EnableDisableControls(true);
  ProgressBar1->setMaximum(sliceCount_);
  std::string message;
  bool allOriented = true;
  QElapsedTimer shownLately;
  // Optional, so that the scope can be ended right after the build, before the controls come back
  // and messages appear.
  std::optional<TLongRunScope> run(std::in_place, this, nullptr);
  const TErrorCode result = BuildVolumeFromSlices(
      *theVolume, build,
      [&](int32_t loaded, const TSliceImage& image) {
        // Stands outside the time check below, so slices that are not shown count too. One slice
        // without orientation is enough to bring up the question after the build.
        allOriented = allOriented && image.orientationKnown;
        // The tree and the previews follow the slices read, ten times a second.
        if (!shownLately.isValid() || shownLately.elapsed() >= 100 || loaded == sliceCount_) {
          shownLately.start();
          updatingControls_ = true;
          SelectNode(shownNodes[size_t(loaded - 1)]);
          updatingControls_ = false;
          // The index within the series, from 0: with first slice 11 and step 2, the third slice
          // loaded gives 10 + 2 * 2 = 14.
          selectedImageIndex_ = firstSlice_ - 1 + (loaded - 1) * sliceStep_;
          ShowPreview(image);
          Draw3DVolume();
        }
        ProgressBar1->setValue(loaded);
        return LongProcessGoOn() && !cancelRequested_;
      },
      message,
      [this] { return AskYesNo("Partial loading of volume. Do you want to load volume anyway?", {}, tdiNone); });
  run.reset();
  // The window is restored before the result is examined, so the returns for a cancel or an error
  // leave it ready for another try.
  buildingVolume_ = false;
  OKBtn->setText("Build Volume");
  OKBtn->setProperty("ImageIndex", 100);
  ProgressBar1->setValue(0);
  EnableDisableControls(false);
  if (result == EC_UserCancelled) return;
  if (result == EC_NoMemory)
    return Message("Not enough memory to create volume", "Try cropping the slices or select fewer slices.");
  if (result != EC_NoError) return Message(QString::fromStdString(message));
  const vector3 size = theVolume->PixelSize();
  xsize = float(size[0] / 10);
  ysize = float(size[1] / 10);
  zsize = float(size[2] / 10);
  // Numbered files, or DICOM images without both edge directions: the user's settings
  // placed them.
  if (!allOriented && !AskYesNo("Are you sure orientation and size are correct?",
                                "Orientation and size information could not be obtained from the images.",
                                tdiWarning))
    return;
  // Answering No above keeps the window open, although theVolume has already been built.
  accept();
}

// Hands the image over in selectedFile and selectedFrame, the frame counted from 0. Unlike the
// volume build, a selected series is not enough here.
void TVolumeOpenSlicesDlg::ImageOKButClick()
{
  UpdateVolumeData();
  const int32_t node = SelectedNode();
  if (node < 0) return Message("Please select a SERIES of images.");
  const int32_t type = tree_.nodes[node].info.RecordType;
  if (type != dcmImage && type != dcmFrame) return Message("Please select an image.");
  // The image shown: a frame, or the first frame of an image with frames.
  int32_t shown = node, series = -1;
  tree_.SelectionOf(node, shown, series);
  const TDCMInfoStruct& info = tree_.nodes[shown].info;
  selectedFile = info.FileName;
  selectedFrame = info.RecordType == dcmFrame ? info.InstanceNumber - 1 : 0;
  accept();
}
