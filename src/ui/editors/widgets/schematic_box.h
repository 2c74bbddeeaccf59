#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// The paint box of an editor's construction picture: paints through the function it is
// given and reports clicks (which stop and restart the turning).
class TSchematicBox : public QWidget {
  Q_OBJECT
public:
  using TPaint = std::function<void(QPainter& painter, int width, int height)>;
  TSchematicBox(QWidget* parent, TPaint paint, std::function<void()> onClick);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  TPaint paint_;
  std::function<void()> onClick_;
};
