#pragma once
// The drop-down list of colour maps that several dialogs share: the built-in maps, then
// the ".lut" files of the rendering folder, each item drawn as its colour bar over 60 %
// of the width followed by its name; the closed list shows its entry the same way.

#include <QComboBox>
#include <string>

#include "image/processing/colour_maps.h"

class QImage;
class QPainter;
class TBaseForm;

class TColorMapList : public QComboBox {
public:
  // form: the dialog whose DPI scales the items' margins (none: unscaled).
  TColorMapList(TBaseForm* form, QWidget* parent);

  // Fills the list: every built-in map, then the colour-map files of the rendering folder
  // in name order. The list's signals are blocked meanwhile; nothing is chosen.
  void Fill();
  // The map of the chosen entry (see ColorMapOfEntry); a file is read under the wait cursor.
  TLutArray ChosenMap() const;
  // The same read into map; false, with map unchanged, for a file that cannot be read.
  bool ReadChosenMap(TLutArray& map) const;

  // Number of the built-in maps; entries past them are colour-map files.
  static int BuiltInCount();

  // The list opens wider than the box, as wide as its widest item with its bar; the bars
  // of the colour-map files are read afresh (a file that cannot be read any more: white).
  void showPopup() override;

protected:
  // The closed list shows its chosen entry as the items are drawn, on light blue while
  // it has the focus.
  void paintEvent(QPaintEvent* event) override;

private:
  // Adds the entry with its map's picture for the drawn item.
  void AddEntry(const QString& name);
};

// The map of list entry `index` named `text`: all white, then the built-in map of that
// index or, past the built-in maps, the colour-map file of that name in the rendering
// folder (a file that cannot be read leaves it white).
TLutArray ColorMapOfEntry(int index, const std::string& text);
// The built-in map or the colour-map file of the entry into map; false, with map
// unchanged, when the file cannot be read.
bool ReadColorMapOfEntry(int index, const std::string& text, TLutArray& map);

// The map as a 256 x 1 picture, one pixel per entry.
QImage ColorMapImage(const TLutArray& map);
// The map's picture stretched smoothly over the rectangle.
void DrawColorBar(QPainter& canvas, const QRect& rect, const TLutArray& map);
