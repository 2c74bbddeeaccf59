#pragma once

#include <QWidget>

#include <functional>

// The deviation-colour legend beside a view ("Measurement Colour-coding"): seven squares
// of the current scheme's graded colours stacked from the top, grey framed, one pixel
// apart; all seven take the scheme's last colour when deviations are shown by asterisks
// only. It paints from the settings each time, so a repaint follows a change; a click
// runs `clicked`. It asks for the squares' height and a gap of `bottomGap` under them, and
// gives way (cut at the bottom) where the view's column is shorter.
class TDeviationLegend : public QWidget {
public:
  TDeviationLegend(QWidget* parent, const char* name, int side, int bottomGap);

  std::function<void()> clicked;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  int bottomGap_;
};
