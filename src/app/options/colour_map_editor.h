#pragma once

#include <QWidget>
#include <string>

#include "image/processing/colour_maps.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QToolBar;

// The options page "Colour Maps": a working colour map edited as red, green and blue
// numbers in a grid (row i = grey level i), previewed as a colour strip over its grey
// and as three curves; loaded from the built-in maps or a ".lut" file, saved as ".lut"
// or as a 256 x 1 picture, copied and pasted as text.
class TColourMapEditor : public QWidget {
public:
  explicit TColourMapEditor(QWidget* parent = nullptr);

  // The map list is rebuilt (entry 0 shown) while the grid keeps its content.
  void RefillMapList();
  void SelectMap(int index);
  // The grid's cells as a map: false when a cell holds no whole number from 0 to 255.
  bool GridToMap(TLutArray& map) const;
  // Commands of the tool bar; the file commands with the chosen name.
  bool LoadFile(const std::string& fileName);
  void SaveFile(const std::string& fileName);
  void SaveBitmapFile(const std::string& fileName);
  void CopyCells();
  void PasteCells();
  // Parses the grid into the working map (cells that are no component keep theirs)
  // and repaints the strip and the plot.
  void Preview();
  const TLutArray& WorkingMap() const { return working_; }

  QComboBox* LUTComboBox;
  QTableWidget* ColorMapGrid;
  QLabel* ColorMapPB;
  QLabel* ColorMapPlotPB;
  QToolBar* ToolBar;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowMap(const TLutArray& map);
  // Delete: every selected cell becomes "0".
  void ZeroSelection();
  bool OutputMap(TLutArray& map);
  TLutArray working_{};
};
