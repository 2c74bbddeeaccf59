#include "image/widgets/colour_map_list.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

#include "framework/program/program_folders.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"

namespace {

constexpr int kItemHeight = 18;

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
                 QRect(Scaled(2), r.top() + Scaled(2), barWidth,
                       r.height() - Scaled(4)),
                 ColorMapOfEntry(index.row(), text.toStdString()));
    canvas->setPen(option.palette.color(QPalette::WindowText));
    const int textHeight = option.fontMetrics.height();
    canvas->drawText(r.left() + barWidth + Scaled(4),
                     r.top() + int(std::nearbyint((r.height() - textHeight) / 2.0)) +
                         option.fontMetrics.ascent(),
                     text);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    return {QStyledItemDelegate::sizeHint(option, index).width(), Scaled(kItemHeight)};
  }

private:
  // Margins at 96 DPI, scaled with the form when there is one.
  int Scaled(int value) const { return form_ ? form_->MulDivDPI(value) : value; }

  TBaseForm* form_;
  QComboBox* list_;
};

}  // namespace

TColorMapList::TColorMapList(TBaseForm* form, QWidget* parent) : QComboBox(parent)
{
  setItemDelegate(new TColorMapItemDelegate(form, this));
}

int TColorMapList::BuiltInCount()
{
  return IncludedColorMapCount();
}

void TColorMapList::Fill()
{
  const QSignalBlocker block(this);
  clear();
  for (int i = 0; i < BuiltInCount(); ++i) addItem(QString::fromStdString(IncludedColorMapName(i)));
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(RenderingFolder, error))
    if (entry.is_regular_file(error) && IsColorMapFile(entry.path()))
      files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) addItem(QString::fromStdString(name));
}

TLutArray TColorMapList::ChosenMap() const
{
  TLutArray map;
  map.fill({255, 255, 255});
  ReadChosenMap(map);
  return map;
}

bool TColorMapList::ReadChosenMap(TLutArray& map) const
{
  const int index = currentIndex();
  if (index < BuiltInCount()) return ReadColorMapOfEntry(index, currentText().toStdString(), map);
  bool read = false;
  {
    const TWaitCursor wait;
    read = ReadColorMapOfEntry(index, currentText().toStdString(), map);
  }
  RefreshMouseCursor();
  return read;
}

void TColorMapList::paintEvent(QPaintEvent*)
{
  QPainter canvas(this);
  QStyleOptionViewItem option;
  option.initFrom(this);
  option.rect = rect();
  option.state = hasFocus() ? QStyle::State_Selected : QStyle::State_None;
  if (currentIndex() >= 0) itemDelegate()->paint(&canvas, option, model()->index(currentIndex(), 0));
  else canvas.fillRect(rect(), Qt::white);
}

void TColorMapList::showPopup()
{
  FitComboDropDownWidth(this, int(std::nearbyint(0.6 * width())));
  QComboBox::showPopup();
}

TLutArray ColorMapOfEntry(int index, const std::string& text)
{
  TLutArray map;
  map.fill({255, 255, 255});
  ReadColorMapOfEntry(index, text, map);
  return map;
}

bool ReadColorMapOfEntry(int index, const std::string& text, TLutArray& map)
{
  if (index >= TColorMapList::BuiltInCount()) return LoadColorMapFile(map, RenderingFolder + text);
  return IncludedColorMap(index, map);
}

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
