/*
 * Lets the user set the texture tiling with two track bars and shows the result at once in a small
 * painted preview. A moved bar goes through TrackBarChange, which carries the value to the other
 * bar while the ratio is locked, and then through UpdateDisplay, which rewrites the labels and
 * repaints the preview. The preview holds no tiling of its own but reads both bars whenever it
 * paints. The flag changing_ keeps a value set by the code from being handled like a move by the
 * user.
 */
#include "ui/mesh/mesh_tex_prop_frm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/kz_controls.h"

namespace {

// Twenty by twenty squares of half the preview's width, red and white like a chessboard
// (white at the origin), two squares per tile along each axis.
class TTilePreview : public QWidget {
public:
  // Keeps references to the bars, not their values, so a repaint is enough to show a new tiling;
  // both bars must exist for as long as the preview can be painted.
  TTilePreview(QWidget* parent, const QSlider& x, const QSlider& y) : QWidget(parent), x_(x), y_(y)
  {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    // One square is half a tile, 73 pixels for the 146 wide preview.
    const int half = width() / 2;
    const double tilesX = x_.value() / 10.0, tilesY = y_.value() / 10.0;
    // Shrinks or enlarges the board so that the chosen number of tiles fills the widget. At bar
    // value 20 that is 2 tiles, or 292 pixels of board, scaled by 146 / 292 = 0.5. At the bar's
    // maximum of 100 the 10 tiles need 20 squares, just the number drawn below.
    painter.scale(width() / std::round(2 * half * tilesX),
                  height() / std::round(2 * half * tilesY));
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 20; ++j)
        painter.fillRect(i * half, j * half, half + 1, half + 1,
                         (i + j) % 2 == 0 ? Qt::white : Qt::red);
  }

private:
  const QSlider& x_;
  const QSlider& y_;
};

QSlider* TileBar(QWidget* parent, Qt::Orientation orientation, const char* name)
{
  auto* bar = Named(new QSlider(orientation, parent), name);
  // In tenths of a tile: 0.5 to 10 tiles, starting at 1.
  bar->setRange(5, 100);
  bar->setValue(10);
  bar->setPageStep(10);
  bar->setTickInterval(10);
  bar->setTickPosition(QSlider::TicksBelow);
  return bar;
}

}  // namespace

TMeshTexPropFrm::TMeshTexPropFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshTexPropFrm"));
  setWindowTitle(QStringLiteral("Texture Properties"));
  AddHelpKey(this, HelpContext);
  setFixedSize(250, 300);
  Label1 = Named(new QLabel(QStringLiteral("Texture Tiling:"), this), "Label1");
  Label1->setGeometry(8, 8, 200, 18);
  TrackBarX = TileBar(this, Qt::Horizontal, "TrackBarX");
  TrackBarX->setGeometry(8, 182, 150, 28);
  TrackBarY = TileBar(this, Qt::Vertical, "TrackBarY");
  TrackBarY->setGeometry(162, 30, 28, 150);
  auto* displayPanel = new QFrame(this);
  displayPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  displayPanel->setLineWidth(2);
  displayPanel->setGeometry(8, 30, 150, 150);
  // The preview takes references to the bars, so they are created before it.
  Display = Named(new TTilePreview(displayPanel, *TrackBarX, *TrackBarY), "Display");
  Display->setGeometry(2, 2, 146, 146);
  LabelX = Named(new QLabel(this), "LabelX");
  LabelX->setGeometry(8, 212, 70, 18);
  LabelY = Named(new QLabel(this), "LabelY");
  LabelY->setGeometry(194, 96, 50, 18);
  LockRatioBut = Named(new TkzStickyButton(this), "LockRatioBut");
  LockRatioBut->setText(QStringLiteral("1:1"));
  LockRatioBut->setToolTip(QStringLiteral("Lock X/Y ratio"));
  LockRatioBut->setGeometry(194, 182, 48, 26);
  LockRatioBut->SetDown(true);
  ResetBut = Named(new QPushButton(QStringLiteral("Reset 1:1"), this), "ResetBut");
  ResetBut->setGeometry(84, 210, 90, 24);
  ClampCB = Named(new QCheckBox(QStringLiteral("Do Not Repeat Texture"), this), "ClampCB");
  ClampCB->setGeometry(8, 240, 234, 20);
  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setGeometry(70, 268, 84, 26);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(160, 268, 84, 26);

  // Connected after the bars got their start values and after LockRatioBut was made, because the
  // handler reads that button.
  connect(TrackBarX, &QSlider::valueChanged, this,
          [this] { TrackBarChange(TrackBarX, TrackBarY); });
  connect(TrackBarY, &QSlider::valueChanged, this,
          [this] { TrackBarChange(TrackBarY, TrackBarX); });
  connect(LockRatioBut, &QPushButton::clicked, this,
          [this] { LockRatioBut->SetDown(!LockRatioBut->Down()); });
  connect(ResetBut, &QPushButton::clicked, this, [this] {
    // With the lock on, the first bar that really changes takes the other along and the second
    // call finds nothing to do; with it off each bar is reset by its own call.
    TrackBarX->setValue(10);
    TrackBarY->setValue(10);
  });
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  UpdateDisplay();
}

void TMeshTexPropFrm::SetTiles(double x, double y)
{
  // Equal values leave the lock as it is; they do not switch it on.
  if (x != y) LockRatioBut->SetDown(false);
  // Without the flag and with the lock on, setting x would drag y along. Values outside the bars'
  // range are clamped by the slider, so 0.3 tiles gives 3 and ends at 5.
  changing_ = true;
  // Halves round to the even neighbour.
  TrackBarX->setValue(int(std::nearbyint(10 * x)));
  TrackBarY->setValue(int(std::nearbyint(10 * y)));
  changing_ = false;
  UpdateDisplay();
}

void TMeshTexPropFrm::TrackBarChange(QSlider* moved, QSlider* other)
{
  // Setting the other bar below emits its valueChanged, which comes back here with the roles
  // swapped; the flag ends that inner call.
  if (changing_) return;
  changing_ = true;
  if (LockRatioBut->Down()) other->setValue(moved->value());
  changing_ = false;
  UpdateDisplay();
}

void TMeshTexPropFrm::UpdateDisplay()
{
  // Bar value 25 reads as 2.5, with the decimal separator of the default locale.
  const QLocale locale;
  LabelX->setText(locale.toString(TrackBarX->value() / 10.0));
  LabelY->setText(locale.toString(TrackBarY->value() / 10.0));
  Display->update();
}
