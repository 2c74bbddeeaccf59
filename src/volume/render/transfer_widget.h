#pragma once
// A widget of the transfer function: a shape over the volume's grey x gradient
// histogram (x the intensity class, y the gradient class, 0..255 each, y upwards) that
// gives the cells it covers a colour and an opacity. The program keeps one ordered list
// of them, TransferWidgets (volume/record/raw_volume.h); a later widget wins.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/shared_records.h"
#include "volume/record/raw_volume.h"

// The fill opacity of every widget in the histogram window (0.1..0.9, start 0.5).
extern float WidgetFillOpacity;

enum TTransferWidgType : uint8_t {
  twtBoxHorz = 0,
  twtBoxVert = 1,
  twtCircularSlice = 2,
  twtOneD = 3
};

// Cursor codes of the sub-parts; 4 and 7 are the program's own "SMALLMOVER" and "MOVER".
inline constexpr int32_t crDefault = 0;
inline constexpr int32_t crSizeNS = -7;
inline constexpr int32_t crSizeWE = -9;
inline constexpr int32_t crHSplit = -14;
inline constexpr int32_t crVSplit = -15;
inline constexpr int32_t crHandPoint = -21;
inline constexpr int32_t crSmallMover = 4;
inline constexpr int32_t crMover = 7;

struct TWidgetOrigin {
  int32_t x = 0, y = 0;
};

class TTransferWidget {
public:
  static constexpr int32_t MaxControlPoints = 50;

  // A twtBoxHorz with the defaults of IniToDefaults.
  TTransferWidget();

  // The defaults of the current kind; index, kind and selected stay.
  void IniToDefaults();

  // Control points of a twtOneD widget (nothing for the other kinds). Add inserts a
  // point after idx, halfway to the next one, with idx's value (after the last point
  // it goes between the last two); at most 50 points. Delete removes an inner point.
  void AddColor(int32_t idx);
  void DeleteColor(int32_t idx);
  void AddTrans(int32_t idx);
  void DeleteTrans(int32_t idx);

  // The cursor shown over a sub-part and the drag mode it starts.
  int32_t Cursor(int32_t subpart) const;
  void SetDragMode(int32_t subpart);
  // Applies a mouse displacement in cells according to dragMode.
  void Drag(int32_t dx, int32_t dy);

  // Writes colour and opacity into the covered cells of aLUT (index intensity * 256 +
  // gradient, 65 536 cells) and marks the intensity classes where it writes a non-zero
  // opacity. Cells outside 0..255 are not written.
  void FillLUT(TTransferLUT& aLUT, TTransferSimpleLUT& aSimpleLUT) const;
  // Marks every cell the widget covers ([intensity][gradient]).
  void FillLUTBoolean(TTransferLUTBoolean& aLUT) const;

  // Paints the widget over the histogram pane (cells as model units, depth test off):
  // a translucent fill of WidgetFillOpacity x transparency (alpha 1 of 255 with
  // drawOutlineOnly), edges 3 cells wide when selected, else 1, and handle spheres of
  // radius 3. Every part carries its pick code index * 256 + sub-part, so that in the
  // picking pass the colour under the mouse names what was hit; a later part wins.
  void Draw() const;

  // Section "Widget" + idx of a ".vtf" file. LoadFromFile: 0 when the section was read
  // (bad keys take defaults or keep values; the result is then brought into range),
  // 1 for a blank name, an unreadable file or a missing section, the widget unchanged.
  // WriteToFile: 0, or 1 for a blank name or a failed write.
  int32_t LoadFromFile(const std::string& aFileName, int32_t idx);
  int32_t WriteToFile(const std::string& aFileName, int32_t idx) const;

  int32_t index = 0;
  TTransferWidgType kind = twtBoxHorz;
  TWidgetOrigin origin;
  int32_t width = 0;
  int32_t height = 0;
  tagRGBTRIPLE color;
  tagRGBTRIPLE secondColor;
  float transparency = 0;
  std::array<float, 5> aux{};
  int32_t dragMode = 0;
  bool selected = false;
  bool drawOutlineOnly = false;
  std::vector<tagRGBTRIPLE> colors;
  std::vector<float> colorPos;
  std::vector<float> alphas;
  std::vector<float> alphaPos;
  int32_t numAlphas = 0;
  int32_t numColors = 0;

private:
  // Brings a widget read from a file into the ranges the editing operations keep.
  void Validate();
};
