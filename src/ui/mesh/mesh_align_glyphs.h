#pragma once
// The pictures of the Align Meshes window, drawn (the project keeps no bitmaps of them):
// the glyphs of the manual page and the mode list's pictograms of what is moved onto what.

#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

class QPainter;

// Each glyph fills a cell of GlyphSide x GlyphSide design pixels.
enum class TAlignGlyph {
  Mesh,         // a triangulated surface
  BentMesh,     // the same surface bent (non-rigid)
  Vertices,     // numbered vertices (vertex to vertex)
  IsoLines,     // a surface with isolines
  Dataset,      // digitized points
  Arrow,        // "onto"
  TargetMark,   // the mark drawn over the target of a pictogram
  SourceMesh,   // the source of the manual page (cyan points, as drawn in the view)
  TargetMesh,   // its target (red points)
  Digitizer,    // the digitizer tool
};
inline constexpr int GlyphSide = 20;

void PaintAlignGlyph(QPainter& painter, TAlignGlyph glyph, const QPoint& at);
QPixmap AlignGlyphPixmap(TAlignGlyph glyph, int side);

// The pictogram of mode item `mode` (0..4) in design pixels from the item's top-left
// corner: the source glyph at 2, the arrow at 24, the target glyph at 46 with the target
// mark over it, all 2 below the top.
void PaintAlignModePictogram(QPainter& painter, int mode, const QPoint& itemTopLeft);
// The pictogram alone, 68 x 22 design pixels at `scale` device pixels per design pixel.
QPixmap AlignModePictogram(int mode, double scale);

// The items of the mode list: the list's brush, the pictogram, the text 80 design pixels
// from the list's left edge centred on the height of "Qy"; a fixed item height of 26.
class TAlignModeItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  // scale: design pixels to the window's pixels (TBaseForm::MulDivDPI).
  TAlignModeItemDelegate(QObject* owner, std::function<int(int)> scale);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  std::function<int(int)> scale_;
};
