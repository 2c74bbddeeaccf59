/*
 * Builds a combo box of colour maps in which an entry's index decides its source: indices below
 * the built-in count are included maps, the rest are files found by the entry's text. Filling,
 * painting, opening and choosing all go through the same index and text lookup, so built-in maps
 * must stay first in the list.
 */
#include "image/widgets/colour_map_list.h"

#include <QImage>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

#include "framework/program/program_folders.h"
#include "framework/widgets/colour_map_items.h"
#include "framework/widgets/control_helpers.h"

TColorMapList::TColorMapList(TBaseForm* form, QWidget* parent) : QComboBox(parent)
{
  setItemDelegate(new TColourMapItemDelegate(this, form));
}

int TColorMapList::BuiltInCount()
{
  return IncludedColorMapCount();
}

void TColorMapList::Fill()
{
  const QSignalBlocker block(this);
  clear();
  for (int i = 0; i < BuiltInCount(); ++i)
    AddEntry(QString::fromStdString(IncludedColorMapName(i)));
  std::vector<std::string> files;
  std::error_code error;
  // With the error code, a folder that cannot be opened yields no entries instead of an exception,
  // and the list then holds just the built-in maps.
  for (const auto& entry : std::filesystem::directory_iterator(RenderingFolder, error))
    if (entry.is_regular_file(error) && IsColorMapFile(entry.path()))
      files.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted before they are added.
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) AddEntry(QString::fromStdString(name));
}

void TColorMapList::AddEntry(const QString& name)
{
  // The count before the insertion is the index the new item will get, which the lookup needs to
  // tell a built-in map from a file.
  const int index = count();
  addItem(name, ColorMapImage(ColorMapOfEntry(index, name.toStdString())));
}

TLutArray TColorMapList::ChosenMap() const
{
  TLutArray map;
  // A failed read leaves the table untouched, so it must hold defined colours beforehand.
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
  // The files may have changed since the list was filled: their bars show what they hold now.
  for (int i = BuiltInCount(); i < count(); ++i)
    setItemData(i, ColorMapImage(ColorMapOfEntry(i, itemText(i).toStdString())));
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
  // The first file has index BuiltInCount(). Folder and name are joined without a separator, so
  // the folder text has to end with one.
  if (index >= TColorMapList::BuiltInCount()) return LoadColorMapFile(map, RenderingFolder + text);
  return IncludedColorMap(index, map);
}

QImage ColorMapImage(const TLutArray& map)
{
  QImage bar(256, 1, QImage::Format_RGB32);
  for (int i = 0; i < 256; ++i)
    bar.setPixel(i, 0, qRgb(map[i].rgbtRed, map[i].rgbtGreen, map[i].rgbtBlue));
  return bar;
}

void DrawColorBar(QPainter& canvas, const QRect& rect, const TLutArray& map)
{
  // Save and restore keep the smoothing hint from leaking into the caller's later drawing.
  canvas.save();
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  canvas.drawImage(rect, ColorMapImage(map));
  canvas.restore();
}
