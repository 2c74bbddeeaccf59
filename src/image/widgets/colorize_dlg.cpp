#include "image/widgets/colorize_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "image/widgets/paint_box.h"

namespace {

constexpr int kItemHeight = 18;

// The map as a 256 x 1 picture stretched smoothly over the rectangle.
void DrawColorBar(QPainter& canvas, const QRect& rect, const TLutArray& map)
{
  QImage bar(256, 1, QImage::Format_RGB32);
  for (int i = 0; i < 256; ++i)
    bar.setPixel(i, 0, qRgb(map[i].rgbtRed, map[i].rgbtGreen, map[i].rgbtBlue));
  canvas.save();
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  canvas.drawImage(rect, bar);
  canvas.restore();
}

TLutArray GreyRamp()
{
  TLutArray map{};
  for (int i = 0; i < 256; ++i) map[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
  return map;
}

// List items: the map's colour bar over 60 % of the width, then its name.
class TColorMapItemDelegate : public QStyledItemDelegate {
public:
  TColorMapItemDelegate(TBaseForm* form, QComboBox* list)
      : QStyledItemDelegate(list), form_(form), list_(list)
  {}
  void paint(QPainter* canvas, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const QRect r = option.rect;
    canvas->fillRect(r, Qt::white);
    if (option.state & QStyle::State_Selected) {
      canvas->setPen(QColor(0xC6, 0xD3, 0xEF));
      canvas->setBrush(QColor(0xC6, 0xD3, 0xEF));
      canvas->drawRect(r.adjusted(0, 0, -1, -1));
    }
    const int barWidth = int(std::nearbyint(0.6 * list_->width()));
    const QString text = index.data().toString();
    DrawColorBar(*canvas,
                 QRect(form_->MulDivDPI(2), r.top() + form_->MulDivDPI(2), barWidth,
                       r.height() - form_->MulDivDPI(4)),
                 ColorMapOfEntry(index.row(), text.toStdString()));
    canvas->setPen(option.palette.color(QPalette::WindowText));
    const int textHeight = option.fontMetrics.height();
    canvas->drawText(r.left() + barWidth + form_->MulDivDPI(4),
                     r.top() + int(std::nearbyint((r.height() - textHeight) / 2.0)) +
                         option.fontMetrics.ascent(),
                     text);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    return {QStyledItemDelegate::sizeHint(option, index).width(), form_->MulDivDPI(kItemHeight)};
  }

private:
  TBaseForm* form_;
  QComboBox* list_;
};

// A drop-down list whose list opens wider than the box.
class TLUTComboBox : public QComboBox {
public:
  using QComboBox::QComboBox;
  void showPopup() override
  {
    FitComboDropDownWidth(this, int(std::nearbyint(0.6 * width())));
    QComboBox::showPopup();
  }
};

bool IsColorMapFile(const std::filesystem::path& path)
{
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".lut";
}

}  // namespace

TLutArray ColorMapOfEntry(int index, const std::string& text)
{
  TLutArray map;
  map.fill({255, 255, 255});
  if (index < TColorizeDlg::BuiltInCount())
    IncludedColorMap(index, map);
  else
    LoadColorMapFile(map, RenderingFolder + text);
  return map;
}

int TColorizeDlg::BuiltInCount()
{
  return IncludedColorMapCount();
}

TColorizeDlg::TColorizeDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ColorizeDlg"));
  setWindowTitle(QStringLiteral("Colourize"));
  setFixedSize(330, 150);

  Label1 = Named(new QLabel(QStringLiteral("Select colour scheme:"), this), "Label1");
  Label1->setGeometry(8, 8, 220, 16);
  LUTComboBox = Named(new TLUTComboBox(this), "LUTComboBox");
  LUTComboBox->setGeometry(8, 26, 230, 24);
  LUTComboBox->setItemDelegate(new TColorMapItemDelegate(this, LUTComboBox));
  FlipCB = Named(new QCheckBox(QStringLiteral("Flip Colours"), this), "FlipCB");
  FlipCB->setGeometry(8, 58, 150, 18);
  PaintBox1 = Named(new TPaintBox(this), "PaintBox1");
  PaintBox1->setGeometry(8, 84, 230, 20);
  PaintBox2 = Named(new TPaintBox(this), "PaintBox2");
  PaintBox2->setGeometry(8, 106, 230, 20);
  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setGeometry(247, 8, 75, 25);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(247, 39, 75, 25);

  PaintBox1->OnPaint = [this](QPainter& canvas) {
    DrawColorBar(canvas, PaintBox1->rect(), AppliedMap());
  };
  PaintBox2->OnPaint = [this](QPainter& canvas) {
    DrawColorBar(canvas, PaintBox2->rect(), GreyRamp());
  };
  connect(LUTComboBox, &QComboBox::currentIndexChanged, this, &TColorizeDlg::LUTComboBoxChange);
  connect(FlipCB, &QCheckBox::clicked, this, &TColorizeDlg::Apply);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

bool TColorizeDlg::Execute(TRawImage* image)
{
  if (!image) return false;
  image_ = image;
  volumeMap_ = nullptr;
  return Run();
}

bool TColorizeDlg::ExecuteVolumeMap(TLutArray* volumeMap)
{
  if (!volumeMap) return false;
  image_ = nullptr;
  volumeMap_ = volumeMap;
  return Run();
}

bool TColorizeDlg::Run()
{
  FormShow();
  const bool ok = exec() == QDialog::Accepted;
  FormClose(ok);
  return ok;
}

void TColorizeDlg::FormShow()
{
  preview_.Begin(image_);
  if (volumeMap_) savedVolumeMap_ = *volumeMap_;
  {
    const QSignalBlocker block(LUTComboBox);
    LUTComboBox->clear();
    for (int i = 0; i < BuiltInCount(); ++i)
      LUTComboBox->addItem(QString::fromStdString(IncludedColorMapName(i)));
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(RenderingFolder, error))
      if (entry.is_regular_file(error) && IsColorMapFile(entry.path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) LUTComboBox->addItem(QString::fromStdString(name));
    LUTComboBox->setCurrentIndex(0);
  }
  LUTComboBoxChange();
}

void TColorizeDlg::LUTComboBoxChange()
{
  const int index = LUTComboBox->currentIndex();
  if (index >= BuiltInCount()) {
    {
      const TWaitCursor wait;  // a map read from its file
      working_ = ColorMapOfEntry(index, LUTComboBox->currentText().toStdString());
    }
    RefreshMouseCursor();
  } else {
    working_ = ColorMapOfEntry(index, LUTComboBox->currentText().toStdString());
  }
  Apply();
}

TLutArray TColorizeDlg::AppliedMap() const
{
  TLutArray map = working_;
  if (FlipCB->isChecked()) std::reverse(map.begin(), map.end());
  return map;
}

void TColorizeDlg::Apply()
{
  const TLutArray map = AppliedMap();
  PaintBox1->update();
  if (image_) {
    preview_.Restart();
    ColorizeBitmap(&image_->RI_bitmap, map);
    image_->PrepareTexture();
  }
  if (volumeMap_) *volumeMap_ = map;
  MainServices().DrawDisplay();
}

void TColorizeDlg::FormClose(bool ok)
{
  if (ok)
    preview_.Keep(d_ImageColorized);
  else
    preview_.Cancel();
  if (volumeMap_ && !ok) *volumeMap_ = savedVolumeMap_;
  image_ = nullptr;
  volumeMap_ = nullptr;
}
