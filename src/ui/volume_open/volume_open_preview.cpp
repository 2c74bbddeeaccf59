// The preview of the volume-open window: the selected slice through the window and gamma
// of the levels, its crop, the histogram and the level arrows.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "ui/volume_open/level_arrows.h"
#include "ui/volume_open/preview_box.h"
#include "ui/volume_open/volume_build.h"
#include "ui/volume_open/volume_open_dialog.h"

// Shows the selected slice and lets the user crop and level it by mouse or command. ShowPreview
// stores the samples and sets the window, gamma and histogram; DrawPreview paints them and keeps
// the grey image, which Draw3DVolume lays onto the slice quad of the volume box. The methods share
// cropRect_: top, right, bottom, left, then the last column and last row, all inclusive pixel
// indices counted from 0. A crop change redraws the preview and then calls UpdateVolumeData, which
// recomputes the geometry and redraws the box.
void TVolumeOpenSlicesDlg::FitCropToImage()
{
  // The crop of the previous image is kept where it fits the new one.
  int32_t& top = cropRect_[0];
  int32_t& right = cropRect_[1];
  int32_t& bottom = cropRect_[2];
  int32_t& left = cropRect_[3];
  const int32_t lastCol = cropRect_[4] = imageWidth_ - 1;
  const int32_t lastRow = cropRect_[5] = imageHeight_ - 1;
  // Each edge falls back on its own to the new image's border. With a crop from column 100 to 900
  // and a new image 512 wide, left stays 100 and right becomes 511. Top and left are settled first
  // because the tests of bottom and right compare with them.
  if (top >= lastRow) top = 0;
  if (left >= lastCol) left = 0;
  if (!(right > left && right <= lastCol)) right = lastCol;
  if (!(bottom > top && bottom <= lastRow)) bottom = lastRow;
  UpdateCropLabels();
}

// A name other than the two tested crops the height to 512. The width and height crops change only
// their own pair of edges.
void TVolumeOpenSlicesDlg::CropCommand(const QString& name)
{
  draggedCropLine_ = 0;
  // An image width of 0 leaves the last column at -1; there is nothing to crop then.
  if (cropRect_[4] < 0) return;
  const int32_t lastCol = cropRect_[4], lastRow = cropRect_[5];
  if (name == "Reset Crop Extents") {
    cropRect_[0] = 0;
    cropRect_[1] = lastCol;
    cropRect_[2] = lastRow;
    cropRect_[3] = 0;
  } else if (name == "Crop to 512 Width") {
    // Centred by integer division: 640 columns give (640 - 512) / 2 = 64, so columns 64 to 575
    // remain. An image of 512 columns or fewer keeps its full width.
    cropRect_[3] = lastCol <= 511 ? 0 : (lastCol + 1 - 512) / 2;
    cropRect_[1] = lastCol <= 511 ? lastCol : cropRect_[3] + 511;
  } else {
    cropRect_[0] = lastRow <= 511 ? 0 : (lastRow + 1 - 512) / 2;
    cropRect_[2] = lastRow <= 511 ? lastRow : cropRect_[0] + 511;
  }
  DrawPreview();
  UpdateVolumeData();
}

// The labels stand in the order left, right, top, bottom, unlike cropRect_, and are blank while
// the selection is not valid.
void TVolumeOpenSlicesDlg::UpdateCropLabels()
{
  const int32_t shown[4] = {cropRect_[3], cropRect_[1], cropRect_[0], cropRect_[2]};
  for (int i = 0; i < 4; ++i)
    CropLbl[i]->setText(selectionValid_ ? QString::number(shown[i]) : QString());
}

void TVolumeOpenSlicesDlg::ShowPreview(const TSliceImage& image)
{
  previewWidth_ = image.width;
  previewHeight_ = image.height;
  const size_t n = size_t(image.width) * image.height;
  previewValues_.resize(n);
  // Two-byte samples are joined low byte first: 0x34, 0x12 give 0x1234. Going through uint8_t
  // keeps each byte within 0 to 255 whatever the sign of the sample type.
  for (size_t i = 0; i < n; ++i)
    previewValues_[i] = image.bytesPerSample == 1
                            ? uint8_t(image.samples[i])
                            : uint8_t(image.samples[2 * i]) | uint8_t(image.samples[2 * i + 1]) << 8;
  // The histogram runs over the grey levels of the file's depth, and the file's window
  // (its whole range when it gives none) shows the slice.
  maxValue_ = image.MaxValue();
  origWinMin_ = image.winMin;
  origWinMax_ = image.winMax;
  // The histogram range is carried from slice to slice and cut back only where it exceeds the new
  // depth: with a new maximum of 255, a range of 1000 to 4000 becomes 0 to 255. This must precede
  // both the histogram and ArrowValue, which use the range.
  if (levels_.histoLow >= maxValue_) levels_.histoLow = 0;
  if (levels_.histoHigh > maxValue_) levels_.histoHigh = maxValue_;
  histogram_ = Histogram(previewValues_, levels_.histoLow, levels_.histoHigh);
  if (AdjustLevelsCBox->isChecked()) {
    winMin_ = ArrowValue(levels_, levels_.blackArrow);
    winMax_ = ArrowValue(levels_, levels_.whiteArrow);
    gamma_ = levels_.gammaValue;
  } else {
    winMin_ = origWinMin_;
    winMax_ = origWinMax_;
    gamma_ = 1;
  }
  DrawHisto();
  DrawPreview();
}

// Maps a column by its share of the last column: in a preview 300 wide, column 128 of 511 lands at
// 75 and column 511 at 300. That is one past the last pixel, so the right and bottom lines are
// drawn one pixel back. The last column divides here, so callers first check that it is above 0.
int32_t TVolumeOpenSlicesDlg::PreviewX(int32_t column) const
{
  return int32_t(std::nearbyint(double(DisplayPB->width()) * column / cropRect_[4]));
}

int32_t TVolumeOpenSlicesDlg::PreviewY(int32_t row) const
{
  return int32_t(std::nearbyint(double(DisplayPB->height()) * row / cropRect_[5]));
}

void TVolumeOpenSlicesDlg::DrawPreview()
{
  // The slice through its window and gamma, stretched over the whole preview; the crop
  // as dotted red lines across it and a red rectangle. An axis one pixel long has no
  // lines to show.
  const int bw = DisplayPB->width(), bh = DisplayPB->height();
  QPixmap pixmap(bw, bh);
  pixmap.fill(palette().color(QPalette::Button));
  if (previewValues_.empty()) {
    // A null image also makes Draw3DVolume leave the slice out.
    previewImage_ = QImage();
    DisplayPB->setPixmap(pixmap);
    return;
  }
  previewImage_ = QImage(previewWidth_, previewHeight_, QImage::Format_RGB32);
  for (int y = 0; y < previewHeight_; ++y) {
    auto* line = reinterpret_cast<QRgb*>(previewImage_.scanLine(y));
    for (int x = 0; x < previewWidth_; ++x) {
      const int g = ShownGrey(previewValues_[size_t(y) * previewWidth_ + x], winMin_, winMax_, gamma_);
      line[x] = qRgb(g, g, g);
    }
  }
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Only the painter scales; previewImage_ keeps the slice's own resolution, in which Draw3DVolume
  // takes its crop rectangle.
  painter.drawImage(QRect(0, 0, bw, bh), previewImage_);
  const int32_t lastCol = cropRect_[4], lastRow = cropRect_[5];
  QPen dotted(Qt::red, 0, Qt::DotLine);
  painter.setPen(dotted);
  if (lastRow > 0) {
    painter.drawLine(0, PreviewY(cropRect_[0]), bw, PreviewY(cropRect_[0]));
    painter.drawLine(0, PreviewY(cropRect_[2]) - 1, bw, PreviewY(cropRect_[2]) - 1);
  }
  if (lastCol > 0) {
    painter.drawLine(PreviewX(cropRect_[1]) - 1, 0, PreviewX(cropRect_[1]) - 1, bh);
    painter.drawLine(PreviewX(cropRect_[3]), 0, PreviewX(cropRect_[3]), bh);
  }
  if (lastRow > 0 && lastCol > 0) {
    painter.setPen(QPen(Qt::red, 0));
    painter.drawRect(QRect(QPoint(PreviewX(cropRect_[3]), PreviewY(cropRect_[0])),
                           QPoint(PreviewX(cropRect_[1]) - 1, PreviewY(cropRect_[2]) - 1)));
  }
  painter.end();
  DisplayPB->setPixmap(pixmap);
}

void TVolumeOpenSlicesDlg::DrawHisto()
{
  // Counts on a logarithmic scale, bars from the bottom.
  QPixmap pixmap(HistoPB->size());
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // At least 1, so that the logarithm below is not 0 and the scale stays finite when all counts
  // are zero.
  const int32_t most = std::max(1, *std::max_element(histogram_.begin(), histogram_.end()));
  const double scale = pixmap.height() / std::log(most + 1.0);
  const double sx = pixmap.width() / 256.0;
  for (int j = 0; j < 256; ++j) {
    // The added 1 gives an empty bin height 0. With a largest count of 999, a bin of 99 reaches
    // log 100 / log 1000, two thirds of the height, instead of a tenth on a linear scale.
    const double h = scale * std::log(histogram_[size_t(j)] + 1.0);
    painter.fillRect(QRectF(j * sx, pixmap.height() - h, sx, h), Qt::black);
  }
  painter.end();
  HistoPB->setPixmap(pixmap);
  DisplayArrows->update();
}

void TVolumeOpenSlicesDlg::ApplyArrows()
{
  winMin_ = ArrowValue(levels_, levels_.blackArrow);
  winMax_ = ArrowValue(levels_, levels_.whiteArrow);
  gamma_ = levels_.gammaValue;
  DrawPreview();
  Draw3DVolume();
}

// The levels stay stored while the box is off, so switching it on again brings them back.
// EnableDisableControls also calls this to set the level controls after a build.
void TVolumeOpenSlicesDlg::AdjustLevelsCBoxClick()
{
  const bool manual = AdjustLevelsCBox->isChecked();
  for (QAction* action : levelActions_) action->setEnabled(manual);
  DisplayArrows->setEnabled(manual);
  if (manual) {
    ApplyArrows();
    return;
  }
  winMin_ = origWinMin_;
  winMax_ = origWinMax_;
  gamma_ = 1;
  DrawPreview();
  Draw3DVolume();
}

// The two fit commands change the histogram range and move the arrows to keep the window; the
// reset returns to the file's window; any other name fits the range to the occupied values and
// applies it as the window.
void TVolumeOpenSlicesDlg::LevelsCommand(const QString& name)
{
  if (previewValues_.empty()) return;
  TPreviewLevels& l = levels_;
  // Read as grey values before the range changes, since an arrow position stands for another value
  // afterwards.
  const int32_t wLo = ArrowValue(l, l.blackArrow), wHi = ArrowValue(l, l.whiteArrow);
  if (name == "ActionFitAllHisto" || name == "ActionAutoFitHisto") {
    l.histoLow = 0;
    l.histoHigh = maxValue_;
    if (name == "ActionAutoFitHisto")
      OccupiedRange(previewValues_, maxValue_, l.histoLow, l.histoHigh);
    // Black stops at 254 and white stays at least one above it, which also keeps the bounds of the
    // second clamp in order. If black lands at 200 and white at 150, white becomes 201.
    l.blackArrow = std::clamp(ValuePosition(l, wLo), 0, 254);
    l.whiteArrow = std::clamp(ValuePosition(l, wHi), l.blackArrow + 1, 255);
  } else if (name == "ActionResetLevels") {
    winMin_ = origWinMin_;
    winMax_ = origWinMax_;
    gamma_ = 1;
    l = TPreviewLevels();
    l.histoLow = winMin_;
    l.histoHigh = winMax_;
    DrawPreview();
  } else {
    OccupiedRange(previewValues_, maxValue_, l.histoLow, l.histoHigh);
    // Arrows and gamma must be set before ApplyArrows, which reads them.
    l.blackArrow = 0;
    l.whiteArrow = 255;
    l.gammaValue = 1;
    SetGammaArrow(l);
    ApplyArrows();
  }
  SetGammaArrow(l);
  histogram_ = Histogram(previewValues_, l.histoLow, l.histoHigh);
  DrawHisto();
}

// Returns 1 for the top line, 2 right, 3 bottom, 4 left and 0 for none. The distance is measured
// in preview pixels, so the grab width does not depend on the image size. At the top left corner
// both 1 and 4 match, and 4 is returned.
int32_t TVolumeOpenSlicesDlg::CropLineAt(const QPointF& point) const
{
  if (previewValues_.empty() || cropRect_[4] < 0) return 0;
  constexpr double Grab = 7;
  // An axis one pixel long has no line to grab, and the mapping of its lines would divide by zero;
  // the flags skip that call.
  const bool rows = cropRect_[5] > 0, columns = cropRect_[4] > 0;
  int32_t line = 0;  // a later match wins
  if (rows && std::fabs(point.y() - PreviewY(cropRect_[0])) < Grab) line = 1;
  if (columns && std::fabs(point.x() - PreviewX(cropRect_[1])) < Grab) line = 2;
  if (rows && std::fabs(point.y() - PreviewY(cropRect_[2])) < Grab) line = 3;
  if (columns && std::fabs(point.x() - PreviewX(cropRect_[3])) < Grab) line = 4;
  return line;
}

// Reverses PreviewX and PreviewY: in a preview 300 wide with last column 511, x = 150 gives 255.5,
// rounded to 256. A mouse position outside the preview can give an index outside the image, which
// the tests below refuse.
void TVolumeOpenSlicesDlg::DragCropLine(const QPointF& point)
{
  const int32_t lastCol = cropRect_[4], lastRow = cropRect_[5];
  const auto row = int32_t(std::nearbyint(point.y() * lastRow / DisplayPB->height()));
  const auto column = int32_t(std::nearbyint(point.x() * lastCol / DisplayPB->width()));
  int32_t& top = cropRect_[0];
  int32_t& right = cropRect_[1];
  int32_t& bottom = cropRect_[2];
  int32_t& left = cropRect_[3];
  // A value is taken only when the rectangle stays inside the image and each line keeps
  // at least one pixel to its opposite line.
  bool moved = false;
  const auto take = [&moved](int32_t& edge, int32_t value, bool valid) {
    if (!valid || edge == value) return;
    edge = value;
    moved = true;
  };
  switch (draggedCropLine_) {
    case 1: take(top, row, 0 <= row && row < bottom && row < lastRow); break;
    case 2: take(right, column, left < column && column <= lastCol && column >= 0); break;
    case 3: take(bottom, row, top < row && row <= lastRow && row >= 0); break;
    case 4: take(left, column, 0 <= column && column < right && column < lastCol); break;
    default: return;
  }
  // Mouse moves within one image pixel end here and spare the redraw and the new geometry.
  if (!moved) return;
  DrawPreview();
  UpdateVolumeData();
}

bool TVolumeOpenSlicesDlg::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != DisplayPB) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // The line is chosen at the press and kept until the release, so dragging past another line
      // does not switch to it.
      draggedCropLine_ = CropLineAt(static_cast<QMouseEvent*>(event)->position());
      return true;
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int32_t line = draggedCropLine_ ? draggedCropLine_ : CropLineAt(mouse->position());
      DisplayPB->setCursor(line == 1 || line == 3   ? Qt::SplitVCursor
                           : line == 2 || line == 4 ? Qt::SplitHCursor
                                                    : Qt::ArrowCursor);
      if (draggedCropLine_ && (mouse->buttons() & Qt::LeftButton)) DragCropLine(mouse->position());
      return true;
    }
    case QEvent::MouseButtonRelease:
      draggedCropLine_ = 0;
      return true;
    case QEvent::MouseButtonDblClick:
      CropCommand("Reset Crop Extents");
      return true;
    default:
      return false;
  }
}

void TVolumeOpenSlicesDlg::Draw3DVolume()
{
  if (!isVisible()) return;
  QPixmap pixmap(PaintBox1->size());
  pixmap.fill(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps -extent to extent onto the whole pixmap, with v pointing up. For extent 1000 and a width
  // of 400, u = 500 falls at x = 300.
  const auto at = [&](const TPoint3& p, double extent) {
    double u = 0, v = 0;
    ProjectPreview(p, u, v);
    return QPointF((u / extent + 1) / 2 * pixmap.width(), (1 - v / extent) / 2 * pixmap.height());
  };
  // Orientation axes in the lower left quarter: x red, y green, z blue.
  const double side = pixmap.width() / 4.0;
  painter.save();
  painter.translate(0, pixmap.height() - side);
  painter.scale(side / pixmap.width(), side / pixmap.height());
  const QPointF origin = at({0, 0, 0}, 10);
  const std::pair<TPoint3, QColor> axes[3] = {
      {{8, 0, 0}, Qt::red}, {{0, 8, 0}, Qt::darkGreen}, {{0, 0, 8}, Qt::blue}};
  for (const auto& [tip, colour] : axes) {
    // The painter is scaled down to a quarter of the width here, so the pen is widened by the same
    // factor: 12 units come out as 3 pixels.
    painter.setPen(QPen(colour, 3 * pixmap.width() / side));
    painter.drawLine(origin, at(tip, 10));
  }
  painter.restore();

  // The selected slice's place within the range, the index counting from 0 and firstSlice_ from 1.
  // Index 20 with first slice 11, step 2 and 20 slices gives (20 - 10) / 2 / 20 = 0.25.
  const double f = sliceCount_ > 0 ? (selectedImageIndex_ - (firstSlice_ - 1)) /
                                         double(sliceStep_) / double(sliceCount_)
                                   : 0;
  const TPreviewBox box =
      PreviewBox(geometry_, orientTop_, orientRight_, f, ReversedSlicesCB->isChecked());
  if (box.valid) {
    // The slice, its crop stretched over the quad.
    if (!previewImage_.isNull() && cropRect_[4] >= 0) {
      const QRectF crop(cropRect_[3], cropRect_[0], cropRect_[1] - cropRect_[3] + 1,
                        cropRect_[2] - cropRect_[0] + 1);
      const QPolygonF from({crop.topLeft(), crop.topRight(), crop.bottomRight(), crop.bottomLeft()});
      // Corners 3 and 2 change places so that the quad is walked around in the same order as the
      // crop's corners.
      const QPolygonF to({at(box.slice[0], 1000), at(box.slice[1], 1000), at(box.slice[3], 1000),
                          at(box.slice[2], 1000)});
      QTransform map;
      // Fails for a quad without a usable mapping, such as one collapsed to a line; the box is
      // then drawn without its slice.
      if (QTransform::quadToQuad(from, to, map)) {
        painter.save();
        painter.setTransform(map);
        painter.drawImage(crop, previewImage_, crop);
        painter.restore();
      }
    }
    painter.setPen(QPen(Qt::red, 1));
    // Corners that differ in one bit of their number share an edge. Drawing only from a clear bit
    // to the set one gives each of the 12 edges once: corner 0 leads to 1, 2 and 4, corner 7 to
    // none.
    for (int i = 0; i < 8; ++i)
      for (int bit : {1, 2, 4})
        if (!(i & bit)) painter.drawLine(at(box.box[size_t(i)], 1000), at(box.box[size_t(i | bit)], 1000));
  }
  painter.end();
  PaintBox1->setPixmap(pixmap);
}
